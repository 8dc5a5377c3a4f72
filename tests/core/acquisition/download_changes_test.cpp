/*
 * Tests the change-fetch and owner-fetch flows against DownloadHarness. The harness provides a
 * fake link that records opens, rtOpens and drawn pictures, a settable clock, an observer that
 * keeps panel texts and messages, and a sleeper that adds up waits. For changes, a table of (date,
 * course) days is read from the meeting file when that file's modification time is not after
 * today, and otherwise built from the service's RACE data. Each table date up to today is opened
 * once with "0B14", and change records are written to files per kind under the odds folder. For
 * owners, RCVN data is opened, colour pictures are drawn from BN records, and BN files are stored
 * only when asked.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <string>
#include <vector>

#include "core/acquisition/download/change_fetch.h"
#include "core/acquisition/download/owner_fetch.h"
#include "core/acquisition/jv_error_text.h"
#include "core/text/cp932.h"
#include "download_test_support.h"

namespace velbrook {
namespace {

using namespace test;

// Ends every record, including the last, with CRLF, the form the stored files are compared
// against.
std::string join(const std::vector<std::string>& records) {
    std::string s;
    for (const auto& r : records) s += r + "\r\n";
    return s;
}

// A 40-byte WE record. The map gives makeRecord offsets: class character at 3, made date at 4, day
// at 12, venue at 20, announcement time at 26 and an optional mark at 38.
std::string we(char cls, const std::string& venue, const std::string& happyo, const std::string& mark = "") {
    return test::makeRecord(
        "WE", 40, {{3, std::string(1, cls)}, {4, "20240608"}, {12, "20240608"}, {20, venue}, {26, happyo}, {38, mark}});
}
std::string change(const std::string& kind, char cls, const std::string& made, const std::string& race,
                   std::size_t length, const std::string& horse = "") {
    // A change record of any kind and length on course "05" of 2024-06-08, with the race at 26
    // and, for per-horse kinds, the horse number at 36.
    return test::makeRecord(
        kind, length, {{3, std::string(1, cls)}, {4, made}, {12, "20240608"}, {20, "05"}, {26, race}, {36, horse}});
}

// Sets a file's modification time to a local date at noon.
void touch(const std::string& path, int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    // -1 lets mktime decide daylight saving, so the noon time is not shifted by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // utimes sets the access and modification times together; the ASSERT returns from touch only,
    // and it fails the test.
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimes(path.c_str(), tv), 0);
}

class ChangesTest : public ::testing::Test {
  protected:
    // Four RA records plus a line too short to parse. Two races fall on 06-08 at course 05, one on
    // 06-08 at 08 and one on 06-09. The file is dated 06-07, before the harness's today of 06-08,
    // so the table is trusted.
    void weekFile() {
        h.writeFile(h.meetingFile(),
                    join({ra('2', "20240606", "20240608", "05", "01"), ra('2', "20240606", "20240608", "05", "02"),
                          ra('2', "20240606", "20240608", "08", "01"), ra('2', "20240606", "20240609", "05", "01"),
                          "short line"}));
        touch(h.meetingFile(), 2024, 6, 7);
    }
    DownloadHarness h;
};

TEST_F(ChangesTest, DayTableComesFromTheMeetingFileOneEntryPerDayAndCourse) {
    weekFile();
    // Two races at one course on one day give a single entry, and the short line adds nothing.
    const std::vector<InfoDay> want{{"20240608", "05"}, {"20240608", "08"}, {"20240609", "05"}};
    EXPECT_EQ(LoadInfoDayTable(h.program, h.clock), want);
    // A meeting file changed after today is not trusted.
    touch(h.meetingFile(), 2024, 6, 9);
    EXPECT_TRUE(LoadInfoDayTable(h.program, h.clock).empty());
    std::filesystem::remove(h.meetingFile());
    EXPECT_TRUE(LoadInfoDayTable(h.program, h.clock).empty());
}

// Several announcements of 06-08, each its own file, read in announcement order. The change
// records must end up in files named by kind, day, course, race and, for AV and JC, horse number.
TEST_F(ChangesTest, FetchesEachRacingDayUpToTodayOnceAndStoresTheChanges) {
    weekFile();
    const std::string we1 = we('1', "05", "06080800");
    const std::string we2 = we('3', "05", "06081230");
    const std::string weKyoto = we('1', "08", "06080800");
    const std::string tcOld = change("TC", '1', "20240607", "02", 43);
    const std::string tcNew = change("TC", '1', "20240608", "02", 43);
    const std::string av = change("AV", '1', "20240608", "03", 76, "07");
    const std::string jc = change("JC", '1', "20240608", "03", 159, "05");
    // Each announcement is a file of its own, as the service sends them.
    h.announce("0B14", "20240608", "20240608080000", {we1, weKyoto});
    h.announce("0B14", "20240608", "20240608081500", {av}, "A");
    h.announce("0B14", "20240608", "20240608090000", {jc}, "B");
    h.announce("0B14", "20240608", "20240608100000", {tcNew}, "C");
    h.announce("0B14", "20240608", "20240608110000", {tcOld}, "D");  // older: does not replace
    h.announce("0B14", "20240608", "20240608113000", {ra('2', "20240608", "20240608", "05", "09")}, "E");
    h.announce("0B14", "20240608", "20240608115000", {we2}, "F");
    h.writeFile(h.odds("2024/20240608/WE2024060806.txt"), "untouched\r\n");

    DownloadFlows flows = h.flows();
    const FlowResult result = flows.ChangesUpdate(kSid);
    EXPECT_FALSE(result.failed());
    // Saturday is today: Sunday is not fetched, and Saturday once for its two courses.
    EXPECT_EQ(h.link->rtOpens, std::vector<std::string>{"0B14 20240608"});
    EXPECT_TRUE(h.link->opens.empty());  // the day table came from the meeting file

    // Every weather record of the fetch, per course, in arrival order.
    EXPECT_EQ(h.read(h.odds("2024/20240608/WE2024060805.txt")), join({we1, we2}));
    EXPECT_EQ(h.read(h.odds("2024/20240608/WE2024060808.txt")), join({weKyoto}));
    EXPECT_EQ(h.read(h.odds("2024/20240608/WE2024060806.txt")), "untouched\r\n");
    // tcOld arrives later but carries made date 06-07, older than tcNew's 06-08, so the stored TC
    // stays tcNew.
    EXPECT_EQ(h.read(h.odds("2024/20240608/TC202406080502.txt")), tcNew + "\r\n");
    EXPECT_EQ(h.read(h.odds("2024/20240608/AV20240608050307.txt")), av + "\r\n");
    EXPECT_EQ(h.read(h.odds("2024/20240608/JC20240608050305.txt")), jc + "\r\n");
    EXPECT_FALSE(h.exists(h.odds("2024/20240608/RA202406080509.txt")));  // not a change kind
    EXPECT_TRUE(h.observer.showed(1, "JvInit正常終了:0"));
    EXPECT_TRUE(h.observer.showed(1, "20240608"));
    EXPECT_TRUE(h.observer.showed(1, "20240608東京"));
    EXPECT_EQ(h.observer.panels[1], "");

    // On Monday both days are fetched, in table order.
    h.setNow(2024, 6, 10);
    h.link->rtOpens.clear();
    flows.ChangesUpdate(kSid);
    EXPECT_EQ(h.link->rtOpens, (std::vector<std::string>{"0B14 20240608", "0B14 20240609"}));
}

// The overload that takes the caller's table opens only dates up to today and reports them in
// fetched. It leaves a non-empty table as it was.
TEST_F(ChangesTest, TheWindowsOwnDayTableIsFetchedUpToTodayAndFilledWhenEmpty) {
    h.announce("0B14", "20240608", "20240608080000", {we('1', "05", "06080800")});
    ASSERT_EQ(h.link->JVInit(kSid), 0);
    DownloadFlows flows = h.flows();
    // Two courses of Saturday, Sunday after today: one fetch, the days fetched reported.
    std::vector<InfoDay> days{{"20240608", "05"}, {"20240608", "08"}, {"20240609", "05"}};
    std::vector<std::string> fetched;
    EXPECT_FALSE(flows.ChangesUpdate(days, &fetched).failed());
    EXPECT_EQ(fetched, std::vector<std::string>{"20240608"});
    EXPECT_EQ(h.link->rtOpens, std::vector<std::string>{"0B14 20240608"});
    EXPECT_TRUE(h.link->opens.empty());
    EXPECT_EQ(days.size(), 3u);
    // An empty table is filled from the week's races first, and kept by the window.
    h.publish("RACE", "20240606100000", {ra('2', "20240606", "20240608", "05", "01")}, "A");
    days.clear();
    h.link->rtOpens.clear();
    flows.ChangesUpdate(days, &fetched);
    EXPECT_EQ(days, (std::vector<InfoDay>{{"20240608", "05"}}));
    EXPECT_EQ(h.link->rtOpens, std::vector<std::string>{"0B14 20240608"});
}

// A class '0' weather record is a deletion: the existing course file is emptied, and the deletion
// line itself is not written.
TEST_F(ChangesTest, WeatherDeletionEmptiesItsFileWithoutBeingWritten) {
    h.writeFile(h.odds("2024/20240608/WE2024060805.txt"), we('1', "05", "06080700") + "\r\n");
    h.announce("0B14", "20240608", "20240608080000", {we('0', "05", "06080800")});
    ChangesFetch fetch(*h.env);
    ASSERT_EQ(h.link->JVInit(kSid), 0);
    EXPECT_EQ(fetch.FetchDay("20240608"), DownloadEnd::Completed);
    EXPECT_EQ(h.read(h.odds("2024/20240608/WE2024060805.txt")), "");
}

// With no meeting file the table is built from RACE data opened from the first day of the harness
// clock's year. This gives 20250101 when now is 2025-01-02, even though the feed clock is still in
// 2024.
TEST_F(ChangesTest, EmptyDayTableIsFilledFromTheService) {
    h.publish("RACE", "20240606100000",
              {ra('2', "20240606", "20240608", "05", "01"), se('2', "20240606", "20240608", "05", "01", "01")}, "A");
    h.publish("RACE", "20240606110000", {ra('2', "20240606", "20240607", "05", "01")}, "B");
    h.setNow(2025, 1, 2);  // no January rule here: the current year's first day
    h.feedSettings.clock = "20240608120000";
    h.saveSettings();
    DownloadFlows flows = h.flows();
    flows.ChangesUpdate(kSid);
    EXPECT_EQ(h.link->opens, std::vector<std::string>{"RACE 20250101000000 2"});

    h.link->opens.clear();
    h.link->rtOpens.clear();
    h.setNow(2024, 6, 8);
    flows.ChangesUpdate(kSid);
    EXPECT_EQ(h.link->opens, std::vector<std::string>{"RACE 20240101000000 2"});
    // The dates are opened in the order the table was built from the published records (06-08
    // first, then 06-07), not sorted by date. The RA records read to build the table are not
    // stored, so no race folder appears.
    EXPECT_EQ(h.link->rtOpens, (std::vector<std::string>{"0B14 20240608", "0B14 20240607"}));
    EXPECT_FALSE(h.exists(h.race("2024")));
}

TEST_F(ChangesTest, FailedOpenOfOneDayGoesOnWithTheNext) {
    weekFile();
    h.setNow(2024, 6, 10);
    // failRtOpen makes the open of 06-08 return -504. The flow counts it as a failure, shows the
    // error text on panel 1 and still opens 06-09.
    h.link->failRtOpen["20240608"] = -504;
    h.announce("0B14", "20240609", "20240609080000", {we('1', "05", "06090800")});
    DownloadFlows flows = h.flows();
    const FlowResult result = flows.ChangesUpdate(kSid);
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(h.observer.showed(1, JvErrorText(-504)));
    EXPECT_EQ(h.link->rtOpens, (std::vector<std::string>{"0B14 20240608", "0B14 20240609"}));
}

TEST_F(ChangesTest, FailedOneRecordWriteIsReportedAndReadingGoesOn) {
    const std::string tc = change("TC", '1', "20240608", "02", 43);
    const std::string cc = change("CC", '1', "20240608", "04", 48);
    h.announce("0B14", "20240608", "20240608100000", {tc, cc});
    // A directory at the TC file's path makes that write fail. Exactly one message starts with the
    // path, CRLF and "Err ", and the CC record read after it is still stored.
    std::filesystem::create_directories(h.odds("2024/20240608/TC202406080502.txt"));  // a folder in the way
    ChangesFetch fetch(*h.env);
    ASSERT_EQ(h.link->JVInit(kSid), 0);
    fetch.FetchDay("20240608");
    ASSERT_EQ(h.observer.messages.size(), 1u);
    EXPECT_EQ(h.observer.messages[0].text.rfind(h.odds("2024/20240608/TC202406080502.txt") + "\r\nErr ", 0), 0u);
    EXPECT_EQ(h.read(h.odds("2024/20240608/CC202406080504.txt")), cc + "\r\n");
}

// Owner records of the week: colours drawn always, owner files only when asked.
class OwnersTest : public ::testing::Test {
  protected:
    // A 475-byte BN record with the owner code at 12 and the colour description, encoded in CP932,
    // written over the bytes from offset 295. An empty description leaves that field as makeRecord
    // built it.
    std::string bn(const std::string& code, const std::string& made, const std::string& colours) {
        std::string r = test::makeRecord("BN", 475, {{3, "1"}, {4, made}, {12, code}});
        const std::string c = encodeCp932(colours);
        r.replace(295, c.size(), c);
        return r;
    }
    void publish() {
        // One UM record and three BN records under RCVN; owner 100002 has no colour description.
        h.publish("RCVN", "20240606180000",
                  {test::makeRecord("UM", 1575, {{3, "1"}, {4, "20240606"}, {12, "2019100001"}})}, "UM");
        h.publish("RCVN", "20240606180100",
                  {bn("100001", "20240606", "青，白星散らし，袖白一本輪，帽赤"), bn("100002", "20240606", ""),
                   bn("100003", "20240606", "赤")},
                  "BN");
    }
    DownloadHarness h;
};

TEST_F(OwnersTest, PicturesOnlyDrawsColoursAndStoresNoOwnerFiles) {
    publish();
    DownloadFlows flows = h.flows();
    // With false, RCVN is opened from the first day of the year and pictures are drawn only for
    // non-empty descriptions, as BN/BN<code>.bmp. No owner .txt file and no UM folder are written.
    const FlowResult result = flows.OwnersDownload(kSid, false);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(h.link->opens, std::vector<std::string>{"RCVN 20240101000000 2"});
    EXPECT_EQ(h.link->pictures, (std::vector<std::string>{"青，白星散らし，袖白一本輪，帽赤", "赤"}));
    EXPECT_TRUE(h.exists(h.master("BN/BN100001.bmp")));
    EXPECT_FALSE(h.exists(h.master("BN/BN100002.bmp")));  // no description, no picture
    EXPECT_TRUE(h.exists(h.master("BN/BN100003.bmp")));
    EXPECT_FALSE(h.exists(h.master("BN/BN100001.txt")));
    EXPECT_FALSE(h.exists(h.master("UM")));
    // Panels 1 and 2 change roles compared with the week's download.
    EXPECT_TRUE(h.observer.showed(2, "JvOpen正常終了:0"));
    EXPECT_TRUE(h.observer.showed(1, "Read: 2 , Download: 2"));
    EXPECT_TRUE(h.observer.showed(2, "データ読込み中．．．(1/2)"));
    EXPECT_TRUE(h.observer.showed(1, "JvRead EndOfFile :0"));
}

TEST_F(OwnersTest, StoringVariantAddsOwnerFilesByTheStoredRule) {
    publish();
    // The stored 100003 file has made date 06-07, newer than the feed's 06-06, so the stored rule
    // keeps it rather than the feed's record.
    h.writeFile(h.master("BN/BN100003.txt"), bn("100003", "20240607", "赤") + "\r\n");  // newer than the feed's
    DownloadFlows flows = h.flows();
    const FlowResult result = flows.OwnersDownload(kSid, true);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(h.read(h.master("BN/BN100001.txt")),
              bn("100001", "20240606", "青，白星散らし，袖白一本輪，帽赤") + "\r\n");
    EXPECT_TRUE(h.exists(h.master("BN/BN100002.txt")));
    EXPECT_EQ(h.read(h.master("BN/BN100003.txt")), bn("100003", "20240607", "赤") + "\r\n");
    // Three BN records at 10 ms each give 30.
    EXPECT_EQ(h.sleeper.total, 30);  // 10 ms before each owner record is stored
}

TEST_F(OwnersTest, ListedOwnersColoursAreDrawnByTheirOwnCodesOnly) {
    ASSERT_EQ(h.link->JVInit(kSid), 0);
    DownloadFlows flows = h.flows();
    // Descriptions lose trailing spaces and blank ones are skipped. A code such as "../../x",
    // which names no file, is skipped too, so only two pictures are drawn.
    const FlowResult result = flows.DrawOwnerColours(
        {{"100001", "青，白星散らし  "}, {"100002", "   "}, {"../../x", "赤"}, {"100003", "赤"}});
    EXPECT_FALSE(result.failed());
    // Blank descriptions and codes that name no file are passed over; descriptions are trimmed.
    EXPECT_EQ(h.link->pictures, (std::vector<std::string>{"青，白星散らし", "赤"}));
    EXPECT_TRUE(h.exists(h.master("BN/BN100001.bmp")));
    EXPECT_TRUE(h.exists(h.master("BN/BN100003.bmp")));
    EXPECT_FALSE(h.exists(h.master("BN/BN100002.bmp")));
    EXPECT_TRUE(h.observer.showed(2, "赤　100003"));
    // The week's owners without JVInit again: pictures only, or owner files as well.
    publish();
    h.link->pictures.clear();
    // OwnersWeek reuses the link already initialised above. false draws pictures only and true
    // also writes owner files.
    EXPECT_FALSE(flows.OwnersWeek(false).failed());
    EXPECT_EQ(h.link->pictures.size(), 2u);
    EXPECT_FALSE(h.exists(h.master("BN/BN100001.txt")));
    EXPECT_FALSE(flows.OwnersWeek(true).failed());
    EXPECT_TRUE(h.exists(h.master("BN/BN100001.txt")));
}

TEST_F(OwnersTest, OpenErrorIsShownWithPanelsSwapped) {
    // An expired service key makes the open fail with -302. Panel 2 shows the open error and panel
    // 1 the error's text.
    h.feedSettings.serviceKey = ServiceKeyState::Expired;
    h.saveSettings();
    DownloadFlows flows = h.flows();
    const FlowResult result = flows.OwnersDownload(kSid, false);
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(h.observer.showed(2, "JvOpenエラー:-302"));
    EXPECT_TRUE(h.observer.showed(1, JvErrorText(-302)));
}

}  // namespace
}  // namespace velbrook
