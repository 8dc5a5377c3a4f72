#pragma once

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

}  // namespace velbrook::gui
