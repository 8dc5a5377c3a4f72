/*
 * Reads and writes the feed settings file, an INI text in CP932 with a [Feed] and a [Faults]
 * section, and parses the values it holds. loadFeedSettings starts from the defaults and replaces
 * a field only when its value parses, adding one warning for each rejected value. saveFeedSettings
 * writes every key back in a form the same parsers accept.
 */
#include "feed/feed_settings.h"

#include <charconv>
#include <cmath>

#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "feed/feed_format.h"

namespace velbrook {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool parseInt(std::string_view s, std::int32_t& v) {
    s = trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole trimmed text must be the number, so "12x" or "1.5" fails, and from_chars also
    // fails on values beyond the int32 range.
    return ec == std::errc() && p == s.data() + s.size();
}

void warn(std::vector<std::string>* warnings, std::string text) {
    if (warnings) warnings->push_back(std::move(text));
}

// "NAME[:CODE],NAME[:CODE]"
bool parseDamaged(std::string_view text, std::vector<DamagedFeedFile>& out) {
    std::vector<DamagedFeedFile> list;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view item = trim(text.substr(0, comma));
        // Items are taken comma by comma, and empty items, such as those from "a,,b" or a trailing
        // comma, are skipped.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        DamagedFeedFile d;
        // The code follows the last colon, and without a colon the default -402 stays:
        // "X.jvd:-403, Y.jvd" gives X with -403 and Y with -402.
        std::size_t colon = item.rfind(':');
        if (colon != std::string_view::npos) {
            if (!parseInt(item.substr(colon + 1), d.code) || (d.code != -402 && d.code != -403)) return false;
            item = trim(item.substr(0, colon));
        }
        if (item.empty() || item.find_first_of("/\\") != std::string_view::npos) return false;
        d.name = item;
        list.push_back(std::move(d));
    }
    // Any bad item rejects the whole value and leaves out untouched, while an empty value succeeds
    // and clears the list.
    out = std::move(list);
    return true;
}

}  // namespace

std::filesystem::path feedSettingsPath(const std::filesystem::path& programFolder) {
    return programFolder / std::string(kFeedSettingsFileName);
}

std::filesystem::path resolveFeedSetting(const std::filesystem::path& settingsFile, const std::string& value) {
    std::filesystem::path p(value);
    // A relative value is taken from the settings file's folder: "feed" beside /p/feedjvlink.ini
    // gives /p/feed.
    if (p.is_absolute()) return p;
    return settingsFile.parent_path() / p;
}

std::string_view serviceKeyName(ServiceKeyState state) {
    switch (state) {
        case ServiceKeyState::Ok:
            return "ok";
        case ServiceKeyState::Missing:
            return "missing";
        case ServiceKeyState::Expired:
            return "expired";
        case ServiceKeyState::Invalid:
            return "invalid";
    }
    return "ok";
}

bool parseServiceKey(std::string_view text, ServiceKeyState& state) {
    text = trim(text);
    for (auto s : {ServiceKeyState::Ok, ServiceKeyState::Missing, ServiceKeyState::Expired, ServiceKeyState::Invalid}) {
        if (text == serviceKeyName(s)) {
            state = s;
            return true;
        }
    }
    return false;
}

bool parseFeedSpeed(std::string_view text, double& speed) {
    text = trim(text);
    if (text == "instant") {
        speed = 0;
        return true;
    }
    if (text.empty()) return false;
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Anything but a whole, finite, non-negative number fails, and "0" parses the same as
    // "instant".
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < 0) return false;
    speed = v;
    return true;
}

std::string feedSpeedText(double speed) {
    // Zero and negatives both write "0", which reads back as instant.
    if (speed <= 0) return "0";
    // The shortest text that reads back as the same number.
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, speed);
    return std::string(buf, written.ptr);
}

bool isFeedClockSetting(std::string_view text) { return text == "system" || isFeedTimestamp(text); }

FeedSettings loadFeedSettings(const std::filesystem::path& file, std::vector<std::string>* warnings) {
    FeedSettings s;
    std::string raw;
    if (!readWholeFile(file, raw)) return s;
    std::string text = decodeCp932(raw);
    std::string section;
    std::size_t start = 0;
    // The loop runs while start is at most the size so that a last line without a newline is still
    // read; start then moves past the end to stop the loop.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view line =
            trim(std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        start = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            section = std::string(trim(line.substr(1, line.find(']') - 1)));
            continue;
        }
        std::size_t eq = line.find('=');
        // Lines without '=' are skipped, as are unknown keys and keys in other sections, and none
        // of these adds a warning.
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        // A rejected value leaves the field as it was, either the default or an earlier line's
        // value, and adds one warning naming the section, key and value.
        auto bad = [&] {
            warn(warnings, "[" + section + "] " + std::string(key) + "=" + std::string(value) + " ignored");
        };
        if (section == "Feed") {
            if (key == "Folder") {
                if (value.empty())
                    bad();
                else
                    s.feedFolder = value;
            } else if (key == "SavePath") {
                if (value.empty())
                    bad();
                else
                    s.savePath = value;
            } else if (key == "ServiceKey") {
                if (!parseServiceKey(value, s.serviceKey)) bad();
            } else if (key == "Speed") {
                if (!parseFeedSpeed(value, s.speed)) bad();
            } else if (key == "Clock") {
                if (isFeedClockSetting(value))
                    s.clock = value;
                else
                    bad();
            }
        } else if (section == "Faults") {
            if (key == "Damaged") {
                if (!parseDamaged(value, s.damaged)) bad();
            } else if (key == "FailAfter") {
                std::int32_t v = 0;
                if (parseInt(value, v) && v >= 0)
                    s.failAfter = v;
                else
                    bad();
            } else if (key == "FailCode") {
                std::int32_t v = 0;
                if (parseInt(value, v) && v < 0)
                    s.failCode = v;
                else
                    bad();
            } else if (key == "FailSpec") {
                // Any text is taken, and an empty value makes every stream fail.
                s.failSpec = value;
            } else if (key == "StatusFailCode") {
                std::int32_t v = 0;
                // Zero turns the status fault off, and positive values are rejected.
                if (parseInt(value, v) && v <= 0)
                    s.statusFailCode = v;
                else
                    bad();
            }
        }
    }
    return s;
}

bool saveFeedSettings(const std::filesystem::path& file, const FeedSettings& s, std::string* error) {
    std::string damaged;
    for (const auto& d : s.damaged) {
        if (!damaged.empty()) damaged += ",";
        // Every name is written with its code, so the file always records the code explicitly,
        // even for entries that took the default.
        damaged += d.name + ":" + std::to_string(d.code);
    }
    std::string text;
    auto line = [&text](std::string_view l) { text.append(l).append("\r\n"); };
    line("[Feed]");
    line("Folder=" + s.feedFolder);
    line("SavePath=" + s.savePath);
    line("ServiceKey=" + std::string(serviceKeyName(s.serviceKey)));
    line("Speed=" + feedSpeedText(s.speed));
    line("Clock=" + s.clock);
    line("[Faults]");
    line("Damaged=" + damaged);
    line("FailAfter=" + std::to_string(s.failAfter));
    line("FailCode=" + std::to_string(s.failCode));
    line("FailSpec=" + s.failSpec);
    line("StatusFailCode=" + std::to_string(s.statusFailCode));
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The text is encoded as CP932, which loadFeedSettings decodes.
    return writeFileAtomic(file, encodeCp932(text), error);
}

}  // namespace velbrook
