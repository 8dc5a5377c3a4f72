/*
 * Builds the item lists for the odds window's time, axis and matrix-mode menus, and handles click
 * highlighting of cells in its grids. Highlightable decides, per grid kind, which cells may take a
 * highlight, and the other three functions check it or the grid bounds first. A highlight is
 * stored only as the cell's background colour, so HighlightedCells reads back what ToggleHighlight
 * wrote.
 */
#include "core/odds/odds_controls.h"

#include <algorithm>

#include "core/odds/odds_combos.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_util.h"

namespace velbrook {
namespace {

using odds_detail::TwoDigits;

// Item i is TwoDigits(first + i * step) followed by the suffix; steps(19, 0, 5, " 分前") ends with 0
// + 18 * 5 = 90, giving "90 分前".
std::vector<std::string> steps(int count, int first, int step, const std::string& suffix) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(TwoDigits(first + i * step) + suffix);
    return items;
}

}  // namespace

std::vector<std::string> OddsHourItems() { return steps(10, 7, 1, ""); }
std::vector<std::string> OddsMinuteItems() { return steps(12, 0, 5, ""); }
std::vector<std::string> OddsStartItems() { return steps(19, 0, 5, " 分前"); }

// Item 0 is the type's title, so item h is horse h; a horse number with no entry gets an empty
// name after its number.
std::vector<std::string> AxisItems(const RaceState& race, BetType type) {
    std::vector<std::string> items{std::string(BetTypeText(type))};
    const int n = std::clamp<int>(race.RaceTosu, 0, kMaxHorses);
    for (int h = 1; h <= n; ++h) {
        const SyussoUma* u = race.uma(h);
        items.push_back(TwoDigits(h) + " " + (u ? u->Bamei : std::string()));
    }
    return items;
}

std::vector<std::string> MatrixModeItems(BetType type) {
    if (type == BetType::Wakren) return {"標準", "枠番×人気"};
    const std::string own(BetTypeText(type));
    // The item index is the mode MatrixUma takes, read as rows × columns: item 3 "単勝×own" is mode
    // 3, rows in win order and columns in the type's own order.
    return {"標準", "馬番×単勝", "馬番×" + own, "単勝×" + own, own + "×単勝", "単勝×単勝", own + "×" + own};
}

bool Highlightable(OddsGridKind kind, const Grid& grid, std::size_t row, std::size_t col) {
    if (row >= grid.rowCount() || col >= grid.columnCount()) return false;
    switch (kind) {
        case OddsGridKind::OddsList:
            // Only the win and place odds cells take a highlight, not the names or the mark
            // columns.
            return col == kOddsColTan || col == kOddsColFuk;
        case OddsGridKind::Matrix:
            // Column 0 holds the row heads.
            return col > 0;
        case OddsGridKind::PairList:
            // The last column holds the place popularities, which name no bet.
            return col > kPairUma && col + 1 < grid.columnCount();
        case OddsGridKind::TripleList:
            return col > kTripleUma;
    }
    return false;
}

bool ToggleHighlight(Grid& grid, OddsGridKind kind, std::size_t row, std::size_t col) {
    if (!Highlightable(kind, grid, row, col)) return false;
    Cell& cell = grid.cell(row, col);
    // Any background other than the highlight, not only white, turns cyan.
    cell.back = cell.back == kOddsHighlight ? kWhite : kOddsHighlight;
    return true;
}

std::vector<CellRef> HighlightedCells(const Grid& grid, OddsGridKind kind) {
    std::vector<CellRef> cells;
    for (std::size_t r = 0; r < grid.rowCount(); ++r)
        for (std::size_t c = 0; c < grid.columnCount(); ++c)
            if (grid.cell(r, c).back == kOddsHighlight && Highlightable(kind, grid, r, c)) cells.push_back({r, c});
    return cells;
}

void ResetHighlights(Grid& grid, const std::vector<CellRef>& cells) {
    for (const CellRef& c : cells)
        if (c.row < grid.rowCount() && c.col < grid.columnCount()) grid.cell(c.row, c.col).back = kWhite;
}

}  // namespace velbrook
