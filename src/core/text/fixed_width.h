#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// Widths and positions count CP932 bytes: a double-byte character counts 2.

// Removes ASCII spaces and ideographic spaces (U+3000) from both ends.
std::string Trim(std::string_view text);
// Removes only ASCII spaces from both ends.
std::string TrimAscii(std::string_view text);

// Number of bytes of the CP932 encoding of text.
int SjisLen(std::string_view text);
// Encodes as CP932, takes length bytes from byte start (1-based), decodes.
std::string SjisMid(std::string_view text, int start, int length);

std::string FixLeft(std::string_view value, int width);
std::string FixRight(std::string_view value, int width);
// The numeric value of the text (non-number counts 0) in shortest decimal form, placed as FixRight.
std::string FixNumber(std::string_view value, int width);

// The three numbers ascending, two digits each: 12, 3, 7 -> "030712".
std::string SortedKey3(int a, int b, int c);
// Smaller-larger as " 3- 6"; empty when either is 0 or not a number.
std::string PairText(std::string_view a, std::string_view b);
std::string TrioText(std::string_view a, std::string_view b, std::string_view c);

// Rest between two runs; dates as yyyymmdd or yyyy/mm/dd. Empty when either date is unreadable.
std::string IntervalText(std::string_view earlier, std::string_view later);

// VB Val-style leading-number parse: leading spaces skipped, optional sign, digits, optional
// fraction; anything unreadable is 0.
double LeadingNumber(std::string_view text);

}  // namespace velbrook
