#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/acquisition/download/download_flows.h"
#include "core/acquisition/raceday/raceday_notices.h"
#include "core/acquisition/raceday/raceday_schedule.h"
#include "core/grid/grid.h"
#include "core/store/meeting_table.h"
#include "core/text/clock.h"

namespace velbrook {

// The races of `date` in the meeting table, with their post times: the race card's, or the
// latest post-time change's when one is stored; and whether their final odds and payouts are
// stored (live or stored data).
std::vector<RaceDayRace> LoadRaceDayRaces(const MeetingTable& meetings, const Folders& folders,
                                          const std::string& date);

// How far a race's odds series has grown: the snapshots in its win odds file and the
// announcement (MMddhhmm) of the last interim one.
struct OddsSeriesInfo {
    int snapshots = 0;
    std::string lastAnnounced;
    bool final = false;  // a snapshot of a later stage than the interim ones is stored
};
OddsSeriesInfo ReadOddsSeriesInfo(const Folders& folders, const std::string& raceKey);

// Progress per race for the download window: race, post time, snapshots stored, the last
// snapshot's time, the last odds fetch and whether the results are in (fetched by this run, or
// their payouts stored before).
Grid RaceDayProgressGrid(const std::vector<RaceDayRace>& races, const RaceDayProgress& progress,
                         const Folders& folders);

// What one fetch of race-day mode did.
struct RaceDayFetchReport {
    PlannedFetch fetch;
    LocalDateTime at;
    bool succeeded = false;
    std::string error;  // why it failed (a message or the service's result code)
    DownloadTally tally;
    std::vector<ChangeNotice> notices;  // a changes fetch: the changes not known before
};

// Hears the runner on the thread that runs it.
class RaceDayListener {
  public:
    virtual ~RaceDayListener() = default;
    virtual void fetched(const RaceDayFetchReport& /*report*/) {}
    // The runner is about to wait for `next`, planned at `at`.
    virtual void waiting(const PlannedFetch& /*next*/, const LocalDateTime& /*at*/) {}
};

// Waits until a moment of the runner's clock; false when `cancel` was set first (checked at
// least once a second).
class RaceDayWaiter {
  public:
    virtual ~RaceDayWaiter() = default;
    virtual bool waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) = 0;
};

// Waits by sleeping a second at a time, asking the clock.
class SleepingWaiter final : public RaceDayWaiter {
  public:
    SleepingWaiter(const Clock& clock, Sleeper& sleeper) : m_clock(clock), m_sleeper(sleeper) {}
    bool waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) override;

  private:
    const Clock& m_clock;
    Sleeper& m_sleeper;
};

// Moves a clock of its own to the moment instead of waiting: a race day replayed at speed.
class SteppingWaiter final : public RaceDayWaiter {
  public:
    explicit SteppingWaiter(FixedClock& clock) : m_clock(clock) {}
    bool waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) override;

  private:
    FixedClock& m_clock;
};

enum class RaceDayEnd {
    Finished,  // every race has its results and final odds
    Until,     // the end time given was reached
    Paused,    // Pause: Run again goes on where this one left off
    Stopped,   // Stop
    NoRaces,   // nothing to plan today
};

// Race-day mode: runs today's plan through the download flows, one fetch at a time on the
// calling thread (so never two streams), until the plan is done. A failed fetch is tried again
// later; the store's own rules keep what was stored. After each changes fetch the post times
// are read again (a change moves the plan) and the changes not known when the run began are
// reported. Message boxes of the flows become the failed fetch's error text: nobody may be
// there to close them.
class RaceDayRunner {
  public:
    RaceDayRunner(DownloadEnvironment& env, std::string softwareId, RaceDaySettings settings = {});

    // untilMinute: stop at this minute of the day (-1: run to the end).
    RaceDayEnd Run(const MeetingTable& meetings, RaceDayListener& listener, RaceDayWaiter& waiter,
                   int untilMinute = -1);
    // Both end Run; may be called from any thread. Pause lets the fetch in progress finish.
    void Pause();
    void Stop();

    // The plan from now on for the races last loaded, the progress so far.
    std::vector<PlannedFetch> Plan(const MeetingTable& meetings) const;
    const RaceDayProgress& progress() const { return m_progress; }
    const RaceDaySettings& settings() const { return m_settings; }
    // The races of the last Run, with their post times as last read.
    const std::vector<RaceDayRace>& races() const { return m_races; }
    // Every notice of this runner, in order of arrival.
    const std::vector<ChangeNotice>& notices() const { return m_notices; }

  private:
    class QuietObserver;
    RaceDayFetchReport execute(DownloadFlows& flows, QuietObserver& quiet, const PlannedFetch& fetch,
                               const std::string& date);

    DownloadEnvironment& m_env;
    std::string m_softwareId;
    RaceDaySettings m_settings;
    RaceDayProgress m_progress;
    std::vector<RaceDayRace> m_races;
    std::vector<ChangeNotice> m_notices;
    KnownChanges m_known;
    std::string m_knownDate;
    bool m_initialised = false;
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cancel{false};  // m_pause or m_stop
    std::mutex m_mutex;                 // guards m_flows
    DownloadFlows* m_flows = nullptr;
};

// Minutes after midnight of a moment.
inline int MinuteOfDay(const LocalDateTime& t) { return t.hour * 60 + t.minute; }

}  // namespace velbrook
