#pragma once

#include <string>
#include <string_view>

#include "core/grid/grid.h"
#include "core/race/race_state.h"
#include "core/records/folders.h"
#include "core/store/settings.h"

namespace velbrook {

// The odds snapshot key (yyyyMMddhhmm) of the odds-time settings for a race of date xDate
// (yyyymmdd) that starts at startTime ("hh:mm"); empty for the latest snapshot.
//  - OdzTime 1: xDate + (OdzHour + 7) + (OdzMinute * 5), the indexes held to the odds window's
//    choices (hours 07..16, minutes 00..55).
//  - OdzTime 2: xDate + the start time less OdzStart * 5 minutes (at most 120), not before 00:00.
//  - anything else, or a date or start time that cannot be read: empty.
std::string OddsSnapshotKey(const Settings& settings, std::string_view xDate, std::string_view startTime);

// The day folder of a race key: YYYY/YYYYMMDD/; empty when the key is not a race key.
std::string RaceDayDir(std::string_view raceKey);

// The main window's runner grid with its header row only.
Grid MainRunnerGridLayout();
// Columns of the main window's runner grid.
enum MainRunnerColumn : int {
    kColWak = 0,
    kColUma,
    kColChaku,
    kColNinki,
    kColBamei,
    kColKisi,
    kColFutan,
    kColFuku,
    kColChok
};

// Loads a race: the race, payout, course-record, odds, body-weight and data-mining records, one
// runner record per horse number, scratches and jockey changes, the main window's runner grid,
// status panels 1 and 2 and the print title. dayDir is YYYY/YYYYMMDD/ (a '\' separator is
// accepted), raceKey the race's file key. Missing files are not errors: what they would fill stays
// empty. A key or folder that cannot name a race of the store loads nothing (an empty state whose
// grid has the header row only). Reads the store only; the caller swaps the result in.
RaceState LoadRace(const Folders& folders, const Settings& settings, std::string_view dayDir, std::string_view raceKey);

// LoadRace with the odds opened at snapshot oddsKey (yyyyMMddhhmm; empty: latest) whatever the
// odds-time settings say.
RaceState LoadRaceOddsAt(const Folders& folders, const Settings& settings, std::string_view dayDir,
                         std::string_view raceKey, std::string_view oddsKey);

// What the "オッズビュア" button does for the loaded race.
struct OddsViewerAction {
    bool open = false;    // open the odds window
    std::string message;  // otherwise this information message
};
OddsViewerAction OddsViewerFor(const RaceState& race);

}  // namespace velbrook
