/*
 * Connects Qt windows to the core's placement rules. restorePlacement and savePlacement convert
 * between pixels and twips (15 a pixel) and go through LoadPlacement and SavePlacement under a key
 * prefix. applyWindowLimits applies that prefix's minimum and maximum sizes. fitOnScreen asks
 * FitOnScreen to keep a window inside its screen's available area, and ScreenKeeper runs it on
 * every show of a top-level window or dialog.
 */
#include "gui/widgets/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "core/app/window_placement.h"
#include "core/grid/grid.h"

namespace velbrook::gui {

void applyWindowLimits(QWidget& window, std::string_view prefix) {
    const WindowLimits limits = WindowLimitsFor(prefix);
    window.setMinimumSize(twipsToPixels(limits.minWidth), twipsToPixels(limits.minHeight));
    if (limits.maxWidth > 0) window.setMaximumWidth(twipsToPixels(limits.maxWidth));
}

void restorePlacement(QWidget& window, IniFile& ini, std::string_view prefix) {
    // A size never stored is the one the window was given before (its design size), if any.
    const bool sized = window.testAttribute(Qt::WA_Resized);
    // The design size becomes the fallback in twips; for example, 400×300 pixels becomes
    // 6000×4500. The fallback position is 0,0.
    const WindowPlacement opening{0, 0, sized ? window.width() * 15 : 0, sized ? window.height() * 15 : 0};
    const WindowPlacement p = LoadPlacement(ini, prefix, opening);
    // Limits are applied before the resize, so a stored size outside them is clamped by Qt.
    applyWindowLimits(window, prefix);
    window.move(twipsToPixels(p.left), twipsToPixels(p.top));
    window.resize(twipsToPixels(p.width), twipsToPixels(p.height));
}

void savePlacement(const QWidget& window, IniFile& ini, std::string_view prefix) {
    const Qt::WindowStates s = window.windowState();
    WindowShowState state = WindowShowState::Normal;
    // Minimised is checked first; full screen is stored as maximised.
    if (s & Qt::WindowMinimized) {
        state = WindowShowState::Minimized;
    } else if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        state = WindowShowState::Maximized;
    }
    const QPoint pos = window.pos();
    const QSize size = window.size();
    SavePlacement(ini, prefix, WindowPlacement{pos.y() * 15, pos.x() * 15, size.width() * 15, size.height() * 15},
                  state);
}

namespace {

// The frame most window systems draw before one is known: thin edges and a title bar.
constexpr FrameMargins kUsualFrame{8, 32, 8, 8};

FrameMargins frameOf(const QWidget& window) {
    // Each margin is at least the usual one, and a visible window's real margin replaces it only
    // when larger. Example: a real top of 28 keeps 32, while a real top of 40 gives 40.
    FrameMargins m = kUsualFrame;
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible()) {
        const QMargins real = handle->frameMargins();
        m = {std::max(m.left, real.left()), std::max(m.top, real.top()), std::max(m.right, real.right()),
             std::max(m.bottom, real.bottom())};
    }
    return m;
}

}  // namespace

void fitOnScreen(QWidget& window) {
    // Minimised, maximised and full-screen windows are left as they are.
    if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QPoint corner = window.pos();
    const QSize size = window.size();
    // The screen is the one under the window's centre, then the window's own screen, then the
    // primary screen. With none, nothing is changed.
    QScreen* screen = QGuiApplication::screenAt(corner + QPoint(size.width() / 2, size.height() / 2));
    if (!screen) screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const WindowPlacement fitted = FitOnScreen({corner.y(), corner.x(), size.width(), size.height()},
                                               {area.left(), area.top(), area.width(), area.height()}, frameOf(window));
    const QSize min = window.minimumSize();
    // A minimum larger than the fitted size would block the resize, so it is lowered first.
    // Example: a minimum width of 900 with a fitted width of 800 becomes 800.
    if (min.width() > fitted.width || min.height() > fitted.height) {
        window.setMinimumSize(std::min(min.width(), fitted.width), std::min(min.height(), fitted.height));
    }
    if (fitted.width != size.width() || fitted.height != size.height()) window.resize(fitted.width, fitted.height);
    // A window nobody placed is left to the window system, which places it on the screen itself.
    if (!window.testAttribute(Qt::WA_Moved)) return;
    // Only windows that were moved explicitly are repositioned.
    if (fitted.left != corner.x() || fitted.top != corner.y()) window.move(fitted.left, fitted.top);
}

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Acts on Show events only, so a window is fitted again each time it is shown.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        // Windows and dialogs; not menus, tool tips or the drop-down lists of combo boxes.
        if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) fitOnScreen(*w);
    }
    // The event always passes on; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}

}  // namespace velbrook::gui
