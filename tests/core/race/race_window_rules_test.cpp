#include "core/race/race_window_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/race/race_state.h"

namespace velbrook {
namespace {

// Three data rows over eight columns; column 1 holds "10", "9", "" (a generic sort puts 9
// before 10 and the blank last), column 2 "b", "a", "c".
Grid sample() {
    Grid g(std::vector<Column>(8));
    g.addRow({"x", "10", "b"});
    g.addRow({"y", "9", "a"});
    g.addRow({"z", "", "c"});
    return g;
}

std::vector<std::string> column(const Grid& g, std::size_t c) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < g.rowCount(); ++r) out.push_back(g.text(r, c));
    return out;
}

TEST(RaceWindowRules, HeaderClicksSortEachFamilyItsWay) {
    RaceSortFlags flags;
    // Race and record grids: always ascending, in the generic order.
    for (RaceGridFamily f : {RaceGridFamily::Race, RaceGridFamily::Record}) {
        Grid g = sample();
        ASSERT_TRUE(SortRaceGrid(g, f, 1, flags));
        EXPECT_EQ(column(g, 1), (std::vector<std::string>{"9", "10", ""}));
        ASSERT_TRUE(SortRaceGrid(g, f, 1, flags));
        EXPECT_EQ(column(g, 1), (std::vector<std::string>{"9", "10", ""}));
    }
    EXPECT_TRUE(flags.empty());

    // Horse grids: ascending, descending, ascending per column; columns keep their own flag.
    Grid g = sample();
    ASSERT_TRUE(SortRaceGrid(g, RaceGridFamily::Horse, 2, flags));
    EXPECT_EQ(column(g, 2), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(SortRaceGrid(g, RaceGridFamily::Horse, 2, flags));
    EXPECT_EQ(column(g, 2), (std::vector<std::string>{"c", "b", "a"}));
    ASSERT_TRUE(SortRaceGrid(g, RaceGridFamily::Horse, 0, flags));
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"x", "y", "z"}));
    ASSERT_TRUE(SortRaceGrid(g, RaceGridFamily::Horse, 2, flags));
    EXPECT_EQ(column(g, 2), (std::vector<std::string>{"a", "b", "c"}));

    // The group list keeps flags of its own the same way.
    Grid group = sample();
    RaceSortFlags groupFlags;
    for (const char* first : {"a", "c", "a"}) {
        ASSERT_TRUE(SortRaceGrid(group, RaceGridFamily::GroupRuns, 2, groupFlags));
        EXPECT_EQ(group.text(0, 2), first);
    }

    // The day's jockeys and trainers: ascending on columns 0 and 4, descending elsewhere.
    Grid staff = sample();
    RaceSortFlags none;
    ASSERT_TRUE(SortRaceGrid(staff, RaceGridFamily::DayStaff, 2, none));
    EXPECT_EQ(column(staff, 2), (std::vector<std::string>{"c", "b", "a"}));
    ASSERT_TRUE(SortRaceGrid(staff, RaceGridFamily::DayStaff, 0, none));
    EXPECT_EQ(column(staff, 0), (std::vector<std::string>{"x", "y", "z"}));

    // Prediction, bets and owners grids do not sort; nor does a grid with its header row only.
    for (RaceGridFamily f : {RaceGridFamily::Prediction, RaceGridFamily::Plain}) {
        Grid p = sample();
        EXPECT_FALSE(SortRaceGrid(p, f, 1, none));
        EXPECT_EQ(p, sample());
    }
    Grid empty(std::vector<Column>(3));
    RaceSortFlags emptyFlags;
    EXPECT_FALSE(SortRaceGrid(empty, RaceGridFamily::Horse, 1, emptyFlags));
    EXPECT_TRUE(emptyFlags.empty());
    Grid g2 = sample();
    EXPECT_FALSE(SortRaceGrid(g2, RaceGridFamily::Race, 8, flags));
}

