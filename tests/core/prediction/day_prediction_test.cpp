#include "core/prediction/day_prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/prediction/stat_tables.h"
#include "prediction_fixture.h"

namespace velbrook {
namespace {

using testing::pay;
using testing::RaceStore;

constexpr const char* kDate = "20240526";

long long amountOf(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c != ',') digits += c;
    }
    return digits.empty() ? 0 : std::stoll(digits);
}

// A day of two meetings of twelve races, win and quinella odds stored for each; the even races
// of the first meeting have payouts: the favourite first, then horses 3 and 2.
struct Day {
    RaceStore store;
    StatTables tables = LoadStatTables({}, ShippedTableFolders({}));

    Day() {
        for (const char* baba : {"05", "06"}) {
            for (int r = 1; r <= 12; ++r) {
                const demo::RaceKeyData k = RaceStore::key(kDate, baba, r);
                store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, 8)));
                demo::OddsData odds = RaceStore::winOdds(k, 8, "05261530");
                RaceStore::fillCombos(odds);
                store.put(RaceArea::Race, "O1", k.key(), demo::buildO1(odds));
                store.put(RaceArea::Race, "O2", k.key(), demo::buildO2(odds));
                if (std::string(baba) == "05" && r % 2 == 0) {
                    demo::HrData hr = RaceStore::payouts(k, 8, {1, 3, 2});
                    hr.uma = {pay("0103", 700)};
                    hr.wide = {pay("0103", 250), pay("0102", 180), pay("0203", 330)};
                    hr.tan2 = {pay("0103", 1200)};
                    hr.fuk3 = {pay("010203", 900)};
                    hr.tan3 = {pay("010302", 4100)};
                    store.put(RaceArea::Race, "HR", k.key(), demo::buildHR(hr));
                }
            }
        }
    }
};

TEST(DayPrediction, TwentyFourRacesGiveTwentySixRowsAndTotalsOverPaidRacesOnly) {
    Day d;
    std::vector<std::string> captions;
    DayPredictionOptions options;
    options.progress = [&](const std::string& c) { captions.push_back(c); };
    const DayPrediction day = BuildDayPrediction(d.store.folders(), d.tables, "2024", "05", "26", options);
    ASSERT_TRUE(day.found);
    ASSERT_EQ(day.raceKeys.size(), 24u);
    EXPECT_EQ(day.raceKeys.front(), "ZO202405260501");
    EXPECT_EQ(day.raceKeys.back(), "ZO202405260612");
    EXPECT_NE(std::find(captions.begin(), captions.end(), "オッズファイル検索中　ZO202405260501.txt"), captions.end());
    EXPECT_EQ(captions.back(), "中山 12R 2024/05/26 15:30");
    for (int t = 0; t < kDayTabCount; ++t) {
        const Grid& g = day.grids[static_cast<std::size_t>(t)];
        // The header row, 24 races and the totals row.
        ASSERT_EQ(g.rowCount() + 1, 26u) << kDayTabs[static_cast<std::size_t>(t)];
        ASSERT_EQ(g.columnCount(), IsPairTab(t) ? 18u : 17u);
        const std::size_t firstProfit = 11, profits = IsPairTab(t) ? 3 : 2;
        for (std::size_t k = 0; k < profits; ++k) {
            long long sum = 0;
            for (std::size_t row = 0; row < 24; ++row) {
                const bool paid = row < 12 && row % 2 == 1;
                const std::string& text = g.text(row, firstProfit + k);
                EXPECT_EQ(text.empty(), !paid) << t << " " << row;
                sum += amountOf(text);
            }
            EXPECT_EQ(amountOf(g.text(24, firstProfit + k)), sum) << kDayTabs[static_cast<std::size_t>(t)];
            EXPECT_FALSE(g.text(24, firstProfit + k).empty());
        }
        EXPECT_EQ(g.text(24, 0), "合計");
    }
}

