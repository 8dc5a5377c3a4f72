#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// Formats a number with a VB Format pattern: digit placeholders '0' and '#', a decimal point,
// ',' grouping, and literal text around them ("#,##0", "0.0", "0.##0", "#万円以下", "#,###万円" ...).
// Rounding is half away from zero on the decimal value, as VB's Format does.
std::string VbFormat(double value, std::string_view pattern);

// Rounds half to even (VB's CInt/CLng/Round).
double RoundHalfEven(double value, int digits = 0);

}  // namespace velbrook
