/*
 * Runs the download window's buttons and the single downloads around them as sequences of steps
 * over the pdkRACE, pdkTOKU, pdkODDS, ChangesFetch and OwnersFetch downloaders. Each step goes
 * through runStep: under m_mutex it records how to stop the running downloader, so StopMode from
 * another thread reaches it, and it copies any non-completed end into the FlowResult. Each entry
 * point clears m_stopRequested and checks it between steps, and every downloader's tally is added
 * to the result. After steps that read race data, the meeting table is rebuilt from the program
 * folder, and later live steps use the rebuilt table.
 */
#include "core/acquisition/download/download_flows.h"

#include <cstdio>

#include "core/acquisition/download/change_fetch.h"
#include "core/acquisition/download/owner_fetch.h"
#include "core/acquisition/download/pdk_odds.h"
#include "core/acquisition/download/pdk_race.h"
#include "core/acquisition/download/pdk_toku.h"
#include "core/acquisition/download/stored_stream.h"
#include "core/acquisition/jv_link.h"
#include "core/store/store_layout.h"
#include "core/text/clock.h"

namespace velbrook {
namespace {

// Only ' ' is trimmed; an empty or all-space string becomes empty.
std::string trimSpaces(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string twoDigits(int n) {
    char buf[24];
    // Only the last two digits are kept, zero padded: 123 gives "23" and 7 gives "07".
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

std::string fourDigits(int n) {
    char buf[24];
    // Only the last four digits are kept, zero padded: 987 gives "0987".
    std::snprintf(buf, sizeof buf, "%04d", n % 10000);
    return buf;
}

// The race keys of the meeting table to fetch live data for, in table order.
template <typename Visit>
void forEachRaceKey(const MeetingTable& table, Visit visit) {
    // Meetings are visited in table order and each meeting's slots in order.
    for (const Meeting& m : table.meetings()) {
        for (const std::string& slot : m.Race) {
            const std::string key = trimSpaces(slot);
            // Blank slots and slots that are not 12 characters after trimming are passed over.
            // When visit returns false, the whole walk stops, not only the current meeting.
            if (key.size() == 12 && !visit(key)) return;
        }
    }
}

}  // namespace

// A failed write ends only its own stream (each JvOpen clears the stop flag), so the flow goes
// on with the next race, date or data spec; only the user's stop ends it.
bool EndsFlow(DownloadEnd end) { return end == DownloadEnd::Stopped; }

template <typename Download, typename Run>
DownloadEnd DownloadFlows::runStep(Download& download, FlowResult& result, Run run) {
    {
        std::lock_guard lock(m_mutex);
        // The lambda holds a reference to the downloader. It is cleared under the same lock before
        // runStep returns, so StopMode never calls a downloader after its step has ended.
        m_stopCurrent = [&download] { download.StopMode(); };
    }
    const DownloadEnd end = run();
    {
        std::lock_guard lock(m_mutex);
        m_stopCurrent = nullptr;
    }
    // A completed step leaves result.end as it was, so result.end keeps the last failure of the
    // flow.
    if (end != DownloadEnd::Completed) result.end = end;
    return end;
}

void DownloadFlows::StopMode() {
    // The flag is set before locking, so the flow stops at its next check even when no step is
    // running.
    m_stopRequested = true;
    std::lock_guard lock(m_mutex);
    if (m_stopCurrent) m_stopCurrent();
}

void DownloadFlows::rebuildMeetings(FlowResult& result) {
    result.meetings = BuildMeetingTable(m_env.programFolder, m_env.clock);
}

void DownloadFlows::finishPanels(const MeetingTable& meetings) {
    m_env.observer.setPanel(1, "ダウンロード終了");
    m_env.observer.setPanel(2, "");
    // Panel 3 shows the first meeting's date when the table has any meetings.
    if (meetings.Count() > 0) m_env.observer.setPanel(3, meetings.meeting(1).JvDate);
}

std::int32_t DownloadFlows::OpenDownloadWindow(const std::string& softwareId, const MeetingTable& meetings) {
    for (int p = 1; p <= 3; ++p) m_env.observer.setPanel(p, "");
    if (meetings.Count() > 0) m_env.observer.setPanel(3, meetings.meeting(1).JvDate);
    // The JVInit code is returned to the caller after the message; nothing else is done on
    // failure.
    const std::int32_t r = m_env.link.JVInit(softwareId);
    if (r != 0) m_env.observer.showMessage("JvInitエラー:", MessageIcon::None);
    return r;
}

bool DownloadFlows::liveOdds(FlowResult& result, const MeetingTable& meetings) {
    pdkODDS odds(m_env);
    long long total = 0, done = 0;
    // A first walk counts the keys so that progress has a total.
    forEachRaceKey(meetings, [&](const std::string&) { return ++total, true; });
    std::string lastDate;
    bool goOn = true;
    forEachRaceKey(meetings, [&](const std::string& key) {
        m_env.observer.progress(done++, total);
        // Each race key opens "0B30" for its race, and the first key of each new date also opens
        // "0B13" for that date. For keys A and B on one day and C on the next, the order is 0B30
        // A, 0B13 day1, 0B30 B, 0B30 C, 0B13 day2. A stop returns false both from the walk and
        // from this function.
        if (EndsFlow(runStep(odds, result, [&] { return odds.JvOpen("0B30", key); })) || m_stopRequested) {
            return goOn = false;
        }
        const std::string date = key.substr(0, 8);
        if (date != lastDate) {
            lastDate = date;
            if (EndsFlow(runStep(odds, result, [&] { return odds.JvOpen("0B13", date); })) || m_stopRequested) {
                return goOn = false;
            }
        }
        return true;
    });
    // Progress is set to full even when the walk stopped early.
    m_env.observer.progress(total, total);
    result.tally += odds.tally();
    return goOn;
}

bool DownloadFlows::liveResults(FlowResult& result, const MeetingTable& meetings) {
    pdkODDS odds(m_env);
    std::string lastDate;
    bool goOn = true;
    forEachRaceKey(meetings, [&](const std::string& key) {
        const std::string date = key.substr(0, 8);
        // Only the first key of each run of the same date opens "0B12", so each date is fetched
        // once while its keys are adjacent.
        if (date == lastDate) return true;
        lastDate = date;
        if (EndsFlow(runStep(odds, result, [&] { return odds.JvOpen("0B12", date); })) || m_stopRequested) {
            return goOn = false;
        }
        return true;
    });
    result.tally += odds.tally();
    return goOn;
}

FlowResult DownloadFlows::PressButton(PdkButton button, const MeetingTable& meetings) {
    m_stopRequested = false;
    FlowResult result;
    // The table the live downloads and the last panel go by: the one rebuilt here, if any.
    auto current = [&]() -> const MeetingTable& { return result.meetings ? *result.meetings : meetings; };
    m_env.observer.setPanel(1, "ダウンロード");
    auto stopped = [&](DownloadEnd end) { return EndsFlow(end) || m_stopRequested; };

    // RaceDayOdds reads the race data first, rebuilds the table, then runs the live odds below
    // over the new table.
    if (button == PdkButton::RaceDayOdds) {
        pdkRACE race(m_env);
        const DownloadEnd end = runStep(race, result, [&] { return race.JvOpen(); });
        result.tally += race.tally();
        if (stopped(end)) return result;
        rebuildMeetings(result);
    }
    // Week reads "RACE" from the stored start time with option 2; WeekSupplement also reads
    // "RCVN". Then the table is rebuilt and the day list is redrawn for the current year and
    // month.
    if (button == PdkButton::Week || button == PdkButton::WeekSupplement) {
        const std::string from = StoredFromTime(m_env.clock);
        {
            pdkTOKU toku(m_env);
            const DownloadEnd end = runStep(toku, result, [&] { return toku.JvOpen(from, "RACE", 2); });
            result.tally += toku.tally();
            if (stopped(end)) return result;
        }
        if (button == PdkButton::WeekSupplement) {
            pdkTOKU toku(m_env);
            const DownloadEnd end = runStep(toku, result, [&] { return toku.JvOpen(from, "RCVN", 2); });
            result.tally += toku.tally();
            if (stopped(end)) return result;
        }
        rebuildMeetings(result);
        const LocalDateTime now = m_env.clock.now();
        m_env.observer.rebuildDayList(fourDigits(now.year), twoDigits(now.month));
    }
    if (button == PdkButton::Odds || button == PdkButton::RaceDayOdds) {
        // A stopped live walk returns without finishPanels, so the panels keep their last texts.
        if (!liveOdds(result, current())) return result;
    }
    if (button == PdkButton::Results) {
        if (!liveResults(result, current())) return result;
    }
    if (button == PdkButton::MeetingInfo) {
        pdkRACE race(m_env);
        const DownloadEnd end = runStep(race, result, [&] { return race.JvOpen(); });
        result.tally += race.tally();
        if (stopped(end)) return result;
        rebuildMeetings(result);
    }
    finishPanels(current());
    return result;
}

FlowResult DownloadFlows::MeetingInformationWindow(const std::string& softwareId) {
    m_stopRequested = false;
    FlowResult result;
    // The JVInit code is ignored here, and the download runs anyway.
    m_env.link.JVInit(softwareId);
    // The window's one-shot timer: the download starts a second after the window shows.
    WaitMs(m_env.observer, m_env.sleeper, 1000);
    // A stop during the wait returns an empty result with no download.
    if (m_stopRequested) return result;
    pdkRACE race(m_env);
    const DownloadEnd end = runStep(race, result, [&] { return race.JvOpen(); });
    result.tally += race.tally();
    // The table is rebuilt after any end except a stop, including a failed read.
    if (!EndsFlow(end)) rebuildMeetings(result);
    return result;
}

FlowResult DownloadFlows::ChangesUpdate(const std::string& softwareId) {
    m_stopRequested = false;
    FlowResult result;
    // The table comes from the meeting file; when it is empty, Update fills it from RA records.
    // Because it is a local, the filled table is dropped afterwards.
    std::vector<InfoDay> days = LoadInfoDayTable(m_env.programFolder, m_env.clock);
    // A failed JVInit is counted and shown, but the update still runs.
    const std::int32_t r = m_env.link.JVInit(softwareId);
    if (r != 0) {
        ++result.tally.errors;
        m_env.observer.showMessage("JvInitエラー:" + std::to_string(r), MessageIcon::Critical);
    } else {
        m_env.observer.setPanel(1, "JvInit正常終了:0");
    }
    ChangesFetch fetch(m_env);
    runStep(fetch, result, [&] { return fetch.Update(days); });
    result.tally += fetch.tally();
    return result;
}

FlowResult DownloadFlows::LiveOdds(const std::string& raceKey) {
    m_stopRequested = false;
    FlowResult result;
    pdkODDS odds(m_env);
    runStep(odds, result, [&] { return odds.JvOpen("0B30", raceKey); });
    result.tally += odds.tally();
    return result;
}

FlowResult DownloadFlows::LiveResults(const std::string& date) {
    m_stopRequested = false;
    FlowResult result;
    pdkODDS odds(m_env);
    runStep(odds, result, [&] { return odds.JvOpen("0B12", date); });
    result.tally += odds.tally();
    return result;
}

FlowResult DownloadFlows::LiveChanges(const std::string& date) {
    m_stopRequested = false;
    FlowResult result;
    ChangesFetch fetch(m_env);
    runStep(fetch, result, [&] { return fetch.FetchDay(date); });
    result.tally += fetch.tally();
    return result;
}

FlowResult DownloadFlows::OwnersDownload(const std::string& softwareId, bool storeRecords) {
    m_stopRequested = false;
    FlowResult result;
    m_env.observer.setPanel(1, "データ：");
    m_env.observer.setPanel(2, "保存先：" + m_env.folders.master);
    // The folder below MasterDir that receives the owner files is made before the download.
    MakeDirectory(m_env.folders.master + "BN/");
    const std::int32_t r = m_env.link.JVInit(softwareId);
    // As in ChangesUpdate, a failed JVInit is reported but the download still runs.
    if (r != 0) {
        ++result.tally.errors;
        m_env.observer.showMessage("JvInitエラー:" + std::to_string(r), MessageIcon::Critical);
    }
    OwnersFetch fetch(m_env, storeRecords);
    runStep(fetch, result, [&] { return fetch.JvOpen(); });
    result.tally += fetch.tally();
    return result;
}

FlowResult DownloadFlows::ChangesUpdate(std::vector<InfoDay>& dayTable, std::vector<std::string>* fetched) {
    m_stopRequested = false;
    FlowResult result;
    ChangesFetch fetch(m_env);
    // Unlike the other flows, result.end is set from the step directly, so a completed update also
    // sets it.
    result.end = runStep(fetch, result, [&] { return fetch.Update(dayTable); });
    result.tally += fetch.tally();
    // The dates are copied only when the caller passes a place for them.
    if (fetched) *fetched = fetch.fetchedDates();
    return result;
}

FlowResult DownloadFlows::OwnersWeek(bool storeRecords) {
    m_stopRequested = false;
    FlowResult result;
    OwnersFetch fetch(m_env, storeRecords);
    result.end = runStep(fetch, result, [&] { return fetch.JvOpen(); });
    result.tally += fetch.tally();
    return result;
}

FlowResult DownloadFlows::DrawOwnerColours(const std::vector<std::pair<std::string, std::string>>& owners) {
    m_stopRequested = false;
    FlowResult result;
    for (const auto& [code, description] : owners) {
        // Pending events are handled before each owner, so a StopMode issued during the loop is
        // seen before the next drawing.
        m_env.observer.doEvents();
        if (m_stopRequested) {
            result.end = DownloadEnd::Stopped;
            break;
        }
        m_env.observer.setPanel(2, description + "　" + code);
        // A description that is empty after trimming spaces is skipped.
        const std::string text = trimSpaces(description);
        // The code comes from a record: only a code that names a file below MasterDir is drawn.
        const StorePath picture = OwnerColoursPath(m_env.folders, code);
        if (text.empty() || !picture) {
            ++result.tally.skipped;
            continue;
        }
        // The folder is made again for each owner that is drawn.
        MakeDirectory(m_env.folders.master + "BN/");
        m_env.link.JVFukuFile(text, picture.path);
        // One file is counted for each owner passed to JVFukuFile.
        ++result.tally.files;
    }
    return result;
}

FlowResult DownloadFlows::History(const std::string& softwareId, const std::string& fromDate) {
    m_stopRequested = false;
    FlowResult result;
    // Unlike the other flows, a failed JVInit ends this one at once as OpenError.
    const std::int32_t r = m_env.link.JVInit(softwareId);
    if (r != 0) {
        ++result.tally.errors;
        result.end = DownloadEnd::OpenError;
        m_env.observer.showMessage("JvInitエラー:" + std::to_string(r), MessageIcon::Critical);
        return result;
    }
    // A from-date that is not a date is refused by JVOpen (-112) with its message.
    pdkTOKU toku(m_env);
    // This read of past data does not write the meeting file.
    toku.setWritesMeetingFile(false);
    // "000000" appends a time of day to the yyyymmdd from-date. The "RACE" data is read with
    // option 1, where the weekly reads use 2.
    runStep(toku, result, [&] { return toku.JvOpen(fromDate + "000000", "RACE", 1); });
    result.tally += toku.tally();
    return result;
}

}  // namespace velbrook
