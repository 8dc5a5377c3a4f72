#pragma once

#include <string_view>

#include "core/grid/color.h"

namespace velbrook {

// Bracket (1..8) of horse number no in a field of tosu runners.
int Wakjun(int no, int tosu);

// Bracket colours (bracket 0..8; others give the colour of bracket 0) and the text colour on them.
Rgb WakColor(int wak);
Rgb WkRenColor(int wak);
Rgb Wkcfont(int wak);
Rgb WkRenfont(int wak);

// Digit root of the eight digits of a yyyymmdd date: 1..9, or 0 when every digit is 0.
int DateDigit(std::string_view yyyymmdd);

}  // namespace velbrook
