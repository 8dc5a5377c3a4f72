/*
 * Drives FeedJvLink, a data-link control that serves records out of a folder written by
 * FeedWriter, through the call order the download loops use. That order is JVInit, then JVOpen or
 * JVRTOpen, then JVRead until 0 or an error, then JVClose. Each test gets a fresh temporary folder
 * holding stored and real-time feed files, plus a settings file whose clock, download speed,
 * service-key state and injected faults steer the control. Settings saved between calls take
 * effect on the next call, so a test changes the fixture's settings and saves. ManualFeedTime is
 * stepped by hand to move downloads along and supplies the local time when the clock is "system".
 */
#include "feed/feed_jv_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/acquisition/feed_test_support.h"
#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "feed/feed_settings.h"
#include "feed/feed_writer.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::ManualFeedTime;
using test::TempDir;

// A software id that JVInit accepts with 0, used by every test that needs an initialised control.
const std::string kSid = "SA000000/SD000000/Velbrook/Ver.7.8.0";

// One read as the download loops see it.
struct Read {
    std::int32_t code;
    std::string record;
    std::string file;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
    return os << "{" << r.code << ", \"" << r.record << "\", " << r.file << "}";
}

// Reads with a buffer size of kJvReadBufferSize. For a record, meaning a positive return, the
// control must also set size to the returned length.
Read readOne(JvLink& jv) {
    std::string buffer, file;
    std::int32_t size = kJvReadBufferSize;
    std::int32_t r = jv.JVRead(buffer, size, file);
    if (r > 0) {
        EXPECT_EQ(size, r);
    }
    // Codes of 0 and below carry no record, so the buffer is blanked and comparisons do not depend
    // on what the control left in it.
    return {r, r > 0 ? buffer : "", file};
}

// Reads until 0 or an error (at most `limit` calls), collecting what came.
std::vector<Read> readAll(JvLink& jv, int limit = 100) {
    std::vector<Read> out;
    for (int i = 0; i < limit; ++i) {
        out.push_back(readOne(jv));
        // -1 is a file change and reading goes on past it. Any lower code, the still-downloading
        // -3 included, ends the loop just as 0 does.
        if (out.back().code == 0 || out.back().code < -1) break;
    }
    return out;
}

// A program folder with a feed of two weeks of race data (the feed clock in the second week):
//   RACE history  2024-06-01 week: one file  (ts 20240530...)
//   RACE this week (2024-06-08):   two files (ts 20240606100000 RA+SE, 20240607100000 HR)
//   RACE after the clock:          one file  (ts 20240609180000)
//   RCVN this week:                one file
//   0B30 for 202406080511: snapshots at 09:00, 09:30, 10:00
class FeedJvLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FeedWriter w(dir.path() / "feed");
        // Each writeStored returns the file name that JVRead later reports and JVFiledelete
        // accepts, and the names are kept for comparison.
        history = w.writeStored({"RACE", "20240530100000", "20240601", {"RA0old\r\n", "SE0old\r\n"}, ""});
        card = w.writeStored({"RACE", "20240606100000", "20240608", {"RA1card", "SE1card", "SE2card"}, ""});
        results = w.writeStored({"RACE", "20240607100000", "20240608", {"HR1pay"}, ""});
        future = w.writeStored({"RACE", "20240609180000", "20240608", {"HR9late"}, ""});
        masters = w.writeStored({"RCVN", "20240606120000", "20240608", {"UM1horse", "KS1jockey"}, ""});
        // Three odds snapshots for one key, each record tagged with its time so a test can see
        // which snapshots the clock let through.
        for (const char* t : {"20240608090000", "20240608093000", "20240608100000"}) {
            ASSERT_NE(w.writeRealtime({"0B30", "202406080511", t, {std::string("O1") + t, std::string("O2") + t}, ""}),
                      "");
        }
        // The results are timed at 15:40, after the 09:45 clock, so a real-time open of them is
        // empty until the clock moves past that time.
        ASSERT_NE(w.writeRealtime({"0B12", "20240608", "20240608154000", {"SE11result", "HR11pay"}, ""}), "");
        ASSERT_FALSE(card.empty());
        settings.clock = "20240608094500";
        save();
    }

    void save() { ASSERT_TRUE(saveFeedSettings(feedSettingsPath(dir.path()), settings)); }

    FeedJvLink& link() {
        // Created on first use, so settings saved in SetUp or earlier in the test apply.
        // jv.reset() drops it, and the next call builds a fresh control.
        if (!jv) jv = std::make_unique<FeedJvLink>(feedSettingsPath(dir.path()), time);
        return *jv;
    }

    std::int32_t open(const std::string& dataSpec, const std::string& from, std::int32_t option) {
        // last is cleared before each open so a stale value cannot satisfy an expectation. The
        // counts start at -9 in the fixture, so an open that never writes them shows.
        last = "";
        return link().JVOpen(dataSpec, from, option, readCount, downloadCount, last);
    }

    TempDir dir;
    ManualFeedTime time;
    FeedSettings settings;
    std::unique_ptr<FeedJvLink> jv;
    std::string history, card, results, future, masters;
    std::int32_t readCount = -9, downloadCount = -9;
    std::string last;
};

