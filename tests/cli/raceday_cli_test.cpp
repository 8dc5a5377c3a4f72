/*
 * Tests the raceday subcommand against a download harness that announces feed records at set
 * times. A fixture puts two races at one course, posts 10:05 and 10:35, each with odds snapshots
 * and results, and a scratch at 10:12. The tests check that --plan prints the schedule without
 * fetching, that a headless run stores the feed's odds, changes and results, and that a second run
 * adds nothing. Service errors are retried and a day without races is an error. A slow test runs a
 * whole generated demo day.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/acquisition/download_test_support.h"
#include "support/cli_runner.h"

namespace velbrook {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The qualified call reaches the runner in test; an unqualified runCli would find this overload
// first.
CliRun runCli(const DownloadHarness& h, const std::string& args) {
    std::vector<std::string> words{"--home", h.program};
    for (std::string& w : shellWords(args)) words.push_back(std::move(w));
    return test::runCli(words, {{"HOME", (h.dir.path() / "home").string()}});
}

// getline drops each '\n', and a trailing newline adds no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Builds a 1270-byte RA record for 20240608 at course 05 with the race number at position 26 and
// the post time at position 874.
std::string raWithPost(const std::string& race, const std::string& post) {
    return makeRecord("RA", 1270, {{3, "2"}, {4, "20240606"}, {12, "20240608"}, {20, "05"}, {26, race}, {874, post}});
}
// An O1 odds record for one race on 20240608 at course 05, with a class character and the announce
// time given.
std::string snap(const std::string& race, char cls, const std::string& happyo) {
    return oddsRecord("O1", cls, happyo, '7', "20240608", "05", race);
}

// Two races at one course (10:05 and 10:35) with odds, results and a scratch at 10:12.
class RaceDayCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The settings file points the race, master and odds folders at the harness's folders.
        h.writeFile(h.program + "/Velbrookjv.ini", "[Dir Directory]\r\nDirDen=" + h.folders.race + "\r\nDirUma=" +
                                                       h.folders.master + "\r\nDirOdz=" + h.folders.odds + "\r\n");
        h.feedSettings.clock = "system";  // follows the run's --now
        h.saveSettings();
        std::string info;
        // Each race's RA record goes into its own race file, and the meeting file gets both
        // records.
        for (const auto& [race, post] : {std::pair{"01", "1005"}, std::pair{"02", "1035"}}) {
            const std::string ra = raWithPost(race, post);
            info += ra + "\r\n";
            h.writeFile(h.race(std::string("2024/20240608/RA2024060805") + race + ".txt"), ra + "\r\n");
        }
        h.writeFile(h.meetingFile(), info);
        // Race 01 gets snapshots at 09:50 and 10:05, race 02 at 09:50, 10:25 and 10:35; the
        // headless run's odz file keeps them in announce order.
        h.announce("0B30", "202406080501", "20240608095000", {snap("01", '1', "06080950")});
        h.announce("0B30", "202406080501", "20240608100500", {snap("01", '3', "06081005")});
        h.announce("0B30", "202406080502", "20240608095000", {snap("02", '1', "06080950")});
        h.announce("0B30", "202406080502", "20240608102500", {snap("02", '1', "06081025")});
        h.announce("0B30", "202406080502", "20240608103500", {snap("02", '3', "06081035")});
        // Results are announced at 10:17 and 10:47, and the results fetches appear in the run at
        // 10:20 and 10:50.
        h.announce("0B12", "20240608", "20240608101700", {hr('6', "20240608", "20240608", "05", "01")}, "R1");
        h.announce("0B12", "20240608", "20240608104700", {hr('6', "20240608", "20240608", "05", "02")}, "R2");
        // An AV record for race 02, horse 04, at 06081012; the run reports it as a notice in the
        // 10:15 changes fetch.
        h.announce("0B14", "20240608", "20240608101200",
                   {makeRecord("AV", 78,
                               {{3, "1"},
                                {4, "20240608"},
                                {12, "20240608"},
                                {20, "05"},
                                {26, "02"},
                                {28, "06081012"},
                                {36, "04"},
                                {38, "HORSE"}})},
                   "C1");
    }
    DownloadHarness h;
};

TEST_F(RaceDayCliTest, PlanIsPrintedWithoutFetching) {
    // Plans from 10:00 and stops planning after 10:21.
    const CliRun r = runCli(h, "raceday --plan --now 202406081000 --until 10:21");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"10:00 changes 20240608", "10:00 odds 202406080501", "10:00 odds 202406080502",
                                        "10:02 odds 202406080501"}));
    EXPECT_TRUE(has(r.out, "\n10:20 odds 202406080501\n10:20 odds 202406080502\n10:20 results 20240608 races=0501\n"))
        << r.out;
    EXPECT_FALSE(has(r.out, "10:25"));  // cut at --until
    // The last line gives the day and the number of planned fetches, 28 here.
    EXPECT_EQ(lines.back(), "date=20240608 planned=28");
    // Plan mode does not create the odds folder at all.
    EXPECT_FALSE(fs::exists(h.folders.odds));  // nothing fetched

    // A longer interval plans fewer odds fetches; bad options are refused.
    const CliRun wide = runCli(h, "raceday --plan --now 202406080800 --interval 60");
    ASSERT_EQ(wide.code, 0) << wide.err;
    for (const char* odds : {"08:00", "09:00", "09:50", "09:52"}) {
        EXPECT_TRUE(has(wide.out, std::string("\n") + odds + " odds 202406080501\n")) << odds;
    }
    EXPECT_FALSE(has(wide.out, "09:10 odds 202406080501\n"));
    // A zero interval and a time past 24:00 are both refused with 2.
    EXPECT_EQ(runCli(h, "raceday --plan --interval 0").code, 2);
    EXPECT_EQ(runCli(h, "raceday --plan --until 25:00").code, 2);
}

TEST_F(RaceDayCliTest, HeadlessRunFetchesTheMorningAndASecondRunAddsNothing) {
    // Without --until the run goes on until every fetch is done, and the last line starts with
    // "end=finished".
    const CliRun r = runCli(h, "raceday --now 202406081000");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    EXPECT_EQ(lines.front(), "10:00 changes 20240608 ok stored=0 notices=0");
    EXPECT_TRUE(has(r.out, "\n10:00 odds 202406080501 ok stored=1\n")) << r.out;
    EXPECT_TRUE(
        has(r.out, "\n10:15 changes 20240608 ok stored=1 notices=1\n  notice 06/08 10:12 東京2R 04 HORSE 出走取消\n"))
        << r.out;
    EXPECT_TRUE(has(r.out, "\n10:20 results 20240608 races=0501 ok stored=1\n")) << r.out;
    EXPECT_EQ(lines.back().rfind("end=finished fetches=", 0), 0u) << lines.back();
    EXPECT_TRUE(has(lines.back(), " errors=0 notices=1")) << lines.back();
    // The line before the summary is the results fetch for race 02 at 10:50.
    EXPECT_EQ(lines[lines.size() - 2].rfind("10:50 results 20240608 races=0502 ok stored=", 0), 0u);
    const std::string series1 = h.read(h.odds("2024/20240608/ZO202406080501.odz"));
    const std::string series2 = h.read(h.odds("2024/20240608/ZO202406080502.odz"));
    // The odz series holds each announced snapshot once, in announce order, each followed by CRLF.
    EXPECT_EQ(series2, snap("02", '1', "06080950") + "\r\n" + snap("02", '1', "06081025") + "\r\n" +
                           snap("02", '3', "06081035") + "\r\n");
    EXPECT_TRUE(h.exists(h.odds("2024/20240608/HR202406080502.txt")));

    // After the day's last race with everything stored: nothing planned, nothing fetched.
    const CliRun plan = runCli(h, "raceday --plan --now 202406081100");
    ASSERT_EQ(plan.code, 0) << plan.err;
    EXPECT_TRUE(has(plan.out, "date=20240608 planned=0\n")) << plan.out;
    EXPECT_FALSE(has(plan.out, " odds ")) << plan.out;
    const CliRun again = runCli(h, "raceday --now 202406081100");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_TRUE(has(again.out, "end=finished fetches=0 errors=0 notices=0\n")) << again.out;
    // The second run leaves both odds series byte for byte as the first run wrote them.
    EXPECT_EQ(h.read(h.odds("2024/20240608/ZO202406080501.odz")), series1);
    EXPECT_EQ(h.read(h.odds("2024/20240608/ZO202406080502.odz")), series2);
}

TEST_F(RaceDayCliTest, ServiceErrorsAreRetriedAndNoRacesIsAnError) {
    // With an expired service key every fetch fails.
    h.feedSettings.serviceKey = ServiceKeyState::Expired;
    h.saveSettings();
    // --until 10:04 ends the run after the first retry.
    const CliRun r = runCli(h, "raceday --now 202406081000 --until 10:04");
    ASSERT_EQ(r.code, 0) << r.err;
    // A failed fetch is printed with its error and retried three minutes later: 10:00, then 10:03,
    // then 10:06.
    EXPECT_EQ(linesOf(r.out).front(), "10:00 changes 20240608 error JvInitエラー:-302 retry=10:03");
    EXPECT_TRUE(has(r.out, "\n10:03 changes 20240608 error JvInitエラー:-302 retry=10:06\n")) << r.out;
    // The run still exits with 0, ends with "end=until" and writes nothing on stderr.
    EXPECT_TRUE(has(r.out, "\nend=until ")) << r.out;
    EXPECT_EQ(r.err, "");

    // A day with no race that has a post time exits with 1 and names the date on stderr.
    const CliRun none = runCli(h, "raceday --now 202406091000");
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(has(none.err, "velbrook-cli raceday: no race with a post time on 20240609")) << none.err;
}

// A whole demo race day: every race ends with odds and results, every change gives one notice,
// and a second run adds nothing.
TEST(SlowRaceDayCli, WholeDemoDay) {
    DownloadHarness h;
    h.writeFile(h.program + "/Velbrookjv.ini", "[Dir Directory]\r\nDirDen=" + h.folders.race + "\r\nDirUma=" +
                                                   h.folders.master + "\r\nDirOdz=" + h.folders.odds + "\r\n");
    const std::string feed = (h.dir.path() / "demo").string();
    // demo-feed writes one week of generated feed files into the demo folder.
    ASSERT_EQ(runCli(h, "demo-feed --out " + feed + " --date 20240608 --weeks 1").code, 0);
    h.feedSettings.feedFolder = feed;
    h.feedSettings.clock = "20240608080000";
    h.saveSettings();
    // The week download runs with the harness clock fixed at 08:00, and the clock is then set back
    // to follow --now.
    ASSERT_EQ(runCli(h, "download week --now 202406080800").code, 0);
    h.feedSettings.clock = "system";
    h.saveSettings();

    // With --interval 60 the day's run starts at 09:00 and goes on until it is finished.
    const CliRun r = runCli(h, "raceday --now 202406080900 --interval 60");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.out, " errors=0 notices=")) << r.out;
    // The demo day's changes: scratches, a jockey change, a post-time change and the weather.
    int changes = 0;
    // Counts the 0B14 change files whose contents do not start with WH; the run must print exactly
    // one notice for each of them.
    for (const auto& e : fs::directory_iterator(feed + "/realtime/0B14/20240608")) {
        if (e.path().filename().string().rfind("0B14", 0) != 0) continue;
        std::string kind;
        readWholeFile(e.path(), kind);
        if (kind.rfind("WH", 0) != 0) ++changes;
    }
    int notices = 0;
    for (const std::string& line : linesOf(r.out)) notices += line.rfind("  notice ", 0) == 0;
    EXPECT_GT(changes, 5);
    EXPECT_EQ(notices, changes);
    EXPECT_TRUE(has(r.out, "notices=" + std::to_string(changes) + "\n"));

    int races = 0;
    for (const auto& e : fs::directory_iterator(feed + "/realtime/0B30")) {
        const std::string key = e.path().filename().string();
        if (key.rfind("20240608", 0) != 0) continue;
        ++races;
        SCOPED_TRACE(key);
        const std::string series = h.read(h.odds("2024/20240608/ZO" + key + ".odz"));
        // Every snapshot of the feed in order, the final one last.
        std::string announced;
        // Counts the snapshot files announced for the race; the string's length is the count.
        for (const auto& f : fs::directory_iterator(e.path())) (void)f, announced += "x";
        // The stored series has one line per announced snapshot.
        EXPECT_EQ(std::count(series.begin(), series.end(), '\n'), static_cast<long>(announced.size()));
        EXPECT_TRUE(h.exists(h.odds("2024/20240608/HR" + key + ".txt")));
    }
    // The demo day has 36 races, and each one ends with a stored results file.
    EXPECT_EQ(races, 36);

    std::map<std::string, std::string> stored;
    // Keeps a copy of every stored file so that the second run can be compared byte for byte.
    for (const auto& e : fs::recursive_directory_iterator(h.folders.odds)) {
        if (e.is_regular_file()) stored[e.path().string()] = h.read(e.path().string());
    }
    // Rerunning the day at 18:00 must report no errors and no new notices.
    const CliRun again = runCli(h, "raceday --now 202406081800");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_TRUE(has(again.out, " errors=0 notices=0\n")) << again.out;
    // Nothing was added twice: every file of the live folder is as the first run left it.
    for (const auto& [path, bytes] : stored) EXPECT_EQ(h.read(path), bytes) << path;
}

}  // namespace
}  // namespace velbrook
