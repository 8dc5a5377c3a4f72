#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "core/grid/color.h"
#include "core/grid/grid.h"

namespace velbrook {

// How the race window's grids answer the mouse. Each grid belongs to one family.
enum class RaceGridFamily {
    Race,        // runner list, race card, results, payouts, prediction, data mining
    Horse,       // one horse's runs and training, one jockey's rides, one trainer's runners
    Record,      // record summaries and the last five runs
    Prediction,  // the prediction tabs' grids
    DayStaff,    // the day's jockeys and trainers
    Plain,       // bets and owners: neither sorted nor marked
    GroupRuns,   // every stored run of every runner, in a window of its own
};

// The odds mark "買目追加" reads, and the user's two row marks (odd, even data rows counted from 1).
inline constexpr Rgb kOddsMark = 0x00FFFF;
inline constexpr Rgb kOddRowMark = 0xFFFFC0;
inline constexpr Rgb kEvenRowMark = 0xC0FFFF;

// The sort direction each column of one grid takes next (Horse and GroupRuns): false ascending.
using RaceSortFlags = std::vector<bool>;

// A click on header `column`: sorts the data rows (generic order) as the family does, and for the
// Horse and GroupRuns families flip that column's flag. A grid without data rows, or a family that does not
// sort, is left alone. Returns true when the grid was sorted.
bool SortRaceGrid(Grid& grid, RaceGridFamily family, std::size_t column, RaceSortFlags& flags);

// A left click on data cell (row, column), rows from 0: sets or clears the user's mark in the
// cell's back colour. A colour of a mark or a rank clears to white; any other marks the cell. In
// the GroupRuns family only the user's row marks clear; the strong marks and ranks stay.
// Returns true when the cell changed.
bool ToggleRaceMark(Grid& grid, RaceGridFamily family, std::size_t row, std::size_t column);

// The horse a pedigree chart shows when its tab comes up without one picked in its own list: the
// first of `candidates` (horse numbers, best first: the row the user is on, the horse picked for
// all runs ...) that is one of horses 1..count, else horse 1; 0 when there is no horse.
int PedigreeHorse(std::initializer_list<int> candidates, int count);

}  // namespace velbrook