TEST_F(FeedJvLinkTest, InitChecksTheSoftwareIdThenTheServiceKey) {
    struct Case {
        std::string sid;
        std::int32_t code;
    };
    // The id must be present, at most 64 bytes and without a leading space, and each fault has its
    // own code.
    const Case cases[] = {
        {"", -101},
        {std::string(64, 'A'), 0},
        {std::string(65, 'A'), -102},
        {" SA1", -103},
        // Length counts CP932 bytes: 32 kanji are 64 bytes (96 in UTF-8), 33 are too many.
        {[] {
             std::string s;
             for (int i = 0; i < 32; ++i) s += "馬";
             return s;
         }(),
         0},
        {[] {
             std::string s;
             for (int i = 0; i < 33; ++i) s += "馬";
             return s;
         }(),
         -102},
        {kSid, 0},
    };
    for (const auto& c : cases) {
        FeedJvLink fresh(feedSettingsPath(dir.path()), time);
        EXPECT_EQ(fresh.JVInit(c.sid), c.code) << c.sid;
        std::int32_t rc, dc;
        std::string l;
        // A refused software id leaves the control uninitialised.
        EXPECT_EQ(fresh.JVOpen("RACE", "20240101000000", 2, rc, dc, l), c.code == 0 ? 0 : -201) << c.sid;
    }

    // The key is checked only after the id passes. Each key state has its own code, and the
    // real-time open and the stored open both return that same code.
    const std::pair<ServiceKeyState, std::int32_t> keys[] = {{ServiceKeyState::Missing, -303},
                                                             {ServiceKeyState::Expired, -302},
                                                             {ServiceKeyState::Invalid, -301},
                                                             {ServiceKeyState::Ok, 0}};
    for (const auto& [state, code] : keys) {
        settings.serviceKey = state;
        save();
        FeedJvLink fresh(feedSettingsPath(dir.path()), time);
        EXPECT_EQ(fresh.JVInit(kSid), code);
        // The start-up probe relies on the real-time open answering the key's code too.
        EXPECT_EQ(fresh.JVRTOpen("0B30", "202401010101"), code);
        // With an Ok key the real-time open leaves a stream open, and closing it stops the
        // following JVOpen from being refused as already open.
        fresh.JVClose();
        std::int32_t rc, dc;
        std::string l;
        EXPECT_EQ(fresh.JVOpen("RACE", "20240101000000", 2, rc, dc, l), code);
    }
}

