#include "gui/app/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/session.h"
#include "gui/acquisition/frmchanges.h"
#include "gui/acquisition/frmpdk.h"
#include "gui/app/appcontext.h"
#include "gui/app/frmmain.h"
#include "gui/app/namesearch.h"
#include "gui/app/screenshot_meetings.h"
#include "gui/betting/frmipat.h"
#include "gui/betting/frmlog.h"
#include "gui/odds/frmodds.h"
#include "gui/prediction/frmyosou.h"
#include "gui/race/frmnews.h"
#include "gui/race/frmrace.h"
#include "gui/race/tabrows.h"
#include "gui/race/watchlistpane.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/gridview.h"

namespace velbrook::gui {

namespace {

bool save(QWidget& w, const QString& file) {
    if (!w.grab().save(file, "PNG")) {
        std::fprintf(stderr, "velbrook: cannot write %s\n", file.toLocal8Bit().constData());
        return false;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
    return true;
}

// The race window on the loaded race, once its snapshot is shown; nullptr without one.
frmRACE* openRaceWindow(frmMain& main) {
    main.pressButton(0);
    frmRACE* race = main.raceWindow();
    const QDeadlineTimer deadline(60000);
    while (race && race->busy() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        race = main.raceWindow();
    }
    return race && !race->busy() ? race : nullptr;
}

// The race window's other filled tabs, as DIR/frmRACE-<tab>.png: (left tab, right tab, name).
int raceTabShots(frmRACE& race, const QString& dir) {
    struct Shot {
        int left, right;
        const char* name;
    };
    static constexpr Shot kShots[] = {{1, 1, "results"}, {0, 2, "payouts"}, {0, 14, "pedigree"}, {0, 15, "owners"}};
    if (race.combo(1).count() > 1) race.combo(1).setCurrentIndex(1);
    int failures = 0;
    for (const Shot& s : kShots) {
        race.leftTabs().setCurrentIndex(s.left);
        race.rightTabs().setCurrentIndex(s.right);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (!save(race, QDir(dir).filePath(QStringLiteral("frmRACE-%1.png").arg(QString::fromUtf8(s.name))))) {
            ++failures;
        }
    }
    race.leftTabs().setCurrentIndex(0);
    race.rightTabs().setCurrentIndex(0);
    return failures;
}

bool settle(const std::function<bool()>& busy) {
    const QDeadlineTimer deadline(60000);
    while (busy() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    return !busy();
}

// The horse-history, jockey, trainer and watch-list tabs, as DIR/frmRACE-<tab>.png, with the first
// runner that has stored runs picked in the lists; the young-horse view on both tabs and the print
// preview of its runners.
int historyTabShots(frmRACE& race, const QString& dir) {
    // These grids are wide: the window as a user widens it on a common screen.
    race.resize(1280, 720);
    for (int n = 1; n < race.combo(2).count(); ++n) {
        race.combo(2).setCurrentIndex(n);
        settle([&] { return race.historyBusy(); });
        if (race.grid(QStringLiteral("allRuns"))->model()->rowCount() > 0) break;
    }
    const int n = race.combo(2).currentIndex();
    for (int c : {3, 4}) {
        if (n > 0 && n < race.combo(c).count()) race.combo(c).setCurrentIndex(n);
    }
    WatchListPane& watch = race.watchList();
    if (n > 0) {
        watch.nameInput().setText(QString::fromStdString(race.data().uma(n)->Bamei));
        watch.addButton().click();
        watch.search(watch.names().value(0));
    }
    settle([&] { return race.historyBusy(); });

    struct Shot {
        int left, right;
        const char* name;
    };
    static constexpr Shot kShots[] = {{0, 4, "allruns"}, {0, 5, "slope"},    {2, 6, "jockey"},   {3, 7, "trainer"},
                                      {0, 8, "total"},   {0, 9, "turfdirt"}, {0, 10, "going"},   {0, 11, "distance"},
                                      {0, 12, "jumps"},  {0, 13, "last5"},   {5, 8, "watchlist"}};
    int failures = 0;
    for (const Shot& s : kShots) {
        race.leftTabs().setCurrentIndex(s.left);
        race.rightTabs().setCurrentIndex(s.right);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (!save(race, QDir(dir).filePath(QStringLiteral("frmRACE-%1.png").arg(QString::fromUtf8(s.name))))) {
            ++failures;
        }
    }
    race.leftTabs().setCurrentIndex(0);
    race.rightTabs().setCurrentIndex(0);

    // The young-horse view on both tabs, then the print preview of its runners.
    if (QAction* menu = race.menuAction(QStringLiteral("過去全走(&S)"))) menu->trigger();
    if (frmNEWS* news = race.news()) {
        news->resize(1280, 760);
        settle([&] { return news->busy(); });
        if (!save(*news, QDir(dir).filePath(QStringLiteral("frmNEWS-allruns.png")))) ++failures;
        news->tabs().setCurrentIndex(0);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (!save(*news, QDir(dir).filePath(QStringLiteral("frmNEWS.png")))) ++failures;
        news->printPreview();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QStringLiteral("frmPrint") || !w->isVisible()) continue;
            w->resize(1280, 760);
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            if (!save(*w, QDir(dir).filePath(QStringLiteral("frmPrint.png")))) ++failures;
            w->close();
        }
        news->close();
    }
    return failures;
}

// The odds window on the loaded race, once it is drawn; nullptr when the race has no odds.
frmODDS* openOddsWindow(frmMain& main) {
    main.pressButton(1);
    frmODDS* odds = main.oddsWindow();
    const QDeadlineTimer deadline(60000);
    while (odds && (odds->busy() || !odds->isVisible()) && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        odds = main.oddsWindow();
    }
    return odds && !odds->busy() && odds->isVisible() ? odds : nullptr;
}

// The odds window's other tabs, as DIR/frmODDS-<tab>.png: the trifecta matrix, the trifecta
// popularity list and the movement of the win odds.
int oddsTabShots(frmODDS& odds, const QString& dir) {
    int failures = 0;
    auto shot = [&](const char* name) {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (!save(odds, QDir(dir).filePath(QStringLiteral("frmODDS-%1.png").arg(QString::fromUtf8(name))))) {
            ++failures;
        }
    };
    odds.rightTabs().setCurrentIndex(static_cast<int>(BetType::Sanrentan));
    shot("trifecta");
    odds.showPopular(1);
    odds.rightTabs().setCurrentIndex(frmODDS::kPopular3);
    shot("popular");
    odds.rightTabs().setCurrentIndex(frmODDS::kMovement);
    const QDeadlineTimer deadline(60000);
    while (odds.movementBusy() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    shot("movement");
    odds.rightTabs().setCurrentIndex(static_cast<int>(BetType::Umaren));
    return failures;
}

// The race window's prediction tabs, as DIR/frmRACE-prediction.png: the "本紙" lines and totals
// beside the prediction grid.
int predictionTabShots(frmRACE& race, const QString& dir) {
    race.leftTabs().setCurrentIndex(6);
    race.rightTabs().setCurrentIndex(3);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const int failures = save(race, QDir(dir).filePath(QStringLiteral("frmRACE-prediction.png"))) ? 0 : 1;
    race.leftTabs().setCurrentIndex(0);
    race.rightTabs().setCurrentIndex(0);
    return failures;
}

// The prediction window on the loaded race's day, as DIR/frmYosou-<tab>.png.
int yosouShots(frmMain& main, const std::string& raceKey, const QString& dir) {
    main.pressButton(3);
    frmYosou* yosou = main.predictionWindow();
    if (!yosou) return 1;
    yosou->resize(1280, 720);
    if (raceKey.size() >= 8) {
        yosou->yearText().setText(QString::fromStdString(raceKey.substr(0, 4)));
        yosou->combo(1).setCurrentIndex(QString::fromStdString(raceKey.substr(4, 2)).toInt());
        yosou->combo(2).setCurrentIndex(QString::fromStdString(raceKey.substr(6, 2)).toInt());
    }
    yosou->runDay();
    if (!settle([&] { return yosou->busy(); })) return 1;
    struct Shot {
        int tab;
        const char* name;
    };
    static constexpr Shot kShots[] = {{0, "hon1"}, {2, "hon1trifecta"}, {5, "ana"}};
    int failures = 0;
    for (const Shot& s : kShots) {
        yosou->tabs().setCurrentIndex(s.tab);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (!save(*yosou, QDir(dir).filePath(QStringLiteral("frmYosou-%1.png").arg(QString::fromUtf8(s.name))))) {
            ++failures;
        }
    }
    // The backtest over the day shown.
    yosou->tabs().setCurrentIndex(frmYosou::kBacktestTab);
    if (raceKey.size() >= 8) {
        yosou->backtestFrom().setText(QString::fromStdString(raceKey.substr(0, 8)));
        yosou->backtestTo().setText(QString::fromStdString(raceKey.substr(0, 8)));
    }
    yosou->startBacktest();
    settle([&] { return yosou->backtestBusy(); });
    if (!save(*yosou, QDir(dir).filePath(QStringLiteral("frmYosou-backtest.png")))) ++failures;
    yosou->tabs().setCurrentIndex(0);
    return failures;
}

// The bet list with the last bet file of BetDir read in, and the vote log window on the day's
// log with its balance.
void openBetWindows(AppContext& ctx, frmMain& main) {
    frmIPAT& bets = OpenBetList(ctx, &main);
    const QDir betDir(qs(ctx.session.folders().bet));
    const QStringList files = betDir.entryList({QStringLiteral("*.bet")}, QDir::Files, QDir::Name);
    if (!files.isEmpty()) bets.loadFile(betDir.filePath(files.last()));
    OpenVoteLog(ctx, &main).balance();
}

// The download window in race-day mode on the current racing day (the one shown when there is
// none), as DIR/frmPDK-raceday.png, and that day's change list as DIR/frmChanges.png. The run is
// read-only: race-day mode shows its plan and the stored progress and fetches nothing.
int raceDayShots(AppContext& ctx, frmMain& main, frmPDK& pdk, FixedClock& clock, const std::string& raceKey,
                 const QString& dir) {
    const MeetingTable& meetings = ctx.session.meetings();
    std::string day = meetings.Count() > 0 ? meetings.meeting(1).xDate : std::string();
    if (day.size() != 8 && raceKey.size() >= 8) day = raceKey.substr(0, 8);
    const QString d = QString::fromStdString(day);
    if (d.size() == 8) clock.set({d.left(4).toInt(), d.mid(4, 2).toInt(), d.mid(6, 2).toInt(), 12, 58, 20});
    pdk.raceDay().setTiming(clock);
    int failures = 0;
    pdk.startRaceDay();
    settle([&] { return pdk.raceDayRunning() || pdk.busy(); });
    if (!save(pdk, QDir(dir).filePath(QStringLiteral("frmPDK-raceday.png")))) ++failures;
    main.openChangeList(day);
    if (frmChanges* changes = main.changeList()) {
        settle([&] { return changes->busy(); });
        if (!save(*changes, QDir(dir).filePath(QStringLiteral("frmChanges.png")))) ++failures;
    }
    return failures;
}

}  // namespace

int TakeScreenshots(AppContext& ctx, frmMain& main, const QString& dir) {
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "velbrook: cannot create %s\n", dir.toLocal8Bit().constData());
        return 1;
    }
    main.showNewestRace();
    main.waitForRace();
    // Windows later versions add open here, so their pictures are taken too.
    FixedClock raceDayClock(ctx.session.clock().now());
    std::vector<std::unique_ptr<QWidget>> companions;
    auto download = std::make_unique<frmPDK>(ctx, main.dayListRebuild(), &main);
    frmPDK& pdk = *download;
    companions.push_back(std::move(download));
    for (const auto& w : companions) w->show();
    frmRACE* race = openRaceWindow(main);
    frmODDS* odds = openOddsWindow(main);
    OpenMeetingWindows(main);
    openBetWindows(ctx, main);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    int failures = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->objectName().isEmpty()) continue;
        if (!save(*w, QDir(dir).filePath(w->objectName() + QStringLiteral(".png")))) ++failures;
    }
    if (race) failures += raceTabShots(*race, dir);
    if (race) failures += historyTabShots(*race, dir);
    if (odds) failures += oddsTabShots(*odds, dir);
    failures += MeetingWindowTabShots(main, dir);
    if (race) failures += predictionTabShots(*race, dir);
    failures += yosouShots(main, race ? race->data().raceKey : std::string(), dir);
    failures += raceDayShots(ctx, main, pdk, raceDayClock, race ? race->data().raceKey : std::string(), dir);
    failures += NameSearchShots(main.nameSearch(), main, dir);
    return failures == 0 ? 0 : 1;
}

}  // namespace velbrook::gui
