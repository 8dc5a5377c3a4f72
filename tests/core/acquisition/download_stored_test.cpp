#include <gtest/gtest.h>

#include <filesystem>

#include "core/acquisition/download/pdk_race.h"
#include "core/acquisition/download/pdk_toku.h"
#include "core/acquisition/download/stored_stream.h"
#include "core/acquisition/jv_error_text.h"
#include "download_test_support.h"

namespace velbrook {
namespace {

using namespace test;

// Saturday 2024-06-08 at Tokyo (05) and Kyoto (08), Sunday 2024-06-09 at Tokyo.
class StoredDownloadTest : public ::testing::Test {
  protected:
    void publishWeek() {
        weekFile =
            h.publish("RACE", "20240606100000",
                      {ra('2', "20240606", "20240608", "05", "01"), se('2', "20240606", "20240608", "05", "01", "01"),
                       se('1', "20240606", "20240608", "05", "01", "02"), ra('1', "20240606", "20240609", "05", "01"),
                       ra('2', "20240606", "20240608", "08", "01"), hr('2', "20240606", "20240608", "05", "01")},
                      "W1");
        h.publish("RACE", "20240607100000", {ra('2', "20240607", "20240609", "05", "01")}, "W2");
    }

    DownloadHarness h;
    std::string weekFile;
};

TEST_F(StoredDownloadTest, WeekButtonStoresRecordsWritesMeetingFileAndRebuildsTable) {
    publishWeek();
    DownloadFlows flows = h.flows();
    ASSERT_EQ(flows.OpenDownloadWindow(kSid, h.meetings), 0);
    const FlowResult result = flows.PressButton(PdkButton::Week, h.meetings);

    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.end, DownloadEnd::Completed);
    EXPECT_EQ(h.link->opens, std::vector<std::string>{"RACE 20240101000000 2"});
    // One-record files below RaceDir; the class 1 runner and class 1 race are not stored.
    EXPECT_TRUE(h.exists(h.race("2024/20240608/RA202406080501.txt")));
    EXPECT_TRUE(h.exists(h.race("2024/20240608/RA202406080801.txt")));
    EXPECT_TRUE(h.exists(h.race("2024/20240608/SE20240608050101.txt")));
    EXPECT_FALSE(h.exists(h.race("2024/20240608/SE20240608050102.txt")));
    EXPECT_TRUE(h.exists(h.race("2024/20240608/HR202406080501.txt")));
    // The class 1 Sunday card of the first file is followed by the class 2 one of the second.
    EXPECT_EQ(h.read(h.race("2024/20240609/RA202406090501.txt")), ra('2', "20240607", "20240609", "05", "01") + "\r\n");

    // Every RA record in arrival order, whatever its class, then one empty line.
    const std::vector<std::string> lines = h.lines(h.meetingFile());
    const std::vector<std::string> want{
        ra('2', "20240606", "20240608", "05", "01"), ra('1', "20240606", "20240609", "05", "01"),
        ra('2', "20240606", "20240608", "08", "01"), ra('2', "20240607", "20240609", "05", "01"), ""};
    EXPECT_EQ(lines, want);

    // Saturday is today: the two Saturday meetings first, then Sunday.
    ASSERT_TRUE(result.meetings);
    const MeetingTable& built = *result.meetings;
    ASSERT_EQ(built.Count(), 3);
    EXPECT_EQ(built.meeting(1).Race[0], "202406080501");
    EXPECT_EQ(built.meeting(2).Race[0], "202406080801");
    EXPECT_EQ(built.meeting(3).Race[0], "202406090501");
    EXPECT_EQ(h.observer.panels[3], "2024/06/08");
    EXPECT_TRUE(h.meetings.empty());  // the caller swaps the new table in

