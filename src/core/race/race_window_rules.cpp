/*
 * Decides how the race window's grids answer the mouse: a header click sorts, a data click toggles
 * a mark colour, and a pedigree tab picks its starting horse. Each switch chooses its behaviour by
 * grid family. The caller holds the sort flags of the Horse and GroupRuns grids and must keep them
 * for each grid between clicks.
 */
#include "core/race/race_window_rules.h"

#include <algorithm>
#include <array>

#include "core/race/race_state.h"

namespace velbrook {
namespace {

// Back colours a click clears: the user's marks, the odds mark, the strong marks and the ranks.
bool clearsToWhite(const std::optional<Rgb>& back) {
    // A cell without a back colour counts as unmarked.
    if (!back) return false;
    // Only exact matches clear; white or any other colour gets marked instead.
    static constexpr std::array<Rgb, 6> kMarks{kEvenRowMark, kOddRowMark, 0x00FFFF, 0xFFFF00, 0xFF0000, 0x00FF00};
    return std::find(kMarks.begin(), kMarks.end(), *back) != kMarks.end() ||
           std::find(kRankPalette.begin(), kRankPalette.end(), *back) != kRankPalette.end();
}

}  // namespace

bool SortRaceGrid(Grid& grid, RaceGridFamily family, std::size_t column, RaceSortFlags& flags) {
    if (grid.rowCount() == 0 || column >= grid.columnCount()) return false;
    switch (family) {
        case RaceGridFamily::Race:
        case RaceGridFamily::Record:
            grid.sortGeneric(column, true);
            return true;
        case RaceGridFamily::Horse:
        case RaceGridFamily::GroupRuns: {
            // New columns get false, so a column's first click sorts ascending, the second
            // descending, and so on.
            if (flags.size() < grid.columnCount()) flags.resize(grid.columnCount(), false);
            const bool descending = flags[column];
            grid.sortGeneric(column, !descending);
            flags[column] = !descending;
            return true;
        }
        case RaceGridFamily::DayStaff:
            // Columns 0 and 4 always sort ascending and the rest descending, with no flag kept, so
            // repeated clicks give the same order.
            grid.sortGeneric(column, column == 0 || column == 4);
            return true;
        case RaceGridFamily::Prediction:
        case RaceGridFamily::Plain:
            return false;
    }
    return false;
}

bool ToggleRaceMark(Grid& grid, RaceGridFamily family, std::size_t row, std::size_t column) {
    if (row >= grid.rowCount() || column >= grid.columnCount()) return false;
    Cell& cell = grid.cell(row, column);
    switch (family) {
        case RaceGridFamily::Race:
        case RaceGridFamily::Horse:
        case RaceGridFamily::Record:
            if (clearsToWhite(cell.back)) {
                cell.back = kWhite;
            } else if (family == RaceGridFamily::Race && column >= 4 && column <= 6) {
                cell.back = kOddsMark;
            } else {
                // Rows count from 1 below the header: the first data row is odd.
                cell.back = row % 2 == 0 ? kOddRowMark : kEvenRowMark;
            }
            return true;
        case RaceGridFamily::Prediction:
            // The first column names the bet: it carries no mark.
            if (column == 0) return false;
            // Any colour but the odds mark, white included, becomes the odds mark.
            cell.back = cell.back == kOddsMark ? kWhite : kOddsMark;
            return true;
        case RaceGridFamily::GroupRuns:
            // Row marks are checked first, so they clear; a strong mark or rank then makes the
            // click do nothing instead of clearing it.
            if (cell.back == kOddRowMark || cell.back == kEvenRowMark) {
                cell.back = kWhite;
            } else if (clearsToWhite(cell.back)) {
                return false;
            } else {
                cell.back = row % 2 == 0 ? kOddRowMark : kEvenRowMark;
            }
            return true;
        case RaceGridFamily::DayStaff:
        case RaceGridFamily::Plain:
            return false;
    }
    return false;
}

int PedigreeHorse(std::initializer_list<int> candidates, int count) {
    if (count <= 0) return 0;
    for (int n : candidates) {
        if (n >= 1 && n <= count) return n;
    }
    // Candidates outside 1..count, such as 0 for no pick or 12 when count is 10, are skipped; if
    // none fits, horse 1 is shown.
    return 1;
}

}  // namespace velbrook