TEST(RaceWindowRules, CellClicksSetAndClearMarks) {
    struct Case {
        RaceGridFamily family;
        std::size_t row, column;
        std::optional<Rgb> before;
        std::optional<Rgb> after;  // nullopt: unchanged (the click does nothing)
        bool changes;
    };
    const std::vector<Case> cases{
        // A race grid's odds columns take the odds mark; other cells the row mark (first data row odd).
        {RaceGridFamily::Race, 0, 4, std::nullopt, kOddsMark, true},
        {RaceGridFamily::Race, 1, 6, kWhite, kOddsMark, true},
        {RaceGridFamily::Race, 0, 3, std::nullopt, kOddRowMark, true},
        {RaceGridFamily::Race, 1, 7, std::nullopt, kEvenRowMark, true},
        // Marks and rank colours clear to white, in the odds columns too.
        {RaceGridFamily::Race, 0, 4, kOddsMark, kWhite, true},
        {RaceGridFamily::Race, 0, 5, kRankPalette[0], kWhite, true},
        {RaceGridFamily::Race, 2, 7, kRankPalette[4], kWhite, true},
        {RaceGridFamily::Race, 0, 1, 0xFFFF00, kWhite, true},
        {RaceGridFamily::Race, 0, 1, 0xFF0000, kWhite, true},
        {RaceGridFamily::Race, 0, 1, 0x00FF00, kWhite, true},
        {RaceGridFamily::Race, 0, 1, kEvenRowMark, kWhite, true},
        // Any other colour (a bracket colour) is marked over.
        {RaceGridFamily::Race, 2, 0, 0x0000FF, kOddRowMark, true},
        // Horse and record grids have no odds columns.
        {RaceGridFamily::Horse, 0, 4, std::nullopt, kOddRowMark, true},
        {RaceGridFamily::Record, 1, 5, std::nullopt, kEvenRowMark, true},
        {RaceGridFamily::Record, 1, 5, kRankPalette[2], kWhite, true},
        // Prediction grids toggle the odds mark, never in their first column.
        {RaceGridFamily::Prediction, 0, 1, std::nullopt, kOddsMark, true},
        {RaceGridFamily::Prediction, 0, 1, kOddsMark, kWhite, true},
        {RaceGridFamily::Prediction, 0, 2, kRankPalette[0], kOddsMark, true},
        {RaceGridFamily::Prediction, 0, 0, std::nullopt, std::nullopt, false},
        // The group list: the row marks clear, the strong marks and ranks stay, others are marked.
        {RaceGridFamily::GroupRuns, 0, 1, std::nullopt, kOddRowMark, true},
        {RaceGridFamily::GroupRuns, 1, 1, kWhite, kEvenRowMark, true},
        {RaceGridFamily::GroupRuns, 0, 1, kOddRowMark, kWhite, true},
        {RaceGridFamily::GroupRuns, 1, 2, kEvenRowMark, kWhite, true},
        {RaceGridFamily::GroupRuns, 0, 1, kRankPalette[0], std::nullopt, false},
        {RaceGridFamily::GroupRuns, 0, 1, kOddsMark, std::nullopt, false},
        {RaceGridFamily::GroupRuns, 0, 1, 0xFF0000, std::nullopt, false},
        // Staff, bets and owners grids carry no marks; clicks beyond the rows do nothing.
        {RaceGridFamily::DayStaff, 0, 1, std::nullopt, std::nullopt, false},
        {RaceGridFamily::Plain, 0, 1, std::nullopt, std::nullopt, false},
        {RaceGridFamily::Race, 3, 1, std::nullopt, std::nullopt, false},
        {RaceGridFamily::Race, 0, 8, std::nullopt, std::nullopt, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Grid g = sample();
        if (c.row < g.rowCount() && c.column < g.columnCount()) g.cell(c.row, c.column).back = c.before;
        const Grid before = g;
        EXPECT_EQ(ToggleRaceMark(g, c.family, c.row, c.column), c.changes) << "case " << i;
        if (!c.changes) {
            EXPECT_EQ(g, before) << "case " << i;
        } else {
            EXPECT_EQ(g.cell(c.row, c.column).back, c.after) << "case " << i;
        }
    }
}

TEST(RaceWindowRules, PedigreeShowsTheFirstHorseOfTheRace) {
    struct Case {
        const char* name;
        int first, second;  // the row the user is on, the horse picked for all runs
        int count;
        int expected;
    };
    const Case cases[] = {
        {"the row the user is on", 5, 3, 16, 5},
        {"no row: the horse picked for all runs", 0, 3, 16, 3},
        {"nothing picked: the first horse", 0, 0, 16, 1},
        {"a number beyond the field is no horse", 17, 9, 16, 9},
        {"a negative number is no horse", -1, 0, 8, 1},
        {"the last horse counts", 8, 0, 8, 8},
        {"no horses: none", 3, 0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PedigreeHorse({c.first, c.second}, c.count), c.expected) << c.name;
}

}  // namespace
}  // namespace velbrook
