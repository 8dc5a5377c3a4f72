/*
 * Runs race-day mode: LoadRaceDayRaces reads each race of the day with its post time and what the
 * store holds, and PlanRaceDay turns that and m_progress into a time-ordered plan. Run takes the
 * plan's first fetch, waits for its minute through a RaceDayWaiter or runs it through execute,
 * then records the outcome and plans again. execute routes a fetch to its live download flow,
 * turns a failure into error text through QuietObserver, and after a changes fetch compares the
 * stored changes with m_known. Pause and Stop set atomic flags that Run checks between steps and
 * the waiter checks while waiting; Stop also reaches the running flows through m_flows under
 * m_mutex.
 */
#include "core/acquisition/raceday/raceday_runner.h"

#include <filesystem>
#include <system_error>

#include "core/acquisition/jv_error_text.h"
#include "core/acquisition/jv_link.h"
#include "core/records/atomic_file.h"
#include "core/records/change_records.h"
#include "core/records/code_tables.h"
#include "core/records/jv_den.h"
#include "core/records/record_file.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

std::string trimSpaces(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The same date as `day` at `minute` of the day with seconds zeroed: 905 gives 15:05:00.
LocalDateTime atMinute(const LocalDateTime& day, int minute) {
    LocalDateTime t = day;
    t.hour = minute / 60;
    t.minute = minute % 60;
    t.second = 0;
    return t;
}

}  // namespace

std::vector<RaceDayRace> LoadRaceDayRaces(const MeetingTable& meetings, const Folders& folders,
                                          const std::string& date) {
    std::vector<RaceDayRace> races;
    for (const Meeting& m : meetings.meetings()) {
        // Only the meetings of `date` count; each padded Race slot that trims to a valid key
        // becomes one race, in table order.
        if (m.xDate != date) continue;
        for (const std::string& slot : m.Race) {
            const std::string key = trimSpaces(slot);
            if (!IsRaceKey(key)) continue;
            // The post minute stays -1 unless a stored race card gives one, and a race left at -1
            // is not planned.
            RaceDayRace race{key, -1};
            if (const StorePath ra = RaceFilePath(folders, RaceArea::Race, "RA", key)) {
                JvDen den;
                if (den.Jv_Open_Loop(ra.path)) race.postMinute = MinuteOf(den.HassoTime());
            }
            // A stored post-time change overrides the card's time, but only when its time parses.
            if (const StorePath tc = RaceFilePath(folders, RaceArea::Odds, "TC", key)) {
                vHasso change;
                if (change.Jv_Open(tc.path)) {
                    const int moved = MinuteOf(change.HassoTime());
                    if (moved >= 0) race.postMinute = moved;
                }
            }
            race.finalOddsStored = ReadOddsSeriesInfo(folders, key).final;
            // Payouts count as stored when an HR file exists in either area; an error from the
            // file check counts as absent.
            for (RaceArea area : {RaceArea::Race, RaceArea::Odds}) {
                const StorePath hr = RaceFilePath(folders, area, "HR", key);
                std::error_code ec;
                race.payoutsStored = race.payoutsStored || (hr && std::filesystem::is_regular_file(hr.path, ec));
            }
            races.push_back(race);
        }
    }
    return races;
}

OddsSeriesInfo ReadOddsSeriesInfo(const Folders& folders, const std::string& raceKey) {
    OddsSeriesInfo info;
    // Counts the O1 lines of the race's win odds file; an absent or unreadable file gives zero
    // snapshots, no announcement and not final.
    const StorePath path = RaceFilePath(folders, RaceArea::Odds, "O1", raceKey, {}, RaceFileExt::Odz);
    std::string contents;
    if (!path || !readWholeFile(path.path, contents)) return info;
    std::string_view rest = contents;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() < 2 || line.substr(0, 2) != "O1") continue;
        ++info.snapshots;
        // Stage "1" is an interim snapshot whose announcement is kept, so the last one read wins;
        // "0" is only counted; any other stage marks the series final.
        const std::string_view stage = RecordField(line, 3, 1);
        if (stage == "1") {
            info.lastAnnounced = std::string(RecordField(line, 28, 8));
        } else if (stage != "0") {
            info.final = true;
        }
    }
    return info;
}

