#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// Formats a number with a VB Format pattern: digit placeholders '0' and '#', a decimal point,
// ',' grouping, and literal text around them ("#,##0", "0.0", "0.##0", "#万円以下", "#,###万円" ...).
//  - Integer digits fill the placeholders from the right, surplus digits go in front; an unused
//    '#' shows nothing ("#,###" of 0 is ""), an unused '0' shows 0 ("#0" of 0 is "0").
//  - A ',' between integer placeholders groups by thousands; ','s right after the last integer
//    placeholder divide by 1000 each. '%' multiplies by 100 and is shown.
//  - Fraction places: trailing '#' places drop their zeros; a '#' before a '0' place shows its
//    digit ("0.#0" of 1.5 is "1.50"). The decimal point is always shown ("0.##" of 2 is "2.").
//  - Other characters are literal, also between placeholders ("000-0000"); \c and "text" quote.
//  - Sections "positive;negative;zero" are honoured; a negative value in a one-section pattern
//    gets "-" in front of everything. A value that rounds to zero shows no "-".
// Rounding is half away from zero, decided on the value's 15 significant decimal digits (what a
// double shows), so 0.05 -> "0.1", 2.5 -> "3", 1.005 with "0.00" -> "1.01". NaN and infinity
// give "". Scientific patterns (E+) are not supported: 'E' is a literal.
std::string VbFormat(double value, std::string_view pattern);

// Rounds half to even (VB's CInt/CLng/Round) at digits places after the point (negative digits
// round to tens, hundreds ...). Ties are judged on the 15 significant decimal digits, as with
// VbFormat: RoundHalfEven(2.5) is 2, RoundHalfEven(1.015, 2) is 1.02.
double RoundHalfEven(double value, int digits = 0);

}  // namespace velbrook
