/*
 * Fetches the race-day change records ("0B14") for each racing day and stores them.
 * LoadInfoDayTable reads a day table from the meeting file. ChangesFetch::Update fills an empty
 * table from the RA records of a stored stream, then calls FetchDay once for each date that is not
 * in the future. FetchDay opens a real-time stream and reads it record by record. handle collects
 * WE records in memory, one text per weather file, and passes the change kinds to
 * StoreWriter::storeLive. The weather files are written only after a read that completed. StopMode
 * sets m_stop to -1, which is checked between days and before each record; all counts go to
 * m_tally.
 */
#include "core/acquisition/download/change_fetch.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "core/acquisition/download/stored_stream.h"
#include "core/acquisition/jv_error_text.h"
#include "core/acquisition/jv_link.h"
#include "core/records/atomic_file.h"
#include "core/records/code_tables.h"
#include "core/store/store_layout.h"
#include "core/text/clock.h"

namespace velbrook {
namespace {

// Ends each WE record appended to a weather file.
constexpr std::string_view kCrLf = "\r\n";

// These kinds are stored by the live rule; WE records are handled before this check, and any other
// kind is counted as skipped.
bool isChangeKind(std::string_view kind) {
    return kind == "TC" || kind == "CC" || kind == "WH" || kind == "DM" || kind == "AV" || kind == "JC";
}

// The local modification date of a file as yyyymmdd; empty when it cannot be read.
std::string modificationDate(const std::string& path) {
    // A failed stat gives an empty date, which LoadInfoDayTable treats as "no table".
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    // The date is taken in the local time zone.
    localtime_r(&t, &tm);
    char buf[40];
    // Zero padding keeps the text at eight digits, so a plain string comparison orders dates
    // correctly.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

}  // namespace

std::vector<InfoDay> LoadInfoDayTable(const std::string& programFolder, const Clock& clock) {
    std::vector<InfoDay> days;
    const std::string path = MeetingFilePath(programFolder);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return days;
    const std::string modified = modificationDate(path);
    // Both values are yyyymmdd text, so ">" compares dates. A file modified after today, for
    // example when the clock is behind, gives an empty table.
    if (modified.empty() || modified > TodayText(clock)) return days;
    std::string contents;
    if (!readWholeFile(path, contents)) return days;
    std::string_view rest = contents;
    std::string previous;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // Without a newline, the whole rest is consumed, so the last line is handled and the loop
        // ends.
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The day and course are read from offset 11: eight characters of date, then two of
        // course.
        if (line.size() < 23) continue;
        const std::string dayCourse(line.substr(11, 10));
        // Only adjacent repeats are collapsed; the same day and course after a different one is
        // added again.
        if (dayCourse == previous) continue;
        previous = dayCourse;
        days.push_back({dayCourse.substr(0, 8), dayCourse.substr(8, 2)});
    }
    return days;
}

// StoreWriter calls this through StoreObserver when a one-record write fails; storeLive then
// returns and the fetch reads on.
void ChangesFetch::reportWriteError(const std::string& message) {
    // The record is skipped; reading goes on.
    ++m_tally.errors;
    m_env.observer.showMessage(message, MessageIcon::Critical);
}

DownloadEnd ChangesFetch::fillDayTable(std::vector<InfoDay>& dayTable) {
    StoredPanels panels;
    panels.main = 1;
    panels.detail = 0;
    panels.status = 1;
    panels.startTexts = false;
    StoredStream stream(m_env, panels, m_stop, m_tally);
    // The table holds only the RA days of this read.
    dayTable.clear();
    // The "RACE" data is read from the start of the year with option 2. Each RA record adds its
    // date field (12, 8) and course field (20, 2); the first record of another kind skips the rest
    // of its file.
    const DownloadEnd end = stream.run("RACE", YearStartFromTime(m_env.clock), 2, [&](std::string_view record) {
        if (record.substr(0, 2) == "RA") {
            dayTable.push_back({std::string(RecordField(record, 12, 8)), std::string(RecordField(record, 20, 2))});
            return RecordAction::Next;
        }
        return RecordAction::SkipFile;
    });
    m_env.observer.setPanel(1, "");
    return end;
}

DownloadEnd ChangesFetch::Update(std::vector<InfoDay>& dayTable) {
    // Clearing the flag keeps a StopMode from an earlier run from ending this one. Clearing
    // m_fetched makes fetchedDates describe only this run.
    m_stop = 0;
    m_fetched.clear();
    DownloadEnd end = DownloadEnd::Completed;
    // The result of the table fill becomes the starting result; a later failed day replaces it.
    if (dayTable.empty()) end = fillDayTable(dayTable);
    const std::string today = TodayText(m_env.clock);
    std::string last;
    for (const InfoDay& day : dayTable) {
        if (m_stop == -1) {
            end = DownloadEnd::Stopped;
            break;
        }
        // last holds the date fetched most recently. A date with two courses next to each other in
        // the table is fetched once, because FetchDay works per date; the same date coming back
        // after another date is fetched again.
        if (day.date > today || day.date == last) continue;
        last = day.date;
        m_env.observer.setPanel(1, day.date);
        m_fetched.push_back(day.date);
        const DownloadEnd dayEnd = FetchDay(day.date);
        // A later day that completes does not reset an earlier failure, so the result is the last
        // non-completed day's end.
        if (dayEnd != DownloadEnd::Completed) end = dayEnd;
    }
    m_env.observer.setPanel(1, "");
    return end;
}

DownloadEnd ChangesFetch::FetchDay(const std::string& date) {
    JvLink& link = m_env.link;
    DownloadObserver& obs = m_env.observer;
    const std::int32_t r = link.JVRTOpen("0B14", date);
    // If the open fails, the error text goes to panel 1, the link is closed, and the day ends as
    // OpenError.
    if (r != 0) {
        obs.setPanel(1, JvErrorText(r));
        link.JVClose();
        ++m_tally.errors;
        return DownloadEnd::OpenError;
    }
    ++m_tally.streams;
    std::string buffer(static_cast<std::size_t>(kJvReadBufferSize), '\0');
    std::string fileName;
    // Weather files of this fetch: each is emptied when its key first comes up and then receives
    // every WE record of the fetch in arrival order; all are written when the reading ends.
    std::map<std::string, std::string> weather;
    std::string weatherName;
    DownloadEnd end = DownloadEnd::Completed;
    try {
        for (;;) {
            obs.doEvents();
            if (m_stop == -1) {
                end = DownloadEnd::Stopped;
                break;
            }
            // size is passed in as the buffer's capacity; JVRead returns the record length in rr.
            std::int32_t size = kJvReadBufferSize;
            const std::int32_t rr = link.JVRead(buffer, size, fileName);
            // Codes -402 and -403 delete the file named by the read, and the day ends as
            // DamagedFile.
            if (rr == -402 || rr == -403) {
                link.JVFiledelete(fileName);
                obs.setPanel(1, "異常ファイルを削除しました。");
                ++m_tally.errors;
                end = DownloadEnd::DamagedFile;
                break;
            }
            // Code -3 waits kDownloadingWaitMs before reading again; -1 reads again at once.
            if (rr == -3) {
                WaitMs(obs, m_env.sleeper, kDownloadingWaitMs);
                continue;
            }
            if (rr == -1) continue;
            // Zero is the normal end of the stream; any other negative code ends the day as
            // ReadError.
            if (rr <= 0) {
                if (rr < 0) {
                    ++m_tally.errors;
                    end = DownloadEnd::ReadError;
                }
                break;
            }
            ++m_tally.records;
            // Only the first rr bytes of the buffer belong to this record.
            handle(CutRecord(std::string_view(buffer).substr(0, static_cast<std::size_t>(rr))), weather, weatherName);
        }
    } catch (const std::exception& e) {
        // The message names weatherName, the last weather file set by handle; it is empty if no WE
        // record came.
        const RuntimeError err = RuntimeErrorOf(e);
        ++m_tally.errors;
        obs.showMessage(StoreWriteErrorMessage(weatherName, StoreError{err.number, err.description}),
                        MessageIcon::Critical);
        end = DownloadEnd::RuntimeError;
    }
    // A weather file is rebuilt from the whole fetch, so a fetch cut short must not replace it
    // with the part it read.
    if (end == DownloadEnd::Completed && !writeWeather(weather)) end = DownloadEnd::WriteFailed;
    // The link is closed on every path after the open succeeds, and after the weather files are
    // written.
    link.JVClose();
    return end;
}

void ChangesFetch::handle(std::string_view record, std::map<std::string, std::string>& weather,
                          std::string& weatherName) {
    const std::string_view kind = record.substr(0, 2);
    const std::string_view date = RecordField(record, 12, 8);
    // Panel 1 shows the record's date followed by the course name.
    m_env.observer.setPanel(1, std::string(date) + BabaName(RecordField(record, 20, 2)));
    if (kind == "WE") {
        const StorePath folder = RaceDayFolder(m_env.folders, RaceArea::Odds, date);
        const StorePath path = WeatherFilePath(m_env.folders, RaceArea::Odds, date, RecordField(record, 20, 2));
        // A date or course that the layout rejects gives a false StorePath; the record is then
        // skipped and nothing is created.
        if (!folder || !path) {
            ++m_tally.skipped;
            return;
        }
        MakeDirectory(folder.path);
        weatherName = std::filesystem::path(path.path).filename().string();
        // The entry is created before the check below, so a key that receives only skipped records
        // is still written as an empty file.
        std::string& contents = weather[path.path];  // a new key starts empty
        if (RecordField(record, 3, 1) == "0") {
            ++m_tally.skipped;
            return;
        }
        // Records are appended in arrival order, each ending with CR LF.
        contents.append(record).append(kCrLf);
        ++m_tally.stored;
        return;
    }
    if (!isChangeKind(kind)) {
        ++m_tally.skipped;
        return;
    }
    // A changed outcome counts one stored record and one file. A stop outcome counts neither
    // stored nor skipped; any other outcome counts as skipped.
    const StoreOutcome outcome = m_writer.storeLive(record);
    if (outcome.changed()) {
        ++m_tally.stored;
        ++m_tally.files;
    } else if (!outcome.stop()) {
        ++m_tally.skipped;
    }
}

bool ChangesFetch::writeWeather(const std::map<std::string, std::string>& weather) {
    bool ok = true;
    // Each file is written on its own; a failed file is counted and reported, the rest are still
    // written, and the result is false if any file failed.
    for (const auto& [path, contents] : weather) {
        int err = 0;
        // err receives the errno-style code that StoreErrorFromErrno turns into the message's
        // error.
        if (writeFileAtomic(path, contents, nullptr, &err)) {
            ++m_tally.files;
            continue;
        }
        ok = false;
        ++m_tally.errors;
        m_env.observer.showMessage(
            StoreWriteErrorMessage(std::filesystem::path(path).filename().string(), StoreErrorFromErrno(err)),
            MessageIcon::Critical);
    }
    return ok;
}

}  // namespace velbrook
