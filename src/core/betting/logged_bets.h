#pragma once

#include <string>

#include "core/betting/vote_log.h"
#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

struct RaceState;

// The race window's "投票券" grid: the bets of the race's day log (LogDir + race date + ".log")
// placed on this race (its venue and race number), one row each: bet type (9 point), the numbers
// as the log writes them (UmaRen), the race's current odds of that combination (win, place lower
// bound, bracket quinella, quinella, exacta, quinella place lower bound, trio, trifecta; empty
// when the race has no odds of that kind) and the stake. Only the header row when there is no
// race, no log or no bet of the race.
Grid LoggedBetsGrid(const VoteLogRead& log, const RaceState& race);
Grid LoggedBetsOfRace(const Folders& folders, const RaceState& race);

}  // namespace velbrook
