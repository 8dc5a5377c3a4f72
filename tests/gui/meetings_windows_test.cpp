/*
 * Drives the meeting windows frmTOKU, frmPay, frmINFO and frmFUKU, plus the main window's buttons
 * that open them, against a demo store. initTestCase builds that store once in m_dir with a week
 * of history. Each test then makes its own DemoStore fixture, which points the feed settings at
 * the demo feed and at a cache under the store root. The windows load their data asynchronously,
 * so every step that starts a load polls busy() or a signal count with a timeout before it reads
 * any grid. A print button opens a frmPrint preview, which is found among the top-level widgets
 * and compared with the grid that was printed.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <atomic>
#include <filesystem>

#include "core/meetings/change_lists.h"
#include "core/meetings/owners_list.h"
#include "core/meetings/pay_day.h"
#include "feed/feed_settings.h"
#include "gui/app/frmmain.h"
#include "gui/meetings/frmfuku.h"
#include "gui/meetings/frminfo.h"
#include "gui/meetings/frmpay.h"
#include "gui/meetings/yearbox.h"
#include "gui/registrations/frmtoku.h"
#include "gui/widgets/frmprint.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;
namespace fs = std::filesystem;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

// The row of a one-column list holding text, or -1.
int rowOf(const Grid& g, const std::string& text) {
    for (std::size_t r = 0; r < g.rowCount(); ++r) {
        if (g.text(r, 0) == text) return static_cast<int>(r);
    }
    return -1;
}

// The print preview shown now, or nullptr.
frmPrint* shownPreview() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<frmPrint*>(w); p && p->isVisible()) return p;
    }
    return nullptr;
}

// Closes the preview shown, if any, and waits until it is gone.
bool closePreview() {
    if (frmPrint* p = shownPreview()) p->close();
    // This polls for up to 5000 ms and returns true at once when no preview was shown, so it also
    // serves as a check that none is left open.
    return QTest::qWaitFor([] { return !shownPreview(); }, 5000);
}

std::vector<std::string> columnOf(const Grid& g, std::size_t c) {
    std::vector<std::string> v;
    // The column is copied as strings in row order, so is_sorted checks below compare text
    // lexicographically.
    for (std::size_t r = 0; r < g.rowCount(); ++r) v.push_back(g.text(r, c));
    return v;
}

// The demo store of the weekend of 1/2 June 2024 (the session's today is Sunday 26 May) and the
// stand-in serving the demo's feed as of the moment the demo was made.
struct DemoStore : guitest::GuiStore {
    explicit DemoStore(const QString& home) {
        guitest::UseDemoStore(*this, home);
        // The settings are read from the home's settings file but written to the store root's
        // file, so the window under test sees the demo feed folder and a jvcache folder inside its
        // own store.
        FeedSettings s = loadFeedSettings(feedSettingsPath(home.toStdString()));
        s.feedFolder = QDir(home).filePath(qs("demo-feed")).toStdString();
        s.savePath = (store.root() / "jvcache").string();
        std::string error;
        // Any save failure stops the whole test run through qFatal, because every test after it
        // would use wrong feed settings.
        if (!saveFeedSettings(feedSettingsPath(store.root()), s, &error)) qFatal("%s", error.c_str());
    }
};

}  // namespace

class MeetingsWindowsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.filePath(qs("demo"));
        // A week of history before the weekend, so the nominees have past runs.
        demo::DemoStoreOptions options;
        options.home = m_home.toStdString();
        // Setting the clock to 27 May at midnight, with one week of history, gives the nominees of
        // the following weekend some earlier runs.
        options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
        options.world.weeks = 1;
        const std::string error = demo::CreateDemoStore(options).error;
        QVERIFY2(error.empty(), error.c_str());
    }

    void specialRegistrationsOfNextWeekend() {
        DemoStore g(m_home);
        frmTOKU w(g.ctx);
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QCOMPARE(w.windowTitle(), qs("特別登録馬"));
        QCOMPARE(w.year().text(), qs("2024"));
        const Grid days = w.dayList().grid();
        QVERIFY(days.rowCount() >= 1);
        QCOMPARE(days.text(0, 0), std::string("20240609"));
        // Before a day is chosen the print button shows nothing.
        QVERIFY(w.printButton().isEnabled());
        w.printButton().click();
        QVERIFY(!shownPreview());

        w.pickDay(0);
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QVERIFY(w.raceList().grid().rowCount() >= 1);
        // lower(3) holds at least one row for each race listed, so its row count can never be
        // smaller than the race list's.
        QVERIFY(w.lower(3).grid().rowCount() >= w.raceList().grid().rowCount());
        // A day chosen, no race yet: the day's last race names the pages.
        w.printButton().click();
        QVERIFY(shownPreview());
        QCOMPARE(shownPreview()->title(),
                 QString::fromStdString(LoadTokuDay(g.store.session().folders(), "20240609").printTitle));
        QVERIFY(!shownPreview()->title().isEmpty());
        QVERIFY(closePreview());
        w.pickRace(0);
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        const int tosu = w.race().TokuTosu;
        QVERIFY(tosu >= 10);
        QVERIFY(w.windowTitle() != qs("特別登録馬"));
        // The pedigree tab comes up on the "特別" row the user is on.
        GridView& special = w.nominees(kTokuSpecial);
        // This selects row 2 of the special list; its column 0 text is a number that the pedigree
        // combo must pick up, so a "3" there would make combo(1)'s current index 3 once the
        // pedigree tab is shown.
        special.setCurrentIndex(special.model()->index(2, 1));
        const int onRow = std::stoi(special.grid().text(2, 0));
        QCOMPARE(w.combo(1).currentIndex(), 0);
        QVERIFY(w.pedigreeLabel(0).text().isEmpty());
        w.tabs().setCurrentIndex(kTokuPedigree);
        QCOMPARE(w.combo(1).currentIndex(), onRow);
        QCOMPARE(w.pedigreeLabel(0).text(), QString::fromStdString(w.race().PedigreeLabels(onRow)[0]));
        QVERIFY(w.pedigreeLabel(0).text().startsWith(
            QString::fromStdString(w.race().TokuUma[static_cast<std::size_t>(onRow)].Bamei)));
        w.tabs().setCurrentIndex(kTokuSpecial);
        // Printing: the shown tab's grid under the title of the race chosen; the pedigree and the
        // day's nominees print nothing.
        const QString title = QString::fromStdString(w.race().printTitle);
        QVERIFY(!title.isEmpty());
        QCOMPARE(title, w.windowTitle());
        // Each of these three tabs prints its own nominee grid under the race title, and the title
        // is also stored in settings as PrintTitle.
        for (int tab : {int(kTokuSpecial), int(kTokuTotal), int(kTokuFoal)}) {
            w.tabs().setCurrentIndex(tab);
            w.printButton().click();
            frmPrint* p = shownPreview();
            QVERIFY2(p, qPrintable(QString::number(tab)));
            QCOMPARE(p->title(), title);
            QVERIFY(p->picture().grid() && *p->picture().grid() == w.nominees(tab).grid());
            QCOMPARE(QString::fromStdString(g.store.settings().PrintTitle), title);
        }
        QVERIFY(closePreview());
        for (int tab : {int(kTokuPedigree), int(kTokuRegistered)}) {
            w.tabs().setCurrentIndex(tab);
            w.printButton().click();
            QVERIFY2(!shownPreview(), qPrintable(QString::number(tab)));
        }
        w.tabs().setCurrentIndex(kTokuSpecial);
        // Every nominee grid has one row per nominee (tosu), while combo(2) holds tosu + 1
        // entries.
        for (int t = 0; t < kTokuNomineeGrids; ++t) QCOMPARE(w.nominees(t).grid().rowCount(), std::size_t(tosu));
        QCOMPARE(w.combo(2).count(), tosu + 1);
        // The nominees' records and runs come from the store.
        QVERIFY(!w.nominees(kTokuTotal).grid().text(0, 2).empty());
        const Grid& foal = w.nominees(kTokuFoal).grid();
        int ran = 0;  // the first nominee with a past run
        for (std::size_t r = 0; r < foal.rowCount() && ran == 0; ++r) {
            // ran stores the row plus 1, so it can be used directly as an index into combo(2), and
            // it stays 0 when no nominee has anything in column 4.
            if (!foal.text(r, 4).empty()) ran = static_cast<int>(r) + 1;
        }
        QVERIFY(ran > 0);

        // Header clicks: the weight descending in "特別", ascending in "TOTAL" (column 8 there).
        w.nominees(kTokuSpecial).clickHeader(2);
        auto weights = columnOf(w.nominees(kTokuSpecial).grid(), 2);
        QVERIFY(std::is_sorted(weights.rbegin(), weights.rend()));
        // Different first and last values show that the sort really reordered distinct weights,
        // rather than passing trivially on a column of equal values.
        QVERIFY(weights.front() != weights.back());
        w.nominees(kTokuTotal).clickHeader(8);
        weights = columnOf(w.nominees(kTokuTotal).grid(), 8);
        QVERIFY(std::is_sorted(weights.begin(), weights.end()));
        // A click marks a cell, a second one clears it.
        w.nominees(kTokuGoing).clickCell(0, 1);
        // value_or(0) makes a cell with no background compare as 0, so the second click must set
        // the background back to kWhite explicitly.
        QCOMPARE(w.nominees(kTokuGoing).grid().cell(0, 1).back.value_or(0), Rgb(0xFFFF80));
        w.nominees(kTokuGoing).clickCell(0, 1);
        QCOMPARE(w.nominees(kTokuGoing).grid().cell(0, 1).back.value_or(0), kWhite);

        // Pedigree, a nominee's runs, the trainer's nominees of the day, every nominee's runs.
        w.combo(1).activated(1);
        QVERIFY(w.pedigreeLabel(0).text().startsWith(QString::fromStdString(w.race().TokuUma[1].Bamei)));
        w.combo(2).activated(ran);
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QCOMPARE(w.tabs().currentIndex(), int(kTokuHistory));
        QVERIFY(w.lower(0).grid().rowCount() > 0);
        w.lower(0).clickHeader(1);
        const auto ascending = columnOf(w.lower(0).grid(), 1);
        w.lower(0).clickHeader(1);
        auto descending = columnOf(w.lower(0).grid(), 1);
        std::reverse(descending.begin(), descending.end());
        // The second header click reverses the order, so the reversed descending column must equal
        // the ascending one element by element.
        QVERIFY(ascending == descending);
        w.combo(3).activated(1);
        QCOMPARE(w.tabs().currentIndex(), int(kTokuTrainer));
        QVERIFY(w.lower(2).grid().rowCount() >= 1);
        QCOMPARE(w.lower(2).grid().columns()[3].header, w.race().TokuUma[1].Chok);
        w.printButton().click();  // the trainer's nominees
        QVERIFY(shownPreview() && *shownPreview()->picture().grid() == w.lower(2).grid());
        QVERIFY(closePreview());
        const std::size_t one = w.lower(0).grid().rowCount();
        w.showAllRuns();
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QVERIFY(w.lower(0).grid().rowCount() > one);

        // Years: 1984 leaves everything as it was; the up arrow is the year before.
        w.year().setText(qs("1984"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QCOMPARE(w.dayList().grid().rowCount(), days.rowCount());
        QCOMPARE(w.nominees(kTokuSpecial).grid().rowCount(), std::size_t(tosu));
        w.year().setText(qs("2024"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        w.year().up().click();
        QCOMPARE(w.year().text(), qs("2023"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QCOMPARE(w.dayList().grid().rowCount(), std::size_t(0));
        QCOMPARE(w.raceList().grid().rowCount(), std::size_t(0));
        QCOMPARE(w.nominees(kTokuSpecial).grid().rowCount(), std::size_t(0));
        QCOMPARE(w.nominees(kTokuTotal).grid().rowCount(), std::size_t(tosu));  // other tabs stay
        w.year().down().click();
        QCOMPARE(w.year().text(), qs("2024"));
        QVERIFY(g.dialogs.messages.isEmpty());
    }

    void payoutsOfADay() {
        DemoStore g(m_home);
        frmPay w(g.ctx);
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QCOMPARE(w.windowTitle(), qs("払戻 確定情報"));
        const int row = rowOf(w.dayList().grid(), "20240602");
        QVERIFY(row >= 0);
        w.dayList().clickCell(row, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        // Printing: the whole grid under the day's text.
        w.printButton().click();
        frmPrint* p = shownPreview();
        QVERIFY(p);
        QCOMPARE(p->title(), qs("20240602"));
        QVERIFY(p->picture().grid() && *p->picture().grid() == w.grid().grid());
        QVERIFY(closePreview());
        const Grid& g2 = w.grid().grid();
        // The payout grid has 22 columns and three rows per race; at least 36 rows means at least
        // twelve races on the day.
        QCOMPARE(g2.columnCount(), std::size_t(22));
        QVERIFY(g2.rowCount() >= 3 * 12);
        QCOMPARE(g2.rowCount() % 3, std::size_t(0));
        QVERIFY(!g2.text(0, 0).empty());
        QVERIFY(!g2.text(0, 1).empty());
        QVERIFY(!g2.cell(0, 0).back.has_value());
        // Row 0 has no background, while row 3, the first row of the second race, carries
        // kPayStripe in column 5.
        QCOMPARE(g2.cell(3, 5).back.value_or(0), kPayStripe);
        // Header clicks do not reorder the three rows of a race.
        const Grid before = g2;
        w.grid().clickHeader(2);
        QVERIFY(w.grid().grid() == before);

        w.year().setText(qs("1985"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        // Setting the year to 1985 still lists 20240602, while 1986 empties the day list.
        QVERIFY(rowOf(w.dayList().grid(), "20240602") >= 0);
        w.year().setText(qs("1986"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        QCOMPARE(w.dayList().grid().rowCount(), std::size_t(0));
    }

    void meetingInformationChangesAndUpdate() {
        DemoStore g(m_home);
        // The window's day table, from a meeting file of earlier: today is 26 May, so the days
        // after it are not fetched.
        std::string lines;
        for (const char* day : {"20240525", "20240526", "20240601"}) {
            // Each record is one CRLF-ended line that starts with "RA" and carries one of the
            // three days; only the day part differs from line to line.
            lines += "RA" + std::string(9, '2') + day + "05" + "0101" + "\r\n";
        }
        const fs::path meeting = g.store.root() / "Jvinfo.txt";
        velbrook::testing::RaceStore::write(meeting.string(), lines);
        // This moves the file's modification time back by 26280 hours, about three years, so the
        // file reads as one written some time ago.
        fs::last_write_time(meeting, fs::last_write_time(meeting) - std::chrono::hours(24 * 365 * 3));

        frmINFO w(g.ctx);
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy() && !w.dayList().grid().rowCount() == 0, 30000);
        // The day table holds exactly the three days written to the file.
        QCOMPARE(w.dayTable().size(), std::size_t(3));
        QCOMPARE(w.panels().panel(1), qs("JvInit正常終了:0"));
        const int row = rowOf(w.dayList().grid(), "20240602");
        QVERIFY(row >= 0);
        w.dayList().clickCell(row, 0);
        // The change lists fill in asynchronously, so the test waits for the WE list before it
        // checks every kind.
        QTRY_VERIFY_WITH_TIMEOUT(w.changes(ChangeKind::WE).grid().rowCount() > 0, 30000);
        // A day of changes of every kind, each list in the order of its key.
        for (std::size_t i = 0; i < kChangeKinds; ++i) {
            const auto kind = static_cast<ChangeKind>(i);
            const Grid& list = w.changes(kind).grid();
            QVERIFY2(list.rowCount() > 0, ChangeKindName(kind).data());
            // Each kind is sorted by its own key column, given by ChangeKeyColumn.
            const auto keys = columnOf(list, ChangeKeyColumn(kind));
            QVERIFY(std::is_sorted(keys.begin(), keys.end()));
        }
        QCOMPARE(w.tabs().currentIndex(), 0);
        QCOMPARE(w.panels().panel(1), qs("20240602"));

        // The day list's column: ascending, then descending.
        w.dayList().clickHeader(0);
        auto days = columnOf(w.dayList().grid(), 0);
        QVERIFY(std::is_sorted(days.begin(), days.end()));
        w.dayList().clickHeader(0);
        days = columnOf(w.dayList().grid(), 0);
        QVERIFY(std::is_sorted(days.rbegin(), days.rend()));
        w.year().setText(qs("1984"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 30000);
        // Setting the year to 1984 keeps the same number of days and the changes already loaded.
        QCOMPARE(w.dayList().grid().rowCount(), days.size());
        QVERIFY(w.changes(ChangeKind::AV).grid().rowCount() > 0);

        // The update: held on its first turn, a second one is refused; then the days up to today.
        std::atomic<bool> held{false};
        QSemaphore release;
        w.runner().setTurnHook([&] {
            // exchange returns false only on the first turn, so only that turn blocks on the
            // semaphore, for up to 30 s, while the test checks the running state; every later turn
            // passes straight through.
            if (!held.exchange(true)) release.tryAcquire(1, 30000);
        });
        QVERIFY(w.update());
        QTRY_VERIFY(held);
        // While the first update is still running, a second update() returns false and does not
        // start.
        QVERIFY(!w.update());
        QVERIFY(!w.updateButton().isEnabled());
        QVERIFY(w.stopButton().isEnabled());
        release.release();
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 60000);
        QVERIFY(w.updateButton().isEnabled());
        // Only the days up to today, 26 May, are fetched, so 20240601 from the same file is left
        // out.
        QCOMPARE(w.fetchedDays(), (std::vector<std::string>{"20240525", "20240526"}));
        QVERIFY2(g.dialogs.messages.isEmpty(), qPrintable(g.dialogs.messages.join(qs(" / "))));

        // A stop ends the fetch before its next record.
        std::atomic<int> turns{0};
        w.runner().setTurnHook([&] {
            // The counter is reset for this run, and the very first turn calls stop, so the
            // download ends with DownloadEnd::Stopped.
            if (++turns == 1) w.runner().stop();
        });
        QVERIFY(w.update());
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 60000);
        QVERIFY(w.runner().lastResult().end == DownloadEnd::Stopped);
    }

    void ownersWithTheirColours() {
        DemoStore g(m_home);
        frmFUKU w(g.ctx);
        w.show();
        QCOMPARE(w.windowTitle(), qs("馬主別勝負服"));
        QCOMPARE(w.button(2).text(), qs("勝負服ダウンロード未取得"));
        // The spy counts every emission of listed across the test, so the later waits expect
        // totals of 2, 3, 4 and 5.
        QSignalSpy listed(&w, &frmFUKU::listed);
        QVERIFY(w.press(5));
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 30000);
        const Grid all = w.grid().grid();
        QVERIFY(all.rowCount() >= 10);
        // Row 0 of the demo owners has its picture, shown as "○" in kOwnerHas and as picture data
        // in kOwnerPicture.
        QCOMPARE(all.text(0, kOwnerHas), std::string("○"));
        QVERIFY(!all.cell(0, kOwnerPicture).picture.empty());
        QCOMPARE(w.panels().panel(1), qs("データ：") + QString::number(all.rowCount()));
        // "○" switches with a click in its column only.
        w.grid().clickCell(0, kOwnerHas);
        QCOMPARE(w.grid().grid().text(0, kOwnerHas), std::string());
        w.grid().clickCell(0, kOwnerName);
        // A click on the name column leaves the mark that the previous click cleared, so only
        // clicks in kOwnerHas toggle it.
        QCOMPARE(w.grid().grid().text(0, kOwnerHas), std::string());
        w.grid().clickHeader(kOwnerCode);
        const auto codes = columnOf(w.grid().grid(), kOwnerCode);
        QVERIFY(std::is_sorted(codes.begin(), codes.end()));

        // A missing picture: the row shows nothing until "勝負服ダウンロード未取得" draws it.
        const std::string code = all.text(1, kOwnerCode);
        const fs::path bn = fs::path(g.store.folders().master) / "BN";
        fs::remove(bn / ("BN" + code + ".bmp"));
        QVERIFY(w.press(5));
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 2, 30000);
        int row = rowOf(w.grid().grid(), "2");
        QCOMPARE(w.grid().grid().text(static_cast<std::size_t>(row), kOwnerHas), std::string());
        QVERIFY(w.grid().grid().cell(static_cast<std::size_t>(row), kOwnerPicture).picture.empty());
        QVERIFY(w.press(2));
        // While the download from press(2) is running, button 1 is disabled and press(1) is
        // refused.
        QVERIFY(!w.button(1).isEnabled());
        QVERIFY(!w.press(1));
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 3, 30000);
        QVERIFY(fs::exists(bn / ("BN" + code + ".bmp")));
        // After the download and the relisting, row 1 has both its mark and its picture again.
        QCOMPARE(w.grid().grid().text(1, kOwnerHas), std::string("○"));
        QVERIFY(!w.grid().grid().cell(1, kOwnerPicture).picture.empty());

        // This week's owners: "勝負服ダウンロード開催分" draws pictures only, "馬主＋勝負服データ開催分"
        // stores the owner records as well.
        const fs::path owner = bn / ("BN" + code + ".txt");
        fs::remove(owner);
        fs::remove(bn / ("BN" + code + ".bmp"));
        QVERIFY(w.press(4));
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 4, 60000);
        QVERIFY(!fs::exists(owner));
        QVERIFY(fs::exists(bn / ("BN" + code + ".bmp")));
        QVERIFY(w.press(3));
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 5, 60000);
        QVERIFY(fs::exists(owner));
        QCOMPARE(w.grid().grid().rowCount(), all.rowCount());
        QVERIFY2(g.dialogs.messages.isEmpty(), qPrintable(g.dialogs.messages.join(qs(" / "))));
    }

    void noOwnerFilesSaySo() {
        // This is a plain GuiStore without the demo data, so listing finds no owner files and
        // reports it in panel 2.
        guitest::GuiStore g;
        frmFUKU w(g.ctx);
        QSignalSpy listed(&w, &frmFUKU::listed);
        QVERIFY(w.press(5));
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 30000);
        QCOMPARE(w.grid().grid().rowCount(), std::size_t(0));
        QCOMPARE(w.panels().panel(2), qs("馬主データがありません。"));
    }

    void mainWindowButtonsOpenTheWindows() {
        DemoStore g(m_home);
        frmMain main(g.ctx);
        // Each of these buttons must be enabled, and together the four presses open the four
        // windows checked below.
        for (int b : {2, 4, 5, 8}) {
            QVERIFY(main.button(b).isEnabled());
            main.pressButton(b);
        }
        QVERIFY(main.fukuWindow() && main.fukuWindow()->isVisible());
        QVERIFY(main.payWindow() && main.payWindow()->isVisible());
        QVERIFY(main.tokuWindow() && main.tokuWindow()->isVisible());
        QVERIFY(main.infoWindow() && main.infoWindow()->isVisible());
        // A second press brings the same window forward.
        frmPay* pay = main.payWindow();
        // Pressing the pay button again returns the same frmPay pointer rather than a new window.
        main.pressButton(4);
        QCOMPARE(main.payWindow(), pay);
        pay->close();
        // After close the main window's pointer becomes null, which is polled because it does not
        // happen at once.
        QTRY_VERIFY(main.payWindow() == nullptr);
        for (QWidget* w : {static_cast<QWidget*>(main.fukuWindow()), static_cast<QWidget*>(main.tokuWindow()),
                           static_cast<QWidget*>(main.infoWindow())}) {
            w->close();
        }
    }

  private:
    // The directory lives as long as the test object, so the demo store made in initTestCase
    // serves every test.
    QTemporaryDir m_dir;
    QString m_home;
};

VELBROOK_GUI_TEST_MAIN(MeetingsWindowsTest)
#include "meetings_windows_test.moc"
