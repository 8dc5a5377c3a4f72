#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/acquisition/download/download_flows.h"
#include "core/acquisition/download/download_owner.h"
#include "core/acquisition/feed_test_support.h"
#include "core/acquisition/jv_link.h"
#include "core/records/atomic_file.h"
#include "core/store/meeting_table.h"
#include "core/text/clock.h"
#include "feed/feed_jv_link.h"
#include "feed/feed_settings.h"
#include "feed/feed_writer.h"
#include "support/record_builder.h"

namespace velbrook::test {

inline const std::string kSid = "SA000000/SD000000/Velbrook/Ver.7.8.0";

// The owner window as the tests see it: every panel text in order, the message boxes, and a
// hook run at each turn of the message loop (to press a stop button, say).
class RecordingObserver final : public DownloadObserver {
  public:
    struct Message {
        std::string text;
        MessageIcon icon;
    };

    void setPanel(int panel, const std::string& text) override {
        panels[panel] = text;
        history.push_back(std::to_string(panel) + ":" + text);
    }
    void showMessage(const std::string& text, MessageIcon icon) override { messages.push_back({text, icon}); }
    void doEvents() override {
        ++turns;
        if (onEvents) onEvents();
    }
    void rebuildDayList(const std::string& year, const std::string& month) override {
        dayLists.push_back(year + month);
    }

    // True when some panel text of the run equals "panel:text".
    bool showed(int panel, const std::string& text) const {
        const std::string want = std::to_string(panel) + ":" + text;
        for (const auto& h : history)
            if (h == want) return true;
        return false;
    }

    std::map<int, std::string> panels;
    std::vector<std::string> history;
    std::vector<Message> messages;
    std::vector<std::string> dayLists;
    long long turns = 0;
    std::function<void()> onEvents;
};

// Sleeping moves the stand-in's clock instead of the thread.
class FakeSleeper final : public Sleeper {
  public:
    explicit FakeSleeper(ManualFeedTime& time) : m_time(time) {}
    void sleepMs(int ms) override {
        total += ms;
        m_time.ms += ms;
    }
    long long total = 0;

  private:
    ManualFeedTime& m_time;
};

// Passes every call to the stand-in, counting them; JVRTOpen can be made to fail for a key.
class ProbeLink final : public JvLink {
  public:
    explicit ProbeLink(JvLink& inner) : m_inner(inner) {}

    std::int32_t JVInit(const std::string& sid) override { return m_inner.JVInit(sid); }
    std::int32_t JVSetUIProperties() override { return m_inner.JVSetUIProperties(); }
    std::string m_savepath() const override { return m_inner.m_savepath(); }
    std::int32_t JVOpen(const std::string& dataSpec, const std::string& from, std::int32_t option, std::int32_t& read,
                        std::int32_t& download, std::string& last) override {
        opens.push_back(dataSpec + " " + from + " " + std::to_string(option));
        return m_inner.JVOpen(dataSpec, from, option, read, download, last);
    }
    std::int32_t JVRTOpen(const std::string& dataSpec, const std::string& key) override {
        rtOpens.push_back(dataSpec + " " + key);
        if (auto it = failRtOpen.find(key); it != failRtOpen.end()) return it->second;
        return m_inner.JVRTOpen(dataSpec, key);
    }
    std::int32_t JVStatus() override {
        ++statusCalls;
        return m_inner.JVStatus();
    }
    std::int32_t JVRead(std::string& buffer, std::int32_t& size, std::string& fileName) override {
        const std::int32_t r = m_inner.JVRead(buffer, size, fileName);
        if (r == -3) ++downloading;
        return r;
    }
    std::int32_t JVSkip() override { return m_inner.JVSkip(); }
    std::int32_t JVFiledelete(const std::string& fileName) override {
        deleted.push_back(fileName);
        return m_inner.JVFiledelete(fileName);
    }
    std::int32_t JVClose() override {
        ++closes;
        return m_inner.JVClose();
    }
    std::int32_t JVFukuFile(const std::string& description, const std::string& path) override {
        pictures.push_back(description);
        return m_inner.JVFukuFile(description, path);
    }

    std::vector<std::string> opens, rtOpens, deleted, pictures;
    std::map<std::string, std::int32_t> failRtOpen;
    int statusCalls = 0;
    int downloading = 0;
    int closes = 0;

