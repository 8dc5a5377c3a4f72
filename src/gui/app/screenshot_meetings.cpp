/*
 * Prepares the special registration, meeting information, payouts and owners' colours windows for
 * the screenshot run, then photographs their extra tabs. OpenMeetingWindows presses main-window
 * buttons, then works on each window the main window returns. It resizes that window, makes its
 * first pick, and after each step pumps the event loop until the window stops reporting busy.
 * MeetingWindowTabShots acts only on the TOKU and INFO windows the main window still returns,
 * saving one PNG per tab and putting each window back on tab 0. settle caps each wait at 60
 * seconds, and save reports every path on stdout or every failure on stderr.
 */
#include "gui/app/screenshot_meetings.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>
#include <functional>

#include "gui/app/frmmain.h"
#include "gui/meetings/frmfuku.h"
#include "gui/meetings/frminfo.h"
#include "gui/meetings/frmpay.h"
#include "gui/registrations/frmtoku.h"
#include "gui/widgets/gridview.h"

namespace velbrook::gui {
namespace {

// Three plain passes let queued work start. The wait then ends when busy() turns false or after 60
// seconds, whichever comes first. Three more passes let the last repaint land before a grab.
void settle(const std::function<bool()>& busy) {
    const QDeadlineTimer deadline(60000);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    while (busy() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Renders the widget off screen with grab(), so the picture does not depend on what covers it on
// the desktop.
bool save(QWidget& w, const QString& file) {
    if (!w.grab().save(file, "PNG")) {
        std::fprintf(stderr, "velbrook: cannot write %s\n", file.toLocal8Bit().constData());
        return false;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
    return true;
}

}  // namespace

void OpenMeetingWindows(frmMain& main) {
    for (int button : {2, 4, 5, 8}) main.pressButton(button);
    if (frmTOKU* toku = main.tokuWindow()) {
        toku->resize(1280, 720);
        settle([toku] { return toku->busy(); });
        toku->pickDay(0);
        settle([toku] { return toku->busy(); });
        toku->pickRace(0);
        settle([toku] { return toku->busy(); });
    }
    if (frmINFO* info = main.infoWindow()) {
        settle([info] { return info->busy(); });
        info->pickDay(0);
        settle([info] { return info->busy(); });
    }
    if (frmPay* pay = main.payWindow()) {
        pay->resize(1280, 640);
        settle([pay] { return pay->busy(); });
        pay->pickDay(0);
        settle([pay] { return pay->busy(); });
    }
    // The owners' window is waited on through its listed signal instead of busy(); settle gives up
    // after 60 seconds if the signal never comes.
    if (frmFUKU* fuku = main.fukuWindow()) {
        fuku->resize(1280, 720);
        fuku->press(5);
        bool listed = false;
        QObject::connect(fuku, &frmFUKU::listed, fuku, [&listed] { listed = true; });
        settle([&listed] { return !listed; });
    }
}

int MeetingWindowTabShots(frmMain& main, const QString& dir) {
    int failures = 0;
    if (frmTOKU* toku = main.tokuWindow()) {
        struct Shot {
            int tab;
            const char* name;
        };
        static constexpr Shot kShots[] = {{1, "total"}, {6, "foal"}, {7, "pedigree"}, {11, "registered"}};
        // Picks the combo's second entry only when there is one; with a single entry the tabs show
        // the default.
        if (toku->combo(1).count() > 1) toku->combo(1).activated(1);
        for (const Shot& s : kShots) {
            toku->tabs().setCurrentIndex(s.tab);
            settle([toku] { return toku->busy(); });
            // For example, the tab 6 shot becomes DIR/frmTOKU-foal.png.
            if (!save(*toku, QDir(dir).filePath(QStringLiteral("frmTOKU-%1.png").arg(QString::fromUtf8(s.name))))) {
                ++failures;
            }
        }
        toku->tabs().setCurrentIndex(0);
    }
    if (frmINFO* info = main.infoWindow()) {
        // Each tab switch gets a single event pass before the grab, unlike the TOKU tabs, which
        // wait on busy().
        for (int tab : {1, 2}) {
            info->tabs().setCurrentIndex(tab);
            QApplication::processEvents();
            if (!save(*info, QDir(dir).filePath(QStringLiteral("frmINFO-%1.png").arg(tab)))) ++failures;
        }
        info->tabs().setCurrentIndex(0);
    }
    return failures;
}

}  // namespace velbrook::gui
