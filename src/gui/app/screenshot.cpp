#include "gui/app/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>
#include <memory>
#include <vector>

#include "gui/acquisition/frmpdk.h"
#include "gui/app/appcontext.h"
#include "gui/app/frmmain.h"
#include "gui/odds/frmodds.h"
#include "gui/race/frmrace.h"
#include "gui/race/tabrows.h"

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
    if (odds) failures += oddsTabShots(*odds, dir);
    return failures == 0 ? 0 : 1;
}

}  // namespace velbrook::gui