TEST_F(FeedJvLinkTest, SettingsChangedBetweenCallsTakeEffect) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    settings.serviceKey = ServiceKeyState::Expired;
    save();
    // A key that expires after a successful JVInit still fails the next open, and restoring it
    // lets the following open succeed.
    EXPECT_EQ(open("RACE", "20240101000000", 2), -302);
    settings.serviceKey = ServiceKeyState::Ok;
    save();
    EXPECT_EQ(open("RACE", "20240101000000", 2), 0);
}

TEST_F(FeedJvLinkTest, CallsOutOfOrder) {
    std::string buffer, file;
    std::int32_t size = kJvReadBufferSize;
    // Before JVInit every call except JVClose returns -201, and JVClose returns 0 in any state.
    EXPECT_EQ(open("RACE", "20240101000000", 2), -201);
    EXPECT_EQ(link().JVRTOpen("0B30", "202406080511"), -201);
    EXPECT_EQ(link().JVRead(buffer, size, file), -201);
    EXPECT_EQ(link().JVStatus(), -201);
    EXPECT_EQ(link().JVSkip(), -201);
    EXPECT_EQ(link().JVFiledelete(card), -201);
    EXPECT_EQ(link().JVClose(), 0);

    ASSERT_EQ(link().JVInit(kSid), 0);
    // After JVInit with nothing open, the stream calls return -203.
    EXPECT_EQ(link().JVRead(buffer, size, file), -203);
    EXPECT_EQ(link().JVStatus(), -203);
    EXPECT_EQ(link().JVSkip(), -203);

    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    // While a stream is open, a second open of either kind and a repeated JVInit return -202 and
    // leave the open stream readable.
    EXPECT_EQ(open("RACE", "20240101000000", 2), -202);
    EXPECT_EQ(link().JVRTOpen("0B30", "202406080511"), -202);
    EXPECT_EQ(link().JVInit(kSid), -202);
    EXPECT_EQ(readOne(link()).code, 9) << "the open stream is still readable";
    EXPECT_EQ(link().JVClose(), 0);
    EXPECT_EQ(link().JVRead(buffer, size, file), -203);
    EXPECT_EQ(link().JVRTOpen("0B30", "202406080511"), 0);
}

TEST_F(FeedJvLinkTest, OpenValidatesSpecFromTimeAndOption) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    struct Case {
        const char* dataSpec;
        const char* from;
        std::int32_t option;
        std::int32_t code;
    };
    // The spec is checked first, so the last case, with spec, time and option all bad, returns
    // -111. Options 1 to 4 suit RACE, while RCVN and TCVN refuse 1 and 3 and DIFF takes only 1,
    // each with -116. The from-time must be a real 14-digit time, so 30 February, hour 24, minute
    // 60 and a letter are all -112.
    const Case cases[] = {
        {"RACE", "20240101000000", 1, 0},     {"RACE", "20240101000000", 2, 0},     {"RACE", "20240101000000", 3, 0},
        {"RACE", "20240101000000", 4, 0},     {"RCVN", "20240101000000", 2, 0},     {"TOKU", "20240101000000", 2, 0},
        {"DIFF", "20240101000000", 1, 0},     {"RACX", "20240101000000", 2, -111},  {"race", "20240101000000", 2, -111},
        {"0B30", "20240101000000", 2, -111},  {"", "20240101000000", 2, -111},      {"RACE", "2024010100000", 2, -112},
        {"RACE", "20240101000000 ", 2, -112}, {"RACE", "20240230000000", 2, -112},  {"RACE", "20240101240000", 2, -112},
        {"RACE", "20240101006000", 2, -112},  {"RACE", "2024O101000000", 2, -112},  {"RACE", "20240101000000", 0, -115},
        {"RACE", "20240101000000", 5, -115},  {"RACE", "20240101000000", -1, -115}, {"RCVN", "20240101000000", 1, -116},
        {"TCVN", "20240101000000", 3, -116},  {"DIFF", "20240101000000", 2, -116},  {"RACX", "bad", 9, -111},
    };
    // Each open is closed, so a successful case never turns the next one into -202.
    for (const auto& c : cases) {
        EXPECT_EQ(open(c.dataSpec, c.from, c.option), c.code) << c.dataSpec << " " << c.from << " " << c.option;
        link().JVClose();
    }
}

