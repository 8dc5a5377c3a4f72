#include <gtest/gtest.h>

#include <map>

#include "core/records/odds_readers.h"
#include "odds_fixture.h"

namespace velbrook::test {
namespace {

template <typename Reader>
void load(Reader& r, const std::string& bytes) {
    TempDir tmp;
    ASSERT_TRUE(r.openLast(tmp.write("f.odz", bytes)));
}

template <typename Reader>
std::vector<int> rankOrder(const Reader& r, int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(r.RankUma(i));
    return v;
}

using Order = std::vector<int>;

TEST(OddsRanking, ScratchedHorseRanksLastAndBlankEntriesAreSkipped) {
    // Exacta of 4: horse 3 is scratched, every pair with it cancelled, each counting 9999.9.
    RecordBuilder b = oddsRecord("O4", kO4.length, "01061030", 4);
    for (int h = 1; h <= 4; ++h)
        for (int j = 1; j <= 4; ++j) {
            if (h == j) continue;
            const bool scratched = h == 3 || j == 3;
            putEntry(b, kO4, ExactaIndex(h, j), {h, j}, scratched ? "------" : oddsField(h * 100 + j, 6));
        }
    vTan t;
    load(t, b);
    EXPECT_EQ(rankOrder(t, 4), (Order{0, 0, 0, 0}));  // nothing ranked yet
    t.Odds_Ninki();
    EXPECT_EQ(rankOrder(t, 4), (Order{1, 2, 4, 3}));
    EXPECT_EQ(t.Rank(3), 4);
    EXPECT_EQ(t.Rank(1), 1);
    EXPECT_EQ(t.Rank(5), 0);  // past the runners
    EXPECT_EQ(t.RankUma(5), 0);

    // A zero (no votes) counts like a cancelled one; a blank entry adds nothing, so horse 4,
    // whose own pairs are all blank, sums to 0 and ranks first.
    RecordBuilder z = oddsRecord("O2", kO2.length, "01061030", 4);
    putEntry(z, kO2, PairIndex(1, 2), {1, 2}, "000000");  // 1: 9999.9 + 3.0
    putEntry(z, kO2, PairIndex(1, 3), {1, 3}, "000030");
    putEntry(z, kO2, PairIndex(2, 3), {2, 3}, "005000");  // 2: 9999.9 + 500.0; 3: 3.0 + 500.0
    vUma u;
    load(u, z);
    u.Odds_Ninki();
    EXPECT_EQ(rankOrder(u, 4), (Order{4, 3, 1, 2}));
}

TEST(OddsRanking, TiesFollowTheSelectionSort) {
    // Quinella of 3 with sums 12.0, 12.0, 4.0: the first exchange carries horse 1 behind
    // horse 2, so equal sums do not keep horse order.
    RecordBuilder b = oddsRecord("O2", kO2.length, "01061030", 3);
    putEntry(b, kO2, PairIndex(1, 2), {1, 2}, "000100");
    putEntry(b, kO2, PairIndex(1, 3), {1, 3}, "000020");
    putEntry(b, kO2, PairIndex(2, 3), {2, 3}, "000020");
    vUma u;
    load(u, b);
    u.Odds_Ninki();
    EXPECT_EQ(rankOrder(u, 3), (Order{3, 2, 1}));
    EXPECT_EQ(u.Rank(1), 3);

    // The same odds as wide odds rank the same way.
    RecordBuilder w = oddsRecord("O3", kO3.length, "01061030", 3);
    putEntry(w, kO3, PairIndex(1, 2), {1, 2}, "00100");
    putEntry(w, kO3, PairIndex(1, 3), {1, 3}, "00020");
    putEntry(w, kO3, PairIndex(2, 3), {2, 3}, "00020");
    vWide wide;
    load(wide, w);
    wide.Odds_Ninki();
    EXPECT_EQ(rankOrder(wide, 3), (Order{3, 2, 1}));
}

TEST(OddsRanking, RankingIsDroppedWhenAnotherRecordLoads) {
    RecordBuilder b = oddsRecord("O2", kO2.length, "01061030", 3);
    putEntry(b, kO2, PairIndex(1, 2), {1, 2}, "000100");
    putEntry(b, kO2, PairIndex(1, 3), {1, 3}, "000020");
    putEntry(b, kO2, PairIndex(2, 3), {2, 3}, "000020");
    vUma u;
    load(u, b);
    u.Odds_Ninki();
    ASSERT_EQ(u.RankUma(1), 3);
    load(u, b);
    EXPECT_EQ(rankOrder(u, 3), (Order{0, 0, 0}));
    EXPECT_EQ(u.Rank(1), 0);
}

// Trio / trifecta of 4 with axis 1. Horse 2's trios with the axis hold a zero, horse 3's are
// 6000.0 (trio) or 30000.0 (trifecta) each, horse 4's 10.0: whether horse 2 ranks before 3
// tells the constant a zero counts for.
TEST(OddsRanking, AxisRankingsCountZeroByKind) {
    RecordBuilder f = oddsRecord("O5", kO5.length, "01061030", 4);
    putEntry(f, kO5, TrioIndex(1, 2, 3), {1, 2, 3}, "000000");
    putEntry(f, kO5, TrioIndex(1, 2, 4), {1, 2, 4}, "000010");
    putEntry(f, kO5, TrioIndex(1, 3, 4), {1, 3, 4}, "060000");
    putEntry(f, kO5, TrioIndex(2, 3, 4), {2, 3, 4}, "000010");
    vFuk fuk;
    load(fuk, f);
    EXPECT_EQ(rankOrder(fuk, 4), (Order{0, 0, 0, 0}));
    fuk.Odds_Ninki(1);
    // 2: 9999.9 + 1.0; 3: 0.0 (1-2-3 is zero) ... sums: 2 = 10000.9, 3 = 9999.9 + 6000.0, 4 = 1.0 + 6000.0
    EXPECT_EQ(rankOrder(fuk, 4), (Order{1, 4, 2, 3}));
    fuk.Odds_Ninki(4);  // the axis ranks first whatever its odds
    EXPECT_EQ(fuk.RankUma(1), 4);

    std::map<std::tuple<int, int, int>, long long> price{
        {{1, 2, 3}, 0}, {{1, 2, 4}, 10}, {{1, 3, 2}, 300000}, {{1, 3, 4}, 300000}, {{1, 4, 2}, 100}, {{1, 4, 3}, 100},
    };
    const std::string line = trifectaLine("01061030", 4, [&](int a, int b, int c) {
        auto it = price.find({a, b, c});
        return it == price.end() ? 5 : it->second;
    });
    vTan3 t3;
    load(t3, line + "\r\n");
    EXPECT_EQ(rankOrder(t3, 4), (Order{0, 0, 0, 0}));
    t3.Odds_Ninki(1);
    // 2: 99999.9 + 1.0; 3: 60000.0; 4: 20.0 -- a zero counts more than two 30000.0 odds.
    EXPECT_EQ(rankOrder(t3, 4), (Order{1, 4, 3, 2}));
    // Only trifectas led by the axis count: with axis 2 every sum is of 0.5 odds.
    t3.Odds_Ninki(2);
    EXPECT_EQ(rankOrder(t3, 4), (Order{2, 1, 3, 4}));
    // An axis outside the runners names no trifecta.
    t3.Odds_Ninki(7);
    EXPECT_EQ(rankOrder(t3, 4), (Order{1, 2, 3, 4}));
}

TEST(OddsRanking, BracketPopularityCountsMissingOddsAsLongShots) {
    RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", 6);
    // Six runners: brackets 7 and 8 have no entries (999.9 per pair). Bracket 3's pairs are
    // cancelled or zero, also 999.9 each.
    auto put = [&](int w1, int w2, std::string_view odds) {
        const int at = 604 + 9 * (WakIndex(w1, w2) - 1);
        b.put(at, std::to_string(w1)).put(at + 1, std::to_string(w2)).put(at + 2, odds);
    };
    for (int w = 1; w <= 6; ++w)
        for (int v = w + 1; v <= 6; ++v) put(w, v, oddsField(10 * (w + v), 5));
    for (int v : {1, 2}) put(v, 3, "-----");
    for (int v : {4, 5, 6}) put(3, v, "00000");
    vWak wak;
    wak.Odds_Ninki();  // nothing loaded: nothing ranked
    EXPECT_EQ(wak.WakNinki(1), "");
    load(wak, b);
    wak.Odds_Ninki();
    const std::vector<std::string> expected{"1", "2", "6", "3", "4", "5", "7", "8"};
    for (int w = 1; w <= 8; ++w) EXPECT_EQ(wak.WakNinki(w), expected[static_cast<std::size_t>(w - 1)]) << w;
}

TEST(OddsRanking, WinOrderPutsHorsesWithoutOddsLast) {
    RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", 5);
    const char* tan[] = {"0050", "0000", "----", "0021", "    "};
    for (int i = 1; i <= 5; ++i) b.put(44 + 8 * (i - 1), two(i)).put(46 + 8 * (i - 1), tan[i - 1]);
    vWak w;
    load(w, b);
    EXPECT_EQ(w.SrtTanUma(1), 0);
    EXPECT_EQ(w.SrtTan(1), "");
    w.Odds_Ninki_Sort();
    const int horses[] = {4, 1, 2, 3, 5};
    const char* keys[] = {"2.1", "5", "1000", "9999", "9999"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(w.SrtTanUma(i), horses[i - 1]) << i;
        EXPECT_EQ(w.SrtTan(i), keys[i - 1]) << i;
    }
    EXPECT_EQ(w.SrtTanUma(6), 0);
}

TEST(OddsRanking, BracketQuinellaOrderOnlyWhenOnSale) {
    RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", 8);
    b.put(42, "7");
    auto put = [&](int w1, int w2, std::string_view pop) {
        const int at = 604 + 9 * (WakIndex(w1, w2) - 1);
        b.put(at, std::to_string(w1)).put(at + 1, std::to_string(w2)).put(at + 2, "00100").put(at + 7, pop);
    };
    put(1, 2, "03");
    put(1, 3, "--");  // cancelled: 36
    put(2, 3, "01");
    put(2, 4, "00");  // no votes: 36
    put(3, 4, "02");
    vWak w;
    load(w, b);
    w.Odds_Ninki_Sort_Wak();
    // The second exchange carries 1-3 behind 2-4, so the two entries keyed 36 come out swapped.
    const std::vector<int> expected{WakIndex(2, 3), WakIndex(3, 4), WakIndex(1, 2), WakIndex(2, 4), WakIndex(1, 3)};
    EXPECT_EQ(w.bracketQuinellaOrder(), expected);

    b.put(42, "0");
    load(w, b);
    w.Odds_Ninki_Sort_Wak();
    EXPECT_TRUE(w.bracketQuinellaOrder().empty());
}

}  // namespace
}  // namespace velbrook::test
