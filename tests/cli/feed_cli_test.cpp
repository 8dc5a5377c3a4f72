/*
 * Drives the feed-settings command through the CLI runner against a fresh temporary home. A bare
 * call only reports the settings file path and the key state, and never creates the file. Calls
 * with options write the named fields, which loadFeedSettings then reads back. Malformed options
 * exit with status 2 and leave the file unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "feed/feed_settings.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

using test::CliRun;

// Standard error follows standard output in `out`.
CliRun runCli(const std::string& args) {
    CliRun r = test::runCli(test::shellWords(args));
    // The assertions below print only r.out on failure, so appending r.err here lets that output
    // also show the refusal messages.
    r.out += r.err;
    return r;
}

TEST(FeedSettingsCommand, ShowsAndChangesTheStandInsSettingsFile) {
    test::TempDir home;
    const fs::path file = home.path() / "feedjvlink.ini";
    const std::string h = "--home '" + home.path().string() + "' feed-settings";

    CliRun show = runCli(h);
    ASSERT_EQ(show.code, 0) << show.out;
    EXPECT_NE(show.out.find("file=" + file.string() + "\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("key=ok\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(file)) << "showing writes nothing";

    CliRun set = runCli(h + " --feed /srv/feed --key expired --speed 0.5 --clock 20240608093000");
    ASSERT_EQ(set.code, 0) << set.out;
    FeedSettings s = loadFeedSettings(file);
    EXPECT_EQ(s.feedFolder, "/srv/feed");
    EXPECT_EQ(s.serviceKey, ServiceKeyState::Expired);
    EXPECT_EQ(s.speed, 0.5);
    EXPECT_EQ(s.clock, "20240608093000");
    EXPECT_EQ(s.savePath, "jvcache") << "what was not named stays";
    EXPECT_FALSE(fs::exists(home.path() / "Velbrookjv.ini")) << "the program's own settings are not touched";

    // "instant" is stored as speed 0 and "system" as the literal clock text. The key is not named
    // in this call, so it keeps the Expired state from the previous call.
    ASSERT_EQ(runCli(h + " --speed instant --clock system").code, 0);
    s = loadFeedSettings(file);
    EXPECT_EQ(s.speed, 0);
    EXPECT_EQ(s.clock, "system");
    EXPECT_EQ(s.serviceKey, ServiceKeyState::Expired);

    // Each bad option is tried alone and must exit with status 2. The comparison after the loop
    // relies on s still holding the state left by the last successful call.
    const char* bad[] = {" --key lost", " --speed -2", " --clock 20240230000000", " --clock", " --color red"};
    for (const char* b : bad) {
        CliRun r = runCli(h + b);
        EXPECT_EQ(r.code, 2) << b << ": " << r.out;
    }
    EXPECT_EQ(loadFeedSettings(file), s) << "refused options change nothing";
}

}  // namespace
}  // namespace velbrook
