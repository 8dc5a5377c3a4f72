#include "core/odds/odds_refresh.h"

#include "core/race/load_race.h"

namespace velbrook {

// The readers cannot be copied out of a shared state, and the runners' odds belong to the same
// moment as the readers, so a refresh is a load of the race at the new time.
RaceState RefreshOdds(const Folders& folders, const Settings& settings, const RaceState& race) {
    return LoadRace(folders, settings, race.dayDir, race.raceKey);
}

RaceState ReopenOdds(const Folders& folders, const Settings& settings, const RaceState& race,
                     std::string_view timeKey) {
    return LoadRaceOddsAt(folders, settings, race.dayDir, race.raceKey, timeKey);
}

}  // namespace velbrook
