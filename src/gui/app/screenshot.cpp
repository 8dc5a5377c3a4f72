#include "gui/app/screenshot.h"

#include <QAction>
#include <QApplication>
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

#include "gui/acquisition/frmpdk.h"
#include "gui/app/appcontext.h"
#include "gui/app/frmmain.h"
#include "gui/odds/frmodds.h"
#include "gui/race/frmrace.h"
#include "gui/race/grouprunswindow.h"
#include "gui/race/tabrows.h"
#include "gui/race/watchlistpane.h"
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
// runner that has stored runs picked in the lists, and the all-runs list of every runner.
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

    if (QAction* menu = race.menuAction(QStringLiteral("過去全走(&S)"))) menu->trigger();
    if (GroupRunsWindow* group = race.groupRuns()) {
        settle([&] { return group->busy(); });
        if (!save(*group, QDir(dir).filePath(group->objectName() + QStringLiteral(".png")))) ++failures;
        group->close();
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

}  // namespace

int TakeScreenshots(AppContext& ctx, frmMain& main, const QString& dir) {
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "velbrook: cannot create %s\n", dir.toLocal8Bit().constData());
        return 1;
    }
    main.showNewestRace();
    main.waitForRace();
    // Windows later versions add open here, so their pictures are taken too.
    std::vector<std::unique_ptr<QWidget>> companions;
    companions.push_back(std::make_unique<frmPDK>(ctx, main.dayListRebuild(), &main));
    for (const auto& w : companions) w->show();
    frmRACE* race = openRaceWindow(main);
    frmODDS* odds = openOddsWindow(main);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    int failures = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->objectName().isEmpty()) continue;
        if (!save(*w, QDir(dir).filePath(w->objectName() + QStringLiteral(".png")))) ++failures;
    }
    if (race) failures += raceTabShots(*race, dir);
    if (race) failures += historyTabShots(*race, dir);
    if (odds) failures += oddsTabShots(*odds, dir);
    return failures == 0 ? 0 : 1;
}

}  // namespace velbrook::gui