    EXPECT_EQ(h.observer.panels[1], "ダウンロード終了");
    EXPECT_EQ(h.observer.panels[2], "");
    EXPECT_EQ(h.observer.panels[3], "2024/06/08");
    EXPECT_EQ(h.observer.dayLists, std::vector<std::string>{"202406"});
    EXPECT_TRUE(h.observer.showed(1, "JvOpen正常終了:0"));
    EXPECT_TRUE(h.observer.showed(2, "Read: 2 , Download: 2"));
    EXPECT_TRUE(h.observer.showed(2, "RA20240606"));
    EXPECT_TRUE(h.observer.showed(1, "データ読込み終了．．．(2/2)"));
    EXPECT_TRUE(h.observer.showed(2, "JvRead EndOfFile :0"));
    EXPECT_TRUE(h.observer.showed(2, "-1"));  // a file's end
    EXPECT_TRUE(h.observer.messages.empty());
    EXPECT_EQ(result.tally.records, 7);
    EXPECT_EQ(result.tally.stored, 5);
}

// The stored-data rule on an existing one-record file: strictly later creation dates replace,
// class 0 deletes, class 1 runners and races are never written.
TEST_F(StoredDownloadTest, StoredRuleOnExistingFiles) {
    struct Case {
        const char* name;
        std::string incoming;
        bool replaced;  // false: the stored record stays; deleted handled below
        bool deleted;
    };
    const std::string storedSe = se('2', "20240605", "20240608", "05", "01", "01");
    const std::vector<Case> cases{
        {"older", se('2', "20240604", "20240608", "05", "01", "01"), false, false},
        {"equal", se('5', "20240605", "20240608", "05", "01", "01"), false, false},
        {"later", se('5', "20240606", "20240608", "05", "01", "01"), true, false},
        {"class1 later", se('1', "20240607", "20240608", "05", "01", "01"), false, false},
        {"delete", se('0', "20240601", "20240608", "05", "01", "01"), false, true},
    };
    const std::string path = h.race("2024/20240608/SE20240608050101.txt");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.writeFile(path, storedSe + "\r\n");
        const std::string tag = "C" + std::to_string(++n);
        h.publish("RACE", "2024060610000" + std::to_string(n), {c.incoming}, tag);
        pdkTOKU toku(*h.env);
        ASSERT_EQ(h.link->JVInit(kSid), 0);
        EXPECT_EQ(toku.JvOpen("20240101000000", "RACE", 2), DownloadEnd::Completed);
        if (c.deleted) {
            EXPECT_FALSE(h.exists(path));
        } else {
            EXPECT_EQ(h.read(path), (c.replaced ? c.incoming : storedSe) + "\r\n");
        }
        // Each run serves every file so far; remove this one so the next case sees its own only.
        std::filesystem::remove_all(h.dir.path() / "feed" / "stored");
    }
    // A deletion for a file that does not exist does nothing.
    h.publish("RACE", "20240606110000", {ra('0', "20240606", "20240608", "05", "02")}, "D");
    pdkTOKU toku(*h.env);
    EXPECT_EQ(toku.JvOpen("20240101000000", "RACE", 2), DownloadEnd::Completed);
    EXPECT_FALSE(h.exists(h.race("2024/20240608/RA202406080502.txt")));
}

TEST_F(StoredDownloadTest, SupplementStoresMastersAndPastRunsButLeavesMeetingFile) {
    publishWeek();
    const std::string um = test::makeRecord("UM", 1575, {{3, "1"}, {4, "20240606"}, {12, "2019100001"}});
    const std::string bn = test::makeRecord("BN", 475, {{3, "1"}, {4, "20240606"}, {12, "123456"}});
    const std::string past = se('7', "20240520", "20240518", "05", "03", "04", "2019100001");
    const std::string pastOld = se('4', "20240520", "20240511", "05", "03", "04", "2019100001");
    h.publish("RCVN", "20240606180000", {um, bn, past, pastOld}, "M");

    DownloadFlows flows = h.flows();
    ASSERT_EQ(flows.OpenDownloadWindow(kSid, h.meetings), 0);
    const FlowResult result = flows.PressButton(PdkButton::WeekSupplement, h.meetings);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(h.link->opens, (std::vector<std::string>{"RACE 20240101000000 2", "RCVN 20240101000000 2"}));
    EXPECT_TRUE(h.exists(h.master("UM/2019/2019100001/UM2019100001.txt")));
    EXPECT_TRUE(h.exists(h.master("BN/BN123456.txt")));
    // A class 7 past run goes to the horse's folder as well; class 4 does not.
    EXPECT_TRUE(h.exists(h.master("UM/2019/2019100001/SE201910000120240518050304.txt")));
    EXPECT_FALSE(h.exists(h.master("UM/2019/2019100001/SE201910000120240511050304.txt")));
    EXPECT_TRUE(h.exists(h.race("2024/20240518/SE20240518050304.txt")));
    // Only the RACE download wrote the meeting file.
    EXPECT_EQ(h.lines(h.meetingFile()).size(), 5u);
}

