/*
 * Tests the combination tables built from a loaded race: the fixed-width pair and trio formatters,
 * the popularity lists from NinkiList and NinkiList3, and the multi-odds tables from MultiSelect
 * and MultiUma. Each test builds an OddsRace fixture, adds an odds snapshot, loads a RaceState,
 * and checks row counts, row order and cell texts. Some snapshots are edited first to cancel or
 * unprice combinations. The helpers column and expectRanked read an odds column back as numbers,
 * so ascending order and the trailing unpriced rows can be checked together.
 */
#include "core/odds/odds_combos.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/odds/odds_race_fixture.h"
#include "core/records/odds_format.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

using testing::OddsRace;

TEST(OddsFormatters, PadAndOrderTheNumbers) {
    // NinkiPair and NinkiTrio keep the given order and zero-pad each number, so (12, 0) stays
    // "12-00". UmaPair and UmaTrio sort ascending first, so (12, 3, 7) becomes "03-07-12".
    EXPECT_EQ(NinkiPair(1, 5), "( 01-05 )");
    EXPECT_EQ(NinkiPair(12, 0), "( 12-00 )");
    EXPECT_EQ(NinkiTrio(3, 1, 18), "(03-01-18)");
    EXPECT_EQ(UmaPair(12, 3), "03-12");
    EXPECT_EQ(UmaTrio(12, 3, 7), "03-07-12");
}

// ---- popularity lists --------------------------------------------------------------------

struct CountCase {
    // Runner count of the race and the row count each list must have for it.
    int tosu;
    std::size_t quinella, exacta, trio, trifecta;
};

TEST(NinkiLists, OneRowPerCombinationOfTheRunners) {
    // Counts are n(n-1)/2, n(n-1), n(n-1)(n-2)/6 and n(n-1)(n-2). For 8 runners that gives 28, 56,
    // 56 and 336. Three runners give a single trio.
    const CountCase cases[] = {{8, 28, 56, 56, 336}, {18, 153, 306, 816, 4896}, {3, 3, 6, 1, 6}};
    for (const CountCase& c : cases) {
        OddsRace race(c.tosu);
        race.add(race.odds("05261500"));
        const RaceState st = race.load();
        // The second argument picks the unordered type (0: quinella, trio) or the ordered type (1:
        // exacta, trifecta), as the expected counts show.
        auto q = NinkiList(st, 0), e = NinkiList(st, 1);
        auto t = NinkiList3(st, 0), f = NinkiList3(st, 1);
        ASSERT_TRUE(q && e && t && f);
        EXPECT_EQ(q->rowCount(), c.quinella) << c.tosu;
        EXPECT_EQ(e->rowCount(), c.exacta) << c.tosu;
        EXPECT_EQ(t->rowCount(), c.trio) << c.tosu;
        EXPECT_EQ(f->rowCount(), c.trifecta) << c.tosu;
        // Every row a different combination, numbered in order.
        std::set<std::string> seen;
        for (std::size_t r = 0; r < f->rowCount(); ++r) {
            // A set as large as the row count proves that no combination text repeats.
            seen.insert(f->text(r, kTripleABCText));
            EXPECT_EQ(f->text(r, kTripleNo), std::to_string(r + 1));
        }
        EXPECT_EQ(seen.size(), c.trifecta);
    }
}

// Odds values of a list column in row order; nothing for a text that is no positive number.
std::vector<std::optional<std::int64_t>> column(const Grid& g, int col) {
    std::vector<std::optional<std::int64_t>> v;
    for (std::size_t r = 0; r < g.rowCount(); ++r) {
        // Cancelled (zero) and unpriced (negative) odds, like unparsable text, come out as
        // nullopt. "15007.6" reads as 150076 tenths.
        auto t = OddsTenths(g.text(r, static_cast<std::size_t>(col)));
        v.push_back(t && *t > 0 ? t : std::nullopt);
    }
    return v;
}

