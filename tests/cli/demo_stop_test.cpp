// `velbrook-cli demo` stopped with Ctrl-C (SIGINT) while it writes the feed and while it
// downloads, then run again: it says it stopped, keeps what it stored, and the second run ends
// with the same store as a run never stopped.
//
// The suite is named Slow*: ctest gives it the label "slow".

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/cli_child.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr const char* kNow = "202612141300";
constexpr const char* kWeeks = "12";  // 26 racing days: the feed reports day 20

// `velbrook-cli --home ROOT/prog demo` in the background, its output in ROOT/out.txt and
// ROOT/err.txt.
class DemoRun {
  public:
    explicit DemoRun(const fs::path& root)
        : m_out(root / "out.txt"),
          m_err(root / "err.txt"),
          m_cli({"--home", (root / "prog").string(), "demo", "--now", kNow, "--weeks", kWeeks},
                {m_out, m_err, root / "home", std::nullopt}) {}

    test::CliChild& cli() { return m_cli; }
    std::string out() const { return test::readBytes(m_out); }
    std::string err() const { return test::readBytes(m_err); }
    // Waits until its standard output or error holds `text`; false when it ended first.
    bool waitFor(const std::string& text) {
        while (true) {
            const bool ended = !m_cli.running();  // before the look, so a last line is seen
            if (out().find(text) != std::string::npos || err().find(text) != std::string::npos) return true;
            if (ended) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

  private:
    fs::path m_out, m_err;
    test::CliChild m_cli;
};

// The store, bets and vote logs of a demo program folder, by path relative to it.
test::TreeSnapshot storeOf(const fs::path& prog) {
    test::TreeSnapshot snap;
    for (const char* folder : {"JRA-VAN", "BET", "LOG"}) test::AddTree(snap, prog, prog / folder);
    return snap;
}

int runToEnd(const fs::path& root) {
    DemoRun demo(root);
    return demo.cli().started() ? demo.cli().wait() : -1;
}

TEST(SlowDemoStop, StoppedByCtrlCAndRunAgainGivesTheStoreOfAnUnbrokenRun) {
    TempDir dir;
    ASSERT_EQ(runToEnd(dir / "whole"), 0) << test::readBytes(dir / "whole" / "err.txt");
    const test::TreeSnapshot reference = storeOf(dir / "whole" / "prog");
    ASSERT_GT(reference.size(), 1000u);

    // Moments to stop at: while the feed is written, and while the history downloads.
    struct Case {
        const char* name;
        const char* after;  // the output that shows the moment has come
    };
    for (const Case& c : {Case{"feed", "writing the feed: day 20"}, Case{"downloads", "week-supplement:"}}) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir / c.name;
        {
            DemoRun demo(root);
            ASSERT_TRUE(demo.cli().started());
            ASSERT_TRUE(demo.waitFor(c.after)) << demo.err();
            demo.cli().signal(SIGINT);
            EXPECT_EQ(demo.cli().wait(), 130) << demo.err();
            EXPECT_NE(demo.err().find("velbrook-cli demo: stopped; what was stored is kept"), std::string::npos)
                << demo.err();
            // Stopped before its end: the last download never ran; stopped in the feed, no
            // download ran and the feed is not marked complete.
            EXPECT_EQ(demo.out().find("owners:"), std::string::npos) << demo.out();
            if (std::string(c.name) == "feed") {
                EXPECT_EQ(demo.out().find("week-supplement:"), std::string::npos) << demo.out();
                EXPECT_FALSE(fs::exists(root / "prog" / "demo-feed.done"));
            }
        }
        const test::TreeSnapshot partial = storeOf(root / "prog");
        EXPECT_LT(partial.size(), reference.size());
        // What the first download stored is still there for the next run to skip.
        if (std::string(c.name) == "downloads") {
            EXPECT_GT(partial.size(), 0u);
        }

        ASSERT_EQ(runToEnd(root), 0) << test::readBytes(root / "err.txt");
        EXPECT_EQ(test::TreeDifference(storeOf(root / "prog"), reference), "");
    }
}

}  // namespace
}  // namespace velbrook
