#pragma once

#include <optional>
#include <vector>

#include "core/grid/grid.h"
#include "core/odds/odds_types.h"
#include "core/race/race_state.h"

namespace velbrook {

// A bracket or horse odds matrix. Data row i-1 is row i of the matrix, holding horse (bracket)
// rowKey[i-1] in column 0; column j (1..) holds columnKey[j]. The header row's texts are the
// corner text and the column keys; `header` carries them with their bracket colours.
struct OddsMatrix {
    Grid grid;
    std::vector<Cell> header;    // [0] the corner, [j] column j
    std::vector<int> rowKey;     // per data row
    std::vector<int> columnKey;  // per column; [0] is 0
    BetType type = BetType::Wakren;
    int mode = 0;
    int axis = 0;  // trio and trifecta only

    // The combination of the cell at data row `row`, column `col` in betting order (exacta: column
    // horse first; trio and trifecta: axis, column horse, row horse); empty outside the data cells.
    std::vector<int> combination(std::size_t row, std::size_t col) const;
};

// The bracket matrix: 8 x 8 brackets, cell (i, j) the odds of brackets i and C(j). Mode 0 orders
// the columns by bracket, mode 1 by bracket popularity (each column headed by its own bracket, so
// header, odds and bet agree). Without win odds: one empty cell.
OddsMatrix MatrixWak(const RaceState& race, int mode);

// The horse matrix of a pair or triple type in display mode 0..6 (see the mode table of the
// odds window's menus); for the trio and trifecta, with axis horse `axis`, whose row and column
// stay empty. Without win odds: one empty cell. Nothing (keep what is shown) when the type's odds
// are not loaded, or for the trio and trifecta without an axis among the runners.
std::optional<OddsMatrix> MatrixUma(const RaceState& race, int mode, BetType type, int axis);

// The corner texts of the horse matrix modes: "標準", "U-T", "U-O", "O-T", "T-O", "T-T", "O-O".
std::string_view MatrixCornerText(int mode);

}  // namespace velbrook