TEST_F(StoredDownloadTest, FromTimeFollowsTheJanuaryRule) {
    struct Case {
        int month, day;
        std::string want;
    };
    for (const Case& c : {Case{1, 1, "20230101000000"}, Case{1, 2, "20230101000000"}, Case{1, 3, "20230101000000"},
                          Case{1, 4, "20240101000000"}, Case{12, 31, "20240101000000"}}) {
        h.setNow(2024, c.month, c.day);
        EXPECT_EQ(StoredFromTime(h.clock), c.want) << c.month << "/" << c.day;
        EXPECT_EQ(YearStartFromTime(h.clock), "20240101000000");
    }
    // The flows hand it to JVOpen: on 2 January last year's, on 4 January this year's.
    DownloadFlows flows = h.flows();
    ASSERT_EQ(flows.OpenDownloadWindow(kSid, h.meetings), 0);
    h.setNow(2025, 1, 2);
    flows.PressButton(PdkButton::Week, h.meetings);
    h.setNow(2025, 1, 4);
    flows.PressButton(PdkButton::MeetingInfo, h.meetings);
    EXPECT_EQ(h.link->opens, (std::vector<std::string>{"RACE 20240101000000 2", "RACE 20250101000000 2"}));
}

TEST_F(StoredDownloadTest, OpenErrorShowsTheCodeAndStoresNothing) {
    publishWeek();
    h.feedSettings.serviceKey = ServiceKeyState::Invalid;
    h.saveSettings();
    pdkTOKU toku(*h.env);
    h.link->JVInit(kSid);
    EXPECT_EQ(toku.JvOpen("20240101000000", "RACE", 2), DownloadEnd::OpenError);
    EXPECT_EQ(h.observer.panels[1], "JvOpenエラー:-301");
    EXPECT_EQ(h.observer.panels[2], JvErrorText(-301));
    ASSERT_EQ(h.observer.messages.size(), 1u);
    EXPECT_EQ(h.observer.messages[0].text, JvErrorText(-301));
    EXPECT_EQ(h.observer.messages[0].icon, MessageIcon::Critical);
    EXPECT_FALSE(h.exists(h.race("2024")));
    EXPECT_FALSE(h.exists(h.meetingFile()));
    EXPECT_EQ(h.link->closes, 1);
}

TEST_F(StoredDownloadTest, NegativeStatusReadsNothing) {
    publishWeek();
    h.feedSettings.statusFailCode = -502;
    h.saveSettings();
    pdkTOKU toku(*h.env);
    h.link->JVInit(kSid);
    EXPECT_EQ(toku.JvOpen("20240101000000", "RACE", 2), DownloadEnd::StatusError);
    EXPECT_EQ(h.observer.panels[2], "JVStatusエラー:-502");
    EXPECT_FALSE(h.exists(h.race("2024")));
    EXPECT_TRUE(h.observer.messages.empty());
    EXPECT_EQ(toku.tally().errors, 1);
}