TEST(DayPrediction, RowsHoldTheRaceAndTheScoredLines) {
    Day d;
    const DayPrediction day = BuildDayPrediction(d.store.folders(), d.tables, "2024", "05", "26");
    const Grid& hon = day.grids[0];  // "本紙１着": exactas of pattern 1
    // Race 2 (row 1) is paid. The key of these odds is not held: the default rows make horse 1
    // the axis with partners 3, 4, 5.
    EXPECT_EQ(hon.text(1, 0), "東京(日)");
    EXPECT_EQ(hon.cell(1, 0).back, Rgb{0x80FF80});
    EXPECT_EQ(hon.text(1, 1), "2");
    EXPECT_EQ(hon.text(1, 2), "1");
    EXPECT_EQ(hon.text(1, 3), " 1> 3");
    EXPECT_EQ(hon.text(1, 4), " 1> 4");
    EXPECT_EQ(hon.text(1, 5), " 1> 5");
    EXPECT_EQ(hon.text(1, 6), "");
    EXPECT_EQ(hon.cell(1, 3).back, Rgb{0xFFC0C0});  // the paid exacta
    EXPECT_EQ(hon.cell(1, 4).back, std::nullopt);
    // Exacta 3 x 100 against 1,200; quinella and wide of the same pairs: 700 and 250 back.
    EXPECT_EQ(hon.text(1, 11), "900");
    EXPECT_EQ(hon.text(1, 12), "400");
    EXPECT_EQ(hon.text(1, 13), "-50");
    EXPECT_EQ(hon.cell(1, 11).back, Rgb{0xFFC0C0});
    EXPECT_EQ(hon.cell(1, 12).back, Rgb{0x80FFFF});
    EXPECT_FALSE(hon.cell(1, 13).back);
    EXPECT_EQ(hon.text(1, 15), "   3.0   4.0   5.0 [  1  2  3]");
    EXPECT_EQ(hon.text(1, 16), " 1- 3- 2 T: 1,200 F: 700 W: 250 ST: 4,100 SF: 150");
    EXPECT_EQ(hon.text(0, 16).rfind("東京 01R ", 0), 0u) << hon.text(0, 16);
    EXPECT_EQ(hon.text(1, 17), "08");
    EXPECT_EQ(hon.text(13, 0), "中山(日)");
    // "ＤＲ": the shipped tables do not hold this date's digit 3 with eight runners and axis 1; the
    // evaluation says so where the lines would be.
    const Grid& dr = day.grids[7];
    EXPECT_EQ(dr.text(1, 2), "1");
    EXPECT_EQ(dr.text(1, 3), "");
    EXPECT_EQ(dr.text(1, 14), "表にない組合せ（30801）");
    EXPECT_EQ(day.grids[9].text(1, 13), "表にない組合せ（30801）");
    // "馬の穴３連単" shows the method's trios and scores them as trios only.
    const Grid& anaTriples = day.grids[6];
    EXPECT_EQ(anaTriples.text(1, 3).size(), 8u);
    EXPECT_EQ(anaTriples.text(1, 11), "0");
}

TEST(DayPrediction, HighlightedWholeLinesOfTheButtonsGridsBecomeBets) {
    Day d;
    const DayPrediction day = BuildDayPrediction(d.store.folders(), d.tables, "2024", "05", "26");
    std::array<std::vector<CellRef>, kDayTabCount> marked;
    marked[0] = {{1, 3}, {1, 6}, {1, 0}};  // a line, an empty cell, the course column
    marked[2] = {{1, 3}};                  // a triple grid: not walked by "馬単"
    const std::vector<BetPick> exactas = CollectDayBets(day.grids, marked, 0, "2024/05/26");
    ASSERT_EQ(exactas.size(), 1u);
    EXPECT_EQ(exactas[0], (BetPick{"東京(日)", "2", "馬単", "1", "3", "", "", "2024/05/26"}));
    const std::vector<BetPick> trifectas = CollectDayBets(day.grids, marked, 3, "2024/05/26");
    ASSERT_EQ(trifectas.size(), 1u);
    EXPECT_EQ(trifectas[0].type, "３連単");
    EXPECT_FALSE(trifectas[0].h3.empty());
    EXPECT_TRUE(CollectDayBets(day.grids, marked, 5, "2024/05/26").empty());
}

