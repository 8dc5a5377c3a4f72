#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/grid/grid.h"
#include "core/odds/odds_types.h"
#include "core/race/race_state.h"

namespace velbrook {

// Columns of the odds list ("オッズ" tab).
enum OddsListColumn : int {
    kOddsColUma = 0,
    kOddsColName,
    kOddsColMark1,
    kOddsColMark2,
    kOddsColMark3,
    kOddsColTan,
    kOddsColFuk
};

// What the odds window shows besides its matrices and combination lists.
struct OddsShowData {
    std::string caption;                // course, race, name, class, track, distance, start time
    Grid oddsList;                      // "オッズ": horse, name, the three marks, win and place odds
    Grid popularity;                    // "人気": finishing place and every popularity rank per horse
    Grid payouts;                       // "成績"
    std::array<std::string, 7> panels;  // six odds times, then the race title
    // The quinella rank per horse (1..RaceTosu; [0] unused) as the popularity list shows it.
    std::vector<std::string> umarenRank;
};

// Builds the three per-horse grids, the status panels and the caption of the odds window. The
// marks columns show `marks`.
OddsShowData OddsShow(const RaceState& race, const UmaMark& marks);

// The odds list with its header row only.
Grid OddsListLayout();

// A click on the odds list's mark cell (data row, column 1着..3着): an empty cell receives the
// column's mark and the horse gets it in `marks`; a marked one is emptied and the mark taken
// away. False (nothing changed) for any other cell or a row without a horse number.
bool ToggleMarkCell(Grid& oddsList, UmaMark& marks, std::size_t row, std::size_t col);
// Empties every mark cell and every mark.
void ClearMarks(Grid& oddsList, UmaMark& marks);

}  // namespace velbrook