Grid RaceDayProgressGrid(const std::vector<RaceDayRace>& races, const RaceDayProgress& progress,
                         const Folders& folders) {
    Grid grid({{"レース", 1200, Align::Left},
               {"発走", 750, Align::Center},
               {"取得数", 750, Align::Right},
               {"最終オッズ", 1000, Align::Center},
               {"最終取得", 1000, Align::Center},
               {"成績", 600, Align::Center}});
    for (const RaceDayRace& race : races) {
        // The key's last two characters are read as a decimal number, so "05" shows as 5R after
        // the name of the course in characters 8 and 9.
        const std::string number = race.key.substr(10, 2);
        const std::string name =
            BabaName(race.key.substr(8, 2)) + std::to_string((number[0] - '0') * 10 + (number[1] - '0')) + "R";
        const OddsSeriesInfo info = ReadOddsSeriesInfo(folders, race.key);
        std::string last;
        // MMddhhmm becomes hh:mm, so 06011435 gives 14:35; any other length leaves the cell empty.
        if (info.lastAnnounced.size() == 8)
            last = info.lastAnnounced.substr(4, 2) + ":" + info.lastAnnounced.substr(6, 2);
        const auto fetched = progress.lastOdds.find(race.key);
        grid.addRow({name, MinuteText(race.postMinute), std::to_string(info.snapshots), last,
                     fetched == progress.lastOdds.end() ? std::string() : MinuteText(fetched->second),
                     progress.resultsDone.count(race.key) || race.payoutsStored ? "済" : ""});
    }
    return grid;
}

bool SleepingWaiter::waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) {
    // Polls once a second, so a cancel is seen within about a second; the last check makes a
    // cancel during the final sleep return false as well.
    while (m_clock.now() < at) {
        if (cancel) return false;
        m_sleeper.sleepMs(1000);
    }
    return !cancel;
}

bool SteppingWaiter::waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) {
    if (cancel) return false;
    // The clock only moves forward; a moment already past returns at once.
    if (m_clock.now() < at) m_clock.set(at);
    return true;
}

// Passes panels on and keeps message boxes as text.
class RaceDayRunner::QuietObserver final : public DownloadObserver {
  public:
    explicit QuietObserver(DownloadObserver& inner) : m_inner(inner) {}
    void setPanel(int panel, const std::string& text) override {
        if (panel == 1) m_panel1 = text;
        m_inner.setPanel(panel, text);
    }
    void showMessage(const std::string& text, MessageIcon) override {
        // Only the first message of a fetch is kept, and no message box reaches the inner
        // observer.
        if (m_message.empty()) m_message = text;
    }
    void doEvents() override { m_inner.doEvents(); }
    void progress(long long done, long long total) override { m_inner.progress(done, total); }

    void clear() {
        m_message.clear();
        m_panel1.clear();
    }
    std::string m_message;
    std::string m_panel1;

  private:
    DownloadObserver& m_inner;
};

RaceDayRunner::RaceDayRunner(DownloadEnvironment& env, std::string softwareId, RaceDaySettings settings)
    : m_env(env), m_softwareId(std::move(softwareId)), m_settings(settings) {}

std::vector<PlannedFetch> RaceDayRunner::Plan(const MeetingTable& meetings) const {
    const LocalDateTime now = m_env.clock.now();
    const std::string date = TodayText(m_env.clock);
    return PlanRaceDay(date, LoadRaceDayRaces(meetings, m_env.folders, date), m_settings, m_progress, MinuteOfDay(now));
}

// Setting m_cancel wakes a waiting Run; the fetch in progress is left to finish, and Run returns
// Paused at its next check.
void RaceDayRunner::Pause() {
    m_pause = true;
    m_cancel = true;
}

void RaceDayRunner::Stop() {
    m_stop = true;
    m_cancel = true;
    // Under the mutex, Run cannot release the flows between the check and the call; StopMode cuts
    // the fetch in progress short.
    std::lock_guard lock(m_mutex);
    if (m_flows) m_flows->StopMode();
}