TEST_F(FeedJvLinkTest, OptionTwoIsThisWeekOptionOneEverythingSinceFromTime) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    // Clock 2024-06-08 09:45: this week holds the card and the results; the late file is not out yet.
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    // At the 09:45 clock, option 2 covers the card and results files. last is the newest of their
    // timestamps, and both still need downloading.
    EXPECT_EQ(readCount, 2);
    EXPECT_EQ(downloadCount, 2);
    EXPECT_EQ(last, "20240607100000");
    link().JVClose();

    ASSERT_EQ(open("RACE", "20240101000000", 1), 0);
    EXPECT_EQ(readCount, 3) << "history too";
    EXPECT_EQ(downloadCount, 1) << "this week's two files arrived during the first open";
    link().JVClose();

    // Strictly newer than the from-time.
    ASSERT_EQ(open("RACE", "20240606100000", 1), 0);
    EXPECT_EQ(readCount, 1);
    EXPECT_EQ(last, "20240607100000");
    link().JVClose();

    // With nothing newer than the from-time, last echoes the from-time back and the first read is
    // already the end.
    ASSERT_EQ(open("RACE", "20240701000000", 1), 0);
    EXPECT_EQ(readCount, 0);
    EXPECT_EQ(downloadCount, 0);
    EXPECT_EQ(last, "20240701000000");
    EXPECT_EQ(readOne(link()).code, 0);
    link().JVClose();

    // On Monday the weekend is still this week, and the late file is out.
    settings.clock = "20240610090000";
    save();
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    EXPECT_EQ(readCount, 3);
    link().JVClose();
    // From Tuesday on it is the next week.
    settings.clock = "20240611090000";
    save();
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    EXPECT_EQ(readCount, 0);
    link().JVClose();
}

TEST_F(FeedJvLinkTest, ReadsRecordByRecordWithAFileChangeAfterEachFile) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    // JVStatus counts the files downloaded so far, and the loop spins until that count reaches
    // downloadCount.
    while (link().JVStatus() < downloadCount) {
    }
    // Records written without a line ending come back ending in \r\n. RA and SE records read as 9
    // and the HR record as 8. Each file closes with -1 carrying its name, and the end is 0 with an
    // empty name.
    const std::vector<Read> expected{
        {9, "RA1card\r\n", card},
        {9, "SE1card\r\n", card},
        {9, "SE2card\r\n", card},
        {-1, "", card},
        {8, "HR1pay\r\n", results},
        {-1, "", results},
        {0, "", ""},
    };
    EXPECT_EQ(readAll(link()), expected);
    EXPECT_EQ(readOne(link()).code, 0) << "the end stays the end";
    link().JVClose();

    // Downloaded files stay in the cache: the next open reads them without downloading.
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    EXPECT_EQ(readCount, 2);
    EXPECT_EQ(downloadCount, 0);
    EXPECT_EQ(readAll(link()), expected);
    link().JVClose();
    // The cached copy sits under m_savepath in a folder named after the data spec, under the
    // file's own name.
    EXPECT_TRUE(fs::exists(fs::path(link().m_savepath()) / "RACE" / card));
}

TEST_F(FeedJvLinkTest, RecordsLongerThanTheBufferAreCut) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    std::string buffer, file;
    std::int32_t size = 4;
    // With a size of 4, only the first four bytes come back, and both the return and size are 4.
    EXPECT_EQ(link().JVRead(buffer, size, file), 4);
    EXPECT_EQ(buffer, "RA1c");
    EXPECT_EQ(size, 4);
}

