/*
 * Runs race-day mode as a single flow on the shared DownloadRunner. start hands the runner a
 * closure that, on the worker, builds a RaceDayRunner, passes it to the window's thread so stop
 * can reach it, and then either posts one plan view (plan-only) or runs the whole day. A Poster
 * forwards the runner's progress to the window's thread as queued calls. A generation number,
 * raised on each start and on destruction, makes calls queued by an older run do nothing. The
 * final queued call clears m_running and m_run and reports how the day ended.
 */
#include "gui/acquisition/racedayjob.h"

#include "core/text/clock.h"
#include "gui/acquisition/downloadrunner.h"

namespace velbrook::gui {
namespace {

// Waits in real time, a second at a time.
class RealWaiter final : public RaceDayWaiter {
  public:
    // m_sleeper is declared before m_waiter, so it is already constructed when m_waiter receives
    // it.
    explicit RealWaiter(const Clock& clock) : m_waiter(clock, m_sleeper) {}
    bool waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) override {
        return m_waiter.waitUntil(at, cancel);
    }

  private:
    SystemSleeper m_sleeper;
    SleepingWaiter m_waiter;
};

// Keeps the date of day and sets the time of day from a minute count; for example, minute 615
// gives 10:15:00.
LocalDateTime atMinute(const LocalDateTime& day, int minute) {
    LocalDateTime t = day;
    t.hour = minute / 60;
    t.minute = minute % 60;
    t.second = 0;
    return t;
}

}  // namespace

// Hears the runner on the worker and posts what the window shows.
class RaceDayJob::Poster final : public RaceDayListener {
  public:
    Poster(RaceDayJob& job, quint64 generation, const RaceDayRunner& run, const Folders& folders, std::string date)
        : m_job(job), m_generation(generation), m_run(run), m_folders(folders), m_date(std::move(date)) {}

    void fetched(const RaceDayFetchReport& report) override {
        // The grid is built on the worker from the runner's current state, and the last field
        // marks the view as fetching.
        RaceDayView view{m_date, RaceDayProgressGrid(m_run.races(), m_run.progress(), m_folders), {}, {}, true};
        post([report, view = std::move(view)](RaceDayJob& job) {
            // The counters change only on the window's thread, inside the posted call.
            ++job.m_fetches;
            if (!report.succeeded) ++job.m_failures;
            if (job.onView) job.onView(view);
            if (job.onFetched) job.onFetched(report);
        });
    }
    void waiting(const PlannedFetch& next, const LocalDateTime& at) override {
        view(RaceDayView{m_date, RaceDayProgressGrid(m_run.races(), m_run.progress(), m_folders), next, at, false});
    }
    void view(RaceDayView view) {
        post([view = std::move(view)](RaceDayJob& job) {
            if (job.onView) job.onView(view);
        });
    }
    // Runs fn on the window's thread unless a newer run has started meanwhile.
    void post(std::function<void(RaceDayJob&)> fn) {
        QMetaObject::invokeMethod(
            &m_job,
            [&job = m_job, generation = m_generation, fn = std::move(fn)] {
                // The check runs on the window's thread, where m_generation is raised, so a call
                // from a previous run is dropped.
                if (generation == job.m_generation) fn(job);
            },
            Qt::QueuedConnection);
    }

  private:
    RaceDayJob& m_job;
    quint64 m_generation;
    const RaceDayRunner& m_run;
    const Folders& m_folders;
    std::string m_date;
};

RaceDayJob::RaceDayJob(DownloadRunner& runner, const Clock& clock, std::string softwareId, QObject* parent)
    : QObject(parent),
      m_runner(runner),
      m_clock(&clock),
      m_softwareId(std::move(softwareId)),
      m_makeWaiter([](const Clock& c) { return std::make_unique<RealWaiter>(c); }) {}

RaceDayJob::~RaceDayJob() {
    // Stops any run, then raises the generation so that queued posts find no matching run.
    stop();
    // Posts still queued find no run of theirs.
    ++m_generation;
}

void RaceDayJob::setTiming(const Clock& clock, WaiterFactory waiter) {
    m_clock = &clock;
    // An empty factory restores the real-time waiter.
    m_makeWaiter = waiter ? std::move(waiter) : [](const Clock& c) { return std::make_unique<RealWaiter>(c); };
}

bool RaceDayJob::start(const RaceDaySettings& settings, const MeetingTable& meetings, bool planOnly) {
    // The job refuses while a run is on, or while the shared runner is busy with any flow.
    if (m_running || m_runner.busy()) return false;
    const quint64 generation = ++m_generation;
    m_run.reset();
    const Clock& clock = *m_clock;
    const bool started =
        m_runner.start([this, generation, settings, planOnly, sid = m_softwareId, &clock, makeWaiter = m_makeWaiter,
                        tables = meetings](DownloadFlows&, const MeetingTable&) -> FlowResult {
            const DownloadEnvironment& base = m_runner.environment();
            // The runner's environment is used except for the clock, which is the one chosen by
            // setTiming.
            DownloadEnvironment env{base.link, base.observer, base.sleeper, clock, base.folders, base.programFolder};
            auto runner = std::make_shared<RaceDayRunner>(env, sid, settings);
            // The runner goes to the window's thread, so that a stop reaches it; a stop asked for
            // before it got there is passed on at once.
            QMetaObject::invokeMethod(
                this,
                [this, generation, runner] {
                    if (generation != m_generation) return;
                    m_run = runner;
                    if (!m_running) runner->Stop();
                },
                Qt::BlockingQueuedConnection);
            const std::string date = TodayText(clock);
            Poster poster(*this, generation, *runner, env.folders, date);
            RaceDayEnd end = RaceDayEnd::NoRaces;
            // Plan-only stores nothing. It shows the first planned fetch and ends as Paused, or as
            // NoRaces when the plan is empty.
            if (planOnly) {
                const std::vector<RaceDayRace> races = LoadRaceDayRaces(tables, env.folders, date);
                const std::vector<PlannedFetch> plan = runner->Plan(tables);
                RaceDayView view{date, RaceDayProgressGrid(races, RaceDayProgress{}, env.folders), {}, {}, false};
                if (!plan.empty()) {
                    view.next = plan.front();
                    view.nextAt = atMinute(clock.now(), plan.front().minute);
                }
                poster.view(std::move(view));
                end = plan.empty() ? RaceDayEnd::NoRaces : RaceDayEnd::Paused;
            } else {
                std::unique_ptr<RaceDayWaiter> waiter = makeWaiter(clock);
                end = runner->Run(tables, poster, *waiter);
                // Every race's state as the run leaves it (also when it had nothing left to fetch).
                if (end != RaceDayEnd::NoRaces) {
                    poster.view(RaceDayView{
                        date, RaceDayProgressGrid(runner->races(), runner->progress(), env.folders), {}, {}, false});
                }
            }
            // The closing post runs only if no newer run has started, and it clears the job state
            // before onEnded so that a callback can start again.
            poster.post([end](RaceDayJob& job) {
                job.m_running = false;
                job.m_run.reset();
                if (job.onEnded) job.onEnded(end);
            });
            return FlowResult{};
        });
    if (!started) return false;
    // m_running is set only after the runner accepted the flow; a refused start leaves the job
    // idle.
    m_running = true;
    return true;
}

void RaceDayJob::stop() {
    if (!m_running) return;
    m_running = false;
    // m_run is empty until the worker has passed the runner over, and the hand-over itself stops
    // it when m_running is already false.
    if (m_run) m_run->Stop();
    m_runner.stop();
}

}  // namespace velbrook::gui
