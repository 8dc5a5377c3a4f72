#pragma once

// The race window's "買目追加": the cells the user marked with the odds mark, as bets of the race
// shown, from the race card's odds columns and the prediction tabs' bet-line grids.

#include <array>
#include <vector>

#include "core/grid/grid.h"
#include "core/odds/odds_bets.h"
#include "core/odds/odds_types.h"
#include "core/prediction/race_prediction.h"

namespace velbrook {

// The race card's marked odds cells: column 4 ("単勝"), then 5 and 6 ("複勝L", "複勝H"), each top
// to bottom.
std::vector<CellRef> MarkedRaceCardCells(const Grid& racecard);
// A bet-line grid's marked cells (columns from 1), row by row.
std::vector<CellRef> MarkedLineCells(const Grid& lines);

// The bet of each marked race card cell: the type is the first two characters of the column's
// header, the horse the row's number (column 1), the odds the cell's text. Cells outside the odds
// columns give none.
std::vector<BetPick> CollectRaceCardBets(const Grid& racecard, const std::vector<CellRef>& cells, const BetRace& at);

// Everything marked in the race window, with the grids it was marked in.
struct RaceWindowMarks {
    const Grid* racecard = nullptr;
    std::vector<CellRef> racecardCells;
    // The bet-line grid of each method (left tabs "本紙".."ＤＲ"); the totals grids give no bets.
    std::array<const Grid*, kPredictionMethodCount> lines{};
    std::array<std::vector<CellRef>, kPredictionMethodCount> lineCells;
};
// Reads the marks of the grids given; grids not given are skipped.
RaceWindowMarks MarkedRaceWindowCells(const Grid* racecard,
                                      const std::array<const Grid*, kPredictionMethodCount>& lines);
// The bets of every mark: the race card first, then the methods' lines in tab order.
std::vector<BetPick> CollectRaceWindowBets(const RaceWindowMarks& marks, const BetRace& at);

}  // namespace velbrook
