/*
 * Two menu-bar helpers: a lookup by text that checks each top-level item and then its submenu,
 * returning the first match, and the main-menu item whose handler brings a given window to the
 * front.
 */
#include "gui/widgets/menubar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace velbrook::gui {

QAction* FindMenuAction(const QMenuBar& bar, const QString& text) {
    for (QAction* top : bar.actions()) {
        if (top->text() == text) return top;
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->text() == text) return a;
        }
    }
    return nullptr;
}

QAction* AddMainMenuAction(QMenuBar& bar, QWidget* main) {
    QAction* toMain = bar.addAction(QStringLiteral("メインメニュー(&M)"));
    // The QPointer turns null once the main window is destroyed, so the handler returns. Using
    // toMain as the context ends the connection when the action is destroyed.
    QObject::connect(toMain, &QAction::triggered, toMain, [window = QPointer<QWidget>(main)] {
        if (!window) return;
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    });
    return toMain;
}

}  // namespace velbrook::gui
