/*
 * Checks the race window's bets grid against the day's vote log, race by race. initTestCase builds
 * a demo store in a temporary home. The test points the log folder setting into that home, opens
 * the main window, and then walks every race in the race list. For each race it opens the race
 * window, reads that day's log, keeps only the entries of the race's venue and race number, and
 * compares them with the grid row by row. The counters at the end make sure the loop actually
 * exercised both kinds of races and some odds.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "core/app/session.h"
#include "core/betting/vote_log.h"
#include "core/race/race_state.h"
#include "core/text/fixed_width.h"
#include "gui/app/frmmain.h"
#include "gui/race/frmrace.h"
#include "gui/widgets/gridview.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

// Strings are compared as QString so that a failing QCOMPARE prints both texts.
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The race window's "投票券" tab: the bets the day's vote log holds for the race on show, with
// the race's current odds of each combination.
class RaceBetsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const std::string error = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(error.empty(), error.c_str());
    }

    void theRaceWindowListsTheLoggedBetsOfItsRace() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        Settings& s = g.store.settings();
        s.Dir[4] = QDir(m_home.path()).filePath(QStringLiteral("LOG")).toStdString() + "/";
        g.store.session().refreshFolders();
        frmMain main(g.ctx);
        main.show();
        QVERIFY(main.showNewestRace());
        main.waitForRace();

        // Every race of the day: its rows are the log's entries of that venue and race, in log order.
        int withBets = 0;
        int withoutBets = 0;
        int oddsChecked = 0;
        for (int r = 0; r < main.raceList().topLevelItemCount(); ++r) {
            main.pickRace(r);
            main.waitForRace();
            main.pressButton(0);
            // The wait polls for up to 30000 ms, until the window exists and is no longer busy,
            // before its grid is read.
            QVERIFY(QTest::qWaitFor([&] { return main.raceWindow() && !main.raceWindow()->busy(); }, 30000));
            const RaceState& race = g.store.session().race();
            // The log file name is the race key's first eight characters plus ".log", so every
            // race sharing that prefix reads the same file.
            const VoteLogRead log = ReadVoteLog(g.store.session().folders().log + race.raceKey.substr(0, 8) + ".log");
            const std::vector<VoteEntry> entries = VoteEntriesOfRace(log, race.CurDen.Baba(), race.CurDen.Race());
            const Grid& shown = main.raceWindow()->grid(QStringLiteral("bets"))->grid();
            QCOMPARE(shown.columns()[0].header, std::string("式別"));
            // The counts must match exactly, so an extra or missing row fails even when every
            // shown row is right.
            QCOMPARE(shown.rowCount(), entries.size());
            (entries.empty() ? withoutBets : withBets)++;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const VoteEntry& e = entries[i];
                QCOMPARE(qs(shown.text(i, 0)), qs(Trim(e.Siki())));
                QCOMPARE(shown.cell(i, 0).fontSize, 9.0);
                QCOMPARE(qs(shown.text(i, 1)), qs(e.UmaRen()));
                QCOMPARE(qs(shown.text(i, 3)), qs(std::to_string(e.BetMoney())));
                // The odds of the race as loaded, for a win, a quinella and a trifecta.
                std::string odds;
                // Only bet types 1, 4 and 8 get odds; any other type leaves the odds empty, and
                // its odds column goes unchecked.
                if (e.SikiNo() == 1) odds = race.CurWak.Tan(e.Uma1());
                if (e.SikiNo() == 4) odds = race.CurUma.Odds(e.Uma1(), e.Uma2());
                if (e.SikiNo() == 8) odds = race.CurTan3.Odds(e.Uma1(), e.Uma2(), e.Uma3());
                if (!Trim(odds).empty()) {
                    QCOMPARE(qs(shown.text(i, 2)), qs(Trim(odds)));
                    ++oddsChecked;
                }
            }
        }
        // Each counter must be positive, or the loop above would pass without testing anything.
        QVERIFY(withBets > 0);
        QVERIFY(withoutBets > 0);
        QVERIFY(oddsChecked > 0);
    }
};

VELBROOK_GUI_TEST_MAIN(RaceBetsTest)
#include "racebets_test.moc"
