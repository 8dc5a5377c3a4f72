#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/grid/color.h"
#include "core/grid/grid.h"
#include "core/odds/odds_bets.h"
#include "core/odds/odds_types.h"
#include "core/race/race_state.h"

namespace velbrook {

// The odds-time lists: the hours "07" .. "16" (hour = index + 7), the minutes "00" .. "55"
// (index * 5) and the minutes before the start "00 分前" .. "90 分前" (index * 5).
std::vector<std::string> OddsHourItems();
std::vector<std::string> OddsMinuteItems();
std::vector<std::string> OddsStartItems();

// The axis list of the trio or the trifecta matrix: its title ("３連複", "３連単"), then
// "07 " and the horse's name for each runner, so that the item index is the horse number.
std::vector<std::string> AxisItems(const RaceState& race, BetType type);

// The display-mode menu of a matrix, item index = mode: "標準" and "枠番×人気" for the bracket
// quinella; the seven row-by-column orders named with the type's own text for the others
// ("馬番×単勝", "馬番×ワイド" ...).
std::vector<std::string> MatrixModeItems(BetType type);

// The odds window's grids whose cells a click highlights (the bets "買目追加" collects).
enum class OddsGridKind {
    OddsList,    // "オッズ": the win and place odds cells
    Matrix,      // a matrix: every cell right of the row heads
    PairList,    // "マルチ", "人気": the odds and combination columns
    TripleList,  // "マルチ３", "人気３": the odds and combination columns
};

inline constexpr Rgb kOddsHighlight = 0x00FFFF;

// Whether a click on data cell (row, col) highlights it in a grid of that kind.
bool Highlightable(OddsGridKind kind, const Grid& grid, std::size_t row, std::size_t col);
// A click on a data cell: a highlighted cell turns white, any other highlightable cell cyan.
// False, changing nothing, for a cell that takes no highlight.
bool ToggleHighlight(Grid& grid, OddsGridKind kind, std::size_t row, std::size_t col);
// The highlighted cells of the grid, row by row.
std::vector<CellRef> HighlightedCells(const Grid& grid, OddsGridKind kind);
// Turns these cells white (cells outside the grid are ignored).
void ResetHighlights(Grid& grid, const std::vector<CellRef>& cells);

}  // namespace velbrook
