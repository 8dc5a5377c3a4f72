#include "gui/widgets/placement.h"

#include <QWidget>

#include "core/app/window_placement.h"
#include "core/grid/grid.h"

namespace velbrook::gui {

void applyWindowLimits(QWidget& window, std::string_view prefix) {
    const WindowLimits limits = WindowLimitsFor(prefix);
    window.setMinimumSize(twipsToPixels(limits.minWidth), twipsToPixels(limits.minHeight));
    if (limits.maxWidth > 0) window.setMaximumWidth(twipsToPixels(limits.maxWidth));
}

void restorePlacement(QWidget& window, IniFile& ini, std::string_view prefix) {
    const WindowPlacement p = LoadPlacement(ini, prefix);
    applyWindowLimits(window, prefix);
    window.move(twipsToPixels(p.left), twipsToPixels(p.top));
    window.resize(twipsToPixels(p.width), twipsToPixels(p.height));
}

void savePlacement(const QWidget& window, IniFile& ini, std::string_view prefix) {
    const Qt::WindowStates s = window.windowState();
    WindowShowState state = WindowShowState::Normal;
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

}  // namespace velbrook::gui
