#include "support/bad_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "core/app/session.h"
#include "demo/demo_store.h"
#include "gui/app/frmmain.h"
#include "gui/race/frmrace.h"
#include "gui/race/tabrows.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;

namespace {

namespace fs = std::filesystem;

QString qs(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// The main and race windows on a demo store whose day files and masters are damaged in every way
// (each file its own, by a seed): every race of the day opens and every tab shows, without a crash
// and with the windows ready for the next pick.
class BadStoreTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_home;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("VELBROOK_CREDENTIAL_STORE", "memory");
        demo::DemoStoreOptions options;
        options.home = m_home.path().toStdString();
        options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
        options.world.weeks = 0;
        const demo::DemoStoreResult made = demo::CreateDemoStore(options);
        QVERIFY2(made.ok(), made.error.c_str());
        // The races' RA files stay whole, so the day lists its races and each race opens.
        const int damaged = test::damageFiles(
            fs::path(m_home.path().toStdString()) / "JRA-VAN", test::Damage::Mixed,
            [](const fs::path& p) {
                const std::string s = p.string();
                return p.filename().string().rfind("RA", 0) != 0 &&
                       (s.find("/20240526/") != std::string::npos || s.find("/MASTER/") != std::string::npos);
            },
            11u);
        QVERIFY(damaged > 100);
    }

    void everyRaceAndTabOpensOnDamagedFiles() {
        guitest::GuiStore g;
        Settings& s = g.store.settings();
        const QDir dir(m_home.path());
        s.Dir[0] = dir.filePath(qs("JRA-VAN/RACE")).toStdString() + "/";
        s.Dir[1] = dir.filePath(qs("JRA-VAN/MASTER")).toStdString() + "/";
        s.Dir[2] = dir.filePath(qs("JRA-VAN/ODDS")).toStdString() + "/";
        g.store.session().refreshFolders();
        frmMain w(g.ctx);
        w.show();
        w.showNewestRace();
        const int races = w.raceList().topLevelItemCount();
        QVERIFY(races >= 12);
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
        }
        QVERIFY(w.raceList().isEnabled());
    }
};

VELBROOK_GUI_TEST_MAIN(BadStoreTest)
#include "bad_store_test.moc"