TEST_F(FeedJvLinkTest, SlowDownloadAnswersStillDownloadingUntilTheFileArrives) {
    settings.speed = 0.5;  // one file every two seconds
    save();
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    ASSERT_EQ(downloadCount, 2);
    // Nothing has arrived at first, so a read that reaches a file not yet downloaded returns -3
    // instead of waiting.
    EXPECT_EQ(link().JVStatus(), 0);
    EXPECT_EQ(readOne(link()).code, -3);
    // At 1999 ms nothing has arrived yet. The first file lands at exactly 2000 ms, two seconds at
    // speed 0.5.
    time.ms += 1999;
    EXPECT_EQ(link().JVStatus(), 0);
    EXPECT_EQ(readOne(link()).code, -3);
    time.ms += 1;
    EXPECT_EQ(link().JVStatus(), 1);
    EXPECT_EQ(readOne(link()), (Read{9, "RA1card\r\n", card}));
    readOne(link());
    readOne(link());
    EXPECT_EQ(readOne(link()).code, -1);
    EXPECT_EQ(readOne(link()), (Read{-3, "", results})) << "the second file is still on its way";
    time.ms += 2000;
    EXPECT_EQ(link().JVStatus(), 2);
    EXPECT_EQ(readOne(link()), (Read{8, "HR1pay\r\n", results}));
    EXPECT_EQ(readOne(link()).code, -1);
    EXPECT_EQ(readOne(link()).code, 0);
}

TEST_F(FeedJvLinkTest, ClosingMidDownloadKeepsWhatHadArrived) {
    settings.speed = 1;
    save();
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    // At speed 1 one file arrives each second, so at 1500 ms only the card is in. After the close,
    // the next open downloads just the results file.
    time.ms += 1500;
    link().JVClose();
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    EXPECT_EQ(downloadCount, 1);
}

TEST_F(FeedJvLinkTest, DamagedFileIsReportedUntilDeletedThenFetchedAgain) {
    for (std::int32_t code : {-402, -403}) {
        SCOPED_TRACE(code);
        // Each damage code gets a fresh control and an empty cache, so the damaged file is
        // downloaded anew.
        jv.reset();
        fs::remove_all(dir.path() / "jvcache");
        // Maps a file name to the code its read returns in place of the file's records.
        settings.damaged = {{card, code}};
        save();
        ASSERT_EQ(link().JVInit(kSid), 0);
        ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
        EXPECT_EQ(readOne(link()), (Read{code, "", card}));
        // Reading on goes to the next file.
        EXPECT_EQ(readOne(link()), (Read{8, "HR1pay\r\n", results}));
        link().JVClose();

        // Without a delete the damaged copy stays and is reported again.
        ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
        EXPECT_EQ(downloadCount, 0);
        EXPECT_EQ(readOne(link()).code, code);
        // Deleting the cached copy is what ends the fault: the file is downloaded again on the
        // next open.
        EXPECT_EQ(link().JVFiledelete(card), 0);
        link().JVClose();
        EXPECT_FALSE(fs::exists(fs::path(link().m_savepath()) / "RACE" / card));

        ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
        EXPECT_EQ(downloadCount, 1) << "the deleted file is fetched again";
        auto reads = readAll(link());
        // Seven reads: three card records, a file change, the results record, a file change and
        // the end.
        ASSERT_EQ(reads.size(), 7u);
        EXPECT_EQ(reads[0], (Read{9, "RA1card\r\n", card})) << "a fault fires once";
        EXPECT_EQ(reads.back().code, 0);
        link().JVClose();
    }
}

TEST_F(FeedJvLinkTest, FiledeleteRefusesPathsAndUnknownNames) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    // An empty name or a name with a path part is refused with -118 before any lookup.
    EXPECT_EQ(link().JVFiledelete(""), -118);
    EXPECT_EQ(link().JVFiledelete("../feedjvlink.ini"), -118);
    EXPECT_EQ(link().JVFiledelete("RACE/" + card), -118);
    // A plain name that is not in the cache is -503, even the settings file's own name, which is
    // left on disk.
    EXPECT_EQ(link().JVFiledelete(card), -503) << "not downloaded yet";
    EXPECT_EQ(link().JVFiledelete("feedjvlink.ini"), -503);
    EXPECT_TRUE(fs::exists(feedSettingsPath(dir.path())));
}

