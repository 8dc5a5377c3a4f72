/*
 * Checks BuildMeetingTable, which reads race records from Jvinfo.txt, groups them into one meeting
 * per date and course with twelve race slots, and picks which days to show from the clock. The
 * fixture writes the file as a download would and builds the table with a FixedClock at 10:00 on
 * the chosen day; summary() flattens the result to one string per meeting. A race day shows only
 * that day's meetings, and any other day shows the whole week in date order. MeetingFileProblem is
 * checked separately: it reports a Jvinfo.txt that is a folder.
 */
#include "core/store/meeting_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/records/atomic_file.h"
#include "core/text/clock.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

// Builds an RA record of length 1270 whose class character decides whether it counts, with the
// given race date, course and race number.
std::string ra(char cls, const std::string& date, const std::string& venue, const std::string& race) {
    return test::raceRecord("RA", std::string(1, cls), "20240606", date, venue, race, 1270);
}

class MeetingTableTest : public ::testing::Test {
  protected:
    // Writes "Jvinfo.txt" as the week's download does (trailing empty line) and builds the table
    // on the given day.
    MeetingTable build(const std::vector<std::string>& ras, int y, int m, int d) {
        std::string text;
        for (const auto& r : ras) text += r + "\r\n";
        // The extra CRLF leaves an empty last line, which the reader must skip.
        EXPECT_TRUE(writeFileAtomic(m_dir / "Jvinfo.txt", text + "\r\n"));
        FixedClock clock(LocalDateTime{y, m, d, 10, 0, 0});
        return BuildMeetingTable(m_dir.string(), clock);
    }

    // "date/venue:slot,slot,..." with the filled slots' race numbers, for compact comparisons.
    static std::vector<std::string> summary(const MeetingTable& t) {
        std::vector<std::string> out;
        for (const Meeting& m : t.meetings()) {
            std::string s = m.xDate + "/" + m.Baba + ":";
            for (std::size_t i = 0; i < m.Race.size(); ++i) {
                // Slot i holds race i + 1; empty slots are left out of the summary.
                if (!m.Race[i].empty()) s += std::to_string(i + 1) + ",";
            }
            out.push_back(s);
        }
        return out;
    }

    test::TempDir m_temp;
    const fs::path m_dir = m_temp.path();
};

// Race cards of two courses on Saturday and Sunday, in a jumbled arrival order.
const std::vector<std::string> kWeekend{
    ra('2', "20240609", "05", "02"), ra('2', "20240608", "08", "01"), ra('2', "20240609", "08", "01"),
    ra('2', "20240608", "05", "01"), ra('2', "20240608", "05", "02"), ra('2', "20240609", "05", "01"),
};

TEST_F(MeetingTableTest, OnSundayOnlySundaysMeetings) {
    const MeetingTable t = build(kWeekend, 2024, 6, 9);
    // Race 1 fills slot 1 of course 05 though its record came after race 2's.
    EXPECT_EQ(summary(t), (std::vector<std::string>{"20240609/東京:1,2,", "20240609/京都:1,"}));
    const Meeting& first = t.meeting(1);
    EXPECT_EQ(first.JvDate, "2024/06/09");
    EXPECT_EQ(first.Month, "06");
    EXPECT_EQ(first.Day, "09");
    // A slot holds the full race key: race date, course and race number.
    EXPECT_EQ(first.Race[0], "202406090501");
    EXPECT_EQ(first.Race[1], "202406090502");
}

TEST_F(MeetingTableTest, OnTheFridayBeforeEveryMeetingSaturdayFirst) {
    const MeetingTable t = build(kWeekend, 2024, 6, 7);
    EXPECT_EQ(summary(t), (std::vector<std::string>{"20240608/東京:1,2,", "20240608/京都:1,", "20240609/東京:1,2,",
                                                    "20240609/京都:1,"}));
    // After the weekend no race is today either: the whole week again.
    EXPECT_EQ(build(kWeekend, 2024, 6, 10).Count(), 4);
}