// Ascending by value, then every row without odds.
void expectRanked(const Grid& g, int col, std::size_t live) {
    const auto v = column(g, col);
    // The live rows must fit in the grid. Rows before live must be priced and non-decreasing, and
    // every later row unpriced.
    ASSERT_LE(live, v.size());
    for (std::size_t r = 0; r < v.size(); ++r) {
        if (r < live) {
            ASSERT_TRUE(v[r]) << "row " << r << " " << g.text(r, static_cast<std::size_t>(col));
            if (r > 0) {
                EXPECT_LE(*v[r - 1], *v[r]) << "row " << r;
            }
        } else {
            EXPECT_FALSE(v[r]) << "row " << r << " " << g.text(r, static_cast<std::size_t>(col));
        }
    }
}

TEST(NinkiLists, ScratchedAndUnpricedCombinationsRankAfterEveryPricedOne) {
    OddsRace race(8);
    demo::OddsData d = race.odds("05261500");
    // Horse 3 is scratched: its combinations are cancelled. Some live trifectas are long shots
    // far beyond 9999.9, one trifecta and one quinella are not priced at all.
    for (int a = 1; a <= 8; ++a)
        for (int b = 1; b <= 8; ++b)
            for (int c = 1; c <= 8; ++c) {
                if (a == b || a == c || b == c) continue;
                // TrifectaIndex maps an ordered triple to its slot in tan3. TrioIndex below does
                // the same for ascending triples in fuk3.
                const auto k = static_cast<std::size_t>(TrifectaIndex(a, b, c));
                if (a == 3 || b == 3 || c == 3)
                    d.tan3[k] = 0;
                else if (a == 8)
                    d.tan3[k] = 150000 + 10 * b + c;  // 15000.0 and up
                // Only ascending triples have a trio slot, so only those are cancelled in fuk3.
                if (a < b && b < c && (a == 3 || b == 3 || c == 3))
                    d.fuk3[static_cast<std::size_t>(TrioIndex(a, b, c))] = 0;
            }
    // A negative value leaves 1-2-4 unpriced rather than cancelled.
    d.tan3[static_cast<std::size_t>(TrifectaIndex(1, 2, 4))] = -1;
    for (int h = 1; h <= 8; ++h)
        if (h != 3) d.uma[3][static_cast<std::size_t>(h)] = d.uma[static_cast<std::size_t>(h)][3] = 0;
    d.uma[1][2] = d.uma[2][1] = -1;
    race.add(d);
    const RaceState st = race.load();

    auto trifecta = NinkiList3(st, 1);
    ASSERT_TRUE(trifecta);
    // 7 * 6 * 5 = 210 trifectas avoid horse 3, leaving 126 that hold it.
    const std::size_t withThree = 336 - 7 * 6 * 5;  // 126 hold horse 3
    // 210 trifectas avoid horse 3, minus the unpriced 1-2-4, gives 209 priced rows.
    expectRanked(*trifecta, kTripleABC, 336 - withThree - 1);
    // Row 208 is the last priced row and so the longest price, 8-7-6.
    EXPECT_EQ(Trim(trifecta->text(336 - withThree - 2, kTripleABC)), "15007.6");  // 8-7-6, the longest
    EXPECT_EQ(trifecta->text(336 - withThree - 2, kTripleABCText), " 8- 7- 6");

    auto trio = NinkiList3(st, 0);
    ASSERT_TRUE(trio);
    // The 56 - 21 = 35 live trios are the C(7,3) triples avoiding horse 3.
    expectRanked(*trio, kTripleSanrenpuku, 56 - 21);

    auto quinella = NinkiList(st, 0);
    ASSERT_TRUE(quinella);
    // Seven pairs hold horse 3 and 1-2 is unpriced, leaving 20 ranked rows.
    expectRanked(*quinella, kPairUmaren, 28 - 7 - 1);
    EXPECT_EQ(Trim(quinella->text(0, kPairUmaren)), "15.0");  // 1-2 is unpriced, 1-3 cancelled: 1-4 leads
    // kPairUma holds the zero-padded sorted pair, and kPairUmarenText the space-padded form.
    EXPECT_EQ(quinella->text(0, kPairUma), "01-04");
    EXPECT_EQ(quinella->text(0, kPairUmarenText), " 1- 4");
}

