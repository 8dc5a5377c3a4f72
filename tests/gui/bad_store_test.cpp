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
#include "gui/odds/frmodds.h"
#include "gui/prediction/frmyosou.h"
#include "gui/race/frmrace.h"
#include "gui/race/tabrows.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

namespace fs = std::filesystem;

}  // namespace

// The main, race, odds and prediction windows on a demo store whose day files and masters are damaged in every
// way (each file its own, by a seed): every race of the day opens and every tab shows, without a
// crash and with the windows ready for the next pick.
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
};

VELBROOK_GUI_TEST_MAIN(BadStoreTest)
#include "bad_store_test.moc"