TEST_F(StoredDownloadTest, DownloadProgressIsPolledOnlyWhileFilesArrive) {
    publishWeek();
    h.feedSettings.speed = 0.5;  // one file every two seconds
    h.saveSettings();
    pdkTOKU first(*h.env);
    h.link->JVInit(kSid);
    EXPECT_EQ(first.JvOpen("20240101000000", "RACE", 2), DownloadEnd::Completed);
    EXPECT_EQ(first.downloadCount(), 2);
    EXPECT_GT(h.link->statusCalls, 2);
    EXPECT_GE(h.sleeper.total, 4000);  // waited for both files without sleeping the test
    EXPECT_TRUE(h.observer.showed(2, "ダウンロード中・・・"));
    EXPECT_TRUE(h.observer.showed(2, "ダウンロード中．．．(1/2)"));
    EXPECT_TRUE(h.exists(h.race("2024/20240608/RA202406080501.txt")));

    // Everything is cached now: the download count is 0 and the reading starts at once.
    const int polls = h.link->statusCalls;
    pdkTOKU second(*h.env);
    EXPECT_EQ(second.JvOpen("20240101000000", "RACE", 2), DownloadEnd::Completed);
    EXPECT_EQ(second.downloadCount(), 0);
    EXPECT_EQ(h.link->statusCalls, polls);
}

TEST_F(StoredDownloadTest, DamagedFileIsDeletedReportedAndFetchedAgainNextTime) {
    publishWeek();
    h.feedSettings.damaged = {{weekFile, -402}};
    h.saveSettings();
    h.writeFile(h.meetingFile(), "old\r\n");
    pdkTOKU toku(*h.env);
    h.link->JVInit(kSid);
    EXPECT_EQ(toku.JvOpen("20240101000000", "RACE", 2), DownloadEnd::DamagedFile);
    EXPECT_EQ(h.link->deleted, std::vector<std::string>{weekFile});
    ASSERT_EQ(h.observer.messages.size(), 1u);
    EXPECT_EQ(h.observer.messages[0].text, "JvReadエラー:-402 " + weekFile + " 異常ファイルを削除");
    EXPECT_FALSE(h.exists(h.race("2024/20240608/RA202406080501.txt")));
    // A cut-short week does not replace the meeting file.
    EXPECT_EQ(h.read(h.meetingFile()), "old\r\n");

    pdkTOKU again(*h.env);
    EXPECT_EQ(again.JvOpen("20240101000000", "RACE", 2), DownloadEnd::Completed);
    EXPECT_TRUE(h.exists(h.race("2024/20240608/RA202406080501.txt")));
    EXPECT_EQ(h.lines(h.meetingFile()).size(), 5u);
}

TEST_F(StoredDownloadTest, ReadErrorEndsTheDownloadAfterTheRecordsBeforeIt) {
    publishWeek();
    h.feedSettings.failAfter = 2;
    h.feedSettings.failCode = -502;
    h.saveSettings();
    pdkTOKU toku(*h.env);
    h.link->JVInit(kSid);
    EXPECT_EQ(toku.JvOpen("20240101000000", "RACE", 2), DownloadEnd::ReadError);
    ASSERT_EQ(h.observer.messages.size(), 1u);
    EXPECT_EQ(h.observer.messages[0].text, "JvReadエラー:" + JvErrorText(-502));
    EXPECT_TRUE(h.exists(h.race("2024/20240608/RA202406080501.txt")));
    EXPECT_TRUE(h.exists(h.race("2024/20240608/SE20240608050101.txt")));
    EXPECT_FALSE(h.exists(h.race("2024/20240608/RA202406080801.txt")));
    EXPECT_FALSE(h.exists(h.meetingFile()));
}

TEST_F(StoredDownloadTest, StopModeEndsTheLoopBetweenRecords) {
    publishWeek();
    DownloadFlows flows = h.flows();
    ASSERT_EQ(flows.OpenDownloadWindow(kSid, h.meetings), 0);
    // The stop button is pressed in the turn of the message loop after the first record.
    h.observer.onEvents = [&] {
        if (h.observer.panels[2] == "RA20240606") flows.StopMode();
    };
    const FlowResult result = flows.PressButton(PdkButton::WeekSupplement, h.meetings);
    EXPECT_EQ(result.end, DownloadEnd::Stopped);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.tally.records, 1);
    EXPECT_TRUE(h.exists(h.race("2024/20240608/RA202406080501.txt")));
    EXPECT_FALSE(h.exists(h.race("2024/20240608/SE20240608050101.txt")));
    EXPECT_EQ(h.link->opens.size(), 1u);  // the supplement was not started
    EXPECT_FALSE(h.exists(h.meetingFile()));
}

