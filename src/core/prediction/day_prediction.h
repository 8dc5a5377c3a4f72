#pragma once

// The prediction window ("オッズ予想"): "本紙", "馬の穴" and "ＤＲ" over every race of a meeting
// day, scored against the stored payouts.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/odds/odds_bets.h"
#include "core/records/folders.h"

namespace velbrook {

class StatTables;

inline constexpr int kDayTabCount = 12;
inline constexpr std::array<const char*, kDayTabCount> kDayTabs{
    "本紙１着",     "本紙２着", "本紙１着３連単", "本紙２着３連単", "本紙３着３連単", "馬の穴",
    "馬の穴３連単", "ＤＲ１着", "ＤＲ２着",       "ＤＲ１着３連単", "ＤＲ２着３連単", "ＤＲ３着３連単"};
// True for the tabs whose grid holds pair lines (18 columns); the others hold triples (17).
bool IsPairTab(int tab);

// The grid of each tab with its header row only.
std::array<Grid, kDayTabCount> DayPredictionLayout();

// The background of a course name in the first column; white for a course not listed.
Rgb CourseColor(std::string_view baba);

struct DayPredictionOptions {
    // The win popularity of the "ＤＲ" axis (Combo3): 0 ("人気") or 1 takes the favourite.
    int drPopularity = 0;
    // Told the window caption as the run goes ("オッズファイル検索中　" + file, then each race).
    std::function<void(const std::string&)> progress;
};

struct DayPrediction {
    bool found = false;                    // races were found; otherwise the grids stay as they were
    std::vector<std::string> raceKeys;     // the race file keys in row order ("ZO202612120601")
    std::array<Grid, kDayTabCount> grids;  // header, one row per race, then the totals row
    std::string caption;                   // the window caption the run ended with
};

// Runs the day yyyy, mm, dd (the window's year text and month and day combos): the races are
// the "ZO" files of the day in the race folder, else those in the odds folder. Reads the store
// only.
DayPrediction BuildDayPrediction(const Folders& folders, const StatTables& tables, std::string_view year,
                                 std::string_view month, std::string_view day,
                                 const DayPredictionOptions& options = {});

// The window's mouse on a tab's grid. Only the line cells ("１点".."８点") of race rows are bets,
// so only they take the highlight: elsewhere it would wipe the course and profit colours. The
// highlight is orange, unlike every hit colour (pink, pale cyan, pale yellow), so a picked line
// never reads as a hit.
inline constexpr Rgb kDayHighlight = 0xFFA040;
// A left click toggles the cell between the highlight and white, a right click makes it white.
// Returns true when the cell changed.
bool ClickDayCell(Grid& grid, std::size_t row, std::size_t col, bool rightButton);
// A drag across a block of cells (rows and columns inclusive): every line cell of a race row in
// it takes the highlight, whatever it had. Returns how many cells changed.
int HighlightDayBlock(Grid& grid, std::size_t firstRow, std::size_t lastRow, std::size_t firstCol, std::size_t lastCol);
// The highlighted line cells, row by row.
std::vector<CellRef> DayHighlightedCells(const Grid& grid);
// Turns these cells white.
void ClearDayHighlights(Grid& grid, const std::vector<CellRef>& cells);
// A header click: the race rows sorted ascending on the column (generic order); the totals row
// stays last.
void SortDayGrid(Grid& grid, std::size_t col);

// The bet types of the window's five bet buttons, in button order: "馬単", "馬連", "ワイド" walk
// the pair grids, "３連単", "３連複" the triple grids.
inline constexpr std::array<const char*, 5> kDayBetButtons{"馬単", "馬連", "ワイド", "３連単", "３連複"};

// The bets of button `button` (0..4): every highlighted cell of the "１点".."８点" columns of the
// grids it walks (highlighted[t] for tab t), in tab order, whose text is a whole line (5
// characters in a pair grid, 8 in a triple grid); place and race from the row's first columns,
// horses from the line, no odds, the race date `day` ("yyyy/mm/dd"). Cells that are no whole line
// give none (the window clears every highlighted cell it walked either way).
// What a bet button says when no whole line of its grids was picked.
std::string DayBetsNoneNote(int button);

std::vector<BetPick> CollectDayBets(const std::array<Grid, kDayTabCount>& grids,
                                    const std::array<std::vector<CellRef>, kDayTabCount>& highlighted, int button,
                                    std::string_view day);

}  // namespace velbrook
