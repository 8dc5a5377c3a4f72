#pragma once

#include <string_view>

#include "core/race/race_state.h"
#include "core/records/folders.h"
#include "core/store/settings.h"

namespace velbrook {

// "更新": the race loaded anew with its six odds readers opened at the time the odds-time settings
// choose (latest, a clock time, or minutes before the start) and ranked, the runners' win and
// place odds following that snapshot. A new value: `race` and everything sharing it stay as they
// are. A race state that names no race gives an empty one.
RaceState RefreshOdds(const Folders& folders, const Settings& settings, const RaceState& race);

// The same at an explicit snapshot time (yyyyMMddhhmm; empty for the latest).
RaceState ReopenOdds(const Folders& folders, const Settings& settings, const RaceState& race, std::string_view timeKey);

}  // namespace velbrook
