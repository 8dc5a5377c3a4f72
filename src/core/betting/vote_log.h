#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

class Clock;
class MeetingTable;

// Vote logs: files of fixed-length records written by the betting software, one file a day
// (LogDir + yyyymmdd + ".log"). A record is one purchase: its date and time, receipt numbers and
// up to 50 bets. Fields are CP932 text; members decode them when asked.

// One bet of a record (42 bytes).
class VoteEntry {
  public:
    static constexpr std::size_t kLength = 42;
    explicit VoteEntry(std::string_view bytes);

    // An entry whose venue is blank holds no bet.
    bool empty() const { return Baba().empty(); }

    std::string No() const;
    std::string Baba() const;  // venue name
    std::string Week() const;  // weekday of the race, "" when not given
    std::string Race() const;  // "11R"
    // The race number before "R", two digits ("9R" -> "09"); "00" when there is no "R".
    std::string RaceNo() const;
    std::string Siki() const;  // bet type text as written
    // 1 単勝, 2 複勝, 3 枠連, 4 馬連, 5 馬単, 6 ワイド, 7 ３連複, 8 ３連単, 0 other.
    int SikiNo() const;
    // The numbers: the values before, between and after the separators ("-" or "→"); 0 for one
    // that is missing.
    int Uma1() const;
    int Uma2() const;
    int Uma3() const;
    // The numbers in eight columns, each right-aligned in two: " 5      ", " 3-5    ", " 5-12   ",
    // " 1- 2- 3" by bet type; "" for an unknown type.
    std::string UmaRen() const;
    long long BetMoney() const;  // stake in yen
    double Tanka() const { return static_cast<double>(BetMoney()) / 100; }

  private:
    std::string text(std::size_t offset, std::size_t length) const;
    int uma(int index) const;

    std::string m_bytes;
};

// One purchase (2,142 bytes).
class VoteRecord {
  public:
    static constexpr std::size_t kLength = 2142;
    static constexpr int kEntries = 50;
    explicit VoteRecord(std::string_view bytes);

    std::string Year() const;
    std::string Month() const;
    std::string Day() const;
    std::string Hour() const;
    std::string Minute() const;
    std::string No4() const;
    std::string No8() const;
    std::string SumBet() const;
    int PatNumber() const;  // the stored digit plus 1
    std::string Money() const;
    // The weekday of the record's date ("土"); "" for a date that is no date.
    std::string WeekDate() const;
    // "yyyy年 mm月 dd日 hh時 mm分"; "" for a date that is no date.
    std::string DateTime() const;
    // Entry 1..50.
    VoteEntry entry(int index) const;

  private:
    std::string field(std::size_t offset, std::size_t length) const;

    std::string m_bytes;
};

struct VoteLogRead {
    std::vector<VoteRecord> records;
    // Bytes after the last whole record, not read.
    std::size_t leftover = 0;
    // Records left out because they do not have a log record's shape (their date is no date):
    // foreign or damaged bytes, told as SkippedRecordsText.
    std::size_t skipped = 0;
    bool exists = true;
    std::string error;  // why the file could not be read; empty otherwise
    bool ok() const { return error.empty(); }
};

// The whole records of a log's bytes.
VoteLogRead ParseVoteLog(std::string_view bytes);
// The largest log file read: a day's log of the most purchases the betting software takes is a
// few megabytes; a larger file is not a vote log.
inline constexpr std::uintmax_t kVoteLogMaxBytes = 64ULL << 20;
// The whole records of a log file. A missing file is no error (exists false, nothing read); a
// file larger than maxBytes is refused with a message, unread.
VoteLogRead ReadVoteLog(const std::filesystem::path& path, std::uintmax_t maxBytes = kVoteLogMaxBytes);
// "N 行を読み飛ばしました" for the records a read left out.
std::string SkippedRecordsText(std::size_t skipped);

// The vote log list's columns 0..15: "馬場", "発走", "式別", "軸", "相1", "相2", "オッズ",
// "金額", "判定", "成績", "配当", "開催日", "発走時間", "発売", "受付番号４", "受付番号８".
inline constexpr int kVoteColumns = 16;
using VoteRow = std::array<std::string, kVoteColumns>;
std::vector<Column> VoteLogColumns();

// The list row of one entry of a record. Column 11 is the race's day: the record's date, or for
// an entry sold before its race day (its weekday is not the record's) the next date on that
// weekday, so the entry is judged against its own race.
VoteRow VoteRowOf(const VoteRecord& record, const VoteEntry& entry);
// Appends the rows of every bet of every record, in order. Returns the number appended.
std::size_t AppendVoteRows(const VoteLogRead& log, std::vector<VoteRow>& rows);

// The day's log "LOG_READ_AUTO" reads: LogDir + the first meeting's racing day (today when the
// meeting table is empty) + ".log".
std::string AutoVoteLogPath(const Folders& folders, const MeetingTable& meetings, const Clock& clock);

// "LOG読込"'s open dialog filter: the day's logs (yyyymmdd), then every log.
std::string VoteLogOpenFilter(std::string_view date);

// The bets of one race in a log (the race window's logged bets): the entries whose venue is
// `venue` and whose RaceNo is `raceNo` (two digits).
std::vector<VoteEntry> VoteEntriesOfRace(const VoteLogRead& log, std::string_view venue, std::string_view raceNo);

}  // namespace velbrook
