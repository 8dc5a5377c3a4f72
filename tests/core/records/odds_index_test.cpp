/*
 * Checks the functions that turn a bracket or horse combination into its 1-based slot in a fixed
 * table. Each test walks every valid combination in lexicographic order and counts ranks as it
 * goes, comparing each count with the function. It then checks the final count against the
 * table-size constant and checks that repeats or numbers out of range give 0. Unordered kinds are
 * also called with swapped or rotated arguments, which must give the same rank.
 */
#include "core/records/odds_index.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

// Every combination, enumerated in lexicographic order, must get its 1-based rank.

TEST(OddsIndex, BracketQuinellaRanksEveryPairInOrder) {
    int rank = 0;
    // b starts at a, so a bracket may pair with itself: 8 brackets give 8 * 9 / 2 = 36 slots, with
    // 1-1 first and 8-8 last.
    for (int a = 1; a <= 8; ++a)
        for (int b = a; b <= 8; ++b) {
            ++rank;
            EXPECT_EQ(WakIndex(a, b), rank) << a << "-" << b;
            EXPECT_EQ(WakIndex(b, a), rank) << b << "-" << a;
        }
    EXPECT_EQ(rank, kWakEntries);
    EXPECT_EQ(WakIndex(1, 1), 1);
    EXPECT_EQ(WakIndex(8, 8), 36);
    for (auto [a, b] : {std::pair{0, 1}, {1, 9}, {9, 9}, {-1, 3}}) EXPECT_EQ(WakIndex(a, b), 0) << a << "-" << b;
}

TEST(OddsIndex, QuinellaRanksEveryPairInOrder) {
    int rank = 0;
    // b starts past a, so no horse pairs with itself: 18 * 17 / 2 = 153 slots.
    for (int a = 1; a <= 18; ++a)
        for (int b = a + 1; b <= 18; ++b) {
            ++rank;
            EXPECT_EQ(PairIndex(a, b), rank);
            EXPECT_EQ(PairIndex(b, a), rank);
        }
    EXPECT_EQ(rank, kPairEntries);
    EXPECT_EQ(PairIndex(1, 2), 1);
    EXPECT_EQ(PairIndex(17, 18), 153);
    for (auto [a, b] : {std::pair{5, 5}, {0, 3}, {3, 19}, {3, 20}}) EXPECT_EQ(PairIndex(a, b), 0) << a << "-" << b;
}

TEST(OddsIndex, ExactaRanksEveryOrderedPairInOrder) {
    int rank = 0;
    // Ordered pairs: horse 1 leads ranks 1 to 17, so 2-1 is rank 18, and 18 * 17 = 306 in all.
    for (int a = 1; a <= 18; ++a)
        for (int b = 1; b <= 18; ++b)
            if (a != b) {
                EXPECT_EQ(ExactaIndex(a, b), ++rank) << a << "-" << b;
            }
    EXPECT_EQ(rank, kExactaEntries);
    EXPECT_EQ(ExactaIndex(1, 2), 1);
    EXPECT_EQ(ExactaIndex(2, 1), 18);
    EXPECT_EQ(ExactaIndex(18, 17), 306);
    EXPECT_EQ(ExactaIndex(4, 4), 0);
    EXPECT_EQ(ExactaIndex(19, 1), 0);
}

TEST(OddsIndex, TrioRanksEverySetInOrderWhateverTheArgumentOrder) {
    int rank = 0;
    for (int a = 1; a <= 18; ++a)
        for (int b = a + 1; b <= 18; ++b)
            for (int c = b + 1; c <= 18; ++c) {
                ++rank;
                // ASSERT_EQ ends the test at the first mismatch rather than reporting each of the
                // 816 sets, 18 * 17 * 16 / 6.
                ASSERT_EQ(TrioIndex(a, b, c), rank) << a << "-" << b << "-" << c;
                ASSERT_EQ(TrioIndex(c, a, b), rank);
                ASSERT_EQ(TrioIndex(b, c, a), rank);
            }
    EXPECT_EQ(rank, kTrioEntries);
    EXPECT_EQ(TrioIndex(1, 2, 3), 1);
    EXPECT_EQ(TrioIndex(16, 17, 18), 816);
    EXPECT_EQ(TrioIndex(5, 5, 1), 0);
    EXPECT_EQ(TrioIndex(1, 2, 19), 0);
}

TEST(OddsIndex, TrifectaRanksEveryOrderedTripleInOrder) {
    int rank = 0;
    for (int a = 1; a <= 18; ++a)
        for (int b = 1; b <= 18; ++b)
            for (int c = 1; c <= 18; ++c)
                if (a != b && a != c && b != c) {
                    ASSERT_EQ(TrifectaIndex(a, b, c), ++rank) << a << b << c;
                }
    EXPECT_EQ(rank, kTrifectaEntries);
    EXPECT_EQ(TrifectaIndex(1, 2, 3), 1);
    EXPECT_EQ(TrifectaIndex(18, 17, 16), 4896);
    // Repeats of any two places, and numbers out of range, name nothing.
    for (auto [a, b, c] : {std::tuple{1, 1, 2}, {1, 2, 1}, {2, 1, 1}, {3, 3, 3}, {0, 1, 2}, {1, 2, 19}})
        EXPECT_EQ(TrifectaIndex(a, b, c), 0) << a << b << c;
}

}  // namespace
}  // namespace velbrook
