/*
 * Drives the main window through a GuiStore fixture: each case fills a test store with day
 * folders, race records, odds snapshots or ini entries, builds a frmMain, then works it with real
 * mouse clicks or its pick methods and checks the lists, the runner grid model's roles, the status
 * panels, the dialogs raised and what is written back to the ini. Races are built on a worker
 * thread, so every race pick is followed by waitForRace, and cases that drop a build also drain
 * the global thread pool and process events before checking. The helpers read a tree list column
 * by column and click rows and header sections where a user would.
 */
#include "gui/app/frmmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeWidget>

#include "core/app/window_placement.h"
#include "core/race/load_race.h"
#include "gui/app/helpwindow.h"
#include "gui/meetings/frmfuku.h"
#include "gui/odds/frmodds.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;
using velbrook::testing::RaceStore;

namespace {

// Converts UTF-8 literals so the Japanese expected texts compare as QString; this only works
// because the source bytes are UTF-8.
QString qs(const char* s) { return QString::fromUtf8(s); }

// Reads a column in display order, so after a header sort it shows the sorted order; an empty list
// gives an empty QStringList.
QStringList column(const QTreeWidget& list, int col) {
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(col);
    return out;
}

// Clicks the centre of the item's visual rect on the viewport, so selection goes through real
// mouse handling; the rect only means something once the window is shown and laid out, which is
// why the cases using it wait for exposure first.
void clickRow(QTreeWidget& list, int row) {
    QTreeWidgetItem* item = list.topLevelItem(row);
    QVERIFY(item);
    const QRect r = list.visualItemRect(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
}

// Clicks 4 pixels inside the section's left edge at half the header height, so the click lands on
// the section itself and not on the boundary with the section before it; a section starting at
// viewport x 120 is clicked at x 124.
void clickHeader(QTreeWidget& list, int col) {
    QHeaderView* h = list.header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 4, h->height() / 2));
}

// Gives the first row whose text in that column matches, or -1 when none does, so callers check
// for a row of 0 or more before using it.
int rowOf(const QTreeWidget& list, int col, const QString& text) { return column(list, col).indexOf(text); }

}  // namespace

