/*
 * Tests the real-time download path in three layers. OddsSeriesBefore decides which stored odds
 * snapshots remain before a new one is appended. pdkODDS::JvOpen opens one stream by spec and key,
 * reads its records and writes either odds series (.odz) or one-record result files.
 * DownloadFlows::PressButton walks a MeetingTable race by race and date by date, calling those
 * opens. Every object built from h.env shares the harness link, clock, observer, sleeper and feed
 * settings, so settings saved between two opens change what the next open is served.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/acquisition/download/pdk_odds.h"
#include "core/acquisition/jv_error_text.h"
#include "download_test_support.h"

namespace velbrook {
namespace {

using namespace test;

std::string join(const std::vector<std::string>& records) {
    std::string s;
    for (const auto& r : records) s += r + "\r\n";
    return s;
}

// The retention rule on its own: which stored snapshots stay when a new one arrives.
TEST(OddsSeriesBeforeTest, RetentionByClassAndAnnouncementTime) {
    // The second argument is the record class: '1' is an interim snapshot with an MMDDhhmm
    // announcement time, '2' to '4' are later stages with a zero time, and '0' is a deletion. The
    // fourth argument is the sale status that the not-on-sale test sets to '0'.
    const std::string i1200 = oddsRecord("O1", '1', "06081200", '7');
    const std::string i1230 = oddsRecord("O1", '1', "06081230", '7');
    const std::string i1300 = oddsRecord("O1", '1', "06081300", '7');
    const std::string c2 = oddsRecord("O1", '2', "00000000", '7');
    const std::string c3 = oddsRecord("O1", '3', "00000000", '7');
    const std::string c4 = oddsRecord("O1", '4', "00000000", '7');
    const std::string del = oddsRecord("O1", '0', "06081100", '7');
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::string incoming;
        std::vector<std::string> kept;
    };
    // Traced rules: an incoming interim keeps only stored interims announced strictly before its
    // time, so 13:00 keeps 12:00 and 12:30, and 12:45 also drops 13:00. A stage keeps interims and
    // lower stages but drops its own and higher ones. An interim also drops any stored stage.
    // Stored deletion lines are never kept, an incoming deletion keeps nothing, and an empty file
    // keeps nothing.
    const std::vector<Case> cases{
        {"interim at 13:00 drops the stored 13:00",
         {i1200, i1230, i1300},
         oddsRecord("O1", '1', "06081300", '7', "20240608", "05", "11", "N"),
         {i1200, i1230}},
        {"interim at 12:45 drops the later ones",
         {i1200, i1230, i1300},
         oddsRecord("O1", '1', "06081245", '7'),
         {i1200, i1230}},
        {"final stage keeps interim and earlier stages, drops its own",
         {i1200, c2, i1230, c3, c4},
         oddsRecord("O1", '4', "00000000", '7'),
         {i1200, c2, i1230, c3}},
        {"interim after a later stage drops that stage", {i1200, c2}, oddsRecord("O1", '1', "06081300", '7'), {i1200}},
        {"deletion lines are never carried over", {del, i1200}, oddsRecord("O1", '1', "06081300", '7'), {i1200}},
        {"a deletion record keeps nothing", {i1200, c2}, oddsRecord("O1", '0', "06081300", '7'), {}},
        {"empty file", {}, i1200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OddsSeriesBefore(join(c.stored), c.incoming), join(c.kept));
    }
    // Empty lines and bare LF endings of a hand-edited file do not count as snapshots.
    EXPECT_EQ(OddsSeriesBefore(i1200 + "\n\r\n" + i1230 + "\n", i1300), join({i1200, i1230}));
}

// 10005 snapshots, all before 13:00: only the first kMaxKeptSnapshots, counted from the start of
// the file, are carried over.
TEST(OddsSeriesBeforeTest, AtMost9999OlderSnapshotsAreCarriedOver) {
    std::vector<std::string> stored;
    for (int i = 0; i < 10005; ++i) {
        stored.push_back(oddsRecord("O1", '1', "06081200", '7', "20240608", "05", "11", std::to_string(i)));
    }
    const std::string kept = OddsSeriesBefore(join(stored), oddsRecord("O1", '1', "06081300", '7'));
    std::vector<std::string> first(stored.begin(), stored.begin() + kMaxKeptSnapshots);
    EXPECT_EQ(kept, join(first));
}

class LiveDownloadTest : public ::testing::Test {
  protected:
    // The link is initialised once per test, and a non-zero answer aborts the test before any
    // open.
    void SetUp() override { ASSERT_EQ(h.link->JVInit(kSid), 0); }

    // A meeting file and table with the given RA records.
    void meetingsOf(const std::vector<std::string>& ras) {
        // Writes the meeting file and rebuilds h.meetings from it with the harness clock, as the
        // flows expect.
        h.writeFile(h.meetingFile(), join(ras));
        h.meetings = BuildMeetingTable(h.program, h.clock);
    }

    DownloadHarness h;
    // The O1 series file of race 202406080511. O2 snapshots of the same race go to a separate UO
    // file.
    const std::string odz = "2024/20240608/ZO202406080511.odz";
};

TEST_F(LiveDownloadTest, SnapshotsGrowTheSeriesOnceAnnounced) {
    const std::string s0900 = oddsRecord("O1", '1', "06080900", '7');
    const std::string s0930 = oddsRecord("O1", '1', "06080930", '7');
    const std::string s1000 = oddsRecord("O1", '1', "06081000", '7');
    const std::string q0900 = oddsRecord("O2", '1', "06080900", '7');
    h.announce("0B30", "202406080511", "20240608090000", {s0900, q0900});
    h.announce("0B30", "202406080511", "20240608093000", {s0930});
    h.announce("0B30", "202406080511", "20240608130000", {s1000}, "LATE");  // after the feed clock
    pdkODDS odds(*h.env);
    // Only the 09:00 and 09:30 announcements are within the feed clock, so the first open writes
    // those two O1 lines. Panels 1 and 2 show the meeting and the race number.
    EXPECT_EQ(odds.JvOpen("0B30", "202406080511"), DownloadEnd::Completed);
    EXPECT_EQ(h.read(h.odds(odz)), join({s0900, s0930}));
    EXPECT_EQ(h.read(h.odds("2024/20240608/UO202406080511.odz")), join({q0900}));
    EXPECT_EQ(h.observer.panels[1], "20240608東京");
    EXPECT_EQ(h.observer.panels[2], "11");

    // Later the same stream is served again with one more snapshot: the series is rebuilt from
    // the older lines and ends with the new one, nothing doubled.
    h.feedSettings.clock = "20240608140000";
    h.saveSettings();
    pdkODDS again(*h.env);
    EXPECT_EQ(again.JvOpen("0B30", "202406080511"), DownloadEnd::Completed);
    EXPECT_EQ(h.read(h.odds(odz)), join({s0900, s0930, s1000}));
}

TEST_F(LiveDownloadTest, ArrivingSnapshotReplacesSameOrLaterStage) {
    const std::string i1200 = oddsRecord("O1", '1', "06081200", '7');
    const std::string i1230 = oddsRecord("O1", '1', "06081230", '7');
    const std::string i1300 = oddsRecord("O1", '1', "06081300", '7');
    h.writeFile(h.odds(odz), join({i1200, i1230, i1300}));
    // Same class and time as the stored i1300 but different content: i1300 is dropped and fresh is
    // appended at the end.
    const std::string fresh = oddsRecord("O1", '1', "06081300", '7', "20240608", "05", "11", "NEW");
    h.announce("0B30", "202406080511", "20240608110000", {fresh});
    pdkODDS odds(*h.env);
    EXPECT_EQ(odds.JvOpen("0B30", "202406080511"), DownloadEnd::Completed);
    EXPECT_EQ(h.read(h.odds(odz)), join({i1200, i1230, fresh}));
}

TEST_F(LiveDownloadTest, NotOnSaleAndDeletionRecordsWriteNothing) {
    // Not on sale: no file is created.
    h.announce("0B30", "202406080511", "20240608100000", {oddsRecord("O1", '1', "06081000", '0')});
    pdkODDS odds(*h.env);
    EXPECT_EQ(odds.JvOpen("0B30", "202406080511"), DownloadEnd::Completed);
    EXPECT_FALSE(h.exists(h.odds(odz)));

    // Not on sale: an existing file is left as it is.
    const std::string stored = oddsRecord("O1", '1', "06081100", '7');
    h.writeFile(h.odds(odz), join({stored}));
    pdkODDS second(*h.env);
    EXPECT_EQ(second.JvOpen("0B30", "202406080511"), DownloadEnd::Completed);
    EXPECT_EQ(h.read(h.odds(odz)), join({stored}));

    // A deletion on sale is never written as a line.
    h.announce("0B30", "202406080512", "20240608100000",
               {oddsRecord("O1", '0', "06081000", '7', "20240608", "05", "12")});
    pdkODDS third(*h.env);
    EXPECT_EQ(third.JvOpen("0B30", "202406080512"), DownloadEnd::Completed);
    EXPECT_EQ(h.read(h.odds("2024/20240608/ZO202406080512.odz")), "");
}

TEST_F(LiveDownloadTest, ResultsAreOneRecordFilesWhereEqualDatesReplace) {
    // The "0B12" spec takes a date and writes each record to its own .txt file. A second HR of the
    // same race with the same made date replaces the first, and the SE file name adds the horse
    // number.
    const std::string first = hr('1', "20240608", "20240608", "05", "11");
    const std::string second =
        test::makeRecord("HR", 717, {{3, "2"}, {4, "20240608"}, {12, "20240608"}, {20, "05"}, {26, "11"}, {40, "X"}});
    h.announce("0B12", "20240608", "20240608101000", {first, se('6', "20240608", "20240608", "05", "11", "03")});
    h.announce("0B12", "20240608", "20240608102000", {second}, "B");
    pdkODDS odds(*h.env);
    EXPECT_EQ(odds.JvOpen("0B12", "20240608"), DownloadEnd::Completed);
    EXPECT_EQ(h.read(h.odds("2024/20240608/HR202406080511.txt")), second + "\r\n");
    EXPECT_TRUE(h.exists(h.odds("2024/20240608/SE20240608051103.txt")));
    // The key is a date, so panel 2 is cleared, and results create no race folder.
    EXPECT_EQ(h.observer.panels[2], "");  // no race number for per-date data
    EXPECT_FALSE(h.exists(h.race("2024")));
}

TEST_F(LiveDownloadTest, WaitsASecondPerStillDownloadingAnswer) {
    h.feedSettings.speed = 0.1;  // the first file arrives after ten seconds
    h.saveSettings();
    h.announce("0B30", "202406080511", "20240608100000", {oddsRecord("O1", '1', "06081000", '7')});
    pdkODDS odds(*h.env);
    // The link answers "still downloading" ten times, and each answer is followed by a 1000 ms
    // sleep, giving 10000.
    EXPECT_EQ(odds.JvOpen("0B30", "202406080511"), DownloadEnd::Completed);
    EXPECT_EQ(h.link->downloading, 10);
    EXPECT_EQ(h.sleeper.total, 10000);
    EXPECT_TRUE(h.exists(h.odds(odz)));
}

TEST_F(LiveDownloadTest, DamagedFileIsDeletedAndTheStreamEnds) {
    const std::string name =
        h.announce("0B30", "202406080511", "20240608100000", {oddsRecord("O1", '1', "06081000", '7')});
    // Marks the announced file as damaged with -403. The open then deletes it through the link,
    // ends the stream with DamagedFile, shows its notice on panel 1 and writes no series.
    h.feedSettings.damaged = {{name, -403}};
    h.saveSettings();
    pdkODDS odds(*h.env);
    EXPECT_EQ(odds.JvOpen("0B30", "202406080511"), DownloadEnd::DamagedFile);
    EXPECT_EQ(h.link->deleted, std::vector<std::string>{name});
    EXPECT_EQ(h.observer.panels[1], "異常ファイルを削除しました。");
    EXPECT_TRUE(h.observer.messages.empty());
    EXPECT_FALSE(h.exists(h.odds(odz)));
}

TEST_F(LiveDownloadTest, OddsButtonFetchesEveryRaceAndEachDateOnceAndGoesOnAfterAFailedOpen) {
    meetingsOf({ra('2', "20240606", "20240608", "05", "11"), ra('2', "20240606", "20240608", "05", "12"),
                ra('2', "20240606", "20240608", "08", "11"), ra('2', "20240606", "20240609", "05", "11")});
    h.clock.set(LocalDateTime{2024, 6, 7, 12, 0, 0});  // Friday: every meeting takes part
    h.meetings = BuildMeetingTable(h.program, h.clock);
    // Races 11 and 12 at course 05 and race 11 at course 08 of 06-08 are announced. The 06-09 race
    // is opened but has nothing announced.
    for (const std::string key : {"202406080511", "202406080512", "202406080811"}) {
        h.announce("0B30", key, "20240608100000",
                   {oddsRecord("O1", '1', "06081000", '7', "20240608", key.substr(8, 2), key.substr(10, 2))});
    }
    h.link->failRtOpen["202406080512"] = -114;
    DownloadFlows flows = h.flows();
    const FlowResult result = flows.PressButton(PdkButton::Odds, h.meetings);
    // For each date, "0B13" is opened once, straight after that date's first race and before its
    // other races. The open refused with -114 for race 12 is reported on panel 1 and the press
    // goes on, but the flow result counts it as a failure.
    EXPECT_EQ(h.link->rtOpens, (std::vector<std::string>{"0B30 202406080511", "0B13 20240608", "0B30 202406080512",
                                                         "0B30 202406080811", "0B30 202406090511", "0B13 20240609"}));
    EXPECT_TRUE(h.exists(h.odds("2024/20240608/ZO202406080511.odz")));
    EXPECT_TRUE(h.exists(h.odds("2024/20240608/ZO202406080811.odz")));
    EXPECT_TRUE(h.observer.showed(1, JvErrorText(-114)));
    EXPECT_TRUE(h.observer.messages.empty());
    EXPECT_TRUE(result.failed());  // the refused race counts as an error of the flow
    EXPECT_EQ(h.observer.panels[1], "ダウンロード終了");
    EXPECT_EQ(h.observer.panels[3], "2024/06/08");
}

// "0B12" is opened once per distinct date, whatever the number of courses on that date.
TEST_F(LiveDownloadTest, ResultsButtonFetchesOncePerDate) {
    struct Case {
        const char* name;
        std::vector<std::string> ras;
        std::vector<std::string> opens;
    };
    const std::vector<Case> cases{
        {"two meetings on one day",
         {ra('2', "20240606", "20240608", "05", "01"), ra('2', "20240606", "20240608", "08", "01")},
         {"0B12 20240608"}},
        {"Saturday and Sunday",
         {ra('2', "20240606", "20240608", "05", "01"), ra('2', "20240606", "20240609", "05", "01"),
          ra('2', "20240606", "20240609", "08", "01")},
         {"0B12 20240608", "0B12 20240609"}},
    };
    h.clock.set(LocalDateTime{2024, 6, 7, 12, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meetingsOf(c.ras);
        h.link->rtOpens.clear();
        DownloadFlows flows = h.flows();
        flows.PressButton(PdkButton::Results, h.meetings);
        EXPECT_EQ(h.link->rtOpens, c.opens);
    }
}

TEST_F(LiveDownloadTest, ShortAndBlankSlotsAreSkipped) {
    Meeting m;
    m.xDate = "20240608";
    m.Race[0] = "202406080501";
    m.Race[1] = "20240608050";
    m.Race[2] = "   ";
    // A 12-character key is used, an 11-character one and a blank slot are skipped, and a padded
    // key is trimmed before use. The date's "0B13" follows the first usable race.
    m.Race[3] = " 202406080504 ";  // trimmed it is a key
    h.meetings = MeetingTable({m});
    DownloadFlows flows = h.flows();
    flows.PressButton(PdkButton::Odds, h.meetings);
    EXPECT_EQ(h.link->rtOpens, (std::vector<std::string>{"0B30 202406080501", "0B13 20240608", "0B30 202406080504"}));
}

// A failed write ends that race's stream only: the next races and the day's results are still
// fetched, and the window ends on its final texts.
TEST_F(LiveDownloadTest, WriteFailureReportsTheFileAndEndsOnlyThatRace) {
    meetingsOf({ra('2', "20240606", "20240608", "05", "11"), ra('2', "20240606", "20240608", "05", "12"),
                ra('2', "20240606", "20240609", "05", "11")});
    for (const std::string key : {"202406080511", "202406080512", "202406090511"}) {
        h.announce("0B30", key, "20240608100000",
                   {oddsRecord("O1", '1', key.substr(4, 4) + "1000", '7', key.substr(0, 8), "05", key.substr(10, 2))});
    }
    // A folder where the first race's series file should be.
    std::filesystem::create_directories(h.odds(odz));
    DownloadFlows flows = h.flows();
    const FlowResult result = flows.PressButton(PdkButton::Odds, h.meetings);
    EXPECT_EQ(result.end, DownloadEnd::WriteFailed);
    EXPECT_TRUE(result.failed());
    ASSERT_EQ(h.observer.messages.size(), 1u);
    EXPECT_EQ(h.observer.messages[0].text.rfind(h.odds(odz) + "\r\nErr ", 0), 0u) << h.observer.messages[0].text;
    EXPECT_TRUE(std::any_of(h.observer.history.begin(), h.observer.history.end(),
                            [](const std::string& p) { return p.rfind("1:Err ", 0) == 0; }));
    EXPECT_EQ(h.link->rtOpens, (std::vector<std::string>{"0B30 202406080511", "0B13 20240608", "0B30 202406080512",
                                                         "0B30 202406090511", "0B13 20240609"}));
    EXPECT_TRUE(std::filesystem::is_directory(h.odds(odz)));
    EXPECT_TRUE(h.exists(h.odds("2024/20240608/ZO202406080512.odz")));
    EXPECT_TRUE(h.exists(h.odds("2024/20240609/ZO202406090511.odz")));
    EXPECT_EQ(h.observer.panels[1], "ダウンロード終了");
    EXPECT_EQ(h.observer.panels[2], "");
}

// Two failures in one press: each is reported.
TEST_F(LiveDownloadTest, EveryWriteFailureIsReported) {
    meetingsOf({ra('2', "20240606", "20240608", "05", "11"), ra('2', "20240606", "20240608", "05", "12")});
    for (const std::string key : {"202406080511", "202406080512"}) {
        h.announce("0B30", key, "20240608100000",
                   {oddsRecord("O1", '1', "06081000", '7', "20240608", "05", key.substr(10, 2))});
        // A directory at each race's series path; the two failures arrive as two messages in race
        // order.
        std::filesystem::create_directories(h.odds("2024/20240608/ZO" + key + ".odz"));
    }
    DownloadFlows flows = h.flows();
    flows.PressButton(PdkButton::Odds, h.meetings);
    ASSERT_EQ(h.observer.messages.size(), 2u);
    EXPECT_EQ(h.observer.messages[0].text.rfind(h.odds("2024/20240608/ZO202406080511.odz"), 0), 0u);
    EXPECT_EQ(h.observer.messages[1].text.rfind(h.odds("2024/20240608/ZO202406080512.odz"), 0), 0u);
    EXPECT_EQ(h.observer.panels[1], "ダウンロード終了");
}

// The user's stop still ends the whole press.
TEST_F(LiveDownloadTest, StopEndsThePressBeforeTheNextRace) {
    meetingsOf({ra('2', "20240606", "20240608", "05", "11"), ra('2', "20240606", "20240608", "05", "12")});
    for (const std::string key : {"202406080511", "202406080512"}) {
        h.announce("0B30", key, "20240608100000",
                   {oddsRecord("O1", '1', "06081000", '7', "20240608", "05", key.substr(10, 2))});
    }
    DownloadFlows flows = h.flows();
    // The observer callback stops the flow while panel 2 shows race 11. No further open follows,
    // the end is Stopped, and panel 1 does not show its final text.
    h.observer.onEvents = [&] {
        if (h.observer.panels[2] == "11") flows.StopMode();
    };
    const FlowResult result = flows.PressButton(PdkButton::Odds, h.meetings);
    EXPECT_EQ(result.end, DownloadEnd::Stopped);
    EXPECT_EQ(h.link->rtOpens, std::vector<std::string>{"0B30 202406080511"});
    EXPECT_NE(h.observer.panels[1], "ダウンロード終了");
}

TEST_F(LiveDownloadTest, RaceDayButtonRefreshesTheMeetingsFirst) {
    h.publish("RACE", "20240606100000", {ra('2', "20240606", "20240608", "05", "11")}, "A");
    h.announce("0B30", "202406080511", "20240608100000", {oddsRecord("O1", '1', "06081000", '7')});
    // The table handed in is last week's: the button fetches the races of the one it rebuilt.
    Meeting stale;
    stale.xDate = "20240601";
    stale.JvDate = "2024/06/01";
    stale.Race[0] = "202406010501";
    h.meetings = MeetingTable({stale});
    DownloadFlows flows = h.flows();
    // Opening the window shows the date of the stale table handed in, on panel 3.
    ASSERT_EQ(flows.OpenDownloadWindow(kSid, h.meetings), 0);
    EXPECT_EQ(h.observer.panels[3], "2024/06/01");
    // RaceDayOdds rebuilds the table from the published RACE data and returns it in
    // result.meetings; the caller's table is not changed. Slot Race[10] holds race 11's key, and
    // that race plus its date's results are fetched.
    const FlowResult result = flows.PressButton(PdkButton::RaceDayOdds, h.meetings);
    EXPECT_FALSE(result.failed());
    ASSERT_TRUE(result.meetings);
    EXPECT_EQ(result.meetings->Count(), 1);
    EXPECT_EQ(result.meetings->meeting(1).Race[10], "202406080511");
    EXPECT_EQ(h.meetings.meeting(1).xDate, "20240601");  // the caller's table is left alone
    EXPECT_EQ(h.link->rtOpens, (std::vector<std::string>{"0B30 202406080511", "0B13 20240608"}));
    EXPECT_TRUE(h.exists(h.odds(odz)));
    EXPECT_EQ(h.observer.panels[3], "2024/06/08");

    // The odds button alone builds no table: the result says so.
    const FlowResult odds = flows.PressButton(PdkButton::Odds, *result.meetings);
    EXPECT_FALSE(odds.meetings);
}

}  // namespace
}  // namespace velbrook