TEST(NinkiLists, RecordsWithMoreOrFewerHorsesThanRunnersGiveTheRunnersCombinations) {
    // Ten horses in the odds, eight runners in the race.
    OddsRace more(8);
    more.add(more.odds("05261500", 10));
    const RaceState a = more.load();
    auto exacta = NinkiList(a, 1);
    ASSERT_TRUE(exacta);
    // 56 = 8 * 7: the list is built from the eight runners, not the ten horses in the record.
    ASSERT_EQ(exacta->rowCount(), 56u);
    for (std::size_t r = 0; r < exacta->rowCount(); ++r) {
        const std::string pair = exacta->text(r, kPairUma);
        // No pair may name horse 9 or 10.
        EXPECT_TRUE(pair.find("09") == std::string::npos && pair.find("10") == std::string::npos) << pair;
    }
    // Six horses in the odds, eight runners: the 13 pairs holding 7 or 8 follow, without odds.
    OddsRace fewer(8);
    fewer.add(fewer.odds("05261500", 6));
    const RaceState b = fewer.load();
    auto quinella = NinkiList(b, 0);
    ASSERT_TRUE(quinella);
    ASSERT_EQ(quinella->rowCount(), 28u);
    // C(6,2) = 15 pairs are priced. The 13 pairs that hold horse 7 or 8 follow without odds.
    expectRanked(*quinella, kPairUmaren, 15);
    // Row 15, the first unpriced row, is 01-07, the lowest pair holding horse 7.
    EXPECT_EQ(quinella->text(15, kPairUma), "01-07");
}

TEST(NinkiLists, NeedTheWinOddsAndTheirOwnType) {
    OddsRace race(8);
    // With no snapshot stored, the list is not built.
    EXPECT_FALSE(NinkiList(race.load(), 0));
    race.store().addSnapshot("O1", race.key(), demo::buildO1(race.odds("05261500")));
    race.store().addSnapshot("O2", race.key(), demo::buildO2(race.odds("05261500")));
    const RaceState st = race.load();
    // With only the O1 and O2 records, type 0 of NinkiList is built, but type 1 and both triple
    // lists are not.
    EXPECT_TRUE(NinkiList(st, 0));
    EXPECT_FALSE(NinkiList(st, 1));
    EXPECT_FALSE(NinkiList3(st, 0));
    EXPECT_FALSE(NinkiList3(st, 1));
}

// ---- multi-odds ----------------------------------------------------------------------------

class MultiTest : public ::testing::Test {
  protected:
    // Replaces the fixture and reloads st. Each test calls it first.
    void load(int tosu) {
        race = std::make_unique<OddsRace>(tosu);
        race->add(race->odds("05261500"));
        st = race->load();
    }
    // Each pair is (mark kind, horse). Kind 0 is "◎", 1 "○" and 2 "△", as the tests' own comments
    // show.
    static UmaMark marks(std::initializer_list<std::pair<int, int>> kindHorse) {
        UmaMark m;
        for (auto [k, h] : kindHorse) m.set(k, h, true);
        return m;
    }
    static std::vector<std::string> col(const Grid& g, int c) {
        std::vector<std::string> v;
        for (std::size_t r = 0; r < g.rowCount(); ++r) v.push_back(g.text(r, static_cast<std::size_t>(c)));
        return v;
    }
    std::unique_ptr<OddsRace> race;
    RaceState st;
};