TEST(DayPrediction, ClicksHighlightOnlyLineCellsOfRaceRowsAndSortsKeepTheTotalsLast) {
    Day d;
    const DayPrediction day = BuildDayPrediction(d.store.folders(), d.tables, "2024", "05", "26");
    Grid g = day.grids[0];
    const std::size_t totals = g.rowCount() - 1;
    g.cell(3, 4).back = 0xFFC0C0;  // a hit's colour
    struct Click {
        std::size_t row, col;
        bool right;
        bool changes;
        Rgb after;
    };
    const Click clicks[] = {
        {1, 3, false, true, kDayHighlight},   // a line cell: highlighted
        {1, 3, false, true, kWhite},          // again: white
        {1, 3, true, false, kWhite},          // right on white: nothing to change
        {3, 4, false, true, kDayHighlight},   // a hit turns highlighted too
        {3, 4, true, true, kWhite},           // right: white
        {2, 10, false, true, kDayHighlight},  // the last line column
        {2, 11, false, false, kWhite},        // a profit column takes none
        {2, 0, false, false, CourseColor("東京")},
        {totals, 3, false, false, kWhite},  // the totals row takes none
        {totals + 5, 3, false, false, kWhite},
    };
    for (const Click& c : clicks) {
        EXPECT_EQ(ClickDayCell(g, c.row, c.col, c.right), c.changes) << c.row << "," << c.col;
        if (c.row < g.rowCount()) {
            EXPECT_EQ(g.cell(c.row, c.col).back.value_or(kWhite), c.after) << c.row << "," << c.col;
        }
    }
    ClickDayCell(g, 5, 7, false);
    EXPECT_EQ(DayHighlightedCells(g), (std::vector<CellRef>{{2, 10}, {5, 7}}));
    ClearDayHighlights(g, DayHighlightedCells(g));
    EXPECT_TRUE(DayHighlightedCells(g).empty());

    // A drag across a race row from the course to the profits picks its eight line cells only;
    // one over the totals row and beyond the grid picks nothing there.
    const std::vector<Cell> before = g.row(4);
    EXPECT_EQ(HighlightDayBlock(g, 4, 4, 0, 13), 8);
    EXPECT_EQ(HighlightDayBlock(g, 4, 4, 0, 13), 0);  // already picked
    for (std::size_t c : {0u, 1u, 2u, 11u, 12u, 13u}) EXPECT_EQ(g.cell(4, c), before[c]) << c;
    EXPECT_EQ(HighlightDayBlock(g, totals, totals + 9, 3, 99), 0);
    EXPECT_EQ(DayHighlightedCells(g).size(), 8u);
    EXPECT_EQ(DayHighlightedCells(g).front(), (CellRef{4, 3}));
    ClearDayHighlights(g, DayHighlightedCells(g));

    // Descending race numbers sorted ascending as numbers; the totals row stays last.
    const std::vector<Cell> totalsRow = g.row(totals);
    SortDayGrid(g, 17);  // "頭数": all equal, the order kept
    SortDayGrid(g, 1);
    ASSERT_EQ(g.rowCount(), day.grids[0].rowCount());
    EXPECT_EQ(g.row(totals), totalsRow);
    for (std::size_t r = 1; r < totals; ++r) {
        EXPECT_LE(std::stoi(g.text(r - 1, 1)), std::stoi(g.text(r, 1))) << r;
    }
    EXPECT_EQ(g.text(0, 1), "1");
    EXPECT_EQ(g.text(1, 1), "1");  // both meetings' first race
}

// A picked line must not look like a scored one: no colour the scoring gives any cell of any tab
// is the highlight, and the highlight is no rank colour either.
TEST(DayPrediction, TheHighlightIsNoColourOfAHitOrAProfit) {
    Day d;
    const DayPrediction day = BuildDayPrediction(d.store.folders(), d.tables, "2024", "05", "26");
    std::set<Rgb> scored;
    for (const Grid& g : day.grids)
        for (std::size_t r = 0; r < g.rowCount(); ++r)
            for (std::size_t c = 0; c < g.columnCount(); ++c)
                if (g.cell(r, c).back) scored.insert(*g.cell(r, c).back);
    EXPECT_TRUE(scored.contains(Rgb{0xFFC0C0}));  // the fixture holds hits
    EXPECT_FALSE(scored.contains(kDayHighlight));
    for (Rgb rank : {0xFFC0C0u, 0x80FFFFu, 0xFFFF80u, 0xC0FFC0u, 0xE0E0E0u}) EXPECT_NE(kDayHighlight, Rgb{rank});
    EXPECT_NE(kDayHighlight, kWhite);

    // A button with nothing picked explains how lines are picked, for its own kind of grid.
    EXPECT_NE(DayBetsNoneNote(0).find("「１点」～「８点」"), std::string::npos);
    EXPECT_NE(DayBetsNoneNote(0), DayBetsNoneNote(3));
    EXPECT_EQ(DayBetsNoneNote(1), DayBetsNoneNote(2));
}

TEST(DayPrediction, ADayWithoutOddsFilesFindsNothing) {
    Day d;
    const DayPrediction none = BuildDayPrediction(d.store.folders(), d.tables, "2024", "05", "27");
    EXPECT_FALSE(none.found);
    for (const Grid& g : none.grids) EXPECT_EQ(g.rowCount(), 0u);
    EXPECT_FALSE(BuildDayPrediction(d.store.folders(), d.tables, "2024", "02", "30").found);
}

}  // namespace
}  // namespace velbrook
