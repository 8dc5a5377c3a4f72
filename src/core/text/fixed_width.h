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
// Takes length CP932 bytes from byte start (1-based), as if encoded, cut and decoded. A
// double-byte character cut by the range gives a space for its byte inside the range, so the
// result always has the asked width (when the text is long enough). Allocates only the result.
std::string SjisMid(std::string_view text, int start, int length);

// Trimmed, then padded with spaces after (FixLeft) or before (FixRight) to width bytes; a longer
// text keeps its first width bytes.
std::string FixLeft(std::string_view value, int width);
std::string FixRight(std::string_view value, int width);
// The numeric value of the text (non-number counts 0) in shortest decimal form, placed as FixRight.
std::string FixNumber(std::string_view value, int width);

// The three numbers ascending, two digits each: 12, 3, 7 -> "030712".
std::string SortedKey3(int a, int b, int c);
// Smaller-larger as " 3- 6": each number (leading zeros dropped) right-aligned in two columns.
// Empty when either is 0 or not wholly a number (spaces around allowed).
std::string PairText(std::string_view a, std::string_view b);
// The same for three numbers ascending: " 3- 7-12".
std::string TrioText(std::string_view a, std::string_view b, std::string_view c);

// Rest between two runs: "連闘", "1週" .. "4週", or months as "2ヶ月". Dates as yyyymmdd or
// yyyy/mm/dd. Empty when either date is unreadable or the later date comes first.
std::string IntervalText(std::string_view earlier, std::string_view later);

// VB Val-style leading-number parse: leading spaces skipped, optional sign, digits, optional
// fraction; anything unreadable is 0.
double LeadingNumber(std::string_view text);

}  // namespace velbrook
