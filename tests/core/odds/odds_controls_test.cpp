/*
 * Tests the window's controls: the item lists for odds time, matrix mode and axis horse, and the
 * click highlighting that marks bet cells. Each highlight case copies its grid before the click,
 * so a refused click can be shown to leave the grid unchanged. A second click must turn the cell
 * back to white. The last test carries a clicked matrix cell through OddsHighlights and
 * KaimeCollect into a BetPick.
 */
#include "core/odds/odds_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/odds/odds_combos.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_matrix.h"
#include "core/odds/odds_race_fixture.h"

namespace velbrook {
namespace {

using testing::OddsRace;

TEST(OddsControlsTest, TheTimeListsIndexTheirValues) {
    const auto hours = OddsHourItems();
    const auto minutes = OddsMinuteItems();
    const auto start = OddsStartItems();
    // Hours run 07 to 16. Minutes run in steps of five, giving 12 items. The start offsets run 00
    // to 90 in steps of five, giving 19 items with 60 at index 12.
    ASSERT_EQ(hours.size(), 10u);
    EXPECT_EQ(hours.front(), "07");
    EXPECT_EQ(hours.back(), "16");
    ASSERT_EQ(minutes.size(), 12u);
    EXPECT_EQ(minutes[1], "05");
    EXPECT_EQ(minutes.back(), "55");
    ASSERT_EQ(start.size(), 19u);
    EXPECT_EQ(start.front(), "00 分前");
    EXPECT_EQ(start[12], "60 分前");
    EXPECT_EQ(start.back(), "90 分前");
}

TEST(OddsControlsTest, MenusNameTheOrdersWithTheTypesOwnText) {
    EXPECT_EQ(MatrixModeItems(BetType::Wakren), (std::vector<std::string>{"標準", "枠番×人気"}));
    // Seven modes, in the order of the mode numbers 0 to 6 taken by the matrix builders.
    EXPECT_EQ(MatrixModeItems(BetType::Umaren), (std::vector<std::string>{"標準", "馬番×単勝", "馬番×馬連", "単勝×馬連",
                                                                          "馬連×単勝", "単勝×単勝", "馬連×馬連"}));
    const auto trifecta = MatrixModeItems(BetType::Sanrentan);
    // Every bet type's menu has kMatrixModes entries.
    ASSERT_EQ(trifecta.size(), static_cast<std::size_t>(kMatrixModes));
    EXPECT_EQ(trifecta[2], "馬番×３連単");
    EXPECT_EQ(trifecta[4], "３連単×単勝");
    EXPECT_EQ(MatrixModeItems(BetType::Wide)[6], "ワイド×ワイド");
}

TEST(OddsControlsTest, AxisListsHoldOneItemPerRunnerAtItsNumber) {
    OddsRace race(12);
    race.add(race.odds("05261530"));
    const RaceState st = race.load();
    const auto trio = AxisItems(st, BetType::Sanrenpuku);
    // The title plus 12 runners, so a horse's item sits at its own number.
    ASSERT_EQ(trio.size(), 13u);
    EXPECT_EQ(trio[0], "３連複");
    EXPECT_EQ(trio[7], "07 " + st.uma(7)->Bamei);
    EXPECT_FALSE(st.uma(7)->Bamei.empty());
    EXPECT_EQ(AxisItems(st, BetType::Sanrentan)[0], "３連単");
    // A race not loaded: the title only.
    EXPECT_EQ(AxisItems(RaceState{}, BetType::Sanrentan), std::vector<std::string>{"３連単"});
}

// Which cells of which grid a click highlights, and what a second click does.
TEST(OddsControlsTest, ClicksHighlightOnlyTheCellsThatNameABet) {
    Grid oddsList = OddsListLayout();
    // One data row filling all seven columns.
    oddsList.addRow({"1", "name", "", "", "", "2.5", "1.2"});
    Grid pairs = PairListLayout();
    pairs.addRow();
    Grid triples = TripleListLayout();
    triples.addRow();
    // A header column and two horse columns, with one data row.
    Grid matrix({{"標準", 500, Align::Center}, {"1", 900, Align::Right}, {"2", 900, Align::Right}});
    matrix.addRow({"1", "", "3.4"});

    struct Case {
        const char* what;
        Grid* grid;
        OddsGridKind kind;
        std::size_t col;
        bool takes;
    };
    // takes says whether a click on that column names a bet and so highlights.
    const std::vector<Case> cases{
        {"odds list horse", &oddsList, OddsGridKind::OddsList, kOddsColUma, false},
        {"odds list mark", &oddsList, OddsGridKind::OddsList, kOddsColMark2, false},
        {"odds list win", &oddsList, OddsGridKind::OddsList, kOddsColTan, true},
        {"odds list place", &oddsList, OddsGridKind::OddsList, kOddsColFuk, true},
        {"pair list pair", &pairs, OddsGridKind::PairList, kPairUma, false},
        {"pair list quinella", &pairs, OddsGridKind::PairList, kPairUmaren, true},
        {"pair list bracket text", &pairs, OddsGridKind::PairList, kPairWakrenText, true},
        {"pair list place ranks", &pairs, OddsGridKind::PairList, kPairFukNinki, false},
        {"triple list triple", &triples, OddsGridKind::TripleList, kTripleUma, false},
        {"triple list trio", &triples, OddsGridKind::TripleList, kTripleSanrenpuku, true},
        {"triple list last", &triples, OddsGridKind::TripleList, kTripleColumns - 1, true},
        {"matrix row head", &matrix, OddsGridKind::Matrix, 0, false},
        {"matrix cell", &matrix, OddsGridKind::Matrix, 2, true},
        {"beyond the columns", &matrix, OddsGridKind::Matrix, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied so a refused click can be shown to change nothing.
        const Grid before = *c.grid;
        // ToggleHighlight returns true only for bet cells and leaves the grid equal otherwise.
        EXPECT_EQ(ToggleHighlight(*c.grid, c.kind, 0, c.col), c.takes);
        if (!c.takes) {
            EXPECT_EQ(*c.grid, before);
            continue;
        }
        EXPECT_EQ(c.grid->cell(0, c.col).back, kOddsHighlight);
        // The clicked cell is the only one reported.
        EXPECT_EQ(HighlightedCells(*c.grid, c.kind), (std::vector<CellRef>{{0, c.col}}));
        // A second click also returns true and clears the cell back to kWhite.
        EXPECT_TRUE(ToggleHighlight(*c.grid, c.kind, 0, c.col));
        EXPECT_EQ(c.grid->cell(0, c.col).back, kWhite);
        EXPECT_TRUE(HighlightedCells(*c.grid, c.kind).empty());
    }
    // No data row: nothing to highlight.
    Grid empty = PairListLayout();
    EXPECT_FALSE(ToggleHighlight(empty, OddsGridKind::PairList, 0, kPairUmaren));
}

TEST(OddsControlsTest, OnlyHighlightableCyanCellsCountAndResetTurnsThemWhite) {
    Grid oddsList = OddsListLayout();
    oddsList.addRow({"1", "a", "", "", "", "2.5", "1.2"});
    oddsList.addRow({"2", "b", "", "", "", "3.5", "1.4"});
    // A cyan cell where no bet is named (a colour of the grid's own) is not a pick.
    oddsList.cell(0, kOddsColName).back = kOddsHighlight;
    ASSERT_TRUE(ToggleHighlight(oddsList, OddsGridKind::OddsList, 1, kOddsColFuk));
    ASSERT_TRUE(ToggleHighlight(oddsList, OddsGridKind::OddsList, 0, kOddsColTan));
    const std::vector<CellRef> picked = HighlightedCells(oddsList, OddsGridKind::OddsList);
    // Reported row by row (row 0 before row 1), whatever the click order.
    EXPECT_EQ(picked, (std::vector<CellRef>{{0, kOddsColTan}, {1, kOddsColFuk}}));
    // The list may name a cell past the rows ({7, 0}), and the call still completes.
    ResetHighlights(oddsList, {{0, kOddsColTan}, {1, kOddsColFuk}, {7, 0}});
    EXPECT_TRUE(HighlightedCells(oddsList, OddsGridKind::OddsList).empty());
    EXPECT_EQ(oddsList.cell(1, kOddsColFuk).back, kWhite);
    // The name cell was not listed, so it stays cyan.
    EXPECT_EQ(oddsList.cell(0, kOddsColName).back, kOddsHighlight);
}

// Highlighted cells of a real matrix go through KaimeCollect as the window hands them over.
TEST(OddsControlsTest, HighlightedMatrixCellsBecomeBetsInBettingOrder) {
    OddsRace race(12);
    race.add(race.odds("05261530"));
    const RaceState st = race.load();
    // Exacta matrix in mode 0; axis 0 is only needed by the triple types.
    std::optional<OddsMatrix> exacta = MatrixUma(st, 0, BetType::Umatan, 0);
    ASSERT_TRUE(exacta);
    // Row 5, column 12 of the plain order.
    ASSERT_TRUE(ToggleHighlight(exacta->grid, OddsGridKind::Matrix, 4, 12));
    OddsHighlights h;
    const auto type = static_cast<std::size_t>(BetType::Umatan);
    // Both arrays are indexed by BetType.
    h.matrices[type] = &*exacta;
    h.matrixCells[type] = HighlightedCells(exacta->grid, OddsGridKind::Matrix);
    const std::vector<BetPick> picks = KaimeCollect(h, BetRaceOf(st));
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].type, "馬単");
    // The column horse runs first, so the cell becomes the exacta 12 then 5.
    EXPECT_EQ(picks[0].h1, "12");
    EXPECT_EQ(picks[0].h2, "5");
    EXPECT_EQ(picks[0].odds, exacta->grid.text(4, 12));
    EXPECT_FALSE(picks[0].odds.empty());
}

}  // namespace
}  // namespace velbrook
