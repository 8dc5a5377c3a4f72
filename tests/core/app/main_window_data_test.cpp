/*
 * Checks the data behind the main window's lists: which day folders count as meeting days and
 * which races of a day are listed. It also covers how race columns read and sort, the month and
 * year controls, and the summary text of a meeting download. MeetingDaysTest lays out
 * RACE/<year>/<date>/RA<key>.txt files built with demo::buildRA, so ListMeetingDays and
 * ListRacesOfDay read real records from a temporary folder. The sort objects keep their direction
 * between calls, so tests sort the same rows repeatedly and check the order after each click.
 */
#include "core/app/main_window_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_records.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::TempDir;
using test::writeBytes;
using Days = std::vector<std::string>;

// A race folder with RA files for chosen days and venues.
class MeetingDaysTest : public ::testing::Test {
  protected:
    TempDir dir;
    Folders folders;

    // The folder value ends with a separator, and putRace writes beneath the same RACE directory.
    void SetUp() override { folders.race = (dir / "RACE").string() + "/"; }

    // Writes one RA record for the given date, venue code and race number. The tests read its key
    // back from column 8, e.g. 202405050501 for date 20240505, venue 05, race 1.
    void putRace(const std::string& date, const std::string& venue, int race, const std::string& name = "特別",
                 const std::string& hasso = "1500", int tosu = 12) {
        demo::RaData d;
        d.key.date = date;
        d.key.baba = venue;
        d.key.race = race;
        d.makeDate = date;
        d.hondai = d.ryakusyo10 = d.ryakusyo6 = name;
        d.hassoTime = hasso;
        d.torokuTosu = d.syussoTosu = tosu;
        // The year folder is the first four characters of the date, e.g. 2024 for 20240505.
        const std::filesystem::path folder = dir / "RACE" / date.substr(0, 4) / date;
        std::filesystem::create_directories(folder);
        writeBytes(folder / ("RA" + d.key.key() + ".txt"), demo::buildRA(d));
    }
};

TEST_F(MeetingDaysTest, ListsTheDaysOfAMonthOrOfTheWholeYearNewestFirst) {
    putRace("20240504", "05", 1);
    putRace("20240505", "05", 1);
    putRace("20240505", "08", 2);
    putRace("20240511", "08", 11);
    putRace("20240301", "06", 1);
    putRace("20240616", "10", 1);  // Kokura, the last central course
    putRace("20231224", "06", 11);
    // Days with races of other venues (codes above 10) only.
    putRace("20240615", "30", 1);
    putRace("20240615", "45", 2);
    putRace("20240518", "A6", 1);
    // Things that are no meeting day.
    std::filesystem::create_directories(dir / "RACE" / "2024" / "20240520");  // empty day folder
    // A day folder whose name contains a non-digit is skipped even though it holds an RA-named
    // file.
    std::filesystem::create_directories(dir / "RACE" / "2024" / "2024052x");
    writeBytes(dir / "RACE" / "2024" / "2024052x" / "RA2024052x0501.txt", "x");
    std::filesystem::create_directories(dir / "RACE" / "2024" / "20240525");
    std::filesystem::create_directories(dir / "RACE" / "2024" / "20240526");
    writeBytes(dir / "RACE" / "2024" / "20240525" / "RA20240525.txt", "x");      // name too short
    writeBytes(dir / "RACE" / "2024" / "20240526" / "SE202405260501.txt", "x");  // no RA file
    // A plain file sits where a day folder would be, and it must not be listed.
    writeBytes(dir / "RACE" / "2024" / "20240527", "a file, not a folder");

    struct Case {
        const char* year;
        const char* month;
        Days expected;
    };
    // Month "00" means the whole year, and every list is newest first. Days whose only races are
    // at venues above 10 (20240615, 20240518) never appear. 20231224 appears only under year 2023.
    const Case cases[] = {
        {"2024", "05", {"20240511", "20240505", "20240504"}},
        {"2024", "00", {"20240616", "20240511", "20240505", "20240504", "20240301"}},
        {"2024", "06", {"20240616"}},
        {"2024", "03", {"20240301"}},
        {"2024", "01", {}},
        {"2023", "00", {"20231224"}},
        {"２０２４", "06", {"20240616"}},  // the year text as typed in full-width digits
        {"2030", "00", {}},                // no folder for the year
    };
    // Each case must yield a value: a valid year with no folder gives an empty list, not nullopt.
    for (const Case& c : cases) {
        auto days = ListMeetingDays(folders, c.year, c.month);
        ASSERT_TRUE(days.has_value()) << c.year << " " << c.month;
        EXPECT_EQ(*days, c.expected) << c.year << " " << c.month;
    }
}

