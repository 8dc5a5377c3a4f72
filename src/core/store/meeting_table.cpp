/*
 * Builds the week's meeting table from the meeting file, read through JvDen. Each record for which
 * DataKubunFlag is true becomes a row of course name, dates, race number and race key. The rows
 * are sorted by key and folded in order: consecutive rows with the same date and course code form
 * one Meeting, whose race slots hold the keys. MeetingFileProblem explains a failure that
 * BuildMeetingTable keeps silent.
 */
#include "core/store/meeting_table.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/records/atomic_file.h"
#include "core/records/jv_den.h"
#include "core/records/sort.h"
#include "core/store/store_layout.h"
#include "core/text/clock.h"

namespace velbrook {
namespace {

// Row fields of the build, 1-based as the sort counts them.
enum Field { kBaba = 1, kDate, kJvDate, kMonth, kDay, kRace, kKey, kFieldCount = kKey };

// Reads the leading decimal digits; text that does not start with a digit gives 0, which the
// caller treats as no slot. For example "07" gives 7 and "" gives 0.
int raceNumber(const std::string& race) {
    int n = 0;
    const auto [p, ec] = std::from_chars(race.data(), race.data() + race.size(), n);
    return ec == std::errc() ? n : 0;
}

}  // namespace

std::string MeetingFileProblem(const std::string& programFolder) {
    const std::string path = MeetingFilePath(programFolder);
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link counts as present and goes on to
    // the open below instead of being taken as a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    int err = 0;
    std::FILE* f = openRegularFile(path, &err);
    if (!f) return path + ": " + FileErrorText(err) + "; no meetings read";
    std::fclose(f);
    return {};
}

MeetingTable BuildMeetingTable(const std::string& programFolder, const Clock& clock) {
    const std::string path = MeetingFilePath(programFolder);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};

    const std::string today = TodayText(clock);
    TextRows rows;
    long todayRows = 0;
    JvDen den;
    if (!den.KS_Open(path)) return {};
    // Records are numbered 1..Count(). A failed read, or a record whose DataKubunFlag is false, is
    // skipped rather than ending the build.
    for (int n = 1; n <= den.Count(); ++n) {
        if (!den.KS_READ(n) || !den.DataKubunFlag()) continue;
        const std::string date = den.xDate();
        rows.push_back(
            {den.Baba(), date, den.JvDate(), den.Month(), den.Day(), den.Race(), date + den.BabaNo() + den.Race()});
        if (date == today) ++todayRows;
    }
    den.KS_Close();
    // Sorting by key (date, course code, race number) brings each meeting's races together. The
    // fold below depends on this, because it opens a new meeting only when the date or course code
    // differs from the previous row.
    Sort::Sort_Min_Preserve_Text(rows, static_cast<long>(rows.size()), kKey, kFieldCount);

    std::vector<Meeting> meetings;
    std::string prevDate, prevCourse;
    for (const auto& row : rows) {
        const std::string& date = row[kDate - 1];
        // todayRows > 0 means today is a racing day, so rows of earlier days are dropped; on any
        // other day every row is kept.
        if (todayRows > 0 && date < today) continue;
        // The course code, not its name: two codes without a name must not merge.
        const std::string& key = row[kKey - 1];
        // The key is yyyymmdd, course code, race number, so characters 8..9 are the course code: a
        // key ending in "0511" gives course "05" and race "11". A key shorter than 10 characters
        // gives an empty course.
        const std::string course = key.size() >= 10 ? key.substr(8, 2) : std::string();
        if (meetings.empty() || prevDate != date || prevCourse != course) {
            Meeting m;
            m.Baba = row[kBaba - 1];
            m.xDate = date;
            m.JvDate = row[kJvDate - 1];
            m.Month = row[kMonth - 1];
            m.Day = row[kDay - 1];
            meetings.push_back(std::move(m));
        }
        prevDate = date;
        prevCourse = course;
        const int r = raceNumber(row[kRace - 1]);
        // Race numbers outside 1..12 fill no slot; a number repeated within one meeting keeps the
        // later row's key.
        if (r >= 1 && r <= 12) meetings.back().Race[static_cast<std::size_t>(r - 1)] = row[kKey - 1];
    }
    return MeetingTable(std::move(meetings));
}

}  // namespace velbrook
