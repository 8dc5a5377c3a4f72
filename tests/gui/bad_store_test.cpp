#include "support/bad_store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "core/app/session.h"
#include "gui/app/frmmain.h"
#include "gui/meetings/frmfuku.h"
#include "gui/meetings/frminfo.h"
#include "gui/meetings/frmpay.h"
#include "gui/odds/frmodds.h"
#include "gui/prediction/frmyosou.h"
#include "gui/race/frmnews.h"
#include "gui/race/frmrace.h"
#include "gui/race/tabrows.h"
#include "gui/registrations/frmtoku.h"
#include "gui/widgets/gridview.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

namespace fs = std::filesystem;

}  // namespace

// The main, race, odds, prediction and meeting windows on a demo store whose day files and masters
// are damaged in every way (each file its own, by a seed): every race of the day opens and every tab
// shows, without a crash and with the windows ready for the next pick.
class BadStoreTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const std::string error = guitest::MakeDemoStore(m_home.path());
        QVERIFY2(error.empty(), error.c_str());
    }

    void everyRaceAndTabOpensOnDamagedFiles() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        frmMain w(g.ctx);
        w.show();
        w.showNewestRace();
        const int races = w.raceList().topLevelItemCount();
        QVERIFY(races >= 12);
        // The races are listed; now every file the race window reads for that day goes bad, each
        // its own way, but the races' RA files, so each race still opens.
        const std::string day = w.raceList().topLevelItem(0)->text(8).left(8).toStdString();
        const int damaged = test::damageFiles(
            fs::path(m_home.path().toStdString()) / "JRA-VAN", test::Damage::Mixed,
            [&](const fs::path& p) {
                const std::string s = p.string();
                return p.filename().string().rfind("RA", 0) != 0 &&
                       (s.find("/" + day + "/") != std::string::npos || s.find("/MASTER/KS/") != std::string::npos ||
                        s.find("/MASTER/CH/") != std::string::npos || s.find("/MASTER/UM/") != std::string::npos);
            },
            11u);
        QVERIFY(damaged > 100);
        int withOdds = 0;
        for (int row = 0; row < races; ++row) {
            w.pickRace(row);
            w.waitForRace();
            w.pressButton(0);
            QVERIFY(QTest::qWaitFor([&] { return w.raceWindow() && !w.raceWindow()->busy(); }, 30000));
            frmRACE& race = *w.raceWindow();
            QCOMPARE(race.data().raceKey, w.raceList().topLevelItem(row)->text(8).toStdString());
            for (TabRows* tabs : {&race.leftTabs(), &race.rightTabs()}) {
                for (int t = 0; t < tabs->count(); ++t) {
                    tabs->setCurrentIndex(t);
                    QCoreApplication::processEvents();
                    QCOMPARE(tabs->currentIndex(), t);
                }
            }
            // The young-horse view on both tabs.
            race.menuAction(QStringLiteral("過去全走(&S)"))->trigger();
            QVERIFY(race.news());
            QVERIFY(QTest::qWaitFor([&] { return !race.news()->busy(); }, 30000));
            QCOMPARE(race.news()->runners().model()->rowCount(), static_cast<int>(race.data().RaceTosu));
            // The odds window on the same race, when its odds read as odds: every tab and both
            // popularity orders.
            if (!g.store.session().race().hasOdds()) continue;
            w.pressButton(1);
            QVERIFY(QTest::qWaitFor([&] { return w.oddsWindow() && !w.oddsWindow()->busy(); }, 30000));
            frmODDS& odds = *w.oddsWindow();
            QCOMPARE(odds.race()->raceKey, race.data().raceKey);
            odds.showPopular(1);
            odds.showPopular(0);
            for (QTabWidget* tabs : {&odds.leftTabs(), &odds.rightTabs()}) {
                for (int t = 0; t < tabs->count(); ++t) {
                    tabs->setCurrentIndex(t);
                    QVERIFY(QTest::qWaitFor([&] { return !odds.movementBusy(); }, 30000));
                    QCOMPARE(tabs->currentIndex(), t);
                }
            }
            ++withOdds;
        }
        QVERIFY(withOdds > 0);
        QVERIFY(w.raceList().isEnabled());

        // The prediction window over the damaged day: every tab, and the backtest over it.
        w.pressButton(3);
        frmYosou* yosou = w.predictionWindow();
        QVERIFY(yosou);
        yosou->yearText().setText(QString::fromStdString(day.substr(0, 4)));
        yosou->combo(1).setCurrentIndex(std::stoi(day.substr(4, 2)));
        yosou->combo(2).setCurrentIndex(std::stoi(day.substr(6, 2)));
        yosou->runDay();
        QVERIFY(QTest::qWaitFor([&] { return !yosou->busy(); }, 60000));
        for (int t = 0; t < yosou->tabs().count(); ++t) {
            yosou->tabs().setCurrentIndex(t);
            QCoreApplication::processEvents();
        }
        QSignalSpy ended(yosou, &frmYosou::backtestEnded);
        yosou->backtestFrom().setText(QString::fromStdString(day));
        yosou->backtestTo().setText(QString::fromStdString(day));
        yosou->startBacktest();
        QVERIFY(ended.wait(60000));
    }

    // The payouts, changes, owners and special registrations of damaged files: the windows list
    // and show what they can.
    void meetingWindowsOpenOnDamagedFiles() {
        guitest::GuiStore g;
        guitest::UseDemoStore(g, m_home.path());
        const int damaged = test::damageFiles(
            fs::path(m_home.path().toStdString()) / "JRA-VAN", test::Damage::Mixed,
            [&](const fs::path& p) {
                const std::string name = p.filename().string();
                return name.rfind("HR", 0) == 0 || name.rfind("TK", 0) == 0 || name.rfind("BN", 0) == 0 ||
                       name.rfind("WE", 0) == 0 || name.rfind("AV", 0) == 0 || name.rfind("JC", 0) == 0;
            },
            12u);
        QVERIFY(damaged > 20);
        auto waitFor = [](auto& window) { return QTest::qWaitFor([&] { return !window.busy(); }, 30000); };

        frmPay pay(g.ctx);
        QVERIFY(waitFor(pay));
        QVERIFY(pay.dayList().grid().rowCount() > 0);
        pay.pickDay(0);
        QVERIFY(waitFor(pay));
        QVERIFY(pay.grid().grid().rowCount() % 3 == 0);

        frmINFO info(g.ctx);
        QVERIFY(waitFor(info));
        for (int row = 0; row < static_cast<int>(info.dayList().grid().rowCount()) && row < 2; ++row) {
            info.pickDay(row);
            QVERIFY(waitFor(info));
        }

        frmFUKU fuku(g.ctx);
        QVERIFY(fuku.press(5));
        QVERIFY(QTest::qWaitFor([&] { return fuku.grid().grid().rowCount() > 0; }, 30000));

        frmTOKU toku(g.ctx);
        QVERIFY(waitFor(toku));
        QVERIFY(toku.dayList().grid().rowCount() > 0);
        toku.pickDay(0);
        QVERIFY(waitFor(toku));
        for (int row = 0; row < static_cast<int>(toku.raceList().grid().rowCount()); ++row) {
            toku.pickRace(row);
            QVERIFY(waitFor(toku));
            toku.showAllRuns();
            QVERIFY(waitFor(toku));
        }
        QVERIFY(g.dialogs.messages.isEmpty());
    }
};

VELBROOK_GUI_TEST_MAIN(BadStoreTest)
#include "bad_store_test.moc"