TEST_F(MultiTest, BoxNeedsTwoMarkedHorsesForPairsAndThreeForTriples) {
    load(8);
    // Box with two "◎" horses gives their single pair and no triples.
    auto two = MultiSelect(st, MultiMode::Box, marks({{0, 2}, {0, 6}}));
    ASSERT_TRUE(two);
    EXPECT_EQ(col(two->pairs, kPairUma), (std::vector<std::string>{"02-06"}));
    EXPECT_EQ(two->triples.rowCount(), 0u);

    // The "○" on horse 5 is ignored by Box, so pairs and the triple come only from horses 2, 4 and
    // 6.
    auto three = MultiSelect(st, MultiMode::Box, marks({{0, 2}, {0, 6}, {0, 4}, {1, 5}}));
    ASSERT_TRUE(three);
    EXPECT_EQ(col(three->pairs, kPairUma), (std::vector<std::string>{"02-04", "02-06", "04-06"}));
    EXPECT_EQ(col(three->pairs, kPairNo), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(col(three->triples, kTripleUma), (std::vector<std::string>{"02-04-06"}));
    EXPECT_EQ(col(three->triples, kTripleNo), (std::vector<std::string>{"1"}));

    EXPECT_FALSE(MultiSelect(st, MultiMode::Box, marks({{1, 2}, {1, 6}})));  // no "◎"
}

TEST_F(MultiTest, FormationPairsRunFromFirstToSecondMark) {
    load(8);
    // Horses 1 and 2 carry both marks. Only (1, 2) and (2, 1) remain, because a pair of one horse
    // with itself is dropped.
    auto f = MultiSelect(st, MultiMode::Formation, marks({{0, 1}, {0, 2}, {1, 1}, {1, 2}}));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pairs.rowCount(), 2u);
    // (1, 2) then (2, 1): the exacta column "a then b" follows the generated order.
    EXPECT_EQ(f->pairs.text(0, kPairUmatanAB), st.CurTan.Odds(1, 2));
    EXPECT_EQ(f->pairs.text(1, kPairUmatanAB), st.CurTan.Odds(2, 1));
    EXPECT_EQ(f->pairs.text(1, kPairUmatanABText), " 2- 1");
    EXPECT_EQ(f->triples.rowCount(), 0u);  // no "△"

    // First {1}, second {2, 3}, third {3, 4}. 1-3-3 is dropped as a repeated horse, leaving three
    // triples.
    auto t = MultiSelect(st, MultiMode::Formation, marks({{0, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 4}}));
    ASSERT_TRUE(t);
    EXPECT_EQ(col(t->triples, kTripleABCText), (std::vector<std::string>{" 1- 2- 3", " 1- 2- 4", " 1- 3- 4"}));
    EXPECT_TRUE(MultiSelect(st, MultiMode::Formation, marks({{1, 4}})));  // a "○" alone suffices
    EXPECT_FALSE(MultiSelect(st, MultiMode::Formation, marks({{2, 4}})));
}

TEST_F(MultiTest, FlowsFromOneOrTwoAxisHorses) {
    load(12);
    // Axis 1 ("◎") and 5 ("○") among 12 runners: 11 pair rows and 10 triples, each opening 1-5.
    auto two = MultiSelect(st, MultiMode::Axis2, marks({{0, 1}, {1, 5}}));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->pairs.rowCount(), 11u);
    ASSERT_EQ(two->triples.rowCount(), 10u);
    for (std::size_t r = 0; r < two->triples.rowCount(); ++r) {
        const std::string t = two->triples.text(r, kTripleABCText);
        EXPECT_EQ(t.substr(0, 6), " 1- 5-") << t;
    }
    // Win popularities of C, A, B: horse n is the n-th favourite.
    EXPECT_EQ(two->triples.text(0, kTripleTanNinki), "(02-01-05)");

    auto one = MultiSelect(st, MultiMode::Axis1, marks({{0, 1}}));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->pairs.rowCount(), 11u);
    // C(11,2) = 55 triples.
    EXPECT_EQ(one->triples.rowCount(), 55u);  // every pair of the other eleven
    EXPECT_EQ(one->triples.text(0, kTripleUma), "01-02-03");
    // Axis1 needs a "◎"; an "○" alone gives nothing.
    EXPECT_FALSE(MultiSelect(st, MultiMode::Axis1, marks({{1, 1}})));
}

