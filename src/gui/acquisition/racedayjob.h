#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/acquisition/raceday/raceday_runner.h"
#include "core/grid/grid.h"

namespace velbrook::gui {

class DownloadRunner;

// What the download window shows of race-day mode, swapped in on the window's thread.
struct RaceDayView {
    std::string date;                  // the race day, yyyymmdd
    Grid progress;                     // RaceDayProgressGrid
    std::optional<PlannedFetch> next;  // the next planned fetch, none when nothing is left
    LocalDateTime nextAt;              // when it is due
    bool fetching = false;             // a fetch is running (the count-down waits)
};

// Race-day mode of a download window: a RaceDayRunner run on the window's DownloadRunner (its
// one worker, so never beside another download of the window). The worker posts what the window
// shows; every start takes a new generation and posts of an older run are dropped.
class RaceDayJob final : public QObject {
    Q_OBJECT

  public:
    // Makes the waiter a run waits with; it is used on the worker only.
    using WaiterFactory = std::function<std::unique_ptr<RaceDayWaiter>(const Clock& clock)>;

    RaceDayJob(DownloadRunner& runner, const Clock& clock, std::string softwareId, QObject* parent = nullptr);
    ~RaceDayJob() override;

    // The clock and waiter of the runs from now on (tests replay a day with a stepping clock that
    // must be safe to read from the window's thread); no waiter: waiting in real time.
    void setTiming(const Clock& clock, WaiterFactory waiter = {});
    const Clock& clock() const { return *m_clock; }

    // Starts a run of today's plan on a copy of the meeting table; planOnly shows the plan and the
    // progress without fetching anything (a run that must leave the store as it is). False when
    // the runner is busy.
    bool start(const RaceDaySettings& settings, const MeetingTable& meetings, bool planOnly = false);
    // Ends the run: a fetch in progress stops before its next record, everything stored stays.
    void stop();
    bool running() const { return m_running; }
    // Fetches reported by the runs of this job, and the notices.
    int fetches() const { return m_fetches; }
    int failures() const { return m_failures; }

    // Called on the window's thread, for the newest run only.
    std::function<void(const RaceDayView&)> onView;
    std::function<void(const RaceDayFetchReport&)> onFetched;
    // The run ended (for a plan-only run: at once after its view).
    std::function<void(RaceDayEnd)> onEnded;

  private:
    class Poster;

    DownloadRunner& m_runner;
    const Clock* m_clock;
    std::string m_softwareId;
    WaiterFactory m_makeWaiter;
    std::shared_ptr<RaceDayRunner> m_run;  // the run of the current generation
    quint64 m_generation = 0;
    bool m_running = false;
    int m_fetches = 0;
    int m_failures = 0;
};

}  // namespace velbrook::gui
