#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace velbrook {

class Clock;

// One meeting of the week: a racing day at one course, with the race keys of its races.
struct Meeting {
    std::string Baba;    // course name
    std::string xDate;   // yyyymmdd
    std::string JvDate;  // yyyy/mm/dd
    std::string Month;   // two digits
    std::string Day;     // two digits
    // Race slot r (1..12) at index r - 1: yyyymmdd + course + race number, or empty.
    std::array<std::string, 12> Race;
};

// This week's meetings, by racing day and then course code; meeting 1 is the current racing
// day. A value: every build makes a new one, and its holder replaces the old one whole.
class MeetingTable {
  public:
    MeetingTable() = default;
    explicit MeetingTable(std::vector<Meeting> meetings) : m_meetings(std::move(meetings)) {}

    int Count() const { return static_cast<int>(m_meetings.size()); }
    bool empty() const { return m_meetings.empty(); }
    // Meeting n, 1-based.
    const Meeting& meeting(int n) const { return m_meetings.at(static_cast<std::size_t>(n - 1)); }
    const std::vector<Meeting>& meetings() const { return m_meetings; }

  private:
    std::vector<Meeting> m_meetings;
};

// Builds the table from "Jvinfo.txt" in the program folder: the race cards and results among
// its RA records, sorted by race key, one meeting per day and course. On a racing day (some race
// is dated today) the meetings of earlier days are left out. A missing file gives an empty table.
MeetingTable BuildMeetingTable(const std::string& programFolder, const Clock& clock);
// Why "Jvinfo.txt" gives no meetings although it is there: it is not a file (a folder, a FIFO)
// or cannot be read. Empty when it is a readable file or missing.
std::string MeetingFileProblem(const std::string& programFolder);

}  // namespace velbrook