RaceDayFetchReport RaceDayRunner::execute(DownloadFlows& flows, QuietObserver& quiet, const PlannedFetch& fetch,
                                          const std::string& date) {
    quiet.clear();
    RaceDayFetchReport report;
    report.fetch = fetch;
    report.at = m_env.clock.now();
    // The service is initialised once, and again only after a failed init or an open error; a
    // failed init counts one error and runs no flow.
    if (!m_initialised) {
        const std::int32_t r = m_env.link.JVInit(m_softwareId);
        m_initialised = r == 0;
        if (!m_initialised) {
            report.error = "JvInitエラー:" + std::to_string(r);
            ++report.tally.errors;
            return report;
        }
    }
    FlowResult result;
    switch (fetch.kind) {
        case RaceDayFetchKind::Changes:
            result = flows.LiveChanges(fetch.key);
            break;
        case RaceDayFetchKind::Odds:
            result = flows.LiveOdds(fetch.key);
            break;
        case RaceDayFetchKind::Results:
            result = flows.LiveResults(fetch.key);
            break;
    }
    report.tally = result.tally;
    // Success needs a flow without failure and a completed download; anything else leads Run to
    // record a failure, which sets a retry minute.
    report.succeeded = !result.failed() && result.end == DownloadEnd::Completed;
    if (!report.succeeded) {
        // The error text is the first message box, else the panel 1 text for an open error, else a
        // fixed word for a stop or a receive error.
        if (!quiet.m_message.empty()) {
            report.error = quiet.m_message;
        } else if (result.end == DownloadEnd::OpenError) {
            report.error = quiet.m_panel1;
        } else if (result.end == DownloadEnd::Stopped) {
            report.error = "中止";
        } else {
            report.error = "受信エラー";
        }
        // The service's state is unknown after an error: initialise again before the retry.
        if (result.end == DownloadEnd::OpenError) m_initialised = false;
    }
    if (fetch.kind == RaceDayFetchKind::Changes) {
        // Whatever the fetch stored counts, even when it was cut short.
        KnownChanges after = ReadKnownChanges(m_env.folders, date);
        // m_known moves on to what is stored now, so each change is reported once; the notices
        // also accumulate in m_notices for the runner's whole life.
        report.notices = NewChanges(m_known, after);
        m_known = std::move(after);
        m_notices.insert(m_notices.end(), report.notices.begin(), report.notices.end());
    }
    return report;
}

RaceDayEnd RaceDayRunner::Run(const MeetingTable& meetings, RaceDayListener& listener, RaceDayWaiter& waiter,
                              int untilMinute) {
    // Flags left by an earlier Pause or Stop are cleared, so calling Run again resumes.
    m_pause = false;
    m_stop = false;
    m_cancel = false;
    QuietObserver quiet(m_env.observer);
    // The flows of this run talk to the quiet observer instead of the real one; everything else is
    // shared with the runner's environment.
    DownloadEnvironment env{m_env.link, quiet, m_env.sleeper, m_env.clock, m_env.folders, m_env.programFolder};
    DownloadFlows flows(env);
    {
        std::lock_guard lock(m_mutex);
        m_flows = &flows;
    }
    // Clears m_flows on every return from Run, so a later Stop never calls into flows that lived
    // on this stack.
    struct Release {
        RaceDayRunner& r;
        ~Release() {
            std::lock_guard lock(r.m_mutex);
            r.m_flows = nullptr;
        }
    } release{*this};

    const std::string date = TodayText(m_env.clock);
    // Known changes are read once per date, so a run on a new date treats every change already
    // stored that day as known.
    if (m_knownDate != date) {
        // The changes in the store when the day's run begins are known; a resumed run keeps
        // what it knew.
        m_known = ReadKnownChanges(m_env.folders, date);
        m_knownDate = date;
    }
    m_races = LoadRaceDayRaces(meetings, m_env.folders, date);
    bool any = false;
    for (const RaceDayRace& r : m_races) any = any || r.postMinute >= 0;
    if (!any) return RaceDayEnd::NoRaces;

    for (;;) {
        if (m_stop) return RaceDayEnd::Stopped;
        if (m_pause) return RaceDayEnd::Paused;
        const LocalDateTime now = m_env.clock.now();
        if (TodayText(m_env.clock) != date) return RaceDayEnd::Finished;
        const int minute = MinuteOfDay(now);
        if (untilMinute >= 0 && minute >= untilMinute) return RaceDayEnd::Until;
        const std::vector<PlannedFetch> plan = PlanRaceDay(date, m_races, m_settings, m_progress, minute);
        if (plan.empty()) return RaceDayEnd::Finished;
        const PlannedFetch& next = plan.front();
        // The first fetch is due later: wait for it, or for `untilMinute` if that comes first,
        // then plan again, because a cancel can end the wait early.
        if (next.minute > minute) {
            const int target = untilMinute >= 0 ? std::min(untilMinute, next.minute) : next.minute;
            listener.waiting(next, atMinute(now, next.minute));
            waiter.waitUntil(atMinute(now, target), m_cancel);
            continue;
        }
        RaceDayFetchReport report = execute(flows, quiet, next, date);
        // The outcome is recorded at the minute the loop began, so the slots up to it count as
        // fetched, or a retry is set from it.
        RecordRaceDayFetch(m_progress, next, m_races, m_settings, minute, report.succeeded);
        // A changes fetch can move post times, so the races are read again before the next plan.
        if (next.kind == RaceDayFetchKind::Changes) m_races = LoadRaceDayRaces(meetings, m_env.folders, date);
        listener.fetched(report);
    }
}

}  // namespace velbrook
