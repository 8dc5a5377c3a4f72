#pragma once

#include <QFont>
#include <QString>
#include <string_view>

namespace velbrook::render {

// The family installed here for a font name the windows ask for. "ＭＳ ゴシック" (fixed pitch) and
// "ＭＳ Ｐゴシック" (proportional) become the Japanese gothic fonts installed with the program
// (IPAGothic / IPAPGothic), the mincho names the mincho fonts; any other name is kept when the
// family is installed and otherwise falls back to the gothic.
QString mapFontFamily(std::string_view name);

// A font of that name and size in points.
QFont windowFont(std::string_view name, double points);

}  // namespace velbrook::render
