#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/acquisition/jv_link.h"
#include "core/text/clock.h"
#include "feed/feed_settings.h"

namespace velbrook {

// Where the stand-in takes the time from: a monotonic clock for the simulated download speed and
// the local date and time for a feed clock set to "system". Tests hand in a manual one.
class FeedTime {
  public:
    virtual ~FeedTime() = default;
    virtual std::int64_t steadyMs() const = 0;
    // YYYYMMDDhhmmss, local time.
    virtual std::string localNow() const = 0;
};

// The computer's clocks.
const FeedTime& systemFeedTime();

// The computer's monotonic clock, and the program's clock as the local time: a feed clock set to
// "system" then serves what was announced by each moment of a replayed or simulated day.
class FollowingFeedTime final : public FeedTime {
  public:
    explicit FollowingFeedTime(const Clock& clock) : m_clock(clock) {}
    std::int64_t steadyMs() const override;
    std::string localNow() const override;

  private:
    const Clock& m_clock;
};

// The stand-in for the data service's control: serves a feed folder (docs/feed.md) with the
// result codes the program relies on. Its settings live in their own file (feedjvlink.ini).
class FeedJvLink final : public JvLink {
  public:
    // Asked by JVSetUIProperties to show the settings file to the user; answers 0, or -2 when
    // the user cancelled.
    using SettingsHost = std::function<std::int32_t(const std::filesystem::path& settingsFile)>;

    explicit FeedJvLink(std::filesystem::path settingsFile, const FeedTime& time = systemFeedTime());

    void setSettingsHost(SettingsHost host) { m_host = std::move(host); }
    const std::filesystem::path& settingsFile() const { return m_settingsFile; }
    // The settings as last read, and the feed clock they give now (YYYYMMDDhhmmss).
    const FeedSettings& settings() const { return m_settings; }
    std::string feedClock() const;
    std::filesystem::path feedFolder() const;
    std::filesystem::path cacheFolder() const;

    std::int32_t JVInit(const std::string& softwareId) override;
    std::int32_t JVSetUIProperties() override;
    std::string m_savepath() const override;
    std::int32_t JVOpen(const std::string& dataSpec, const std::string& fromTime, std::int32_t option,
                        std::int32_t& readCount, std::int32_t& downloadCount, std::string& lastFileTimestamp) override;
    std::int32_t JVRTOpen(const std::string& dataSpec, const std::string& key) override;
    std::int32_t JVStatus() override;
    std::int32_t JVRead(std::string& buffer, std::int32_t& size, std::string& fileName) override;
    std::int32_t JVSkip() override;
    std::int32_t JVFiledelete(const std::string& fileName) override;
    std::int32_t JVClose() override;
    std::int32_t JVFukuFile(const std::string& description, const std::string& outputPath) override;

  private:
    struct StreamFile {
        std::string name;
        std::filesystem::path source;
        std::filesystem::path cached;
        bool needsDownload = false;
        bool downloaded = false;
        std::int32_t downloadError = 0;  // set when the source could not be fetched
        std::int64_t dueMs = 0;
    };

    void reloadSettings();
    std::int32_t serviceKeyCode() const;
    std::int32_t startStream(const std::string& dataSpec, std::vector<StreamFile> files);
    void advanceDownloads();
    void download(StreamFile& file);
    void loadFiredFaults();
    void recordFiredFault(const std::string& name);
    void resetStream();

    std::filesystem::path m_settingsFile;
    const FeedTime& m_time;
    FeedSettings m_settings;
    SettingsHost m_host;
    bool m_initialised = false;

    // The open stream.
    bool m_open = false;
    std::string m_spec;
    std::vector<StreamFile> m_files;
    std::size_t m_fileIndex = 0;
    bool m_fileStarted = false;
    std::vector<std::string> m_records;
    std::size_t m_recordIndex = 0;
    std::int32_t m_downloadTotal = 0;
    std::int32_t m_downloadedCount = 0;
    std::int64_t m_recordsServed = 0;
    bool m_failing = false;
    std::set<std::string> m_firedFaults;
};

}  // namespace velbrook
