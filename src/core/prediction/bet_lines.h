#pragma once

// The texts the prediction methods share: bet lines, marks and the formats' rounding.

#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

// A method's suggested bets in order. It holds its lines only: a reader of a 1-based list stops
// at the first empty entry, which is the end of this vector.
using SuggestedLines = std::vector<std::string>;

// Marks by position 1..8; rank 7 and 8 give "*".
inline constexpr std::string_view kMarks = "◎○▲☆△※**";
// Pattern 2 and 3 of the odds and date-number methods put the axis in the second or third mark.
inline constexpr std::string_view kMarks2 = "○◎▲☆△※**";
inline constexpr std::string_view kMarks3 = "▲◎○☆△※**";

// The mark string for `scored` horses with a score: a shortened string for 0..5 (its tail held
// by ideographic spaces), the full one from 6.
std::string_view MarkStringFor(int scored);
// Character pos (1-based, counted in characters) of a mark string; empty for an ideographic
// space or a position beyond the string.
std::string MarkAt(std::string_view marks, int pos);

// A horse number two characters wide: " 2", "12".
std::string UmaText(int h);
// Unordered pair, smaller first: " 2- 5".
std::string PairLine(int a, int b);
// Ordered pair, first horse first: " 5> 2".
std::string OrderedLine(int a, int b);
// Unordered triple, ascending: " 1- 2- 8".
std::string TrioLine(int a, int b, int c);
// Ordered triple: " 6> 1> 3".
std::string OrderedLine3(int a, int b, int c);
// Two brackets, smaller first: "3-6".
std::string BracketPair(int w1, int w2);
// Horse i (1..3) of a line text: characters 3i-2 and 3i-1; 0 when they are no number.
int LineHorse(std::string_view line, int i);

// Rounded as the format "0.0000" rounds (half away from zero).
double Round4(double v);
// Rounded as the format "#0" rounds.
long long RoundWhole(double v);
// The whole value of a text as VB's Val reads it (leading blanks, digits, a fraction cut off).
int IntValue(std::string_view text);

// Appends line to list unless it is empty; true when appended.
bool AddLine(SuggestedLines& list, std::string line);

}  // namespace velbrook
