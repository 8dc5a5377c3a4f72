#pragma once

namespace velbrook {

// Entry index (1-based) of a combination in the odds arrays: its rank in the lexicographic
// order of all combinations of the kind. 0 when the numbers do not name a combination
// (out of range, or a horse repeated).

// Bracket quinella: brackets 1..8 in either order, the same bracket allowed; 1..36.
int WakIndex(int w1, int w2);
// Quinella and wide: two different horses 1..18 in either order; 1..153.
int PairIndex(int no1, int no2);
// Exacta: first, second; 1..306.
int ExactaIndex(int first, int second);
// Trio: three different horses in any order; 1..816.
int TrioIndex(int no1, int no2, int no3);
// Trifecta: first, second, third; 1..4896.
int TrifectaIndex(int first, int second, int third);

constexpr int kWakEntries = 36;
constexpr int kPairEntries = 153;
constexpr int kExactaEntries = 306;
constexpr int kTrioEntries = 816;
constexpr int kTrifectaEntries = 4896;

}  // namespace velbrook