TEST_F(FeedJvLinkTest, SkipLeavesTheRestOfTheFileWithoutAFileChange) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    // JVSkip drops the rest of the current file together with the -1 that would have closed it, so
    // the next read is the next file's first record.
    EXPECT_EQ(link().JVSkip(), 0) << "nothing started yet: nothing skipped";
    EXPECT_EQ(readOne(link()).record, "RA1card\r\n");
    EXPECT_EQ(link().JVSkip(), 0);
    EXPECT_EQ(readOne(link()), (Read{8, "HR1pay\r\n", results}));
    EXPECT_EQ(link().JVSkip(), 0);
    EXPECT_EQ(readOne(link()).code, 0);
}

TEST_F(FeedJvLinkTest, RealtimeServesWhatWasAnnouncedByTheFeedClock) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(link().JVRTOpen("0B30", "202406080511"), 0);  // clock 09:45
    // Only the 09:00 and 09:30 snapshots are at or before the clock. Each snapshot is its own
    // file, hence two -1 file changes before the end.
    auto reads = readAll(link());
    std::vector<std::string> records;
    for (const auto& r : reads) {
        if (r.code > 0) records.push_back(r.record);
    }
    EXPECT_EQ(records, (std::vector<std::string>{"O120240608090000\r\n", "O220240608090000\r\n", "O120240608093000\r\n",
                                                 "O220240608093000\r\n"}));
    EXPECT_EQ(reads.back().code, 0);
    EXPECT_EQ(std::count_if(reads.begin(), reads.end(), [](const Read& r) { return r.code == -1; }), 2);
    link().JVClose();

    // Results are out only after the race.
    ASSERT_EQ(link().JVRTOpen("0B12", "20240608"), 0);
    EXPECT_EQ(readOne(link()).code, 0);
    link().JVClose();

    // With the clock set to "system", the time comes from ManualFeedTime's local value, 16:00,
    // which is after the 15:40 results.
    time.local = "20240608160000";
    settings.clock = "system";
    save();
    ASSERT_EQ(link().JVRTOpen("0B12", "20240608"), 0);
    EXPECT_EQ(readOne(link()).record, "SE11result\r\n");
    link().JVClose();
    ASSERT_EQ(link().JVRTOpen("0B30", "202406080511"), 0);
    EXPECT_EQ(readAll(link()).size(), 10u) << "all three snapshots: 6 records, 3 file changes, the end";
    link().JVClose();

    // A key with nothing announced is an empty stream, not an error.
    ASSERT_EQ(link().JVRTOpen("0B30", "202406080512"), 0);
    EXPECT_EQ(readOne(link()).code, 0);
}

TEST_F(FeedJvLinkTest, RealtimeOpenValidatesSpecAndKey) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    struct Case {
        const char* dataSpec;
        const char* key;
        std::int32_t code;
    };
    // 0B30 and 0B13 take the twelve-character key and 0B12 and 0B14 the date. A wrong length, an
    // impossible date or a letter gives -114, and any spec outside the real-time set gives -111,
    // RACE included.
    const Case cases[] = {
        {"0B30", "202406080511", 0},     {"0B12", "20240608", 0},
        {"0B14", "20240608", 0},         {"0B13", "202406080511", 0},
        {"0B30", "20240608", -114},      {"0B30", "2024060805", -114},
        {"0B30", "2024060805110", -114}, {"0B30", "202406081111", -114},
        {"0B30", "202406080011", -114},  {"0B30", "202406080513", -114},
        {"0B30", "202406080500", -114},  {"0B12", "20240230", -114},
        {"0B12", "2024O608", -114},      {"0B12", "", -114},
        {"0B99", "20240608", -111},      {"RACE", "20240608", -111},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link().JVRTOpen(c.dataSpec, c.key), c.code) << c.dataSpec << " " << c.key;
        link().JVClose();
    }
}