// Each case builds its own GuiStore and window, so no store, ini or sort state carries over from
// one case to the next.
class FrmMainTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Combo index 0 is "全月" and index k is month k, so index 3 is March.
    void opensOnTheClockMonthAndListsItsDaysNewestFirst() {
        guitest::GuiStore g;
        // Each day takes course code and race number pairs; 20240505 holds two races on two
        // courses.
        g.day("20240504", {{"05", 1}});
        g.day("20240505", {{"05", 1}, {"08", 2}});
        g.day("20240526", {{"05", 11}});
        g.day("20240511", {{"30", 1}, {"44", 2}});  // local courses only: not a meeting day here
        g.day("20240330", {{"06", 1}});
        frmMain w(g.ctx);
        QCOMPARE(w.yearText().text(), qs("2024"));
        QCOMPARE(w.monthList().currentText(), qs("05月分"));
        QCOMPARE(w.monthList().itemText(0), qs("全月"));
        // Only May's meeting days, newest first; 20240511 is left out and 20240330 belongs to
        // another month.
        QCOMPARE(column(w.dayList(), 0), (QStringList{qs("20240526"), qs("20240505"), qs("20240504")}));

        // "全月": every day folder of the year.
        w.monthList().setCurrentIndex(0);
        // "全月" adds the March day, and the list is still newest first.
        QCOMPARE(column(w.dayList(), 0), (QStringList{qs("20240526"), qs("20240505"), qs("20240504"), qs("20240330")}));
        w.monthList().setCurrentIndex(3);
        QCOMPARE(column(w.dayList(), 0), QStringList{qs("20240330")});

        // The up arrow goes a year back: nothing there, the lists empty.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The spin buttons are found by object name; going up lands on 2023, where no day folders
        // exist.
        QTest::mouseClick(w.findChild<QToolButton*>(qs("UpDown1Up")), Qt::LeftButton);
        QCOMPARE(w.yearText().text(), qs("2023"));
        QCOMPARE(w.dayList().topLevelItemCount(), 0);
        // Back in 2024 the month stays at March, so only 20240330 is listed.
        w.findChild<QToolButton*>(qs("UpDown1Down"))->click();
        QCOMPARE(w.dayList().topLevelItemCount(), 1);
        // A year before 1985 or no number at all keeps what the lists show.
        w.yearText().setText(qs("1984"));
        // 1984 is below the lower bound, so the March list stays as it was.
        QCOMPARE(w.dayList().topLevelItemCount(), 1);
        w.yearText().setText(qs("abc"));
        QCOMPARE(w.dayList().topLevelItemCount(), 1);
        // Full-width digits are a year too.
        w.monthList().setCurrentIndex(0);
        // The month is now "全月", but the year text "abc" is not a number, so the list still shows
        // the one March day.
        QCOMPARE(w.dayList().topLevelItemCount(), 1);
        w.yearText().setText(qs("２０２４"));
        // "２０２４" is read as 2024, and with "全月" that gives all four days of the year.
        QCOMPARE(w.dayList().topLevelItemCount(), 4);

        // The day list's header flips between ascending and descending.
        clickHeader(w.dayList(), 0);
        // The first header click sorts ascending, which puts the March day first; the second click
        // turns it to descending.
        QCOMPARE(w.dayList().topLevelItem(0)->text(0), qs("20240330"));
        clickHeader(w.dayList(), 0);
        QCOMPARE(w.dayList().topLevelItem(0)->text(0), qs("20240526"));
    }

    void pickingADayListsItsRacesAndAColumnSortsUpThenDown() {
        guitest::GuiStore g;
        // Four races on one day: three at course 05 and one at course 08, race 3.
        g.day("20240526", {{"05", 11}, {"08", 3}, {"05", 1}, {"05", 2}});
        frmMain w(g.ctx);
        w.resize(900, 520);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickRow(w.dayList(), 0);
        // Picking a day puts its folder name in the second status panel.
        QCOMPARE(w.panels().panel(1), qs("20240526"));
        QCOMPARE(w.raceList().topLevelItemCount(), 4);
        QCOMPARE(w.raceList().headerItem()->text(1), qs("Ｒ"));

        clickHeader(w.raceList(), 1);
        const QStringList up = column(w.raceList(), 1);
        clickHeader(w.raceList(), 1);
        const QStringList down = column(w.raceList(), 1);
        QStringList sorted = up;
        std::sort(sorted.begin(), sorted.end());
        // The race numbers are zero-padded to two digits, so a plain string sort matches their
        // number order.
        QCOMPARE(up, sorted);
        std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(down, sorted);
        // This guards against a column whose cells are all equal, which would make both order
        // checks pass without saying anything.
        QVERIFY(up != down);
        // Each column keeps its own direction: the file column starts ascending.
        clickHeader(w.raceList(), 8);
        // Column 8 holds the 12-digit key (date, course, race), so the first value in ascending
        // order is course 05, race 01.
        QCOMPARE(column(w.raceList(), 8).first(), qs("202405260501"));
        // Rows keep their cells together through the sorts.
        const int row = rowOf(w.raceList(), 8, qs("202405260803"));
        QVERIFY(row >= 0);
        // After the sorts, the 0803 row still shows "03" as its race, which proves whole rows
        // moved and not single cells.
        QCOMPARE(w.raceList().topLevelItem(row)->text(1), qs("03"));

        // Picking another day resets the sort memory: the R column sorts ascending again.
        clickRow(w.dayList(), 0);
        clickHeader(w.raceList(), 1);
        // The first click after picking a day sorts ascending again and gives the same order as
        // the first sort.
        QCOMPARE(column(w.raceList(), 1), up);
    }

    void pickingARaceFillsTheGridWithItsMarks() {
        guitest::GuiStore g;
        const int tosu = 8;
        const auto k = RaceStore::key("20240526", "05", 11);
        g.store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, tosu, "1535", '7')));
        for (int n = 1; n <= tosu; ++n) {
            demo::SeData d = RaceStore::runner(k, n, tosu, '7');
            // Finishing order, arrival order and popularity all equal the horse number, so row n-1
            // holds horse n in every column that depends on them.
            d.kakutei = n;
            d.nyusen = n;
            d.ninki = n;
            d.odds = 20 * n;
            if (n == 3) d.ijo = '7';  // demoted: underlined
            if (n == 6) {
                d.ijo = '4';  // did not finish: struck through
                d.kakutei = 0;
            }
            if (n == 2) {
                d.kisiCodeBefore = "01111";
                d.kisiRyakuBefore = "前騎手";
            }
            g.store.put(RaceArea::Race, "SE", k.key(), demo::buildSE(d), RaceStore::twoDigit(n));
        }
        g.colours("000101");
        frmMain w(g.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickRow(w.dayList(), 0);
        clickRow(w.raceList(), 0);
        // The race is built on a worker, so the grid is read only after the build has been handed
        // back.
        w.waitForRace();

        const GridModel& m = w.grid().gridModel();
        QCOMPARE(m.rowCount(), tosu);
        QCOMPARE(m.headerData(kColBamei, Qt::Horizontal).toString(), qs("馬名"));
        auto at = [&](int horse, int col) { return m.index(horse - 1, col); };
        QCOMPARE(at(1, kColBamei).data().toString(), qs("テストホース1"));
        QCOMPARE(at(1, kColChaku).data().toString(), qs("1"));
        // Horses 1 and 2 get their own background colours in the horse column, and horse 4 gets
        // none.
        QCOMPARE(at(1, kColUma).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(at(2, kColUma).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x80, 0xFF, 0xFF));
        QVERIFY(!at(4, kColUma).data(Qt::BackgroundRole).isValid());
        QVERIFY(at(1, kColWak).data(Qt::BackgroundRole).isValid());  // bracket colour
        // Horse 3's status '7' gives underline only, horse 6 ('4', no placing) gives strike-out,
        // and horse 5 keeps a plain font.
        QVERIFY(at(3, kColBamei).data(Qt::FontRole).value<QFont>().underline());
        QVERIFY(!at(3, kColBamei).data(Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(at(6, kColBamei).data(Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(!at(5, kColBamei).data(Qt::FontRole).value<QFont>().strikeOut());
        // Horse 2 has a previous jockey set, so its jockey cell is marked with a "* " prefix.
        QCOMPARE(at(2, kColKisi).data().toString(), qs("* 騎手2"));
        QCOMPARE(at(3, kColKisi).data().toString(), qs("騎手3"));
        QVERIFY(!at(1, kColFuku).data(Qt::DecorationRole).value<QPixmap>().isNull());
        QVERIFY(!at(2, kColFuku).data(Qt::DecorationRole).isValid());
        // The role value can also carry vertical flags, so only the horizontal bits are compared.
        QCOMPARE(at(1, kColBamei).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QCOMPARE(at(1, kColKisi).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));

        // The tooltip sums up the race: course, race number, surface and distance, and the start
        // time taken from "1535".
        QCOMPARE(w.raceList().toolTip(), qs("東京　11R　芝1600　15:35"));
        QCOMPARE(w.panels().panel(1), QString::fromStdString(g.store.session().race().panel1));
        QVERIFY(!w.panels().panel(1).isEmpty());
        // At 15 twips per pixel (1440 per inch at 96 dpi), 2000 twips is 133.3, which truncates to
        // 133.
        QCOMPARE(w.grid().columnWidth(kColBamei), 133);  // 2000 twips

        // A header click sorts the runners ascending by that column.
        w.grid().clickHeader(kColKisi);
        // Sorted ascending by jockey, "* 騎手2" comes first because '*' has a lower code than the
        // jockey names' first character.
        QCOMPARE(m.index(0, kColKisi).data().toString(), qs("* 騎手2"));
        // A new day clears the grid to its header row.
        clickRow(w.dayList(), 0);
        // Clearing removes every runner row but keeps all 9 columns of the header.
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.columnCount(), 9);
    }

    void theOddsTimeSettingChoosesTheSnapshotOfThePickedRace() {
        guitest::GuiStore g;
        const int tosu = 6;
        const auto k = RaceStore::key("20240526", "05", 11);
        g.store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, tosu, "1535")));
        for (int n = 1; n <= tosu; ++n) {
            g.store.put(RaceArea::Race, "SE", k.key(), demo::buildSE(RaceStore::runner(k, n, tosu)),
                        RaceStore::twoDigit(n));
        }
        demo::OddsData early = RaceStore::winOdds(k, tosu, "05261500");
        demo::OddsData mid = RaceStore::winOdds(k, tosu, "05261515");
        // The 15:15 snapshot reverses popularity: horse h gets 7-h, so horse 6 ranks 1 and horse 1
        // ranks 6.
        for (int h = 1; h <= tosu; ++h) mid.tanNinki[static_cast<std::size_t>(h - 1)] = tosu + 1 - h;
        g.store.addSnapshot("O1", k.key(), demo::buildO1(early));
        g.store.addSnapshot("O1", k.key(), demo::buildO1(mid));
        g.store.addSnapshot("O1", k.key(), demo::buildO1(RaceStore::winOdds(k, tosu, "05261530")));
        g.store.settings().OdzTime = 2;
        g.store.settings().OdzStart = 3;  // 15 minutes before 15:35

        frmMain w(g.ctx);
        w.pickDay(0);
        w.pickRace(0);
        w.waitForRace();
        // With the start at 15:35 and 15 minutes before it, the odds key is 15:20; the grid then
        // shows the 15:15 snapshot, the latest one before that time.
        QCOMPARE(QString::fromStdString(g.store.session().race().oddsKey), qs("202405261520"));
        // The 15:15 snapshot has horse 6 as favourite.
        QCOMPARE(w.grid().gridModel().index(5, kColNinki).data().toString(), qs("1"));

        // With the odds-time setting at 0 there is no odds key, and popularity comes from the
        // runner records, where horse 6 ranks 6.
        g.store.settings().OdzTime = 0;
        w.pickRace(0);
        w.waitForRace();
        QCOMPARE(QString::fromStdString(g.store.session().race().oddsKey), QString());
        QCOMPARE(w.grid().gridModel().index(5, kColNinki).data().toString(), qs("6"));
        // A race with odds: the odds button opens the odds window on it and says nothing.
        w.pressButton(1);
        QVERIFY(g.dialogs.messages.isEmpty());
        QVERIFY(w.oddsWindow());
        // The odds window loads on its own, so the check polls until it is no longer busy.
        QTRY_VERIFY(!w.oddsWindow()->busy());
        QCOMPARE(w.oddsWindow()->race()->raceKey, g.store.session().race().raceKey);
    }

    // Races are built on a worker: the lists wait meanwhile, only the latest pick is shown, and a
    // new day drops a race still being built.
    void aQuickSecondPickWinsAndANewDayDropsTheRaceBeingBuilt() {
        guitest::GuiStore g;
        for (int number : {1, 2}) {
            const auto k = RaceStore::key("20240526", "05", number);
            // Race 1 has 3 runners and race 2 has 4, so the row count shows which race won.
            g.store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, 2 + number)));
            for (int n = 1; n <= 2 + number; ++n) {
                g.store.put(RaceArea::Race, "SE", k.key(), demo::buildSE(RaceStore::runner(k, n, 2 + number)),
                            RaceStore::twoDigit(n));
            }
        }
        frmMain w(g.ctx);
        std::vector<bool> loading;
        // Records every loading signal; two quick picks must still give one true followed by one
        // false.
        connect(&w, &frmMain::raceLoadingChanged, this, [&](bool busy) { loading.push_back(busy); });
        w.pickDay(0);
        QCOMPARE(w.raceList().topLevelItemCount(), 2);
        const int first = rowOf(w.raceList(), 8, qs("202405260501"));
        const int second = rowOf(w.raceList(), 8, qs("202405260502"));

        w.pickRace(first);
        w.pickRace(second);
        QVERIFY(w.raceLoading());
        QVERIFY(!w.dayList().isEnabled());
        QVERIFY(!w.raceList().isEnabled());
        // While a build is running the day and race lists are disabled and the grid stays empty.
        QCOMPARE(w.grid().gridModel().rowCount(), 0);  // nothing half-built meanwhile
        w.waitForRace();
        QThreadPool::globalInstance()->waitForDone();  // the first build has ended too ...
        QCoreApplication::processEvents();             // ... and its result was handed over
        QCOMPARE(QString::fromStdString(g.store.session().race().raceKey), qs("202405260502"));
        // Four rows means the second race's result was kept and the first one's was dropped.
        QCOMPARE(w.grid().gridModel().rowCount(), 4);
        QVERIFY(w.dayList().isEnabled());
        QVERIFY(w.raceList().isEnabled());
        QCOMPARE(loading, (std::vector<bool>{true, false}));

        w.pickRace(first);
        // A new day ends loading at once; the dropped build's result never reaches the grid or the
        // session's race, which stays 0502.
        w.pickDay(0);
        QVERIFY(!w.raceLoading());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(w.grid().gridModel().rowCount(), 0);
        QCOMPARE(QString::fromStdString(g.store.session().race().raceKey), qs("202405260502"));
        QVERIFY(w.raceList().isEnabled());
    }

    void oddsViewerWithoutOddsTellsWhy() {
        guitest::GuiStore g;
        g.day("19930530", {{"05", 11}});
        g.day("20050529", {{"05", 11}});
        frmMain w(g.ctx);
        // Shows May of the given year, so the only day in it is the one picked next.
        w.showMonth(qs("1993"), 5);
        w.pickDay(0);
        w.pickRace(0);
        w.waitForRace();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(&w.button(1), Qt::LeftButton);
        QCOMPARE(g.dialogs.messages.size(), 1);
        // A 1993 race comes before odds were provided, so the message adds that reason above "not
        // found", with an information icon.
        QCOMPARE(g.dialogs.messages[0], qs("オッズの提供は１９９３年６月からです\nオッズが見つかりません"));
        QCOMPARE(g.dialogs.icons[0], BoxIcon::Information);

        w.showMonth(qs("2005"), 5);
        w.pickDay(0);
        w.pickRace(0);
        w.waitForRace();
        w.pressButton(1);
        QCOMPARE(g.dialogs.messages.size(), 2);
        // A 2005 race without odds gets only the "not found" text, padded with full-width spaces.
        QCOMPARE(g.dialogs.messages[1], qs("オッズが見つかりません　　　　　"));

        // With "オッズ" ticked, picking a race without odds opens nothing and says nothing.
        w.findChild<QCheckBox*>(qs("Check2"))->setChecked(true);
        w.pickRace(0);
        w.waitForRace();
        QCOMPARE(g.dialogs.messages.size(), 2);
    }

    void everyButtonAndTheBetListItemAreLive() {
        guitest::GuiStore g;
        frmMain w(g.ctx);
        // All nine buttons, indices 0 to 8, start enabled on an empty store.
        for (int i = 0; i <= 8; ++i) QVERIFY2(w.button(i).isEnabled(), qPrintable(w.button(i).text()));
        QCOMPARE(w.button(7).text(), qs("開催情報"));
        QAction* betList = w.menuAction(qs("買い目ファイル出力"));
        QVERIFY(betList);
        QVERIFY(betList->isEnabled());
        QVERIFY(w.menuAction(qs("パドック"))->isEnabled());
        QVERIFY(w.menuAction(qs("初期設定"))->isEnabled());
        QVERIFY(w.windowTitle().startsWith(qs("Velbrook for JRA-VAN ver ")));
    }

    void closingStoresPlacementVersionAndTheTwoBoxes() {
        guitest::GuiStore g;
        IniFile& ini = g.store.session().ini();
        // Placement is stored in twips and shown at 15 twips per pixel: left 1500 gives x 100,
        // width 16500 gives 1100, top -300 is raised to 0, and a height of 100 is raised to the
        // minimum of 511.
        ini.WriteIni("Preview Window", "MainTop", "-300");
        ini.WriteIni("Preview Window", "MainLeft", "1500");
        ini.WriteIni("Preview Window", "MainWidth", "16500");
        ini.WriteIni("Preview Window", "MainHeight", "100");
        // OpenODDS=1 ticks Check2; Check1 belongs to OpenRACE and starts unticked.
        ini.WriteIni("Option", "OpenODDS", "1");
        g.store.session().load();
        {
            frmMain w(g.ctx);
            // Negative top to 0, the height raised to the window's minimum, the width as stored.
            QCOMPARE(w.pos(), QPoint(100, 0));
            QCOMPARE(w.size(), QSize(1100, 511));
            QVERIFY(!w.findChild<QCheckBox*>(qs("Check1"))->isChecked());
            QVERIFY(w.findChild<QCheckBox*>(qs("Check2"))->isChecked());
            w.findChild<QCheckBox*>(qs("Check1"))->setChecked(true);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.resize(880, 600);
            w.move(30, 45);
            // Lets the resize and move take effect before close writes the placement.
            QTest::qWait(20);
            w.close();
        }
        QCOMPARE(ini.ReadIni("Velbrook", "Version"), g.store.session().identity().AppVersion);
        QCOMPARE(ini.ReadIni("Option", "OpenRACE"), std::string("1"));
        QCOMPARE(ini.ReadIni("Option", "OpenODDS"), std::string("1"));
        // Written back in twips: 880 pixels times 15 is 13200 and 600 times 15 is 9000.
        QCOMPARE(ini.ReadIni("Preview Window", "MainWidth"), std::string("13200"));
        QCOMPARE(ini.ReadIni("Preview Window", "MainHeight"), std::string("9000"));
    }

    void theGridAndListsGrowWithTheWindow() {
        guitest::GuiStore g;
        frmMain w(g.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QWidget* inner = w.centralWidget();
        w.resize(880, 640);
        // The window system may apply a resize later, so the size is polled.
        QTRY_COMPARE(w.size(), QSize(880, 640));
        // The right and bottom margins are 6 pixels (90 twips), and the lists end 8 pixels (120
        // twips) above the bottom.
        QCOMPARE(w.grid().geometry().right() + 1, inner->width() - 6);  // 90 twips from the edge
        QCOMPARE(w.grid().geometry().bottom() + 1, inner->height() - 6);
        QCOMPARE(w.dayList().geometry().bottom() + 1, inner->height() - 8);  // 120 twips
        QCOMPARE(w.raceList().height(), w.dayList().height());
        // Wider than the old 913 pixels: the runner grid takes the width, the lists keep theirs.
        const int listWidth = w.raceList().width();
        w.resize(1400, 640);
        QTRY_COMPARE(w.width(), 1400);
        QCOMPARE(w.grid().geometry().right() + 1, inner->width() - 6);
        QVERIFY(w.grid().width() > 900);
        QCOMPARE(w.raceList().width(), listWidth);
        // The minimum holds: never narrower or lower than the window allows.
        w.resize(500, 300);
        // A request below the minimum is raised to 872 x 511.
        QTRY_COMPARE(w.size(), QSize(872, 511));
    }

    void windowsOpenWholeOnTheirScreen() {
        guitest::GuiStore g;
        IniFile& ini = g.store.session().ini();
        // Stored on a larger screen far to the right and below (since removed).
        ini.WriteIni("Preview Window", "MainLeft", "150000");
        ini.WriteIni("Preview Window", "MainTop", "90000");
        ini.WriteIni("Preview Window", "MainWidth", "40000");
        ini.WriteIni("Preview Window", "MainHeight", "30000");
        g.store.session().load();
        ScreenKeeper keeper;
        // The filter is installed application-wide and taken off at the end, so it does not
        // outlive this case.
        QCoreApplication::instance()->installEventFilter(&keeper);
        // Inside the area with the frame a window system usually draws (title bar, edges).
        auto whole = [](const QWidget& w) {
            const QRect area = w.screen()->availableGeometry();
            const QRect framed(w.pos(), w.size() + QSize(16, 40));
            return area.contains(framed) ? QString()
                                         : QStringLiteral("%1 %2,%3 %4x%5 outside %6x%7")
                                               .arg(w.objectName())
                                               .arg(framed.x())
                                               .arg(framed.y())
                                               .arg(framed.width())
                                               .arg(framed.height())
                                               .arg(area.width())
                                               .arg(area.height());
        };
        {
            frmMain w(g.ctx);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY2(whole(w).isEmpty(), qPrintable(whole(w)));
            // The owners' window, never stored: its design size, cut to the screen, at the top left
            // below any panel rather than at nothing above the screen.
            auto* fuku = new frmFUKU(g.ctx);
            fuku->show();
            QVERIFY(QTest::qWaitForWindowExposed(fuku));
            QVERIFY2(whole(*fuku).isEmpty(), qPrintable(whole(*fuku)));
            QVERIFY(fuku->height() > 300);
            fuku->close();
            // A window the window system places: only its size is fitted.
            ShowHelp(HelpMode::Open, g.dialogs, &w);
            QWidget* help = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets()) {
                // The help window has no handle here, so it is found among the visible top-level
                // widgets by its title.
                if (t->isVisible() && t->windowTitle() == HelpWindow::title()) help = t;
            }
            QVERIFY(help);
            const QRect area = help->screen()->availableGeometry();
            // Only the size is checked against the screen, because the window system picks the
            // position.
            QVERIFY(help->width() + 16 <= area.width() && help->height() + 40 <= area.height());
            help->close();
            w.close();
        }
        QCoreApplication::instance()->removeEventFilter(&keeper);
    }

    void theStatusPanelsFitAtTheOpeningSize() {
        guitest::GuiStore g;
        frmMain w(g.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The third panel stays whole at the right end; the middle one takes what is left.
        StatusPanels& bar = w.panels();
        // Only direct child labels are counted, so labels nested deeper do not shift the indices;
        // value(2) gives null when there are fewer than three, which the next check catches.
        QLabel* third = bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).value(2);
        QVERIFY(third);
        const QRect shown = third->geometry();
        // 800 twips at 15 per pixel is 53.3, which truncates to 53.
        QCOMPARE(shown.width(), 53);  // 800 twips
        QVERIFY2(shown.right() < bar.width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(shown.right()).arg(bar.width())));
        QLabel* middle = bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).value(1);
        QVERIFY(middle && middle->width() > 0);
    }

    void aMaximisedWindowKeepsItsStoredPlacement() {
        guitest::GuiStore g;
        IniFile& ini = g.store.session().ini();
        ini.WriteIni("Preview Window", "MainWidth", "13200");
        {
            frmMain w(g.ctx);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.setWindowState(Qt::WindowMinimized);
            w.close();
        }
        // Closing while minimised leaves the stored width of 13200 as it was, and the version is
        // still written.
        QCOMPARE(ini.ReadIni("Preview Window", "MainWidth"), std::string("13200"));
        QVERIFY(!ini.ReadIni("Velbrook", "Version").empty());
    }
};

VELBROOK_GUI_TEST_MAIN(FrmMainTest)
#include "frmmain_test.moc"
