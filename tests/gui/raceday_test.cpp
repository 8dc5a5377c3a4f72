#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "core/acquisition/download/download_flows.h"
#include "core/app/session.h"
#include "core/odds/odds_lists.h"
#include "core/race/load_race.h"
#include "core/records/change_records.h"
#include "demo/demo_feed.h"
#include "feed/feed_settings.h"
#include "gui/acquisition/frmchanges.h"
#include "gui/acquisition/frmpdk.h"
#include "gui/app/frmmain.h"
#include "gui/odds/frmodds.h"
#include "gui/race/frmrace.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;
namespace fs = std::filesystem;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string bytes;
        readWholeFile(it->path(), bytes);
        out[fs::relative(it->path(), folder).string()] = bytes;
    }
    return out;
}

// A clock the worker moves and the window reads.
class SharedClock final : public Clock {
  public:
    explicit SharedClock(LocalDateTime at) : m_at(at) {}
    LocalDateTime now() const override {
        std::lock_guard lock(m_mutex);
        return m_at;
    }
    void set(LocalDateTime at) {
        std::lock_guard lock(m_mutex);
        m_at = at;
    }

  private:
    mutable std::mutex m_mutex;
    LocalDateTime m_at;
};

// Moves the clock to each planned moment at once, up to a limit; past it the run waits until the
// limit moves or the run is stopped.
struct Gate {
    SharedClock& clock;
    std::mutex mutex;
    std::condition_variable moved;
    LocalDateTime limit;
    std::atomic<bool> held{false};

    void setLimit(LocalDateTime at) {
        std::lock_guard lock(mutex);
        limit = at;
        moved.notify_all();
    }
};

class GateWaiter final : public RaceDayWaiter {
  public:
    explicit GateWaiter(Gate& gate) : m_gate(gate) {}
    bool waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) override {
        std::unique_lock lock(m_gate.mutex);
        while (at > m_gate.limit && !cancel) {
            m_gate.held = true;
            m_gate.moved.wait_for(lock, std::chrono::milliseconds(10));
        }
        m_gate.held = false;
        if (cancel) return false;
        if (m_gate.clock.now() < at) m_gate.clock.set(at);
        return true;
    }

  private:
    Gate& m_gate;
};

class QuietObserver final : public DownloadObserver {
  public:
    void setPanel(int, const std::string&) override {}
    void showMessage(const std::string& text, MessageIcon) override { messages += text + "\n"; }
    std::string messages;
};

int boldRows(const Grid& g) {
    int n = 0;
    for (std::size_t r = 0; r < g.rowCount(); ++r) n += g.cell(r, 0).bold;
    return n;
}

void clickCell(GridView& v, int row, int column) {
    v.scrollTo(v.model()->index(row, column));
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(v.model()->index(row, column)).center());
}

}  // namespace

class RaceDayTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_feed = m_dir.filePath(qs("feed"));
        demo::DemoOptions o;
        o.date = "20240525";
        o.weeks = 0;
        demo::DemoFeedSummary summary;
        std::string error;
        QVERIFY2(demo::generateDemoFeed(o, m_feed.toStdString(), summary, &error), error.c_str());
    }

    // Sunday morning: the week and the changes of 09:55 are stored, and at 11:20 race-day mode
    // starts; its first changes fetch brings the post-time change of 10:00. It runs to 11:21
    // and is stopped there.
    void raceDayModeFetchesNoticesRefreshesAndStops() {
        guitest::GuiStore g;
        FeedSettings fs;
        fs.feedFolder = m_feed.toStdString();
        fs.clock = "system";  // follows the test's clock
        std::string error;
        QVERIFY2(saveFeedSettings(feedSettingsPath(g.store.root()), fs, &error), error.c_str());
        SharedClock clock({2024, 5, 26, 9, 55, 0});
        FollowingFeedTime feedTime(clock);
        Session& session = g.store.session();
        const std::string sid = session.identity().SoftwareId;
        // The post-time change of the day: announced at 10:00.
        std::string tcKey;
        for (const auto& e : fs::directory_iterator(fs::path(m_feed.toStdString()) / "realtime/0B14/20240526")) {
            std::string rec;
            readWholeFile(e.path(), rec);
            if (rec.rfind("TC", 0) == 0) tcKey = rec.substr(11, 8) + rec.substr(19, 2) + rec.substr(25, 2);
        }
        QCOMPARE(tcKey.size(), std::size_t{12});
        {
            FeedJvLink link(feedSettingsPath(g.store.root()), feedTime);
            QuietObserver observer;
            SystemSleeper sleeper;
            DownloadEnvironment env{link, observer, sleeper, clock, session.folders(), session.programFolder()};
            DownloadFlows flows(env);
            flows.OpenDownloadWindow(sid, session.meetings());
            FlowResult week = flows.PressButton(PdkButton::Week, session.meetings());
            QVERIFY(week.meetings);
            session.setMeetings(*week.meetings);
            QVERIFY(!flows.LiveChanges("20240526").failed());
            // Later in the morning the race of the change has odds; the change is not fetched yet.
            clock.set({2024, 5, 26, 11, 20, 0});
            QVERIFY(!flows.LiveOdds(tcKey).failed());
            QVERIFY2(observer.messages.empty(), observer.messages.c_str());
        }

        AppContext ctx{session, g.dialogs,
                       [&](QWidget*) -> std::unique_ptr<JvLink> {
                           return std::make_unique<FeedJvLink>(feedSettingsPath(g.store.root()), feedTime);
                       },
                       false};
        frmMain main(ctx);
        main.show();
        main.showMonth(qs("2024"), 5);
        int day = -1;
        for (int r = 0; r < main.dayList().topLevelItemCount(); ++r) {
            if (main.dayList().topLevelItem(r)->text(0) == qs("20240526")) day = r;
        }
        QVERIFY(day >= 0);
        main.pickDay(day);
        int row = -1;
        for (int r = 0; r < main.raceList().topLevelItemCount(); ++r) {
            if (main.raceList().topLevelItem(r)->text(8) == QString::fromStdString(tcKey)) row = r;
        }
        QVERIFY(row >= 0);
        main.pickRace(row);
        main.waitForRace();
        main.pressButton(0);
        QVERIFY(main.raceWindow());
        QTRY_VERIFY_WITH_TIMEOUT(!main.raceWindow()->busy(), 30000);
        main.pressButton(1);
        QVERIFY(main.oddsWindow());
        frmODDS& odds = *main.oddsWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!odds.busy() && odds.isVisible(), 30000);
        // The user's choices: the time option and two marks.
        odds.timeOption(2).click();
        GridView& list = odds.sideGrid(0);
        clickCell(list, 0, kOddsColMark1);
        clickCell(list, 1, kOddsColMark1 + 1);
        const UmaMark marks = odds.marks();
        QVERIFY(!(marks == UmaMark{}));
        QSignalSpy raceShown(main.raceWindow(), &frmRACE::shown);
        // The user put the race window aside: loading it again by itself must not bring it back.
        main.raceWindow()->showMinimized();
        const QString trackPanel = main.panels().panel(2);
        QSignalSpy oddsShown(&odds, &frmODDS::shown);

        main.openDownloadWindow();
        frmPDK* pdk = main.downloadWindow();
        QVERIFY(pdk);
        QVERIFY(pdk->isModal());
        Gate gate{clock, {}, {}, {2024, 5, 26, 11, 21, 0}};
        // Whatever happens below, the run ends before the gate and the clock go.
        struct StopFirst {
            QPointer<frmPDK> pdk;
            ~StopFirst() {
                if (!pdk) return;
                pdk->stopRaceDay();
                QDeadlineTimer deadline(10000);
                while (pdk && pdk->busy() && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
        } stopFirst{pdk};
        pdk->raceDay().setTiming(clock, [&gate](const Clock&) { return std::make_unique<GateWaiter>(gate); });
        QTest::mouseClick(&pdk->raceDayCheck(), Qt::LeftButton, {}, QPoint(8, pdk->raceDayCheck().height() / 2));
        QVERIFY(pdk->raceDayRunning());
        QVERIFY(!pdk->isModal());  // the other windows stay usable
        // One stream at a time: the download buttons and the main window's meeting download wait.
        QVERIFY(!pdk->button(0).isEnabled());
        QVERIFY(!pdk->press(0));
        QVERIFY(!main.button(7).isEnabled());
        QVERIFY(pdk->stopButton().isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(gate.held, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(pdk->raceDayNext().text().startsWith(qs("次回 11:2")), 10000);
        QVERIFY2(pdk->raceDayNext().text().mid(3, 5) > qs("11:20"), qPrintable(pdk->raceDayNext().text()));
        QVERIFY(pdk->raceDay().fetches() > 0);
        QCOMPARE(pdk->raceDay().failures(), 0);
        QVERIFY2(g.dialogs.messages.isEmpty(), qPrintable(g.dialogs.messages.join(qs(" / "))));
        // Every race of the day has a row, its odds fetched at 11:20; the races off by then have
        // their series and results.
        const Grid progress = pdk->raceDayGrid().grid();
        QVERIFY(progress.rowCount() >= 24);
        int done = 0;
        for (std::size_t r = 0; r < progress.rowCount(); ++r) {
            QVERIFY2(progress.text(r, 4) == "11:20", progress.text(r, 0).c_str());
            if (progress.text(r, 1) > "11:05") continue;  // results come 15 minutes after the off
            ++done;
            QVERIFY2(std::stoi(progress.text(r, 2)) >= 2, progress.text(r, 0).c_str());
            QVERIFY2(progress.text(r, 5) == "済", progress.text(r, 0).c_str());
        }
        QVERIFY(done >= 6);
        QVERIFY2(pdk->raceDayCountdown().text().startsWith(qs("あと 0")), qPrintable(pdk->raceDayCountdown().text()));

        // The post-time change: one notice in the status bar, one new row in the change list.
        QVERIFY2(main.panels().panel(1).startsWith(qs("本日の変更 ")), qPrintable(main.panels().panel(1)));
        QVERIFY(main.panels().panel(1).contains(qs("発走時刻変更")));
        QVERIFY(!main.panels().panel(1).contains(qs("ほか")));
        frmChanges* changes = main.changeList();
        QVERIFY(changes);
        QVERIFY(changes->isVisible());
        QCOMPARE(changes->freshCount(), 1);
        QTRY_VERIFY(!changes->busy());
        QCOMPARE(boldRows(changes->grid().grid()), 1);
        QVERIFY(changes->grid().grid().rowCount() > 1);  // the morning's changes stand beside it
        // The open windows of that race loaded it again; the odds window kept the user's choices.
        QTRY_VERIFY_WITH_TIMEOUT(raceShown.count() >= 1 && !main.raceWindow()->busy(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(oddsShown.count() >= 1 && !odds.busy(), 30000);
        QVERIFY(odds.timeOption(2).isChecked());
        QVERIFY(odds.marks() == marks);
        QCOMPARE(main.raceWindow()->data().raceKey, tcKey);
        QVERIFY(main.raceWindow()->isMinimized());
        // The main window's picked race too: its track panel gains the new post time.
        vHasso hasso;
        QVERIFY(hasso.Jv_Open(session.folders().odds + RaceDayDir(tcKey) + "TC" + tcKey + ".txt"));
        QTRY_VERIFY_WITH_TIMEOUT(main.panels().panel(2) != trackPanel && !main.raceLoading(), 30000);
        QVERIFY2(main.panels().panel(2).contains(QString::fromStdString(hasso.HassoTime())),
                 qPrintable(main.panels().panel(2)));

        // Stop: everything stored stays as it is.
        const auto race = treeOf(session.folders().race);
        const auto oddsTree = treeOf(session.folders().odds);
        QVERIFY(!oddsTree.empty());
        QTest::mouseClick(&pdk->stopButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!pdk->busy() && !pdk->raceDayRunning(), 10000);
        QVERIFY(!pdk->raceDayCheck().isChecked());
        QVERIFY(pdk->raceDayNext().text().startsWith(qs("停止しました")));
        QVERIFY(pdk->button(0).isEnabled());
        QVERIFY(main.button(7).isEnabled());
        QVERIFY(treeOf(session.folders().race) == race);
        QVERIFY(treeOf(session.folders().odds) == oddsTree);
        QCOMPARE(changes->freshCount(), 1);
        pdk->close();
    }

  private:
    QTemporaryDir m_dir;
    QString m_feed;
};

VELBROOK_GUI_TEST_MAIN(RaceDayTest)
#include "raceday_test.moc"
