#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "core/app/settings.h"
#include "gui_fixture.h"
#include "gui_test_main.h"

using namespace velbrook;
using namespace velbrook::gui;
using velbrook::testing::RaceStore;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

bool hasColour(const QImage& img, QRgb colour) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        }
    }
    return false;
}

}  // namespace

// The smoke run of the program: `velbrook --screenshot DIR` offscreen on a small store.
class ScreenshotTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void picturesTheNewestRaceOfTheStore() {
        guitest::GuiStore g;
        // Two days; the newer one's race has a result, so its winner's row is marked in rank 1.
        g.day("20240504", {{"05", 1}});
        const auto k = RaceStore::key("20240601", "05", 11);
        g.store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, 4, "1535", '7')));
        for (int n = 1; n <= 4; ++n) {
            demo::SeData d = RaceStore::runner(k, n, 4, '7');
            d.kakutei = n;
            d.nyusen = n;
            g.store.put(RaceArea::Race, "SE", k.key(), demo::buildSE(d), RaceStore::twoDigit(n));
        }
        // Two live snapshots of every odds kind, so the odds window opens and its chart has lines.
        for (const char* happyo : {"06011500", "06011520"}) {
            demo::OddsData odds = RaceStore::winOdds(k, 4, happyo, happyo[6] == '0' ? 20 : 30);
            RaceStore::fillCombos(odds);
            g.store.addSnapshot("O1", k.key(), demo::buildO1(odds));
            g.store.addSnapshot("O2", k.key(), demo::buildO2(odds));
            g.store.addSnapshot("O3", k.key(), demo::buildO3(odds));
            g.store.addSnapshot("O4", k.key(), demo::buildO4(odds));
            g.store.addSnapshot("O5", k.key(), demo::buildO5(odds));
            g.store.addSnapshot("O6", k.key(), demo::buildO6(odds));
        }
        // The program reads its folders from the settings file of its program folder.
        IniFile& ini = g.store.session().ini();
        const Folders& f = g.store.folders();
        ini.WriteIni("Dir Directory", "DirDen", f.race);
        ini.WriteIni("Dir Directory", "DirUma", f.master);
        ini.WriteIni("Dir Directory", "DirOdz", f.odds);
        const std::string before = [&] {
            std::string b;
            readWholeFile(ini.path(), b);
            return b;
        }();

        QTemporaryDir out;
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(qs("QT_QPA_PLATFORM"), qs("offscreen"));
        env.insert(qs("VELBROOK_CREDENTIAL_STORE"), qs("memory"));
        run.setProcessEnvironment(env);
        const QString shots = QDir(out.path()).filePath(qs("shots"));
        run.start(qs(VELBROOK_GUI_PATH),
                  {qs("--home"), QString::fromStdString(g.store.root().string()), qs("--screenshot"), shots});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());

        QImage main(QDir(shots).filePath(qs("frmMain.png")));
        QVERIFY(!main.isNull());
        QVERIFY(main.width() >= 800);
        // The winner's row of the picked race shows the first rank colour.
        QVERIFY(hasColour(main, qRgb(0xFF, 0xC0, 0xC0)));
        const QString listed = QString::fromLocal8Bit(run.readAllStandardOutput());
        QVERIFY(listed.contains(qs("frmMain.png")));
        // The download window opens beside it, with its buttons.
        QImage pdk(QDir(shots).filePath(qs("frmPDK.png")));
        QVERIFY(!pdk.isNull());
        QCOMPARE(pdk.width(), 399);  // 5985 twips
        QVERIFY(listed.contains(qs("frmPDK.png")));
        // The same window in race-day mode (its plan only: the run writes nothing), and the day's
        // change list.
        QImage raceDay(QDir(shots).filePath(qs("frmPDK-raceday.png")));
        QVERIFY(!raceDay.isNull());
        QCOMPARE(raceDay.width(), 399);
        QVERIFY(raceDay != pdk);
        QVERIFY(listed.contains(qs("frmPDK-raceday.png")));
        QVERIFY(!QImage(QDir(shots).filePath(qs("frmChanges.png"))).isNull());
        QVERIFY(listed.contains(qs("frmChanges.png")));
        // The race window on that race, once per filled tab; the race card carries the winner's rank.
        QImage race(QDir(shots).filePath(qs("frmRACE.png")));
        QVERIFY(!race.isNull());
        QCOMPARE(race.width(), 879);  // its minimum, 13185 twips
        QVERIFY(hasColour(race, qRgb(0xFF, 0xC0, 0xC0)));
        for (const char* tab : {"results", "payouts", "pedigree", "owners", "allruns", "slope", "jockey", "trainer",
                                "total", "turfdirt", "going", "distance", "jumps", "last5", "watchlist"}) {
            const QString name = qs("frmRACE-") + qs(tab) + qs(".png");
            QImage picture(QDir(shots).filePath(name));
            QVERIFY2(!picture.isNull(), tab);
            QVERIFY2(listed.contains(name), tab);
        }
        // The special registration, meeting information, payouts and owners' colours windows.
        for (const char* name : {"frmTOKU", "frmTOKU-total", "frmTOKU-foal", "frmTOKU-pedigree", "frmTOKU-registered",
                                 "frmINFO", "frmINFO-1", "frmINFO-2", "frmPay", "frmFUKU"}) {
            const QString file = qs(name) + qs(".png");
            QVERIFY2(!QImage(QDir(shots).filePath(file)).isNull(), name);
            QVERIFY2(listed.contains(file), name);
        }
        // The young-horse view on both tabs (the all-runs list of every runner from "過去全走"), and
        // the print preview of its runners.
        for (const char* name : {"frmNEWS-allruns.png", "frmNEWS.png", "frmPrint.png"}) {
            QVERIFY2(!QImage(QDir(shots).filePath(qs(name))).isNull(), name);
            QVERIFY2(listed.contains(qs(name)), name);
        }

        // The odds window beside them, on the quinella matrix, then on the trifecta matrix, the
        // trifecta popularity list and the movement chart.
        QImage odds(QDir(shots).filePath(qs("frmODDS.png")));
        QVERIFY(!odds.isNull());
        QCOMPARE(odds.width(), 1280);                      // 19200 twips without a stored placement
        QVERIFY(hasColour(odds, qRgb(0xFF, 0x00, 0x00)));  // bracket 3's colour by horse 3
        for (const char* tab : {"trifecta", "popular", "movement"}) {
            const QString name = qs("frmODDS-") + qs(tab) + qs(".png");
            QImage picture(QDir(shots).filePath(name));
            QVERIFY2(!picture.isNull(), tab);
            QVERIFY2(listed.contains(name), tab);
            QVERIFY2(picture != odds, tab);
        }

        // The race window's prediction tabs, and the prediction window on the race's day: three of
        // its grids and the backtest tab.
        QVERIFY(!QImage(QDir(shots).filePath(qs("frmRACE-prediction.png"))).isNull());
        QVERIFY(listed.contains(qs("frmRACE-prediction.png")));
        for (const char* tab : {"hon1", "hon1trifecta", "ana", "backtest"}) {
            const QString name = qs("frmYosou-") + qs(tab) + qs(".png");
            QImage picture(QDir(shots).filePath(name));
            QVERIFY2(!picture.isNull(), tab);
            QCOMPARE(picture.width(), 1280);
            QVERIFY2(listed.contains(name), tab);
        }

        // The bet list at its fixed size, and the vote log window at its minimum.
        QImage bets(QDir(shots).filePath(qs("frmIPAT.png")));
        QVERIFY(!bets.isNull());
        QCOMPARE(bets.width(), 701);  // 10515 twips
        QVERIFY(listed.contains(qs("frmIPAT.png")));
        QImage log(QDir(shots).filePath(qs("frmLOG.png")));
        QVERIFY(!log.isNull());
        QCOMPARE(log.width(), 640);  // 9600 twips
        QVERIFY(listed.contains(qs("frmLOG.png")));

        // The run leaves the settings file as it found it.
        std::string after;
        readWholeFile(ini.path(), after);
        QCOMPARE(QString::fromStdString(after), QString::fromStdString(before));
    }
};

VELBROOK_GUI_TEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