TEST_F(MeetingTableTest, EdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::string> ras;
        std::vector<std::string> want;
    };
    std::vector<std::string> elevenRaces;
    // Two-digit race numbers: r below 10 gets a leading zero.
    for (int r = 1; r <= 11; ++r)
        elevenRaces.push_back(ra('2', "20240608", "05", (r < 10 ? "0" : "") + std::to_string(r)));
    const std::vector<Case> cases{
        {"entries (class 1) and deletions are left out",
         {ra('1', "20240608", "05", "01"), ra('0', "20240608", "05", "02"), ra('7', "20240608", "05", "03")},
         {"20240608/東京:3,"}},
        {"two days at one course are two meetings",
         {ra('2', "20240608", "06", "01"), ra('2', "20240609", "06", "01")},
         {"20240608/中山:1,", "20240609/中山:1,"}},
        {"races 1 to 11 leave slot 12 empty", elevenRaces, {"20240608/東京:1,2,3,4,5,6,7,8,9,10,11,"}},
        {"the same race twice fills one slot",
         {ra('2', "20240608", "05", "01"), ra('5', "20240608", "05", "01")},
         {"20240608/東京:1,"}},
        {"a race number outside 1..12 fills no slot",
         {ra('2', "20240608", "05", "01"), ra('2', "20240608", "05", "13")},
         {"20240608/東京:1,"}},
        {"courses without a name stay apart",
         {ra('2', "20240608", "Z1", "01"), ra('2', "20240608", "Z2", "01")},
         {"20240608/:1,", "20240608/:1,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary(build(c.ras, 2024, 6, 7)), c.want);
    }
    // Slot 12 exists and holds an empty string.
    EXPECT_EQ(build(elevenRaces, 2024, 6, 7).meeting(1).Race[11], "");
}

TEST_F(MeetingTableTest, MissingOrGarbledFileGivesWhatCanBeRead) {
    FixedClock clock(LocalDateTime{2024, 6, 7, 10, 0, 0});
    // The table starts with one empty meeting so the test can see that building from a folder
    // without Jvinfo.txt leaves zero, not one.
    MeetingTable t(std::vector<Meeting>{Meeting{}});
    t = BuildMeetingTable(m_dir.string(), clock);
    EXPECT_EQ(t.Count(), 0);  // replaced whole, even by nothing

    // A truncated last record and a line of garbage do not disturb the readable records.
    std::string text = ra('2', "20240608", "05", "01") + "\r\n" + std::string(40, 'x') + "\r\n" +
                       ra('2', "20240608", "05", "02").substr(0, 600);
    ASSERT_TRUE(writeFileAtomic(m_dir / "Jvinfo.txt", text));
    t = BuildMeetingTable(m_dir.string(), clock);
    ASSERT_GE(t.Count(), 1);
    EXPECT_EQ(t.meeting(1).Race[0], "202406080501");
}

// "Jvinfo.txt" that is there but no file gives no meetings, and says why; a missing one or a
// file says nothing.
TEST_F(MeetingTableTest, AMeetingFileThatIsNoFileIsAProblemNotAnEmptyWeek) {
    // Before any Jvinfo.txt exists there is no problem to report.
    EXPECT_EQ(MeetingFileProblem(m_dir.string()), "");
    build(kWeekend, 2024, 6, 7);
    EXPECT_EQ(MeetingFileProblem(m_dir.string()), "");
    fs::remove(m_dir / "Jvinfo.txt");
    // Replacing the file with a folder of the same name is the case MeetingFileProblem must
    // report.
    fs::create_directories(m_dir / "Jvinfo.txt");
    FixedClock clock(LocalDateTime{2024, 6, 7, 10, 0, 0});
    EXPECT_EQ(BuildMeetingTable(m_dir.string(), clock).Count(), 0);
    const std::string problem = MeetingFileProblem(m_dir.string());
    EXPECT_NE(problem.find("Jvinfo.txt"), std::string::npos) << problem;
    EXPECT_NE(problem.find("folder"), std::string::npos) << problem;
}

}  // namespace
}  // namespace velbrook
