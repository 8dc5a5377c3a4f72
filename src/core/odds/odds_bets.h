#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/grid/grid.h"
#include "core/odds/odds_matrix.h"
#include "core/odds/odds_types.h"
#include "core/race/race_state.h"

namespace velbrook {

// A highlighted data cell: data row (0-based, the header row not counted) and column.
struct CellRef {
    std::size_t row = 0;
    std::size_t col = 0;
    bool operator==(const CellRef&) const = default;
};

// Where the bets of a race are placed: course and weekday "東京(日)", race number "11", race
// date "2026/12/13".
struct BetRace {
    std::string place;
    std::string race;
    std::string day;
};
BetRace BetRaceOf(const RaceState& race);

// The bets of highlighted cells, grid by grid. Cells that stand for no bet (headers, texts
// columns, the row number) give none.
//  - odds list: "単勝"/"複勝" cells of a horse;
std::vector<BetPick> CollectOddsListBets(const Grid& oddsList, const std::vector<CellRef>& cells, const BetRace& at);
//  - pair list: an odds cell or a combination text cell, the bet type its header;
std::vector<BetPick> CollectPairBets(const Grid& pairs, const std::vector<CellRef>& cells, const BetRace& at);
//  - triple list: the same, the six orders being "３連単";
std::vector<BetPick> CollectTripleBets(const Grid& triples, const std::vector<CellRef>& cells, const BetRace& at);
//  - a matrix: the cell's combination (exacta: column horse first; trio and trifecta: axis,
//    column horse, row horse), its text the odds.
std::vector<BetPick> CollectMatrixBets(const OddsMatrix& matrix, const std::vector<CellRef>& cells, const BetRace& at);

// Everything highlighted in the odds window, with the grids it was highlighted in.
struct OddsHighlights {
    const Grid* oddsList = nullptr;
    std::vector<CellRef> oddsListCells;
    std::array<const Grid*, 2> pairLists{};  // "マルチ", "人気"
    std::array<std::vector<CellRef>, 2> pairCells;
    std::array<const Grid*, 2> tripleLists{};  // "マルチ３", "人気３"
    std::array<std::vector<CellRef>, 2> tripleCells;
    std::array<const OddsMatrix*, kBetTypeCount> matrices{};
    std::array<std::vector<CellRef>, kBetTypeCount> matrixCells;
};

// "買目追加": the bets of every highlighted cell, odds list first, then the pair lists, the
// triple lists and the matrices in bet-type order. Grids not given are skipped.
std::vector<BetPick> KaimeCollect(const OddsHighlights& highlights, const BetRace& at);

}  // namespace velbrook