// nullopt marks an input that is refused and leaves the caller's lists as they were. An empty
// vector means a valid query that found no days.
TEST_F(MeetingDaysTest, AYearBefore1985OrNotANumberKeepsTheLists) {
    putRace("19840505", "05", 1);
    // Refused inputs include a year before 1985, non-numeric text, empty or short text, trailing
    // junk and a leading sign.
    for (const char* year : {"1984", "abc", "", "19", "2024x", "-2024"}) {
        EXPECT_EQ(ListMeetingDays(folders, year, "00"), std::nullopt) << year;
    }
    // A month code past 12 is refused as well.
    EXPECT_EQ(ListMeetingDays(folders, "2024", "13"), std::nullopt);
    // 1985 is accepted and, having no year folder, yields an empty list rather than nullopt.
    EXPECT_EQ(ListMeetingDays(folders, "1985", "00"), Days{});
}

TEST_F(MeetingDaysTest, ReportsEachFolderInTheStatusPanelAndClearsItAtTheEnd) {
    putRace("20240504", "05", 1);
    putRace("20240615", "30", 1);
    std::vector<std::string> panel;
    // The optional fourth argument receives each text meant for the status panel.
    auto days = ListMeetingDays(folders, "2024", "00", [&](const std::string& t) { panel.push_back(t); });
    ASSERT_TRUE(days);
    // The panel first gets an empty text, then "RA" plus each day folder examined (newest first),
    // then an empty text again. The 20240615 folder is reported even though it yields no meeting
    // day.
    EXPECT_EQ(panel, (std::vector<std::string>{"", "RA20240615", "RA20240504", ""}));
}

TEST_F(MeetingDaysTest, RacesOfADayCentralCoursesOnlyAndColumnSortsToggle) {
    putRace("20240505", "05", 11, "ＮＨＫマイル", "1540", 18);
    putRace("20240505", "05", 1, "未勝利", "1000", 16);
    putRace("20240505", "08", 2, "二歳", "1030", 9);
    putRace("20240505", "35", 1, "地方", "1100", 10);                           // not a central course
    writeBytes(dir / "RACE" / "2024" / "20240505" / "RA202405050503.txt", "");  // no whole record

    // Of the five RA files, the non-central course and the empty file are dropped, leaving three
    // rows.
    std::vector<RaceListRow> rows = ListRacesOfDay(folders, "20240505");
    ASSERT_EQ(rows.size(), 3u);
    // Column 8 holds the file key, 0 the venue name, 1 the two-digit race number and 4 the runner
    // count given to putRace. Column 6 holds the start time, so 1000 reads 10:00. Column 7 holds
    // the date, and column 9 is empty.
    EXPECT_EQ(RaceListText(rows[0], 8), "202405050501");
    EXPECT_EQ(RaceListText(rows[0], 0), "東京");
    EXPECT_EQ(RaceListText(rows[0], 1), "01");
    EXPECT_EQ(RaceListText(rows[0], 4), "16");
    EXPECT_EQ(RaceListText(rows[0], 6), "10:00");
    EXPECT_EQ(RaceListText(rows[0], 7), "20240505");
    EXPECT_EQ(RaceListText(rows[0], 9), "");
    // The tooltip joins the venue, race number with R, the row's track-and-distance text and the
    // start time, separated by full-width spaces.
    EXPECT_EQ(RaceListToolTip(rows[0]), "東京　01R　" + rows[0].TrackKyori + "　10:00");

    auto keys = [&] {
        std::vector<std::string> k;
        for (const auto& r : rows) k.push_back(r.DateBabaRace);
        return k;
    };
    // RaceListSort keeps a direction per column: the first click on a column sorts ascending and
    // the next click descending.
    RaceListSort sort;
    // Start time: ascending, then descending on the second click.
    sort.sort(rows, 6);
    EXPECT_EQ(keys(), (std::vector<std::string>{"202405050501", "202405050802", "202405050511"}));
    sort.sort(rows, 6);
    EXPECT_EQ(keys(), (std::vector<std::string>{"202405050511", "202405050802", "202405050501"}));
    // Each column remembers its own direction.
    sort.sort(rows, 4);  // runners as text: "09" < "16" < "18"
    // Runner counts compare as two-digit text, so 09 from the 9-runner race sorts first.
    EXPECT_EQ(keys(), (std::vector<std::string>{"202405050802", "202405050501", "202405050511"}));
    sort.sort(rows, 6);  // the start column is back to ascending
    EXPECT_EQ(keys().front(), "202405050501");
    sort.sort(rows, 4);
    EXPECT_EQ(keys().front(), "202405050511");
    // reset forgets every column's direction, so the next click on column 4 sorts ascending again.
    sort.reset();
    sort.sort(rows, 4);
    EXPECT_EQ(keys().front(), "202405050802");
    sort.sort(rows, 99);  // no such column: nothing moves
    EXPECT_EQ(keys().front(), "202405050802");

    // An impossible date and a path climbing out of the race folder both yield no rows.
    EXPECT_TRUE(ListRacesOfDay(folders, "20240230").empty());
    EXPECT_TRUE(ListRacesOfDay(folders, "../../x").empty());
}

