#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/grid/grid.h"
#include "core/records/folders.h"
#include "core/records/sort.h"
#include "core/text/clock.h"

namespace velbrook {

// Columns of the day runner table, numbered from 1.
enum DayUmaColumn : int {
    kDayBaba = 1,  // course name
    kDayRace,      // race number, "0" formatted
    kDayUnused,
    kDayChok,  // trainer
    kDayWak,
    kDayUma,  // horse number
    kDayBamei,
    kDayFutan,
    kDayKisi,  // jockey
    kDayMinarai,
    kDaySexAge,
    kDayKeiro,
    kDayTozai,
    kDayBlinker,
    kDayKyakusitu,  // 15 .. 22: result data only
    kDayDmRank,
    kDayNinki,
    kDayChaku,
    kDayNyusen,
    kDayTime,
    kDayTimeDiff,
    kDayWinName,
    kDaySortKey,  // course code & race number
    kDayChokCode,
    kDayKisiCode,
};
inline constexpr int kDayUmaColumns = 25;

// Every runner of one race day, in course-and-race order, with the day's jockey and trainer
// lists. A value: built by LoadDayRunners and never changed afterwards.
struct DayUma {
    std::string date;  // yyyymmdd it was built for
    TextRows rows;     // each row has kDayUmaColumns texts
    Grid jockeys;      // the left "騎手" tab
    Grid trainers;     // the left "調教師" tab

    // An empty table counts as not built: every request tries to build it again.
    bool built() const { return !rows.empty(); }
    int count() const { return static_cast<int>(rows.size()); }
    // Column col (1..kDayUmaColumns) of row (0-based).
    const std::string& at(std::size_t row, int col) const { return rows.at(row).at(static_cast<std::size_t>(col - 1)); }
};

// The race window keeps one table: built when it opens, and built again when a race of another
// day is shown or when the table is empty (a day without runner files is asked for again).
inline bool DayRunnersStale(const DayUma& day, std::string_view raceDate) {
    return !day.built() || day.date != raceDate;
}

// Reports the progress text of status panel 7 ("j / n", then the sort steps, then ""); returning
// false stops the build, which then returns an empty table.
using DayProgress = std::function<bool(const std::string& panel)>;

// The day lists' header rows.
Grid DayJockeysLayout();
Grid DayTrainersLayout();
// The rides of one jockey, the runners of one trainer.
Grid JockeyRidesLayout();
Grid TrainerRunnersLayout();

// Builds the table from the runner files of every race of date (yyyymmdd): entry data, result data
// when the file has it, otherwise a jockey change announced for the runner; then the day's jockey
// list (grouped by name in code order), trainer list (the same) and the course-and-race order, by
// stable sorts. A date that names no day folder, or a day without runner files, gives an empty table.
DayUma LoadDayRunners(const Folders& folders, std::string_view date, const DayProgress& progress = {});

// One jockey's rides (one trainer's runners) of the day with the profile of the master record:
// seven lines separated by CR LF, empty without a master. The name column's header is the name of
// the first ride, empty when the code has none that day. The age in the profile is the clock's
// calendar year less the year of birth.
struct StaffView {
    Grid grid;
    std::string profile;
};
StaffView ShowJockey(const Folders& folders, const DayUma& day, std::string_view code, const Clock& clock);
StaffView ShowTrainer(const Folders& folders, const DayUma& day, std::string_view code, const Clock& clock);

}  // namespace velbrook
