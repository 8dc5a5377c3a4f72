/*
 * Reads the betting software's fixed-length vote log files and turns their bets into list rows.
 * ParseVoteLog cuts the bytes into 2,142-byte VoteRecords and drops those whose date fields are no
 * date. Each record hands out up to 50 VoteEntry views of 42 bytes, and every field accessor
 * decodes its slice from CP932 and trims it on each call. AppendVoteRows and VoteEntriesOfRace
 * walk records and entries in order and skip entries with a blank venue. VoteRowOf maps one entry
 * and its record onto the 16 list columns, moving a bet sold on an earlier day to its race day.
 */
#include "core/betting/vote_log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/betting/bet_list.h"
#include "core/records/atomic_file.h"
#include "core/store/meeting_table.h"
#include "core/text/clock.h"
#include "core/text/cp932.h"
#include "core/text/dates.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"
#include "core/text/width_conv.h"

namespace velbrook {
namespace {

// Bytes of a fixed-length field, padded with spaces when the record is short.
std::string_view slice(const std::string& bytes, std::size_t offset, std::size_t length) {
    // Offsets past the end give an empty view; substr shortens a field that the end of the bytes
    // cuts.
    if (offset >= bytes.size()) return {};
    return std::string_view(bytes).substr(offset, length);
}

// Decoded and trimmed; NUL padding and every other control character count as blank, so none
// reaches a list, a grid or a TSV line (no CP932 trail byte is one).
std::string decodedField(std::string_view bytes) {
    std::string raw(bytes);
    std::replace_if(
        raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    return Trim(decodeCp932(raw));
}

std::string plainNumber(double v) { return VbFormat(v, "0"); }

std::optional<CivilDate> dateOf(const VoteRecord& r) {
    const std::string y = r.Year(), m = r.Month(), d = r.Day();
    // Each part must decode to exactly its field width, so blank or partly blank fields are
    // refused before parseDate sees the joined text.
    if (y.size() != 4 || m.size() != 2 || d.size() != 2) return std::nullopt;
    return parseDate(y + m + d);
}

constexpr std::array<std::string_view, 7> kWeekdayNames{"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

// ---- VoteEntry -------------------------------------------------------------------------------

VoteEntry::VoteEntry(std::string_view bytes) : m_bytes(bytes.substr(0, kLength)) {}

// Nothing is cached: every accessor call decodes its bytes again.
std::string VoteEntry::text(std::size_t offset, std::size_t length) const {
    return decodedField(slice(m_bytes, offset, length));
}

std::string VoteEntry::No() const { return text(0, 4); }
std::string VoteEntry::Baba() const { return text(4, 4); }
std::string VoteEntry::Week() const { return text(9, 2); }
std::string VoteEntry::Race() const { return text(12, 4); }

std::string VoteEntry::RaceNo() const {
    // ToNarrow and upper-casing let a wide or lower-case "r" count; "11R" gives "11" and "9R"
    // gives "09".
    std::string race = ToNarrow(Race());
    std::transform(race.begin(), race.end(), race.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::size_t r = race.find('R');
    if (r == std::string::npos) return "00";
    return VbFormat(std::trunc(LeadingNumber(Trim(race.substr(0, r)))), "00");
}

std::string VoteEntry::Siki() const { return text(16, 6); }
int VoteEntry::SikiNo() const { return BetTypeNumber(Siki()); }

int VoteEntry::uma(int index) const {
    // Either separator is taken on any bet type: a log that writes an exacta with "-" still
    // names its horses.
    std::string s = ToNarrow(text(22, 10));
    // Both arrow forms become "-" before splitting, so "5→12" and "5>12" read like "5-12".
    for (std::string_view arrow : {std::string_view("→"), std::string_view(">")}) {
        for (std::size_t at; (at = s.find(arrow)) != std::string::npos;) s.replace(at, arrow.size(), "-");
    }
    std::size_t start = 0;
    // index-1 separators are skipped; with fewer of them the number is missing and 0 is returned.
    // Example: "3-5-12" with index 3 starts after the second "-" and reads 12.
    for (int i = 1; i < index; ++i) {
        const std::size_t at = s.find('-', start);
        if (at == std::string::npos) return 0;
        start = at + 1;
    }
    const std::size_t end = s.find('-', start);
    const double v = LeadingNumber(Trim(s.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    // Only values from 0 to 999 pass; anything else counts as 0.
    return v >= 0 && v < 1000 ? static_cast<int>(v) : 0;
}

int VoteEntry::Uma1() const { return uma(1); }
int VoteEntry::Uma2() const { return uma(2); }
int VoteEntry::Uma3() const { return uma(3); }

std::string VoteEntry::UmaRen() const {
    auto two = [](int v) { return FixRight(std::to_string(v), 2); };
    switch (SikiNo()) {
        case 1:
        case 2:
            return two(Uma1()) + "      ";
        case 3:
            // The bracket quinella's second number is unpadded, so " 3-5" is filled to eight
            // columns with four spaces.
            return two(Uma1()) + "-" + std::to_string(Uma2()) + "    ";
        case 4:
        case 5:
        case 6:
            return two(Uma1()) + "-" + two(Uma2()) + "   ";
        case 7:
        case 8:
            return two(Uma1()) + "-" + two(Uma2()) + "-" + two(Uma3());
        default:
            return {};
    }
}

long long VoteEntry::BetMoney() const {
    const double v = LeadingNumber(ToNarrow(text(32, 10)));
    // Zero, negative or unreadable stakes give 0; from 1e10 up they are clamped to 9999999999.
    if (!(v > 0)) return 0;
    return v < 1e10 ? std::llround(v) : 9999999999LL;
}

// ---- VoteRecord ------------------------------------------------------------------------------

VoteRecord::VoteRecord(std::string_view bytes) : m_bytes(bytes.substr(0, kLength)) {}

std::string VoteRecord::field(std::size_t offset, std::size_t length) const {
    return decodedField(slice(m_bytes, offset, length));
}

std::string VoteRecord::Year() const { return field(0, 4); }
std::string VoteRecord::Month() const { return field(4, 2); }
std::string VoteRecord::Day() const { return field(6, 2); }
std::string VoteRecord::Hour() const { return field(8, 2); }
std::string VoteRecord::Minute() const { return field(10, 2); }
std::string VoteRecord::No4() const { return field(12, 4); }
std::string VoteRecord::No8() const { return field(16, 8); }
std::string VoteRecord::SumBet() const { return field(24, 4); }

int VoteRecord::PatNumber() const {
    const std::string d = field(28, 1);
    // A blank or non-digit byte counts as 0, so the result lies between 1 and 10.
    return (d.size() == 1 && d[0] >= '0' && d[0] <= '9' ? d[0] - '0' : 0) + 1;
}

std::string VoteRecord::Money() const {
    const double v = LeadingNumber(field(29, 11));
    // The 11-byte field is rewritten without separators or decimals and cut to its first 10
    // characters.
    return plainNumber(v).substr(0, 10);
}

std::string VoteRecord::WeekDate() const {
    const auto d = dateOf(*this);
    return d ? weekdayName(*d) : std::string();
}

std::string VoteRecord::DateTime() const {
    const auto d = dateOf(*this);
    if (!d) return {};
    return Year() + "年 " + Month() + "月 " + Day() + "日 " + FixRight(Hour(), 2) + "時 " + FixRight(Minute(), 2) +
           "分";
}

VoteEntry VoteRecord::entry(int index) const {
    // Indices outside 1..50 give an entry of no bytes, which reads as empty.
    if (index < 1 || index > kEntries) return VoteEntry({});
    // Entry 1 starts at byte 40, entry 2 at 82 and entry 50 at 2098, ending at byte 2140 of the
    // 2142-byte record.
    const std::size_t at = 40 + VoteEntry::kLength * static_cast<std::size_t>(index - 1);
    return VoteEntry(slice(m_bytes, at, VoteEntry::kLength));
}

// ---- Files and rows --------------------------------------------------------------------------

VoteLogRead ParseVoteLog(std::string_view bytes) {
    VoteLogRead log;
    // Only whole records are read: 5,000 bytes give two records (4,284 bytes) and 716 leftover
    // bytes.
    const std::size_t whole = bytes.size() / VoteRecord::kLength;
    log.records.reserve(whole);
    for (std::size_t i = 0; i < whole; ++i) {
        VoteRecord record(bytes.substr(i * VoteRecord::kLength, VoteRecord::kLength));
        if (!dateOf(record)) {
            ++log.skipped;
            continue;
        }
        log.records.push_back(std::move(record));
    }
    log.leftover = bytes.size() % VoteRecord::kLength;
    return log;
}

std::string SkippedRecordsText(std::size_t skipped) { return std::to_string(skipped) + " 行を読み飛ばしました"; }

VoteLogRead ReadVoteLog(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    // The size check runs before any read; when file_size fails, for instance on a missing file,
    // readFileIfExists decides instead. The message gives whole megabytes, rounded down.
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > maxBytes) {
        VoteLogRead log;
        log.error = path.string() + " is " + std::to_string(size >> 20) + " MB, larger than a vote log can be (" +
                    std::to_string(maxBytes >> 20) + " MB); not read";
        return log;
    }
    std::string bytes;
    bool exists = false;
    const int err = readFileIfExists(path.string(), bytes, exists);
    if (err != 0) {
        VoteLogRead log;
        log.error = "cannot read " + path.string() + ": " + FileErrorText(err);
        return log;
    }
    VoteLogRead log = ParseVoteLog(bytes);
    log.exists = exists;
    return log;
}

std::vector<Column> VoteLogColumns() {
    return {{"馬場", 800, Align::Left},         {"発走", 600, Align::Center}, {"式別", 800, Align::Center},
            {"軸", 600, Align::Center},         {"相1", 500, Align::Center},  {"相2", 500, Align::Center},
            {"オッズ", 1000, Align::Right},     {"金額", 1200, Align::Right}, {"判定", 600, Align::Center},
            {"成績", 1200, Align::Center},      {"配当", 1000, Align::Right}, {"開催日", 1500, Align::Center},
            {"発走時間", 1000, Align::Center},  {"発売", 800, Align::Center}, {"受付番号４", 1200, Align::Center},
            {"受付番号８", 1200, Align::Center}};
}

VoteRow VoteRowOf(const VoteRecord& record, const VoteEntry& entry) {
    VoteRow row;
    row[0] = entry.Baba();
    row[1] = entry.RaceNo();
    row[2] = entry.Siki();
    const int horses = BetTypeHorses(row[2]);
    const int numbers[3] = {entry.Uma1(), entry.Uma2(), entry.Uma3()};
    // Only as many number columns as the bet type needs are filled, and a missing number (0)
    // leaves its column empty.
    for (int i = 0; i < horses; ++i)
        row[static_cast<std::size_t>(3 + i)] = numbers[i] ? std::to_string(numbers[i]) : "";
    row[7] = std::to_string(entry.BetMoney());

    const std::string week = entry.Week();
    const std::string recordWeek = record.WeekDate();
    // A bet counts as sold early when its entry names a weekday that differs from the record's own
    // weekday.
    const bool early = !week.empty() && week != recordWeek;
    row[11] = record.Year() + "/" + record.Month() + "/" + record.Day();
    const auto sold = dateOf(record);
    const auto weekday = std::find(kWeekdayNames.begin(), kWeekdayNames.end(), week);
    // With an unknown weekday name or no valid record date, column 11 keeps the record's date
    // while column 13 still says 前日.
    if (early && sold && weekday != kWeekdayNames.end()) {
        const int target = static_cast<int>(weekday - kWeekdayNames.begin());
        // The days from the sale date forward to the entry's weekday, counted with kWeekdayNames
        // indices (日 at 0) against weekdayOf.
        const int ahead = (target - weekdayOf(*sold) + 7) % 7;
        const CivilDate raceDay = civilFromDays(daysFromCivil(*sold) + ahead);
        row[11] =
            VbFormat(raceDay.year, "0000") + "/" + VbFormat(raceDay.month, "00") + "/" + VbFormat(raceDay.day, "00");
    }
    row[12] = record.Hour() + ":" + record.Minute();
    row[13] = std::string(early ? "前日" : "当日") + std::to_string(record.PatNumber());
    row[14] = record.No4();
    row[15] = record.No8();
    return row;
}

std::size_t AppendVoteRows(const VoteLogRead& log, std::vector<VoteRow>& rows) {
    std::size_t added = 0;
    for (const VoteRecord& r : log.records) {
        for (int i = 1; i <= VoteRecord::kEntries; ++i) {
            const VoteEntry e = r.entry(i);
            // Blank-venue entries are skipped, so a record can add fewer than 50 rows.
            if (e.empty()) continue;
            rows.push_back(VoteRowOf(r, e));
            ++added;
        }
    }
    return added;
}

std::string AutoVoteLogPath(const Folders& folders, const MeetingTable& meetings, const Clock& clock) {
    std::string date = meetings.empty() ? TodayText(clock) : meetings.meeting(1).xDate;
    // The date names a file: only a date may do that.
    if (!parseDate(date) || date.size() != 8) date = TodayText(clock);
    return folders.log + date + ".log";
}

std::string VoteLogOpenFilter(std::string_view date) {
    const std::string d(date);
    return "当日ﾌｧｲﾙ (" + d + "*.log)|" + d + "*.log|LOGﾌｧｲﾙ (*.log)|*.log";
}

std::vector<VoteEntry> VoteEntriesOfRace(const VoteLogRead& log, std::string_view venue, std::string_view raceNo) {
    std::vector<VoteEntry> out;
    for (const VoteRecord& r : log.records) {
        for (int i = 1; i <= VoteRecord::kEntries; ++i) {
            VoteEntry e = r.entry(i);
            // Venue and race number must match exactly as decoded, so raceNo must already be two
            // digits, as RaceNo writes it.
            if (!e.empty() && e.Baba() == venue && e.RaceNo() == raceNo) out.push_back(std::move(e));
        }
    }
    return out;
}

}  // namespace velbrook
