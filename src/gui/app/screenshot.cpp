#include "gui/app/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <memory>
#include <vector>

#include "gui/acquisition/frmpdk.h"
#include "gui/app/appcontext.h"
#include "gui/app/frmmain.h"

namespace velbrook::gui {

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
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    int failures = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->objectName().isEmpty()) continue;
        const QString file = QDir(dir).filePath(w->objectName() + QStringLiteral(".png"));
        if (!w->grab().save(file, "PNG")) {
            std::fprintf(stderr, "velbrook: cannot write %s\n", file.toLocal8Bit().constData());
            ++failures;
        } else {
            std::printf("%s\n", file.toLocal8Bit().constData());
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace velbrook::gui
