/*
 * Maps bracket or horse numbers to 1-based ranks in the lexicographic listing of each bet kind,
 * counting the preceding combinations in closed form rather than by search.
 */
#include "core/records/odds_index.h"

#include <algorithm>

namespace velbrook {
namespace {

constexpr int kHorses = 18;

constexpr bool horse(int no) { return no >= 1 && no <= kHorses; }

}  // namespace

int WakIndex(int w1, int w2) {
    if (w1 < 1 || w1 > 8 || w2 < 1 || w2 > 8) return 0;
    const int a = std::min(w1, w2);
    const int d = w1 > w2 ? w1 - w2 : w2 - w1;
    // For (3,5): a = 3, d = 2, so 24 - 3 - 5 + 2 = 18, following the 15 entries led by brackets 1
    // and 2.
    return 8 * a - a * (a - 1) / 2 - (8 - a) + d;
}

int PairIndex(int no1, int no2) {
    if (!horse(no1) || !horse(no2) || no1 == no2) return 0;
    const int a = std::min(no1, no2);
    const int d = no1 > no2 ? no1 - no2 : no2 - no1;
    // For (3,5): 51 - 3 - 15 + 2 = 35, following 17 pairs led by 1 and 16 led by 2.
    return 17 * a - a * (a - 1) / 2 - (kHorses - a) + d;
}

int ExactaIndex(int first, int second) {
    if (!horse(first) || !horse(second) || first == second) return 0;
    return 17 * (first - 1) + second - (second > first ? 1 : 0);
}

int TrioIndex(int no1, int no2, int no3) {
    if (!horse(no1) || !horse(no2) || !horse(no3)) return 0;
    int h[3] = {no1, no2, no3};
    std::sort(h, h + 3);
    const int a = h[0], b = h[1], c = h[2];
    // After sorting, input order no longer matters and any repeat must be adjacent.
    if (a == b || b == c) return 0;
    // Sets led by a smaller horse x: C(18 - x, 2) each.
    int index = 0;
    for (int x = 1; x < a; ++x) index += (kHorses - x) * (kHorses - x - 1) / 2;
    // Then pairs led by a second horse y between a and b: 18 - y each.
    for (int y = a + 1; y < b; ++y) index += kHorses - y;
    return index + (c - b);
}

int TrifectaIndex(int first, int second, int third) {
    if (!horse(first) || !horse(second) || !horse(third)) return 0;
    if (first == second || first == third || second == third) return 0;
    const int b1 = second - (second > first ? 1 : 0);
    const int c1 = third - (third > first ? 1 : 0);
    const int c2 = c1 - (c1 > b1 ? 1 : 0);
    // 272 = 17 × 16 trifectas per winner, and 16 per second horse. b1 and c2 rank the second and
    // third horses among those still free, so (18,17,16) gives 4624 + 256 + 16 = 4896.
    return 272 * (first - 1) + 16 * (b1 - 1) + c2;
}

}  // namespace velbrook
