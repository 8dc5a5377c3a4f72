/*
 * Checks the pure helpers for bracket numbers, bracket colours and the date digit root by calling
 * each with plain values and comparing against fixed expectations.
 */
#include "core/records/bracket.h"

#include <gtest/gtest.h>

#include <vector>

namespace velbrook {
namespace {

// Collects the bracket of each horse 1..tosu in turn, so index i holds horse i+1.
std::vector<int> bracketsOf(int tosu) {
    std::vector<int> w;
    for (int no = 1; no <= tosu; ++no) w.push_back(Wakjun(no, tosu));
    return w;
}

TEST(Wakjun, BracketsOfWholeFields) {
    // With more than eight horses the extras double up from bracket 8 downward: 12 horses leave 4
    // extra, so brackets 5 to 8 hold two each; 18 leave 10, giving pairs in 1 to 6 and three in 7
    // and 8.
    EXPECT_EQ(bracketsOf(18), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8}));
    EXPECT_EQ(bracketsOf(9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8}));
    EXPECT_EQ(bracketsOf(7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(bracketsOf(8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(bracketsOf(16), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}));
    EXPECT_EQ(bracketsOf(12), (std::vector<int>{1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8}));
    EXPECT_EQ(bracketsOf(17), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8}));
}

TEST(Wakjun, EveryFieldFillsBracketsInOrder) {
    for (int tosu = 1; tosu <= 18; ++tosu) {
        auto w = bracketsOf(tosu);
        EXPECT_EQ(w.front(), 1) << tosu;
        EXPECT_EQ(w.back(), std::min(tosu, 8)) << tosu;
        for (std::size_t i = 1; i < w.size(); ++i) {
            EXPECT_TRUE(w[i] == w[i - 1] || w[i] == w[i - 1] + 1) << tosu << " horse " << i + 1;
        }
    }
}

TEST(Wakjun, NumbersOutsideTheFieldStayInRange) {
    // Numbers below 1 give 0 and numbers past the field give 8, while a field of 0 returns the
    // number unchanged.
    EXPECT_EQ(Wakjun(0, 18), 0);
    EXPECT_EQ(Wakjun(-3, 12), 0);
    EXPECT_EQ(Wakjun(20, 18), 8);
    EXPECT_EQ(Wakjun(12, 7), 8);
    EXPECT_EQ(Wakjun(5, 0), 5);
}

TEST(BracketColour, BackAndTextColours) {
    struct Row {
        int wak;
        Rgb back;
        Rgb ren;
        Rgb text;
    };
    // Only bracket 8 has different back and ren colours; text is white on brackets 2 to 4 and
    // black elsewhere, and 0, 9 and -1 share one fallback colour.
    const Row rows[] = {
        {0, 0xFFC0C0, 0xFFC0C0, kBlack}, {1, 0xFFFFFF, 0xFFFFFF, kBlack},  {2, 0x404040, 0x404040, kWhite},
        {3, 0xFF0000, 0xFF0000, kWhite}, {4, 0x0000FF, 0x0000FF, kWhite},  {5, 0xFFFF00, 0xFFFF00, kBlack},
        {6, 0x00FF00, 0x00FF00, kBlack}, {7, 0xFF8000, 0xFF8000, kBlack},  {8, 0xFFC0C0, 0xFF80FF, kBlack},
        {9, 0xFFC0C0, 0xFFC0C0, kBlack}, {-1, 0xFFC0C0, 0xFFC0C0, kBlack},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(WakColor(r.wak), r.back) << r.wak;
        EXPECT_EQ(WkRenColor(r.wak), r.ren) << r.wak;
        EXPECT_EQ(Wkcfont(r.wak), r.text) << r.wak;
        EXPECT_EQ(WkRenfont(r.wak), r.text) << r.wak;
    }
}

TEST(DateDigit, RootOfTheDateDigits) {
    EXPECT_EQ(DateDigit("20240106"), 6);  // 2+0+2+4+0+1+0+6 = 15 -> 6
    EXPECT_EQ(DateDigit("19991231"), 8);  // 35 -> 8
    EXPECT_EQ(DateDigit("19990908"), 9);  // 45 -> 9, a multiple of nine ends at 9, not 0
    EXPECT_EQ(DateDigit("20000101"), 4);
    EXPECT_EQ(DateDigit("00000000"), 0);
    EXPECT_EQ(DateDigit("        "), 0);
    EXPECT_EQ(DateDigit(""), 0);
}

}  // namespace
}  // namespace velbrook
