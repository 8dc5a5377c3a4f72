#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

struct RaceWindowData;

// Called before each file a long fill reads with (files done, files in all); returning false
// stops the fill, which then returns what it has (a worker whose result went stale).
using FillProgress = std::function<bool(int done, int total)>;

// The record-summary tabs, in tab order ("TOTAL" .. "前５走").
enum HorseRecordTab : int { kTabTotal = 0, kTabTurfDirt, kTabGoing, kTabDistance, kTabJumps, kTabLast5 };

// Header rows of the six record-summary grids, of the all-runs grid and of the slope-training grid.
std::array<Grid, 6> HorseRecordLayouts();
Grid AllRunsLayout();
Grid SlopeTrainingLayout();
// The all-runs columns with the group list's first two columns: horse name and date.
Grid GroupRunsLayout();

// Fills data.horseRecords from the completed runners (data.RaceUma, data.RaceTosu): the five
// summaries with the prize index and its rank, and the last five runs side by side. A runner
// without a main prize or without starts has no index and no rank (empty cells).
void FillHorseGrids(RaceWindowData& data);

// The prize index of every runner (index n for horse n, 0 unused): main prize per start, or
// negative for none; and the ranks (0 for none), equal indexes sharing a rank.
struct PrizeIndex {
    std::vector<double> index;
    std::vector<int> rank;
};
PrizeIndex ComputePrizeIndex(const RaceWindowData& data);

// Every stored final result of one horse, newest first, with the rest before each run measured to
// the next later run (the newest one to laterDate, yyyy/mm/dd; no rest text when laterDate is
// empty or not later). The pedigree "0000000000" or one without a folder gives the header only.
Grid FillAllRuns(const Folders& folders, const std::string& kettoNo, std::string_view laterDate,
                 const FillProgress& progress = {});

// The horse's slope-training records, newest first, at most 30.
Grid FillSlopeTraining(const Folders& folders, const std::string& kettoNo);
inline constexpr int kSlopeTrainingRows = 30;

// Every final result among the past-run files of a group of horses that ran before cutoffDate
// (yyyy/mm/dd), ordered by date descending, then course name, race number and placing ascending.
// Each run's rest is measured to the same horse's next later run, a horse's newest run to the
// cut-off date. files are past-run file paths as PastRunFiles lists them, in any order.
Grid FillGroupRuns(const Folders& folders, const std::vector<std::string>& files, std::string_view cutoffDate,
                   const FillProgress& progress = {});

}  // namespace velbrook