// A failed store write ends the "RACE" download only: the supplement still runs, the meeting
// table and the day list are rebuilt, and the panels end on the final texts.
TEST_F(StoredDownloadTest, StoreWriteFailureShowsThePathAndEndsOnlyThatDownload) {
    publishWeek();
    h.publish("RCVN", "20240606180000", {test::makeRecord("BN", 475, {{3, "1"}, {4, "20240606"}, {12, "123456"}})},
              "M");
    // A file where the year folder should be: nothing below it can be created.
    h.writeFile(h.race("2024"), "x");
    DownloadFlows flows = h.flows();
    ASSERT_EQ(flows.OpenDownloadWindow(kSid, h.meetings), 0);
    const FlowResult result = flows.PressButton(PdkButton::WeekSupplement, h.meetings);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.end, DownloadEnd::WriteFailed);
    ASSERT_EQ(h.observer.messages.size(), 1u);
    const std::string& text = h.observer.messages[0].text;
    // The path of the file that failed first, then the error. Records are stored side by side,
    // so which race day's file fails first depends on the timing of the writers.
    EXPECT_EQ(text.rfind(h.race("2024/2024060"), 0), 0u) << text;
    EXPECT_NE(text.find(".txt\r\nErr 76 "), std::string::npos) << text;
    EXPECT_EQ(h.observer.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(h.link->opens, (std::vector<std::string>{"RACE 20240101000000 2", "RCVN 20240101000000 2"}));
    EXPECT_TRUE(h.exists(h.master("BN/BN123456.txt")));
    EXPECT_FALSE(h.exists(h.meetingFile()));  // an incomplete week leaves the meeting file alone
    EXPECT_EQ(h.link->closes, 2);
    EXPECT_EQ(h.observer.dayLists, std::vector<std::string>{"202406"});
    EXPECT_EQ(h.observer.panels[1], "ダウンロード終了");
    EXPECT_EQ(h.observer.panels[2], "");
}

// The two ways "Jvinfo.txt" is written differ only in the trailing empty line; the meeting
// information download keeps every RA line, whatever records come before or between them.
TEST_F(StoredDownloadTest, MeetingInformationDownloadWritesRaLinesWithoutEmptyLine) {
    h.publish("RACE", "20240606100000",
              {ra('2', "20240606", "20240608", "05", "01"), se('2', "20240606", "20240608", "05", "01", "01"),
               ra('2', "20240606", "20240608", "05", "02")},
              "A");
    h.publish("RACE", "20240606110000",
              {hr('2', "20240606", "20240608", "05", "01"), ra('2', "20240606", "20240608", "05", "03")}, "B");
    h.publish("RACE", "20240606120000", {ra('2', "20240606", "20240609", "05", "01")}, "C");
    DownloadFlows flows = h.flows();
    const FlowResult result = flows.MeetingInformationWindow(kSid);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(h.sleeper.total, 1000);  // the window's one-shot timer
    const std::vector<std::string> want{
        ra('2', "20240606", "20240608", "05", "01"), ra('2', "20240606", "20240608", "05", "02"),
        ra('2', "20240606", "20240608", "05", "03"), ra('2', "20240606", "20240609", "05", "01")};
    EXPECT_EQ(h.lines(h.meetingFile()), want);
    EXPECT_FALSE(h.exists(h.race("2024")));  // nothing else is stored
    ASSERT_TRUE(result.meetings);
    EXPECT_EQ(result.meetings->Count(), 2);
    EXPECT_EQ(result.meetings->meeting(1).Race[2], "202406080503");  // the race after the HR record
    EXPECT_TRUE(h.observer.showed(2, "RACE"));
    EXPECT_TRUE(h.observer.showed(1, "データ読込み終了．．．(3/3)"));
    // A file's end shows only in the counter of panel 1 here.
    EXPECT_FALSE(h.observer.showed(2, "-1"));
}

