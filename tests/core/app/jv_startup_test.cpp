/*
 * Drives RunJvLinkStartup against a scripted JvLink and checks three things: the exact sequence of
 * link calls, the messages handed to the host and the result flags. The fixture gives each test a
 * fresh ScriptedLink, a clock fixed in June 2024 and a host that collects every message text. The
 * link's save path points at an existing temporary folder. Tests vary only the queued JVInit
 * answers, the save path and the JVRTOpen answer, then compare link.calls and messages.
 */
#include "core/app/jv_startup.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "core/acquisition/jv_link.h"
#include "core/text/clock.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

// Answers JVInit and JVRTOpen from scripts and records every call in order.
class ScriptedLink final : public JvLink {
  public:
    // Answers are popped front to back by JVInit. Once the queue is empty every further JVInit
    // returns 0, so a test scripts only the failures it needs.
    std::deque<std::int32_t> initAnswers;
    // Returned by every JVRTOpen call; a test sets it to the code it wants the probe to see.
    std::int32_t probeAnswer = 0;
    // Reported by m_savepath. SetUp points it at the fixture's temporary folder, so the folder
    // exists unless a test overrides it.
    std::string savePath;
    // Only JVInit, JVSetUIProperties, JVOpen, JVRTOpen and JVClose append here. The other
    // overrides return 0 without recording, so they never appear in the sequence.
    std::vector<std::string> calls;

    std::int32_t JVInit(const std::string& sid) override {
        calls.push_back("JVInit " + sid);
        // Reads the front before popping, so an empty queue yields 0 without touching the deque.
        std::int32_t r = initAnswers.empty() ? 0 : initAnswers.front();
        if (!initAnswers.empty()) initAnswers.pop_front();
        return r;
    }
    std::int32_t JVSetUIProperties() override {
        calls.push_back("JVSetUIProperties");
        return 0;
    }
    std::string m_savepath() const override { return savePath; }
    std::int32_t JVOpen(const std::string&, const std::string&, std::int32_t, std::int32_t&, std::int32_t&,
                        std::string&) override {
        calls.push_back("JVOpen");
        return 0;
    }
    std::int32_t JVRTOpen(const std::string& dataSpec, const std::string& key) override {
        // The data spec and key are recorded so tests can check the key derived from the clock.
        calls.push_back("JVRTOpen " + dataSpec + " " + key);
        return probeAnswer;
    }
    std::int32_t JVStatus() override { return 0; }
    std::int32_t JVRead(std::string&, std::int32_t&, std::string&) override { return 0; }
    std::int32_t JVSkip() override { return 0; }
    std::int32_t JVFiledelete(const std::string&) override { return 0; }
    std::int32_t JVClose() override {
        calls.push_back("JVClose");
        return 0;
    }
    std::int32_t JVFukuFile(const std::string&, const std::string&) override { return 0; }
};

struct Startup : ::testing::Test {
    test::TempDir dir;
    // The probe key uses only this clock's year, so 2024 yields 202401010101 as seen in the
    // healthy case.
    FixedClock clock{LocalDateTime{2024, 6, 8, 9, 30, 0}};
    ScriptedLink link;
    std::vector<std::string> messages;
    // Each text that startup reports to the host lands in messages, in order.
    JvStartupHost host{[this](const std::string& t) { messages.push_back(t); }};

    // Runs before each test body, so MissingSaveFolderOpensTheSettingsToo can still override the
    // path afterwards.
    void SetUp() override { link.savePath = dir.path().string(); }
    // Every test passes the same service id text, which reappears verbatim after "JVInit " in the
    // recorded calls.
    JvStartupResult run() { return RunJvLinkStartup(link, "SA000000/SD000000/Velbrook/Ver.7.8.0", clock, host); }
};

TEST_F(Startup, AHealthyServiceInitialisesTwiceProbesAndCloses) {
    JvStartupResult r = run();
    EXPECT_FALSE(r.endProgram);
    EXPECT_TRUE(messages.empty());
    // With no failures the sequence is two JVInit calls, no settings call, the probe with spec
    // 0B30 and the clock's key, then JVClose.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"JVInit SA000000/SD000000/Velbrook/Ver.7.8.0",
                                                    "JVInit SA000000/SD000000/Velbrook/Ver.7.8.0",
                                                    "JVRTOpen 0B30 202401010101", "JVClose"}));
}

TEST_F(Startup, ServiceKeyFailureFirstOpensTheSettingsThenInitialisesAgain) {
    // The first JVInit fails with -302 and the second returns 0; any later call defaults to 0.
    link.initAnswers = {-302, 0};
    JvStartupResult r = run();
    EXPECT_EQ(r.settingsShown, 1);
    ASSERT_GE(link.calls.size(), 3u);
    EXPECT_EQ(link.calls[1], "JVSetUIProperties");
    // rfind at position 0 is a prefix test: the third call must begin with "JVInit ".
    EXPECT_EQ(link.calls[2].rfind("JVInit ", 0), 0u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Startup, MissingSaveFolderOpensTheSettingsToo) {
    link.savePath = (dir.path() / "not-there").string();
    // Both scripted JVInit answers fail, and the save folder does not exist on disk.
    link.initAnswers = {-301, -301};
    JvStartupResult r = run();
    // settingsShown counts the visits to the settings step, which is two here because each JVInit
    // failed.
    EXPECT_EQ(r.settingsShown, 2);
    // The second failure is reported and the program goes on to the probe.
    EXPECT_EQ(messages, std::vector<std::string>{"JvInitエラー:-301"});
    EXPECT_FALSE(r.endProgram);
    EXPECT_EQ(link.calls.back(), "JVClose");
}

TEST_F(Startup, ProbeFailuresOfTheServiceKeyEndTheProgram) {
    // For each of these probe answers startup ends the program after exactly one message and never
    // reaches JVClose.
    for (std::int32_t code : {-413, -301, -302, -303}) {
        // The fixture's link and messages live across loop rounds, so both are cleared before each
        // run.
        link.calls.clear();
        messages.clear();
        link.probeAnswer = code;
        JvStartupResult r = run();
        EXPECT_TRUE(r.endProgram) << code;
        ASSERT_EQ(messages.size(), 1u) << code;
        // The message starts with the fixed prefix followed by the probe code, e.g. -413.
        EXPECT_EQ(messages[0].rfind("JvInitエラー:" + std::to_string(code), 0), 0u) << messages[0];
        EXPECT_TRUE(messages[0].ends_with("　終了します。")) << messages[0];
        EXPECT_NE(link.calls.back(), "JVClose");
    }
}

TEST_F(Startup, OtherProbeAnswersAreIgnored) {
    // Only the flag and the messages are checked here, so the recorded calls are left to
    // accumulate.
    for (std::int32_t code : {-1, -111, -114, -201, -502}) {
        messages.clear();
        link.probeAnswer = code;
        EXPECT_FALSE(run().endProgram) << code;
        EXPECT_TRUE(messages.empty()) << code;
    }
}

TEST(JvProbeKey, IsTheYearAndNewYearsDayKey) {
    FixedClock clock(LocalDateTime{1999, 12, 31, 23, 59, 0});
    // Only the clock's year is used, so 31 December 1999 still yields the 1999 January-first key.
    EXPECT_EQ(JvProbeKey(clock), "199901010101");
}

}  // namespace
}  // namespace velbrook