TEST_F(MultiTest, EveryPairAndTripleOfOneHorse) {
    load(8);
    auto m = MultiUma(st, 1);
    ASSERT_TRUE(m);
    // One pair row per runner. Row j-1 belongs to horse j, and horse 1's own row is blank past its
    // number.
    ASSERT_EQ(m->pairs.rowCount(), 8u);
    EXPECT_EQ(m->pairs.text(0, kPairNo), "1");
    for (std::size_t c = 1; c < m->pairs.columnCount(); ++c) EXPECT_EQ(m->pairs.text(0, c), "") << c;
    for (int j = 2; j <= 8; ++j) {
        const auto r = static_cast<std::size_t>(j - 1);
        EXPECT_EQ(m->pairs.text(r, kPairNo), std::to_string(j));
        // The number cell takes the horse's bracket colour.
        EXPECT_EQ(m->pairs.cell(r, kPairNo).back, st.CurWak.WakColor(j));
        // AB is horse 1 then j, and BA is j then 1.
        EXPECT_EQ(m->pairs.text(r, kPairUmatanAB), st.CurTan.Odds(1, j));
        EXPECT_EQ(m->pairs.text(r, kPairUmatanBA), st.CurTan.Odds(j, 1));
    }
    // C(7,2) = 21 triples in ascending order, from 01-02-03 to 01-07-08.
    ASSERT_EQ(m->triples.rowCount(), 21u);
    EXPECT_EQ(m->triples.text(0, kTripleUma), "01-02-03");
    EXPECT_EQ(m->triples.text(20, kTripleUma), "01-07-08");
    EXPECT_EQ(m->triples.text(20, kTripleNo), "21");
    // Horse 0 is horse 1; beyond the runners nothing.
    auto zero = MultiUma(st, 0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->triples.rowCount(), 21u);
    // Horse 9 is beyond the eight runners.
    EXPECT_FALSE(MultiUma(st, 9));
}

}  // namespace
}  // namespace velbrook

namespace velbrook {
namespace {

// The horses of a trifecta text " 1- 2- 3" in its order.
std::array<int, 3> horsesOf(const std::string& text) {
    std::array<int, 3> h{};
    // %d skips the leading spaces of " 1- 2- 3". A field that does not parse stays 0.
    std::sscanf(text.c_str(), "%d-%d-%d", &h[0], &h[1], &h[2]);
    return h;
}

// The multi tables show the win ranks of a triple (A, B, C) as C, A, B; the popularity lists as
// A, B, C. Win ranks are made to differ from the horse numbers, so a table showing horses or a
// different order cannot pass.
TEST(TripleRows, WinRanksRunCabInTheMultiTablesAndAbcInThePopularityList) {
    OddsRace race(8);
    demo::OddsData odds = race.odds("05261500");
    // Index 0 is unused. The ranks are a permutation of 1 to 8 that matches no horse number.
    const int rank[9] = {0, 7, 2, 5, 8, 1, 4, 6, 3};  // rank[h]: horse h's win popularity
    // tanNinki is indexed from zero, so horse h sits at h - 1.
    for (int h = 1; h <= 8; ++h) odds.tanNinki[static_cast<std::size_t>(h - 1)] = rank[h];
    race.add(odds);
    const RaceState st = race.load();
    UmaMark marks;
    // "◎" on 2, 4 and 6, and "○" on 3, so Box, Axis2 and Axis1 all produce triples.
    for (int h : {2, 4, 6}) marks.set(0, h, true);
    marks.set(1, 3, true);

    struct Case {
        const char* name;
        std::optional<Grid> grid;
        bool cab;
    };
    // Keeps only the triples grid, or nothing when the table was not built.
    auto triples = [](std::optional<ComboLists> l) { return l ? std::optional<Grid>(l->triples) : std::nullopt; };
    const Case cases[] = {
        {"Multi_Uma", triples(MultiUma(st, 3)), true},
        {"box", triples(MultiSelect(st, MultiMode::Box, marks)), true},
        {"axis2", triples(MultiSelect(st, MultiMode::Axis2, marks)), true},
        {"axis1", triples(MultiSelect(st, MultiMode::Axis1, marks)), true},
        {"trio list", NinkiList3(st, 0), false},
        {"trifecta list", NinkiList3(st, 1), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.grid) << c.name;
        ASSERT_GT(c.grid->rowCount(), 0u) << c.name;
        for (std::size_t r = 0; r < c.grid->rowCount(); ++r) {
            const auto [a, b, x] = horsesOf(c.grid->text(r, kTripleABCText));
            const std::string want =
                c.cab ? NinkiTrio(rank[x], rank[a], rank[b]) : NinkiTrio(rank[a], rank[b], rank[x]);
            ASSERT_EQ(c.grid->text(r, kTripleTanNinki), want) << c.name << " row " << r;
        }
    }
    // The first row of horse 3's triples is (3, 1, 2): C is horse 2 (rank 02), A horse 3 (05), B horse 1 (07).
    EXPECT_EQ(MultiUma(st, 3)->triples.text(0, kTripleTanNinki), "(02-05-07)");
}

}  // namespace
}  // namespace velbrook