// A stream the service sends nothing in (nothing published, or nothing for this week yet) is
// no reason to empty the meeting table: both downloads that write "Jvinfo.txt" keep it.
TEST_F(StoredDownloadTest, ADownloadThatReadsNothingKeepsTheMeetingFile) {
    const std::string before = ra('2', "20240606", "20240608", "05", "01") + "\r\n\r\n";
    for (const bool meetingWindow : {false, true}) {
        h.writeFile(h.meetingFile(), before);
        DownloadFlows flows = h.flows();
        FlowResult result;
        if (meetingWindow) {
            result = flows.MeetingInformationWindow(kSid);
        } else {
            ASSERT_EQ(flows.OpenDownloadWindow(kSid, h.meetings), 0);
            result = flows.PressButton(PdkButton::Week, h.meetings);
        }
        EXPECT_FALSE(result.failed()) << meetingWindow;
        EXPECT_EQ(result.tally.records, 0);
        EXPECT_EQ(h.read(h.meetingFile()), before) << meetingWindow;
        ASSERT_TRUE(result.meetings);
        EXPECT_EQ(result.meetings->Count(), 1) << meetingWindow;
    }
}

// A service that keeps answering "end of file" or "still downloading" without a record: the
// download ends with an error after the bound instead of spinning or waiting for ever.
TEST_F(StoredDownloadTest, AReadThatKeepsFailingEndsAtTheRetryBound) {
    publishWeek();
    const struct {
        std::int32_t code;
        std::int32_t count, seconds;  // the bound
        long long slept;              // what the fake clock waited, at most
    } cases[] = {{-1, 50, 600, 0}, {-3, 10000, 30, 30000}, {-3, 20, 600, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        h.feedSettings.failAfter = 2;
        h.feedSettings.failCode = c.code;
        h.saveSettings();
        h.env->readRetryCount = c.count;
        h.env->readRetrySeconds = c.seconds;
        h.observer.messages.clear();
        h.sleeper.total = 0;
        pdkTOKU toku(*h.env);
        h.link->JVInit(kSid);
        EXPECT_EQ(toku.JvOpen("20240101000000", "RACE", 2), DownloadEnd::ReadError);
        ASSERT_EQ(h.observer.messages.size(), 1u);
        EXPECT_EQ(h.observer.messages[0].text.rfind("JvReadエラー:" + std::to_string(c.code), 0), 0u)
            << h.observer.messages[0].text;
        EXPECT_LE(h.sleeper.total, c.slept);
        EXPECT_TRUE(h.exists(h.race("2024/20240608/RA202406080501.txt")));  // what came before stays
    }
}

TEST_F(StoredDownloadTest, HistoryStoresPastRacesAndLeavesTheMeetingFile) {
    h.publish("RACE", "20240520120000",
              {ra('7', "20240520", "20240518", "05", "01"), se('7', "20240520", "20240518", "05", "01", "03")}, "P",
              "20240518");
    h.publish("RACE", "20240401120000", {ra('7', "20240401", "20240330", "06", "01")}, "Q", "20240330");
    h.writeFile(h.meetingFile(), "keep\r\n");
    DownloadFlows flows = h.flows();
    const FlowResult result = flows.History(kSid, "20240501");
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(h.link->opens, std::vector<std::string>{"RACE 20240501000000 1"});
    EXPECT_TRUE(h.exists(h.race("2024/20240518/RA202405180501.txt")));
    EXPECT_TRUE(h.exists(h.race("2024/20240518/SE20240518050103.txt")));
    EXPECT_FALSE(h.exists(h.race("2024/20240330/RA202403300601.txt")));  // before the from-date
    EXPECT_EQ(h.read(h.meetingFile()), "keep\r\n");
    EXPECT_FALSE(result.meetings);  // nor the table
}

}  // namespace
}  // namespace velbrook