  private:
    JvLink& m_inner;
};

// A program folder, a store, a feed and the stand-in serving it, with the feed clock, the
// program's clock and sleeping all in the test's hands. The feed clock starts on Saturday
// 2024-06-08 12:00, which is the program's "now" as well.
class DownloadHarness {
  public:
    DownloadHarness()
        : clock(LocalDateTime{2024, 6, 8, 12, 0, 0}),
          program((dir.path() / "prog").string()),
          folders{(dir.path() / "RACE").string() + "/", (dir.path() / "MASTER").string() + "/",
                  (dir.path() / "ODDS").string() + "/", (dir.path() / "BET").string() + "/",
                  (dir.path() / "LOG").string() + "/"},
          writer(dir.path() / "feed"),
          sleeper(feedTime) {
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(dir.path() / "feed");
        std::filesystem::create_directories(folders.master);
        feedSettings.feedFolder = (dir.path() / "feed").string();
        feedSettings.savePath = (dir.path() / "cache").string();
        feedSettings.clock = "20240608120000";
        saveSettings();
        feed = std::make_unique<FeedJvLink>(feedSettingsPath(program), feedTime);
        link = std::make_unique<ProbeLink>(*feed);
        env = std::make_unique<DownloadEnvironment>(
            DownloadEnvironment{*link, observer, sleeper, clock, folders, program});
    }

    void saveSettings() { ASSERT_TRUE(saveFeedSettings(feedSettingsPath(program), feedSettings)); }
    void setNow(int y, int mo, int d, int h = 12, int mi = 0) { clock.set(LocalDateTime{y, mo, d, h, mi, 0}); }

    // Publishes a stored file of this week (or of `week`).
    std::string publish(const std::string& dataSpec, const std::string& timestamp, std::vector<std::string> records,
                        const std::string& tag = "", const std::string& week = "20240608") {
        std::string error;
        std::string name = writer.writeStored({dataSpec, timestamp, week, std::move(records), tag}, &error);
        EXPECT_FALSE(name.empty()) << error;
        return name;
    }
    std::string announce(const std::string& dataSpec, const std::string& key, const std::string& announced,
                         std::vector<std::string> records, const std::string& tag = "") {
        std::string error;
        std::string name = writer.writeRealtime({dataSpec, key, announced, std::move(records), tag}, &error);
        EXPECT_FALSE(name.empty()) << error;
        return name;
    }

    std::string race(const std::string& rel) const { return folders.race + rel; }
    std::string odds(const std::string& rel) const { return folders.odds + rel; }
    std::string master(const std::string& rel) const { return folders.master + rel; }
    std::string meetingFile() const { return program + "/Jvinfo.txt"; }

    static bool exists(const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }
    static std::string read(const std::string& path) {
        std::string s;
        readWholeFile(path, s);
        return s;
    }
    // The lines of a file without their CR LF (an empty last line included).
    static std::vector<std::string> lines(const std::string& path) {
        std::vector<std::string> out;
        std::string s = read(path);
        std::size_t pos = 0;
        while (pos < s.size()) {
            std::size_t e = s.find("\r\n", pos);
            if (e == std::string::npos) {
                out.push_back(s.substr(pos));
                break;
            }
            out.push_back(s.substr(pos, e - pos));
            pos = e + 2;
        }
        return out;
    }
    static void writeFile(const std::string& path, const std::string& contents) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(writeFileAtomic(path, contents));
    }

    DownloadFlows flows() { return DownloadFlows(*env); }

    TempDir dir;
    ManualFeedTime feedTime;
    FixedClock clock;
    std::string program;
    Folders folders;
    FeedSettings feedSettings;
    FeedWriter writer;
    RecordingObserver observer;
    FakeSleeper sleeper;
    MeetingTable meetings;  // the table the tests hand to the flows
    std::unique_ptr<FeedJvLink> feed;
    std::unique_ptr<ProbeLink> link;
    std::unique_ptr<DownloadEnvironment> env;
};

// Records of the kinds the tests need, with their key fields. Lengths are the real record
// lengths without CR LF, so the readers (and the meeting table) count them right.
inline std::string ra(char cls, const std::string& made, const std::string& date, const std::string& venue,
                      const std::string& race) {
    return test::raceRecord("RA", std::string(1, cls), made, date, venue, race, 1270);
}
inline std::string se(char cls, const std::string& made, const std::string& date, const std::string& venue,
                      const std::string& race, const std::string& horse, const std::string& pedigree = "2019100001") {
    return test::seRecord(std::string(1, cls), made, date, venue, race, horse, pedigree);
}
inline std::string hr(char cls, const std::string& made, const std::string& date, const std::string& venue,
                      const std::string& race) {
    return test::raceRecord("HR", std::string(1, cls), made, date, venue, race, 717);
}
// An odds record of kind O1..O6: data class, announcement MMDDhhmm, sale flag; `mark` tells
// records apart in a file.
inline std::string oddsRecord(const std::string& kind, char cls, const std::string& happyo, char sale,
                              const std::string& date = "20240608", const std::string& venue = "05",
                              const std::string& race = "11", const std::string& mark = "") {
    return test::makeRecord(kind, 960,
                            {{3, std::string(1, cls)},
                             {4, date},
                             {12, date},
                             {20, venue},
                             {26, race},
                             {28, happyo},
                             {40, std::string(1, sale)},
                             {50, mark}});
}

}  // namespace velbrook::test