TEST(DayList, SortFlipsItsDirectionOnEveryClick) {
    // DayListSort has one direction for the whole list; it flips on every call, starting with
    // ascending.
    DayListSort sort;
    Days days{"20240504", "20240511", "20240505"};
    sort.sort(days);
    EXPECT_EQ(days, (Days{"20240504", "20240505", "20240511"}));
    sort.sort(days);
    EXPECT_EQ(days, (Days{"20240511", "20240505", "20240504"}));
    sort.sort(days);
    EXPECT_EQ(days.front(), "20240504");
}

TEST(MainWindowLists, MonthListAndYearSteps) {
    const auto items = MonthListItems();
    // Index 0 is the whole-year entry and indexes 1 to 12 are the months, matching MonthCode "00"
    // to "12". Any index above 12 gives empty text.
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0], "全月");
    EXPECT_EQ(items[3], "03月分");
    EXPECT_EQ(items[12], "12月分");
    EXPECT_EQ(MonthCode(0), "00");
    EXPECT_EQ(MonthCode(9), "09");
    EXPECT_EQ(MonthCode(12), "12");
    EXPECT_EQ(MonthCode(13), "");
    // StartingYearMonth takes the year text and month index from the clock: March 2025 gives
    // "2025" and 3.
    const FixedClock clock(LocalDateTime{2025, 3, 8, 9, 30, 0});
    const YearMonth start = StartingYearMonth(clock);
    EXPECT_EQ(start.yearText, "2025");
    EXPECT_EQ(start.monthIndex, 3);
    // StepYearText accepts full-width digits and answers in ASCII. Text that is not a number,
    // including empty text, comes back unchanged.
    EXPECT_EQ(StepYearText("２０２４", -1), "2023");
    EXPECT_EQ(StepYearText("2024", 1), "2025");
    EXPECT_EQ(StepYearText("abc", 1), "abc");
    EXPECT_EQ(StepYearText("", -1), "");

    // There is one description per race-list column, kRaceListColumns in all, each with a header
    // and a width in twips.
    const auto cols = RaceListColumns();
    ASSERT_EQ(cols.size(), static_cast<std::size_t>(kRaceListColumns));
    EXPECT_EQ(cols[0].header, "馬場");
    EXPECT_EQ(cols[3].widthTwips, 1280);
    EXPECT_EQ(cols[8].header, "ファイル");
    EXPECT_EQ(DayListColumn().header, "開催日");
}

TEST(MeetingDownloadText, TellsTheTableBuiltOrWhyThereIsNone) {
    // Builds a meeting whose first races slots hold keys; all later slots stay blank.
    auto meeting = [](const std::string& date, const std::string& baba, int races) {
        Meeting m;
        m.xDate = date;
        m.Baba = baba;
        for (int r = 1; r <= races; ++r) {
            // Race r goes to slot r-1 with a two-digit number, e.g. r=3 on 20261212 gives
            // 202612120603.
            m.Race[static_cast<std::size_t>(r - 1)] = date + "06" + (r < 10 ? "0" : "") + std::to_string(r);
        }
        return m;
    };
    FlowResult built;
    // 12 + 11 + 12 = 35 races over two dates and three meetings; the blank twelfth slot of the
    // 11-race meeting is not counted.
    built.meetings = MeetingTable(
        {meeting("20261212", "中山", 12), meeting("20261212", "阪神", 11), meeting("20261213", "中山", 12)});
    FlowResult empty;
    empty.meetings = MeetingTable();
    FlowResult refused;
    refused.end = DownloadEnd::OpenError;
    refused.tally.errors = 1;
    // These copies of the built table differ only in their end reason or error count.
    FlowResult stopped = built;
    stopped.end = DownloadEnd::Stopped;
    FlowResult failedWrite = built;
    failedWrite.tally.errors = 1;
    struct Case {
        const char* name;
        const FlowResult& result;
        bool closed;
        std::string expected;
    };
    // A stop or a close by the user gives the stopped text even over a built table. An open error,
    // or any error count with meetings present, gives the failure text. Only an error-free result
    // with no meetings gives the no-meeting text.
    const Case cases[] = {
        {"two days, three meetings, blank slots not counted", built, false,
         "開催情報：2日 3開催 35レースを取得しました"},
        {"no meeting this week", empty, false, "開催情報：今週の開催はありません"},
        {"the service refused", refused, false, "開催情報：取得できませんでした"},
        {"an error on the way", failedWrite, false, "開催情報：取得できませんでした"},
        {"stopped", stopped, false, "開催情報：中止しました"},
        {"closed by the user", built, true, "開催情報：中止しました"},
    };
    for (const Case& c : cases) EXPECT_EQ(MeetingDownloadText(c.result, c.closed), c.expected) << c.name;
}

}  // namespace
}  // namespace velbrook
