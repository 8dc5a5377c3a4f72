#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace velbrook {

// What one fetch of race-day mode brings, each through its download flow.
enum class RaceDayFetchKind {
    Changes,  // the day's changes (scratches, jockeys, post times, courses, weather, body weights)
    Odds,     // one race's live odds
    Results,  // the day's results and payouts
};

// One race of the day, as far as planning goes.
struct RaceDayRace {
    std::string key;      // race key yyyymmdd + course + race
    int postMinute = -1;  // post time in minutes after midnight (after any change); -1 unknown
    // What the store already holds of a race that has been run: its final odds (a snapshot of a
    // later stage than the interim ones) and its payouts. A race whose results time has passed
    // is not fetched again for what is stored.
    bool finalOddsStored = false;
    bool payoutsStored = false;
};

// How often race-day mode fetches; every time is in minutes.
struct RaceDaySettings {
    int interval = 10;        // odds, while a race is more than `closeWindow` away
    int closeInterval = 2;    // odds in the last `closeWindow` minutes before the post time
    int closeWindow = 15;     //
    int resultsDelay = 15;    // results (and the final odds) this long after the post time
    int changesInterval = 5;  // the day's changes
    int retryDelay = 3;       // a failed fetch is tried again this much later
};

// What has been fetched so far: the planner's only memory. A fetch counts for every slot up to
// the minute it ran, so no slot is fetched twice.
struct RaceDayProgress {
    std::map<std::string, int> lastOdds;  // race key -> minute of its last successful odds fetch
    std::set<std::string> resultsDone;    // race keys whose results were fetched after their time
    int lastChanges = -1;                 // minute of the last successful changes fetch
    std::map<std::string, int> retryAt;   // fetch id (RaceDayFetchId) -> earliest retry minute
};

// One planned fetch.
struct PlannedFetch {
    int minute = 0;  // minutes after midnight of the day planned
    RaceDayFetchKind kind = RaceDayFetchKind::Changes;
    std::string key;                 // the race key (odds) or the date (changes, results)
    std::vector<std::string> races;  // odds: the race; results: the races whose results are due

    bool operator==(const PlannedFetch&) const = default;
};

// "odds:<race key>", "results:<date>", "changes:<date>": the id a failure is kept under.
std::string RaceDayFetchId(RaceDayFetchKind kind, const std::string& key);

// The minutes at which a race's odds are worth a fetch: the multiples of `interval` before the
// close window, every `closeInterval` minutes inside it, and once more (the final odds) with the
// results. Empty for a race without a post time.
std::vector<int> OddsSlots(int postMinute, const RaceDaySettings& settings);

// Plans race day `date` (yyyymmdd) from minute `now` on: every fetch still to come, in order of
// minute, then changes before odds before results. Slots that passed unfetched are gathered into
// one fetch at `now` (or at the retry minute of a failed fetch). Races of other days and races
// without a post time are not planned. Nothing is planned once every race has its results and
// final odds; changes are fetched until then. A race whose results time has passed asks only for
// what the store lacks: started after the day's last race, the plan fetches what is missing once
// (and nothing when the store is complete).
std::vector<PlannedFetch> PlanRaceDay(const std::string& date, const std::vector<RaceDayRace>& races,
                                      const RaceDaySettings& settings, const RaceDayProgress& progress, int now);

// Records a fetch made at minute `at`: a success moves the race's (or the day's) last fetch, a
// failure sets the retry minute. Results of a date count for every race of that day whose
// results time has come.
void RecordRaceDayFetch(RaceDayProgress& progress, const PlannedFetch& fetch, const std::vector<RaceDayRace>& races,
                        const RaceDaySettings& settings, int at, bool succeeded);

// "hh:mm" of a minute of the day; a minute past midnight of the next day shows as 24:05.
std::string MinuteText(int minute);
// "hh:mm" or "hhmm" to minutes after midnight; -1 when it is not a time of day.
int MinuteOf(const std::string& text);

}  // namespace velbrook
