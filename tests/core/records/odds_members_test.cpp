/*
 * Checks what the odds readers return for single records built byte by byte. RecordBuilder writes
 * each field at a fixed offset, and load writes the bytes to a temporary file and opens it with
 * openLast. Stored odds carry one implied decimal digit and come back right-aligned to a width set
 * by the kind. Blank, cancelled and zero entries, and horse or bracket numbers outside the table
 * or the runner count, each give their own text or an empty string.
 */
#include <gtest/gtest.h>

#include "core/grid/color.h"
#include "core/records/odds_readers.h"
#include "odds_fixture.h"

namespace velbrook::test {
namespace {

const std::string kTorikeshi(kCancelledText);

// Loads one record through a file, as the readers take them.
template <typename Reader>
void load(Reader& r, const std::string& bytes) {
    // An ASSERT failing here returns only from load, so the calling test carries on and its later
    // checks run against whatever the reader already holds.
    TempDir tmp;
    auto path = tmp.write("f.odz", bytes);
    ASSERT_TRUE(r.openLast(path));
}

// Win entry i: horse, odds (4), popularity (2); place entry: horse, low, high, popularity.
void putWin(RecordBuilder& b, int i, std::string_view odds, std::string_view pop) {
    // Win entries are 8 bytes from offset 44, with the odds 2 bytes in and the popularity 6 bytes
    // in: horse 3 starts at 60.
    b.put(44 + 8 * (i - 1), two(i)).put(46 + 8 * (i - 1), odds).put(50 + 8 * (i - 1), pop);
}
void putPlace(RecordBuilder& b, int i, std::string_view low, std::string_view high, std::string_view pop) {
    // Place entries are 12 bytes from offset 268, with low odds at +2, high at +6 and popularity
    // at +10: horse 2 starts at 280.
    b.put(268 + 12 * (i - 1), two(i))
        .put(270 + 12 * (i - 1), low)
        .put(274 + 12 * (i - 1), high)
        .put(278 + 12 * (i - 1), pop);
}
void putBracket(RecordBuilder& b, int w1, int w2, std::string_view odds, std::string_view pop = "01") {
    // Bracket entries are 9 bytes from offset 604, placed by WakIndex rank: 1-2 is rank 2 and
    // starts at 613, each bracket takes one digit, and the five odds digits start at +2.
    const int at = 604 + 9 * (WakIndex(w1, w2) - 1);
    b.put(at, std::to_string(w1)).put(at + 1, std::to_string(w2)).put(at + 2, odds).put(at + 7, pop);
}

TEST(OddsMembers, WinAndPlacePopularityTexts) {
    RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", 9);
    struct Case {
        std::string stored;
        std::string tanNinki, fukNinki, ninki;
    };
    const Case cases[] = {
        {"00", "18", "", ""},  // no votes
        {"--", "", "", "09"},  // not sold: the runner count
        {"**", "", "", "09"},  // cancelled after the sale opened
        {"05", "5", "5", "05"}, {"  ", "", "", "  "},
    };
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        putWin(b, i, "0050", c.stored);
        putPlace(b, i, "0012", "0030", c.stored);
    }
    vWak w;
    load(w, b);
    i = 0;
    for (const Case& c : cases) {
        ++i;
        EXPECT_EQ(w.TanNinki(i), c.tanNinki) << c.stored;
        EXPECT_EQ(w.FukNinki(i), c.fukNinki) << c.stored;
        EXPECT_EQ(w.NinkiTan(i), c.ninki) << c.stored;
        EXPECT_EQ(w.NinkiFuk(i), c.ninki) << c.stored;
    }
    // Stored 0050 has one implied decimal digit and comes back as 5.0, padded to five characters.
    EXPECT_EQ(w.Tan(1), "  5.0");
    EXPECT_EQ(w.FukL(1), "  1.2");
    EXPECT_EQ(w.FukH(1), "  3.0");
    for (int bad : {0, 29}) {
        EXPECT_EQ(w.Tan(bad), "");
        EXPECT_EQ(w.TanNinki(bad), "");
        EXPECT_EQ(w.NinkiFuk(bad), "");
    }
}

TEST(OddsMembers, WinPlaceAndBracketOddsForms) {
    RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", 8);
    putWin(b, 1, "0000", "00");
    putWin(b, 2, "----", "--");
    putPlace(b, 1, "0000", "0000", "00");
    putBracket(b, 1, 1, "00123");
    putBracket(b, 1, 2, "00045");
    putBracket(b, 8, 8, "-----");
    vWak w;
    load(w, b);
    // Stored zero win odds show as 1000, a dash field as the cancellation text, and a
    // never-written horse or zero place odds as five blanks.
    EXPECT_EQ(w.Tan(1), "1000");
    EXPECT_EQ(w.Tan(2), kTorikeshi);
    EXPECT_EQ(w.Tan(3), "     ");
    EXPECT_EQ(w.FukL(1), "     ");
    EXPECT_EQ(w.Odds(1, 1), "  12.3");
    EXPECT_EQ(w.Odds(2, 1), "   4.5");
    EXPECT_EQ(w.Odds(8, 8), kTorikeshi);
    EXPECT_EQ(w.Odds(3, 4), "     ");
    // A bracket outside 1 to 8 gives an empty string, whereas an unwritten entry inside the table
    // gives blanks.
    EXPECT_EQ(w.Odds(1, 9), "");
    EXPECT_EQ(w.Odds(0, 1), "");
    EXPECT_EQ(w.Wak(2, 1), "1-2");
    EXPECT_EQ(w.Wak(3, 4), "0-0");  // a blank entry
    EXPECT_EQ(w.Wak(9, 1), "");
}

TEST(OddsMembers, WakDatesAndBrackets) {
    RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", 18);
    vWak w;
    load(w, b);
    EXPECT_EQ(w.OddsTime(), "10:30");
    EXPECT_EQ(w.GetOddsDate(), "202401061030");
    EXPECT_EQ(w.GetOddsDateJV(), "2024/01/06 10:30");
    EXPECT_EQ(w.Week(), "(土)");
    EXPECT_EQ(w.LuckeyNumber(), 6);  // 2+0+2+4+0+1+0+6 = 15 -> 6
    EXPECT_EQ(w.Tosu(), "18");
    EXPECT_EQ(w.Wakjun(13), 7);
    EXPECT_EQ(rgbHex(w.WakColor(13)), "#FF8000");
    EXPECT_EQ(rgbHex(w.Wkcfont(5)), "#FFFFFF");  // horse 5 of 18 is in bracket 3
    EXPECT_EQ(rgbHex(w.WkRenColor(8)), "#FF80FF");

    // With the eight announcement digits zeroed, the time is dropped, and the date shown is not
    // taken from those digits.
    load(w, oddsRecord("O1", vWak::kLength, "00000000", 18));
    EXPECT_EQ(w.GetOddsDateJV(), "2024/01/06");
}

TEST(OddsMembers, QuinellaSoldDependsOnYearAndField) {
    struct Case {
        std::string year;
        int tosu;
        std::string tan9;
        bool umaOdds;
    };
    // From 2005 on, the quinella is sold whatever the field. In 2004 it holds with 8 runners, and
    // with 9 only when horse 9's win odds are dashes; 10 runners give false even then.
    const Case cases[] = {
        {"2005", 16, "0030", true}, {"2004", 8, "0030", true},   {"2004", 9, "----", true},
        {"2004", 9, "0030", false}, {"2004", 10, "----", false},
    };
    for (const Case& c : cases) {
        RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", c.tosu, c.year);
        putWin(b, 8, "0030", "01");
        putWin(b, 9, c.tan9, "02");
        vWak w;
        load(w, b);
        EXPECT_EQ(w.UmaOdds(), c.umaOdds) << c.year << " " << c.tosu << " " << c.tan9;
    }
    vWak none;
    EXPECT_FALSE(none.UmaOdds());
}

TEST(OddsMembers, CombinationOddsAreEmptyBeyondTheRunners) {
    RecordBuilder b = oddsRecord("O2", kO2.length, "01061030", 8);
    putEntry(b, kO2, PairIndex(1, 2), {1, 2}, "000123");
    putEntry(b, kO2, PairIndex(1, 9), {1, 9}, "000456");  // stored but past the runners
    putEntry(b, kO2, PairIndex(3, 4), {3, 4}, "000000");
    vUma uma;
    load(uma, b);
    EXPECT_EQ(uma.Odds(1, 2), "   12.3");
    EXPECT_EQ(uma.Odds(2, 1), "   12.3");
    // 1-9 holds stored odds, but horse 9 is past the 8 runners, so the result is empty.
    EXPECT_EQ(uma.Odds(1, 9), "");
    EXPECT_EQ(uma.Odds(3, 20), "");
    EXPECT_EQ(uma.Odds(2, 2), "");
    // Zero quinella odds read as 0.0 through Odds, yet zOdds for the same slot is empty; an
    // unwritten slot gives six blanks against the seven-character width of filled ones.
    EXPECT_EQ(uma.Odds(3, 4), "    0.0");
    EXPECT_EQ(uma.Odds(5, 6), "      ");
    EXPECT_EQ(uma.Uma(2, 1), " 1- 2");
    EXPECT_EQ(uma.UmaFlag(), "7");
    const int k12 = PairIndex(1, 2), k34 = PairIndex(3, 4), k56 = PairIndex(5, 6);
    EXPECT_EQ(uma.zOdds(k12), "   12.3");
    EXPECT_EQ(uma.zOdds(k34), "");
    EXPECT_EQ(uma.zUma(k12), " 1- 2");
    EXPECT_EQ(uma.zUma1(k12), " 1");
    EXPECT_EQ(uma.zUma2(k12), " 2");
    EXPECT_EQ(uma.zUma1(k56), "");
    EXPECT_EQ(uma.zOdds(0), "");
    EXPECT_EQ(uma.zOdds(154), "");

    load(uma, oddsRecord("O2", kO2.length, "01061030", 0));
    EXPECT_EQ(uma.Odds(1, 2), "");  // no runner count, no odds
}

TEST(OddsMembers, ExactaWideTrioAndTrifectaEntries) {
    RecordBuilder tan = oddsRecord("O4", kO4.length, "01061030", 18);
    // Ranks 18 and 1 are 2-1 and 1-2, so the zOdds checks reread these entries; as with quinella,
    // zero odds read 0.0 by pair but empty by rank.
    putEntry(tan, kO4, ExactaIndex(2, 1), {2, 1}, "------");
    putEntry(tan, kO4, ExactaIndex(1, 2), {1, 2}, "000000");
    putEntry(tan, kO4, ExactaIndex(18, 17), {18, 17}, "999999");
    vTan t;
    load(t, tan);
    EXPECT_EQ(t.Odds(2, 1), kTorikeshi);
    EXPECT_EQ(t.zOdds(18), kTorikeshi);
    EXPECT_EQ(t.Odds(1, 2), "    0.0");
    EXPECT_EQ(t.zOdds(1), "");
    EXPECT_EQ(t.Odds(18, 17), "99999.9");
    EXPECT_EQ(t.Uma(2, 1), " 2- 1");
    EXPECT_EQ(t.zUma(306), "18-17");

    RecordBuilder wide = oddsRecord("O3", kO3.length, "01061030", 18);
    putEntry(wide, kO3, PairIndex(17, 18), {17, 18}, "00031");
    // Wide entries are 17 bytes from offset 41, so slot 153 (17-18) starts at 41 + 17 * 152 and
    // its high odds lie 9 bytes in; Odds still returns the low value 3.1.
    wide.put(41 + 17 * 152 + 9, "00052");  // highest of the range
    vWide w;
    load(w, wide);
    EXPECT_EQ(w.WideL(18, 17), "   3.1");
    EXPECT_EQ(w.Odds(17, 18), "   3.1");
    EXPECT_EQ(w.zOdds(153), "   3.1");
    EXPECT_EQ(w.Uma(18, 17), "17-18");

    RecordBuilder fuk = oddsRecord("O5", kO5.length, "01061030", 18);
    // Trio entries are put by rank directly: 1 is 1-2-3 and 816 is 16-17-18. The checks pass the
    // horses in other orders and get the set back in ascending order.
    putEntry(fuk, kO5, 1, {1, 2, 3}, "000157");
    putEntry(fuk, kO5, 816, {16, 17, 18}, "123456");
    vFuk f;
    load(f, fuk);
    EXPECT_EQ(f.Odds(3, 1, 2), "   15.7");
    EXPECT_EQ(f.Odds(18, 16, 17), "12345.6");
    EXPECT_EQ(f.Uma(3, 2, 1), " 1- 2- 3");
    EXPECT_EQ(f.zUma3(816), "18");
    EXPECT_EQ(f.zUma(816), "16-17-18");

    // The price lambda gives 1-2-3 the value 10203 and 18-17-16 the value 181716, which read back
    // as 1020.3 and 18171.6 at width 8.
    const std::string line = trifectaLine("01061030", 18, [](int a, int b, int c) { return a * 10000 + b * 100 + c; });
    vTan3 t3;
    TempDir tmp;
    ASSERT_TRUE(t3.openLast(tmp.write("q.odz", line + "\r\n")));
    EXPECT_EQ(t3.Odds(1, 2, 3), "  1020.3");
    EXPECT_EQ(t3.Odds(18, 17, 16), " 18171.6");
    EXPECT_EQ(t3.zOdds(4896), " 18171.6");
    EXPECT_EQ(t3.Uma(18, 17, 16), "18-17-16");
    EXPECT_EQ(t3.zUma(1), " 1- 2- 3");
    EXPECT_EQ(t3.zUma3(4896), "16");
    EXPECT_EQ(t3.Odds(1, 1, 2), "");
}

}  // namespace
}  // namespace velbrook::test