TEST_F(FeedJvLinkTest, StreamErrorsMidwayWithTheConfiguredCode) {
    // Two records get through, then every read returns failCode until close. failSpec confines the
    // fault to RACE streams.
    settings.failAfter = 2;
    settings.failCode = -502;
    settings.failSpec = "RACE";
    save();
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    EXPECT_EQ(readOne(link()).code, 9);
    EXPECT_EQ(readOne(link()).code, 9);
    EXPECT_EQ(readOne(link()).code, -502);
    EXPECT_EQ(readOne(link()).code, -502) << "stays failed until closed";
    link().JVClose();

    // Another data spec's stream is not affected.
    ASSERT_EQ(open("RCVN", "20240101000000", 2), 0);
    auto reads = readAll(link());
    EXPECT_EQ(reads.back().code, 0);
    // The RCVN file gives two records, a file change and the end.
    EXPECT_EQ(reads.size(), 4u);
}

TEST_F(FeedJvLinkTest, StatusErrorWhileDownloading) {
    // The configured code replaces JVStatus's count while a download is under way.
    settings.statusFailCode = -502;
    save();
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    EXPECT_EQ(link().JVStatus(), -502);
}

TEST_F(FeedJvLinkTest, MissingFeedFolderIsFileNotFound) {
    settings.feedFolder = "nowhere";
    save();
    // JVInit still succeeds with the folder missing, and only the opens report -503.
    ASSERT_EQ(link().JVInit(kSid), 0);
    EXPECT_EQ(open("RACE", "20240101000000", 2), -503);
    EXPECT_EQ(link().JVRTOpen("0B30", "202406080511"), -503);
}

TEST_F(FeedJvLinkTest, SavePathExistsAfterInitAndSettingsAreShownByTheHost) {
    // With no settings file, the save path is still jvcache beside it, with a trailing slash, and
    // JVInit creates the folder.
    fs::remove(feedSettingsPath(dir.path()));
    FeedJvLink fresh(feedSettingsPath(dir.path()), time);
    EXPECT_EQ(fresh.m_savepath(), (dir.path() / "jvcache").string() + "/");
    ASSERT_EQ(fresh.JVInit(kSid), 0);
    EXPECT_TRUE(fs::is_directory(fresh.m_savepath()));

    fs::path shown;
    // JVSetUIProperties passes the settings path to the host callback and returns what the
    // callback returns.
    fresh.setSettingsHost([&](const fs::path& p) {
        shown = p;
        return -2;
    });
    EXPECT_EQ(fresh.JVSetUIProperties(), -2);
    EXPECT_EQ(shown, feedSettingsPath(dir.path()));
    EXPECT_TRUE(fs::exists(shown)) << "written with the defaults so there is something to edit";
    EXPECT_EQ(loadFeedSettings(shown), FeedSettings{});
}

TEST_F(FeedJvLinkTest, RegeneratedFeedIsFetchedAgain) {
    ASSERT_EQ(link().JVInit(kSid), 0);
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    readAll(link());
    link().JVClose();
    // The same name with other bytes (a feed written again) must not read as damaged.
    FeedWriter(dir.path() / "feed").writeStored({"RACE", "20240607100000", "20240608", {"HR1new"}, ""});
    ASSERT_EQ(open("RACE", "20240101000000", 2), 0);
    // Only the rewritten results file is downloaded again. The reads are the same seven, with its
    // new record in fifth place.
    EXPECT_EQ(downloadCount, 1);
    auto reads = readAll(link());
    ASSERT_EQ(reads.size(), 7u);
    EXPECT_EQ(reads[4].record, "HR1new\r\n");
}

}  // namespace
}  // namespace velbrook
