#pragma once

#include <QString>

class QAction;
class QMenuBar;
class QWidget;

namespace velbrook::gui {

// The menu bar's item with this text, at the top level or one menu down; nullptr when none.
QAction* FindMenuAction(const QMenuBar& bar, const QString& text);

// The "メインメニュー(&M)" item a window's menu bar starts with: it brings the main window (restored
// if minimised) to the front, and does nothing once that window is gone.
QAction* AddMainMenuAction(QMenuBar& bar, QWidget* main);

}  // namespace velbrook::gui
