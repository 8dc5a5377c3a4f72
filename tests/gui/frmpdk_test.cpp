#include "gui/acquisition/frmpdk.h"

#include <QComboBox>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <atomic>
#include <map>

#include "core/app/main_window_data.h"
#include "core/store/meeting_table.h"
#include "demo/demo_feed.h"
#include "feed/feed_settings.h"
#include "gui/acquisition/frmks.h"
#include "gui/app/frmmain.h"
#include "gui/widgets/statuspanels.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;
namespace fs = std::filesystem;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

// Every file below a folder: relative path to contents.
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

// A store that downloads from the demo feed of the weekend of 25-26 May 2024, the stand-in's
// clock on the Monday after.
struct DownloadStore : guitest::GuiStore {
    explicit DownloadStore(const QString& feed) {
        FeedSettings s;
        s.feedFolder = feed.toStdString();
        s.clock = "20240527130000";
        std::string error;
        if (!saveFeedSettings(feedSettingsPath(store.root()), s, &error)) qFatal("%s", error.c_str());
    }
};

}  // namespace

class FrmPdkTest : public QObject {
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

    void weekDownloadFillsTheStoreAndListsTheDaysAgain() {
        DownloadStore g(m_feed);
        frmMain main(g.ctx);
        QCOMPARE(main.dayList().topLevelItemCount(), 0);
        frmPDK pdk(g.ctx, main.dayListRebuild(), &main);
        QCOMPARE(pdk.windowTitle(), qs("パドック"));
        QCOMPARE(pdk.button(5).text(), qs("開催当日に更新が必要\n\n速報オッズ＋開催情報"));
        QVERIFY(!pdk.stopButton().isEnabled());
        pdk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pdk));

        QTest::mouseClick(&pdk.button(0), Qt::LeftButton);
        QVERIFY(pdk.busy());
        QVERIFY(!pdk.button(0).isEnabled());
        QVERIFY(pdk.stopButton().isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!pdk.busy(), 60000);
        QVERIFY2(g.dialogs.messages.isEmpty(), qPrintable(g.dialogs.messages.join(qs(" / "))));
        QCOMPARE(pdk.panels().panel(1), qs("ダウンロード終了"));
        QCOMPARE(pdk.panels().panel(2), QString());
        QVERIFY(!g.store.session().meetings().empty());
        QCOMPARE(pdk.panels().panel(3), QString::fromStdString(g.store.session().meetings().meeting(1).JvDate));
        QVERIFY(pdk.button(0).isEnabled());
        QVERIFY(!pdk.stopButton().isEnabled());
        QVERIFY(fs::exists(fs::path(g.store.root()) / "Jvinfo.txt"));
        // The main window lists this month's days again, now from the downloaded store.
        QCOMPARE(main.monthList().currentIndex(), 5);
        QVERIFY(main.dayList().topLevelItemCount() >= 1);
        QCOMPARE(main.dayList().topLevelItem(0)->text(0), qs("20240526"));
        m_reference = treeOf(g.store.folders().race);
    }

    void aStopInTheMiddleLeavesAConsistentStore() {
        // The reference: the same download run to its end.
        if (m_reference.empty()) weekDownloadFillsTheStoreAndListsTheDaysAgain();
        const auto reference = m_reference;
        QVERIFY(reference.size() > 300);

        DownloadStore g(m_feed);
        frmMain main(g.ctx);
        frmPDK pdk(g.ctx, main.dayListRebuild(), &main);
        pdk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pdk));
        // Hold the download on its 2000th turn (past the entries, which are not stored) until the stop has been
        // pressed.
        std::atomic<int> turns{0};
        std::atomic<bool> held{false};
        QSemaphore release;
        pdk.runner().setTurnHook([&] {
            if (++turns == 2000) {
                held = true;
                release.tryAcquire(1, 30000);
            }
        });
        QVERIFY(pdk.press(0));
        QTRY_VERIFY_WITH_TIMEOUT(held, 30000);
        // Never a second stream while one runs.
        QVERIFY(!pdk.press(1));
        QVERIFY(!pdk.button(1).isEnabled());
        QTest::mouseClick(&pdk.stopButton(), Qt::LeftButton);
        release.release();
        QTRY_VERIFY_WITH_TIMEOUT(!pdk.busy(), 30000);
        QVERIFY(g.dialogs.messages.isEmpty());
        QVERIFY(pdk.runner().lastResult().end == DownloadEnd::Stopped);
        QVERIFY(turns < 2100);  // it ended at the next record, not at the end of the data

        // What was stored is whole: one-record files of a record and its CR LF, no leftovers.
        const auto partial = treeOf(g.store.folders().race);
        QVERIFY(!partial.empty());
        QVERIFY(partial.size() < reference.size());
        for (const auto& [name, bytes] : partial) {
            QVERIFY2(bytes.size() > 2 && bytes.ends_with("\r\n"), name.c_str());
            QVERIFY2(bytes.find("\r\n") == bytes.size() - 2, name.c_str());
            QVERIFY2(reference.count(name) == 1, name.c_str());
        }

        // The same download again completes the store exactly as an uninterrupted one.
        pdk.runner().setTurnHook({});
        QVERIFY(pdk.press(0));
        QTRY_VERIFY_WITH_TIMEOUT(!pdk.busy(), 60000);
        QCOMPARE(pdk.panels().panel(1), qs("ダウンロード終了"));
        QVERIFY(treeOf(g.store.folders().race) == reference);
    }

    void closingWhileDownloadingStopsFirst() {
        DownloadStore g(m_feed);
        frmMain main(g.ctx);
        frmPDK pdk(g.ctx, main.dayListRebuild(), &main);
        pdk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pdk));
        std::atomic<bool> held{false};
        QSemaphore release;
        pdk.runner().setTurnHook([&] {
            if (!held.exchange(true)) release.tryAcquire(1, 30000);
        });
        QVERIFY(pdk.press(0));
        QTRY_VERIFY(held);
        QVERIFY(!pdk.close());  // refused for now: the download stops first
        QVERIFY(pdk.isVisible());
        release.release();
        QTRY_VERIFY_WITH_TIMEOUT(!pdk.isVisible(), 30000);
        QVERIFY(!pdk.busy());
    }

    void meetingInformationWindowDownloadsAndClosesItself() {
        DownloadStore g(m_feed);
        frmMain main(g.ctx);
        QVERIFY(g.store.session().meetings().empty());
        frmKS ks(g.ctx, &main);
        QCOMPARE(ks.windowTitle(), qs("開催情報"));
        // The download begins only once the window has been drawn.
        std::atomic<bool> turned{false}, drawnFirst{false};
        ks.runner().setTurnHook([&] {
            if (!turned.exchange(true)) drawnFirst = ks.drawn();
        });
        ks.show();
        QTRY_VERIFY_WITH_TIMEOUT(!ks.isVisible(), 30000);
        QVERIFY(turned);
        QVERIFY(drawnFirst);
        QCOMPARE(ks.result(), int(QDialog::Accepted));
        QVERIFY(!g.store.session().meetings().empty());
        // Only the meeting file: nothing stored below the race folder.
        QVERIFY(fs::exists(fs::path(g.store.root()) / "Jvinfo.txt"));
        QVERIFY(treeOf(g.store.folders().race).empty());
    }

    void theMainWindowTellsWhatTheMeetingDownloadBrought() {
        DownloadStore g(m_feed);
        frmMain main(g.ctx);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.pressButton(7);  // modal: back once the window has closed itself
        const MeetingTable& table = g.store.session().meetings();
        QVERIFY(!table.empty());
        FlowResult built;
        built.meetings = table;
        QCOMPARE(main.panels().panel(2), QString::fromStdString(MeetingDownloadText(built, false)));
        QVERIFY(main.panels().panel(2).endsWith(qs("レースを取得しました")));
    }

  private:
    QTemporaryDir m_dir;
    QString m_feed;
    std::map<std::string, std::string> m_reference;  // the race folder after a whole week's download
};

VELBROOK_GUI_TEST_MAIN(FrmPdkTest)
#include "frmpdk_test.moc"
