#pragma once

#include <QObject>
#include <string_view>

class QWidget;

namespace velbrook {
class IniFile;
}

namespace velbrook::gui {

// Sets the size limits of the window with this [Preview Window] prefix (twips, 15 a pixel).
void applyWindowLimits(QWidget& window, std::string_view prefix);
// Puts the window where the settings file says (a negative top or left is 0), within its limits.
void restorePlacement(QWidget& window, IniFile& ini, std::string_view prefix);
// Stores where the window stands, only in the normal state.
void savePlacement(const QWidget& window, IniFile& ini, std::string_view prefix);

// Fits a window in the normal state to the available area of the screen it stands on (the one
// holding its centre, else its own, else the primary): size cut to the area, then moved in, so
// that title bar and frame are on the screen too. A minimum size larger than the area is lowered
// to it. Before the window system has drawn a frame, a usual one is assumed. A window never moved
// is only cut to size: the window system places it.
void fitOnScreen(QWidget& window);

// Fits every window of the program as it is shown (installed on the application): a placement
// stored on another, larger or since removed screen, or a window larger than the screen, still
// opens whole on a screen.
class ScreenKeeper final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velbrook::gui
