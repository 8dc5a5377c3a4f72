#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/acquisition/download_test_support.h"
#include "core/acquisition/jv_error_text.h"
#include "support/cli_runner.h"

namespace velbrook {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Runs velbrook-cli with the program folder and home inside the test's folder.
CliRun runCli(const DownloadHarness& h, const std::string& args) {
    std::vector<std::string> words{"--home", h.program};
    for (std::string& w : shellWords(args)) words.push_back(std::move(w));
    return test::runCli(words, {{"HOME", (h.dir.path() / "home").string()}});
}

bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

class DownloadCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store folders of the harness, through the program's settings file.
        std::string ini = "[Dir Directory]\r\nDirDen=" + h.folders.race + "\r\nDirUma=" + h.folders.master +
                          "\r\nDirOdz=" + h.folders.odds + "\r\n";
        h.writeFile(h.program + "/Velbrookjv.ini", ini);
        h.publish("RACE", "20240606100000",
                  {ra('2', "20240606", "20240608", "05", "01"), se('2', "20240606", "20240608", "05", "01", "01"),
                   se('1', "20240606", "20240608", "05", "01", "02"), ra('2', "20240606", "20240609", "06", "01")},
                  "W");
    }
    DownloadHarness h;
};

TEST_F(DownloadCliTest, WeekDownloadPrintsASummaryAndTheMeetings) {
    const CliRun r = runCli(h, "download week --now 20240607");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    for (const std::string line : {"download=week\n", "records=4\n", "stored=3\n", "skipped=1\n", "files=4\n",
                                   "errors=0\n", "end=completed\n", "meetings=2\n"}) {
        EXPECT_TRUE(has(r.out, line)) << line << "\n" << r.out;
    }
    EXPECT_TRUE(h.exists(h.race("2024/20240608/SE20240608050101.txt")));
    EXPECT_EQ(r.err, "");  // not a terminal: no progress line, and no message

    const CliRun m = runCli(h, "meetings --now 20240609");
    ASSERT_EQ(m.code, 0) << m.err;
    EXPECT_EQ(m.out, "meetings=1\n1 2024/06/09 中山 races=1 202406090601\n");
}

// A folder in the place of one race's odds file: that race's failure is reported, every other
// race's file is still filled, and the window ends on its final texts.
TEST_F(DownloadCliTest, OddsWriteFailureEndsOnlyThatRace) {
    ASSERT_EQ(runCli(h, "download week --now 20240607").code, 0);
    h.announce("0B30", "202406080501", "20240608100000",
               {oddsRecord("O1", '1', "06081000", '7', "20240608", "05", "01")});
    h.announce("0B30", "202406090601", "20240608100000",
               {oddsRecord("O1", '1', "06081000", '7', "20240609", "06", "01"),
                oddsRecord("O2", '1', "06081000", '7', "20240609", "06", "01")});
    const std::string blocked = h.odds("2024/20240608/ZO202406080501.odz");
    fs::create_directories(blocked);
    const CliRun r = runCli(h, "download odds --now 20240608");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(r.err.rfind(blocked + "\nErr ", 0), 0u) << r.err;
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_TRUE(h.exists(h.odds("2024/20240609/ZO202406090601.odz")));
    EXPECT_TRUE(h.exists(h.odds("2024/20240609/UO202406090601.odz")));
    for (const std::string line : {"panel1=ダウンロード終了\n", "panel2=\n", "panel3=2024/06/08\n"}) {
        EXPECT_TRUE(has(r.out, line)) << line << "\n" << r.out;
    }
}

TEST_F(DownloadCliTest, ErrorsGoToStandardErrorAndExitOne) {
    h.feedSettings.serviceKey = ServiceKeyState::Invalid;
    h.saveSettings();
    const CliRun r = runCli(h, "download week --now 20240607");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(has(r.err, JvErrorText(-301) + "\n")) << r.err;
    EXPECT_TRUE(has(r.out, "end=open-error\n")) << r.out;
    EXPECT_FALSE(h.exists(h.race("2024")));
}

TEST_F(DownloadCliTest, ArgumentsAreChecked) {
    for (const std::string args :
         {"download", "download everything", "download history", "download week --from 20240101",
          "download history --from 2024", "download odds --now tomorrow", "meetings --now x"}) {
        EXPECT_EQ(runCli(h, args).code, 2) << args;
    }
    const CliRun r = runCli(h, "download history --from 20240601 --now 20240607");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.out, "records=4\n")) << r.out;
}

// The demo in one command: a store with every kind of data, and the meeting table of its week.
TEST_F(DownloadCliTest, DemoFillsAStoreInOneCommand) {
    fs::remove(h.program + "/Velbrookjv.ini");  // a new user: no settings yet
    const CliRun r = runCli(h, "demo --now 20240605 --weeks 3");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "feed_clock=20240610130000\n")) << r.out;
    EXPECT_TRUE(has(r.out, "total_errors=0\n")) << r.out;

    // The store lives in the program folder.
    const std::string race = h.program + "/JRA-VAN/RACE/";
    const std::string odds = h.program + "/JRA-VAN/ODDS/";
    const std::string master = h.program + "/JRA-VAN/MASTER/";
    auto count = [](const std::string& folder, const std::string& prefix, const std::string& ext) {
        int n = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(prefix, 0) == 0 && it->path().extension() == ext) ++n;
        }
        return n;
    };
    EXPECT_GT(count(race + "2024/20240608", "RA", ".txt"), 0);  // this week's races
    EXPECT_GT(count(race + "2024/20240601", "RA", ".txt"), 0);  // the week before, from the history
    EXPECT_GT(count(odds + "2024/20240608", "ZO", ".odz"), 0);  // odds series
    EXPECT_GT(count(odds + "2024/20240609", "HR", ".txt"), 0);  // live results
    EXPECT_GT(count(odds + "2024/20240608", "WE", ".txt"), 0);  // race-day changes
    EXPECT_GT(count(master + "UM", "UM", ".txt"), 0);           // horses
    EXPECT_GT(count(master + "UM", "SE", ".txt"), 0);           // their past runs
    EXPECT_GT(count(master + "BN", "BN", ".bmp"), 0);           // owners' colours
    EXPECT_TRUE(h.exists(h.meetingFile()));

    const CliRun m = runCli(h, "meetings --now 20240607");
    ASSERT_EQ(m.code, 0);
    EXPECT_EQ(m.out.rfind("meetings=", 0), 0u);
    EXPECT_FALSE(has(m.out, "meetings=0\n")) << m.out;
}

}  // namespace
}  // namespace velbrook
