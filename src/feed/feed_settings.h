#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

// What the stand-in's service key check answers.
enum class ServiceKeyState { Ok, Missing, Expired, Invalid };

// A file the stand-in damages the next time it downloads it.
struct DamagedFeedFile {
    std::string name;          // the file name as JVRead reports it
    std::int32_t code = -402;  // -402 (file cut short) or -403 (contents altered)

    bool operator==(const DamagedFeedFile&) const = default;
};

// The stand-in's own settings, kept in feedjvlink.ini beside the program's settings file.
struct FeedSettings {
    std::string feedFolder = "feed";   // relative paths are taken from the settings file's folder
    std::string savePath = "jvcache";  // the download cache (m_savepath)
    ServiceKeyState serviceKey = ServiceKeyState::Ok;
    double speed = 0;              // files per second; 0 downloads instantly
    std::string clock = "system";  // "system" or a fixed YYYYMMDDhhmmss

    // Fault injection.
    std::vector<DamagedFeedFile> damaged;
    std::int32_t failAfter = 0;       // a stream's JVRead fails after this many records; 0 never
    std::int32_t failCode = -502;     // what it then returns
    std::string failSpec;             // only streams of this data spec fail; empty: every stream
    std::int32_t statusFailCode = 0;  // non-zero: JVStatus answers this while files are due

    bool operator==(const FeedSettings&) const = default;
};

inline constexpr std::string_view kFeedSettingsFileName = "feedjvlink.ini";

// <program folder>/feedjvlink.ini
std::filesystem::path feedSettingsPath(const std::filesystem::path& programFolder);

// Reads the settings; a missing file gives the defaults. Values that cannot be understood keep
// their defaults and add a line to *warnings.
FeedSettings loadFeedSettings(const std::filesystem::path& file, std::vector<std::string>* warnings = nullptr);
// Writes the whole file atomically (CP932, CR LF).
bool saveFeedSettings(const std::filesystem::path& file, const FeedSettings& settings, std::string* error = nullptr);

// A folder setting as a path: absolute as given, relative from the settings file's folder.
std::filesystem::path resolveFeedSetting(const std::filesystem::path& settingsFile, const std::string& value);

std::string_view serviceKeyName(ServiceKeyState state);  // "ok", "missing", "expired", "invalid"
bool parseServiceKey(std::string_view text, ServiceKeyState& state);
// "0"/"instant" or a positive number of files per second.
bool parseFeedSpeed(std::string_view text, double& speed);
// "system" or a real YYYYMMDDhhmmss.
bool isFeedClockSetting(std::string_view text);
std::string feedSpeedText(double speed);

}  // namespace velbrook
