// `velbrook-cli demo` stopped with Ctrl-C (SIGINT) while it writes the feed and while it
// downloads, then run again: it says it stopped, keeps what it stored, and the second run ends
// with the same store as a run never stopped.
//
// The suite is named Slow*: ctest gives it the label "slow".

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/records/atomic_file.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr const char* kNow = "202612141300";
constexpr const char* kWeeks = "12";  // 26 racing days: the feed reports day 20

std::string fileText(const fs::path& p) {
    std::string s;
    readWholeFile(p, s);
    return s;
}

// `velbrook-cli --home PROG demo` as a child process, its output in files beside PROG.
class DemoProcess {
  public:
    explicit DemoProcess(const fs::path& root) : m_out(root / "out.txt"), m_err(root / "err.txt") {
        const fs::path prog = root / "prog";
        fs::create_directories(root);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setenv("HOME", root.c_str(), 1);
            ::setenv("VELBROOK_CREDENTIAL_STORE", "memory", 1);
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("VELBROOK_HOME");
            const int o = ::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            const std::string cli = test::cliPath();
            ::execl(cli.c_str(), cli.c_str(), "--home", prog.c_str(), "demo", "--now", kNow, "--weeks", kWeeks,
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~DemoProcess() {
        if (m_pid > 0 && !m_done) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
    }
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // Waits until standard output or error holds `text`; false when the process ended first.
    bool waitFor(const std::string& text) {
        while (true) {
            if (fileText(m_out).find(text) != std::string::npos || fileText(m_err).find(text) != std::string::npos)
                return true;
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                m_status = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void signal(int sig) { ::kill(m_pid, sig); }
    // The exit code, or -1 when a signal ended the process.
    int wait() {
        if (!m_done) {
            while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
            }
            m_done = true;
        }
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }
    std::string out() const { return fileText(m_out); }
    std::string err() const { return fileText(m_err); }

  private:
    fs::path m_out, m_err;
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = 0;
};

// The store, bets and vote logs of a demo program folder, by path relative to it.
using Snapshot = std::map<std::string, std::string>;
Snapshot storeOf(const fs::path& prog) {
    Snapshot snap;
    for (const char* folder : {"JRA-VAN", "BET", "LOG"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(prog / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) snap[fs::relative(it->path(), prog).string()] = fileText(it->path());
    }
    return snap;
}

std::string difference(const Snapshot& got, const Snapshot& want) {
    for (const auto& [path, bytes] : want) {
        const auto it = got.find(path);
        if (it == got.end()) return "missing " + path;
        if (it->second != bytes) return "different bytes in " + path;
    }
    for (const auto& [path, bytes] : got)
        if (!want.count(path)) return "unexpected " + path;
    return "";
}

int runToEnd(const fs::path& root) {
    DemoProcess demo(root);
    return demo.started() ? demo.wait() : -1;
}

TEST(SlowDemoStop, StoppedByCtrlCAndRunAgainGivesTheStoreOfAnUnbrokenRun) {
    TempDir dir;
    ASSERT_EQ(runToEnd(dir / "whole"), 0) << fileText(dir / "whole" / "err.txt");
    const Snapshot reference = storeOf(dir / "whole" / "prog");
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
            DemoProcess demo(root);
            ASSERT_TRUE(demo.started());
            ASSERT_TRUE(demo.waitFor(c.after)) << demo.err();
            demo.signal(SIGINT);
            EXPECT_EQ(demo.wait(), 130) << demo.err();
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
        const Snapshot partial = storeOf(root / "prog");
        EXPECT_LT(partial.size(), reference.size());
        // What the first download stored is still there for the next run to skip.
        if (std::string(c.name) == "downloads") {
            EXPECT_GT(partial.size(), 0u);
        }

        ASSERT_EQ(runToEnd(root), 0) << fileText(root / "err.txt");
        EXPECT_EQ(difference(storeOf(root / "prog"), reference), "");
    }
}

}  // namespace
}  // namespace velbrook
