/*
 * Checks that highlighted cells of the odds views become bets: matrix cells, pair and triple list
 * cells, and odds list cells. The fixture loads a twelve-runner race with every odds kind and
 * takes the race identity for the bets from the loaded state. added() pushes picks through AddBets
 * into a fresh BetList and renders each line as "type horses", so the expected lists show what the
 * list would hold.
 */
#include "core/odds/odds_bets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/betting/bet_list.h"
#include "core/odds/odds_combos.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_matrix.h"
#include "core/odds/odds_race_fixture.h"

namespace velbrook {
namespace {

using testing::OddsRace;

// Twelve runners with every odds kind; bets are added to a list as "買目追加" adds them.
class OddsBetsTest : public ::testing::Test {
  protected:
    // The fixture race has twelve runners.
    OddsRace race{12};
    RaceState st;
    BetRace at;
    BetList list;

    void SetUp() override {
        demo::OddsData d = race.odds("05261530");
        // Bracket odds are set to 100 * a + b for a ≤ b, so each value names its pair: brackets 2
        // and 7 hold 207.
        for (int a = 1; a <= 8; ++a)
            for (int b = a; b <= 8; ++b) d.wak[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 100 * a + b;
        race.add(d);
        st = race.load();
        at = BetRaceOf(st);
    }
    // The list is cleared first, so only the given picks appear. The stake " 100 " is stored
    // trimmed, as the odds-list test shows.
    std::vector<std::string> added(const std::vector<BetPick>& picks) {
        list.clear();
        AddBets(list, picks, " 100 ");
        std::vector<std::string> out;
        for (const BetLine& l : list.lines()) {
            out.push_back(l.type + " " + l.uma1 + (l.uma2.empty() ? "" : "," + l.uma2) +
                          (l.uma3.empty() ? "" : "," + l.uma3));
        }
        return out;
    }
    // Returns m.rowKey.size() when the horse has no row.
    static std::size_t rowOf(const OddsMatrix& m, int horse) {
        for (std::size_t i = 0; i < m.rowKey.size(); ++i)
            if (m.rowKey[i] == horse) return i;
        return m.rowKey.size();
    }
    // The search starts at column 1 and returns 0 when the horse is absent.
    static std::size_t colOf(const OddsMatrix& m, int horse) {
        for (std::size_t j = 1; j < m.columnKey.size(); ++j)
            if (m.columnKey[j] == horse) return j;
        return 0;
    }
};

TEST_F(OddsBetsTest, TheRaceOfTheBets) {
    EXPECT_EQ(at.place, "東京(日)");
    EXPECT_EQ(at.race, "11");
}

// The same cell gives the quinella with sorted horses, "5,12", and the exacta with the column
// horse first, "12,5". Its odds equal CurTan.Odds(12, 5).
TEST_F(OddsBetsTest, MatrixCellsBetInTheirDisplayOrientation) {
    // Column horse 12, row horse 5, in a mode whose order is not the numbers' (win odds here).
    for (int mode : {0, 5}) {
        auto quinella = MatrixUma(st, mode, BetType::Umaren, 0);
        auto exacta = MatrixUma(st, mode, BetType::Umatan, 0);
        ASSERT_TRUE(quinella && exacta);
        const CellRef cell{rowOf(*quinella, 5), colOf(*quinella, 12)};
        EXPECT_EQ(added(CollectMatrixBets(*quinella, {cell}, at)), (std::vector<std::string>{"馬連 5,12"})) << mode;
        EXPECT_EQ(added(CollectMatrixBets(*exacta, {cell}, at)), (std::vector<std::string>{"馬単 12,5"})) << mode;
        EXPECT_EQ(list.lines()[0].odds, st.CurTan.Odds(12, 5));
    }
    auto trifecta = MatrixUma(st, 0, BetType::Sanrentan, 4);
    auto trio = MatrixUma(st, 0, BetType::Sanrenpuku, 4);
    ASSERT_TRUE(trifecta && trio);
    // With axis 4 the trifecta cell at row 8, column 2 reads axis, column horse, row horse. The
    // trio of the same cell is sorted.
    EXPECT_EQ(added(CollectMatrixBets(*trifecta, {{8, 2}}, at)), (std::vector<std::string>{"３連単 4,2,9"}));
    EXPECT_EQ(list.lines()[0].odds, st.CurTan3.Odds(4, 2, 9));
    EXPECT_EQ(added(CollectMatrixBets(*trio, {{8, 2}}, at)), (std::vector<std::string>{"３連複 2,4,9"}));
    // Headers, the axis' row and column and the diagonal stand for no bet.
    EXPECT_TRUE(CollectMatrixBets(*trifecta, {{8, 0}, {3, 2}, {8, 4}, {8, 9}, {12, 1}}, at).empty());
    const OddsMatrix wak = MatrixWak(st, 0);
    // Bracket cells come back in ascending bracket order, e.g. cell (6, 2) gives "2,7".
    EXPECT_EQ(added(CollectMatrixBets(wak, {{2, 3}, {6, 2}}, at)), (std::vector<std::string>{"枠連 3,3", "枠連 2,7"}));
}

TEST_F(OddsBetsTest, ListCellsBetTheCombinationOfTheirColumn) {
    auto lists = MultiUma(st, 3);
    ASSERT_TRUE(lists);
    // Pair row of horse 7 holds the pair (3, 7), brackets 3 and 6: quinella, wide, exacta both ways, bracket, and
    // a combination text cell; the row number, popularities and last column are no bets.
    const std::size_t r = 6;
    EXPECT_EQ(added(CollectPairBets(lists->pairs,
                                    {{r, kPairUmaren},
                                     {r, kPairWide},
                                     {r, kPairUmatanAB},
                                     {r, kPairUmatanBA},
                                     {r, kPairWakren},
                                     {r, kPairUmatanBAText},
                                     {r, kPairNo},
                                     {r, kPairUma},
                                     {r, kPairFukNinki}},
                                    at)),
              (std::vector<std::string>{"馬連 3,7", "ワイド 3,7", "馬単 3,7", "馬単 7,3", "枠連 3,6", "馬単 7,3"}));
    const std::vector<BetPick> exacta = CollectPairBets(lists->pairs, {{r, kPairUmatanBA}}, at);
    ASSERT_EQ(exacta.size(), 1u);
    EXPECT_EQ(exacta[0].odds, st.CurTan.Odds(7, 3));

    // Triple row 0 is (3, 1, 2): trio, and the orders ABC and CBA of the trifecta.
    EXPECT_EQ(
        added(CollectTripleBets(
            lists->triples,
            {{0, kTripleSanrenpuku}, {0, kTripleABC}, {0, kTripleCBA}, {0, kTripleABCText + 3}, {0, kTripleUma}}, at)),
        (std::vector<std::string>{"３連複 1,2,3", "３連単 3,1,2", "３連単 2,1,3", "３連単 1,2,3"}));
    const std::vector<BetPick> cba = CollectTripleBets(lists->triples, {{0, kTripleCBA}}, at);
    ASSERT_EQ(cba.size(), 1u);
    EXPECT_EQ(cba[0].type, "３連単");
    EXPECT_EQ(cba[0].odds, st.CurTan3.Odds(2, 1, 3));
}

TEST_F(OddsBetsTest, OddsListCellsBetWinOrPlace) {
    const OddsShowData show = OddsShow(st, UmaMark{});
    // Row i holds horse i + 1, so row 2's win cell bets horse 3 and row 4's place cell bets horse
    // 5. The name column gives no pick.
    const std::vector<BetPick> picks =
        CollectOddsListBets(show.oddsList, {{2, kOddsColTan}, {4, kOddsColFuk}, {2, kOddsColName}}, at);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].type, "単勝");
    EXPECT_EQ(picks[0].h1, "3");
    EXPECT_EQ(picks[0].odds, st.RaceUma[3].TanOdds);
    EXPECT_EQ(added(picks), (std::vector<std::string>{"単勝 3", "複勝 5"}));
    EXPECT_EQ(list.lines()[0].stake, "100");
    EXPECT_EQ(list.lines()[0].place, "東京(日)");
    EXPECT_EQ(list.lines()[0].race, "11");

    // Everything highlighted at once goes in one order: odds list, pair lists, triple lists, matrices.
    auto quinella = MatrixUma(st, 0, BetType::Umaren, 0);
    auto lists = MultiUma(st, 1);
    ASSERT_TRUE(quinella && lists);
    OddsHighlights h;
    h.matrices[1] = &*quinella;
    h.matrixCells[1] = {{0, 2}};
    h.tripleLists[0] = &lists->triples;
    h.tripleCells[0] = {{0, kTripleSanrenpuku}};
    h.pairLists[1] = &lists->pairs;
    h.pairCells[1] = {{1, kPairUmaren}};
    h.oddsList = &show.oddsList;
    h.oddsListCells = {{0, kOddsColTan}};
    EXPECT_EQ(added(KaimeCollect(h, at)), (std::vector<std::string>{"単勝 1", "馬連 1,2", "３連複 1,2,3", "馬連 1,2"}));
}

}  // namespace
}  // namespace velbrook
