/*
 * Defines how feed files are named and checks those names: stored files are
 * spec_timestamp_week_kinds[_tag] under feed/stored/<spec>, realtime files
 * spec_key_announced[_tag] under feed/realtime/<spec>/<key>, both ending in kFeedFileExtension.
 * The builders join their parts without checking them, while the parsers split on underscores and
 * accept a name only when every part passes its validator. The listers scan one folder, keep files
 * whose parsed spec (and key) match that folder, and sort them by time. splitFeedRecords turns a
 * file's bytes into CR LF terminated records.
 */
#include "feed/feed_format.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace velbrook {
namespace {

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Callers first check that both characters are digits; the result is then 0..99.
int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// Stored specs with the options each takes: 1 normal (since from-time), 2 this week,
// 3 and 4 set-up. The this-week specs TCVN and RCVN have no other option.
struct StoredSpec {
    std::string_view name;
    bool normal;
    bool thisWeek;
    bool setup;
};
// findStoredSpec searches this table linearly; a spec absent here is not stored, and no option is
// allowed for it.
constexpr std::array<StoredSpec, 14> kStoredSpecs{{
    {"TOKU", true, true, true},
    {"RACE", true, true, true},
    {"DIFF", true, false, true},
    {"BLOD", true, false, true},
    {"SNAP", true, false, true},
    {"SLOP", true, false, true},
    {"WOOD", true, false, true},
    {"YSCH", true, false, true},
    {"HOSE", true, false, true},
    {"HOYU", true, false, true},
    {"COMM", true, false, true},
    {"MING", true, false, true},
    {"TCVN", false, true, false},
    {"RCVN", false, true, false},
}};

const StoredSpec* findStoredSpec(std::string_view dataSpec) {
    for (const auto& s : kStoredSpecs) {
        if (s.name == dataSpec) return &s;
    }
    return nullptr;
}

constexpr std::array<std::string_view, 18> kRealtimeSpecs{"0B11", "0B12", "0B13", "0B14", "0B15", "0B16",
                                                          "0B17", "0B20", "0B30", "0B31", "0B32", "0B33",
                                                          "0B34", "0B35", "0B36", "0B41", "0B42", "0B51"};

// These specs are keyed by a single race, so isRealtimeKey refuses a bare date for them; the range
// compares four-character strings and, among the listed specs, covers exactly 0B30 to 0B36.
bool realtimeNeedsRaceKey(std::string_view dataSpec) {
    return dataSpec == "0B20" || (dataSpec >= "0B30" && dataSpec <= "0B36") || dataSpec == "0B41" || dataSpec == "0B42";
}

// Keeps empty pieces, so "a__b" gives three parts with an empty middle one; doubled or trailing
// underscores therefore fail the validators, and a tag cannot contain an underscore.
std::vector<std::string_view> splitUnderscore(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t pos = s.find('_', start);
        parts.push_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

// A name that is only the extension is refused, so the stem is never empty.
bool stripExtension(std::string_view& name) {
    if (name.size() <= kFeedFileExtension.size() || !name.ends_with(kFeedFileExtension)) return false;
    name.remove_suffix(kFeedFileExtension.size());
    return true;
}

// The week part of a stored name must be a Saturday, the day raceWeekOf returns.
bool isSaturday(std::string_view date8) {
    auto d = parseDate(date8);
    return d && weekdayOf(*d) == 6;
}

// Kinds are two-character record kinds run together: "RASE" is RA then SE; an empty or odd-length
// string fails.
bool validKinds(std::string_view kinds) {
    if (kinds.empty() || kinds.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < kinds.size(); i += 2) {
        if (!isRecordKind(kinds.substr(i, 2))) return false;
    }
    return true;
}

}  // namespace

// Checks yyyymmddhhmmss with a real calendar date and a time up to 23:59:59; the fixed width makes
// string order equal time order, which the listers' sorts rely on.
bool isFeedTimestamp(std::string_view t) {
    if (t.size() != 14 || !allDigits(t)) return false;
    if (!parseDate(t.substr(0, 8))) return false;
    return twoDigits(t.substr(8, 2)) <= 23 && twoDigits(t.substr(10, 2)) <= 59 && twoDigits(t.substr(12, 2)) <= 59;
}

// An empty tag passes here; the parsers reject an empty tag part themselves.
bool isFeedTag(std::string_view tag) {
    return tag.size() <= 32 && std::all_of(tag.begin(), tag.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

bool isRecordKind(std::string_view kind) {
    return kind.size() == 2 && std::all_of(kind.begin(), kind.end(),
                                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

// Maps a date to the Saturday of its racing weekend: Sunday goes back one day and Monday back two,
// so both belong to the weekend just run, while Tuesday to Saturday go forward; for example, a
// Wednesday (wd 3) moves ahead 3 days.
CivilDate raceWeekOf(const CivilDate& date) {
    const int wd = weekdayOf(date);  // 0 Sunday .. 6 Saturday
    long long days = daysFromCivil(date);
    if (wd == 0) {
        days -= 1;
    } else if (wd == 1) {
        days -= 2;
    } else {
        days += 6 - wd;
    }
    return civilFromDays(days);
}

std::string raceWeekOf(std::string_view text) {
    // Accepts a bare date or a 14-character timestamp and reads only its date; any other length or
    // an invalid date gives an empty string.
    if (text.size() != 8 && text.size() != 14) return {};
    auto d = parseDate(text.substr(0, 8));
    if (!d) return {};
    return yyyymmdd(raceWeekOf(*d));
}

bool isStoredDataSpec(std::string_view dataSpec) { return findStoredSpec(dataSpec) != nullptr; }

// Options 3 and 4 share the set-up flag; an unknown spec or option number is never allowed.
bool storedSpecAllowsOption(std::string_view dataSpec, int option) {
    const StoredSpec* s = findStoredSpec(dataSpec);
    if (!s) return false;
    switch (option) {
        case 1:
            return s->normal;
        case 2:
            return s->thisWeek;
        case 3:
        case 4:
            return s->setup;
        default:
            return false;
    }
}

bool isRealtimeDataSpec(std::string_view dataSpec) {
    return std::find(kRealtimeSpecs.begin(), kRealtimeSpecs.end(), dataSpec) != kRealtimeSpecs.end();
}

bool isRealtimeKey(std::string_view dataSpec, std::string_view key) {
    if (!allDigits(key)) return false;
    // An 8-digit key is a date and is refused for race-keyed specs; a 12-digit key is a date, a
    // course 01..10 and a race 01..12, and is accepted for any spec.
    if (key.size() == 8) return !realtimeNeedsRaceKey(dataSpec) && parseDate(key).has_value();
    if (key.size() != 12 || !parseDate(key.substr(0, 8))) return false;
    const int course = twoDigits(key.substr(8, 2));
    const int race = twoDigits(key.substr(10, 2));
    return course >= 1 && course <= 10 && race >= 1 && race <= 12;
}

// Nothing is validated here, so callers must pass parts that parseStoredFileName accepts; an empty
// tag is left out rather than written as a trailing underscore.
std::string storedFileName(std::string_view dataSpec, std::string_view timestamp, std::string_view week,
                           std::string_view kinds, std::string_view tag) {
    std::string name;
    name.append(dataSpec).append("_").append(timestamp).append("_").append(week).append("_").append(kinds);
    if (!tag.empty()) name.append("_").append(tag);
    name.append(kFeedFileExtension);
    return name;
}

std::optional<StoredFileInfo> parseStoredFileName(std::string_view name) {
    std::string_view stem = name;
    if (!stripExtension(stem)) return std::nullopt;
    auto parts = splitUnderscore(stem);
    if (parts.size() != 4 && parts.size() != 5) return std::nullopt;
    if (!isStoredDataSpec(parts[0]) || !isFeedTimestamp(parts[1]) || !isSaturday(parts[2]) || !validKinds(parts[3])) {
        return std::nullopt;
    }
    if (parts.size() == 5 && (parts[4].empty() || !isFeedTag(parts[4]))) return std::nullopt;
    StoredFileInfo info;
    info.dataSpec = parts[0];
    info.timestamp = parts[1];
    info.week = parts[2];
    info.kinds = parts[3];
    if (parts.size() == 5) info.tag = parts[4];
    info.name = name;
    return info;
}

std::string realtimeFileName(std::string_view dataSpec, std::string_view key, std::string_view announced,
                             std::string_view tag) {
    std::string name;
    name.append(dataSpec).append("_").append(key).append("_").append(announced);
    if (!tag.empty()) name.append("_").append(tag);
    name.append(kFeedFileExtension);
    return name;
}

std::optional<RealtimeFileInfo> parseRealtimeFileName(std::string_view name) {
    std::string_view stem = name;
    if (!stripExtension(stem)) return std::nullopt;
    auto parts = splitUnderscore(stem);
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    // The spec is checked first because isRealtimeKey judges the key by it.
    if (!isRealtimeDataSpec(parts[0]) || !isRealtimeKey(parts[0], parts[1]) || !isFeedTimestamp(parts[2])) {
        return std::nullopt;
    }
    if (parts.size() == 4 && (parts[3].empty() || !isFeedTag(parts[3]))) return std::nullopt;
    RealtimeFileInfo info;
    info.dataSpec = parts[0];
    info.key = parts[1];
    info.announced = parts[2];
    if (parts.size() == 4) info.tag = parts[3];
    info.name = name;
    return info;
}

std::filesystem::path storedFolder(const std::filesystem::path& feed, std::string_view dataSpec) {
    return feed / "stored" / std::string(dataSpec);
}

std::filesystem::path realtimeFolder(const std::filesystem::path& feed, std::string_view dataSpec,
                                     std::string_view key) {
    return feed / "realtime" / std::string(dataSpec) / std::string(key);
}

std::vector<StoredFileInfo> listStoredFiles(const std::filesystem::path& feed, std::string_view dataSpec) {
    std::vector<StoredFileInfo> files;
    std::error_code ec;
    // The error_code overloads make a missing or unreadable folder give an empty or partial list
    // instead of throwing; iteration stops at the first error.
    for (std::filesystem::directory_iterator it(storedFolder(feed, dataSpec), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto info = parseStoredFileName(it->path().filename().string());
        // A file whose name parses for another spec is skipped, so the list holds only the
        // folder's own spec.
        if (!info || info->dataSpec != dataSpec) continue;
        info->path = it->path();
        files.push_back(std::move(*info));
    }
    // Directory order is unspecified, so files are sorted by timestamp, with the full name
    // breaking ties, to give the same order on every run.
    std::sort(files.begin(), files.end(), [](const StoredFileInfo& a, const StoredFileInfo& b) {
        return a.timestamp != b.timestamp ? a.timestamp < b.timestamp : a.name < b.name;
    });
    return files;
}

std::vector<RealtimeFileInfo> listRealtimeFiles(const std::filesystem::path& feed, std::string_view dataSpec,
                                                std::string_view key) {
    std::vector<RealtimeFileInfo> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(realtimeFolder(feed, dataSpec, key), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto info = parseRealtimeFileName(it->path().filename().string());
        // The key in the name must also match the folder's key.
        if (!info || info->dataSpec != dataSpec || info->key != key) continue;
        info->path = it->path();
        files.push_back(std::move(*info));
    }
    std::sort(files.begin(), files.end(), [](const RealtimeFileInfo& a, const RealtimeFileInfo& b) {
        return a.announced != b.announced ? a.announced < b.announced : a.name < b.name;
    });
    return files;
}

// Splits on LF and drops one CR before it, so LF and CR LF input give the same records; blank
// lines are skipped, a last line without a newline is kept, and each record is returned with CR LF
// appended.
std::vector<std::string> splitFeedRecords(std::string_view bytes) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? bytes.size() : nl;
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            std::string rec;
            rec.reserve(line.size() + 2);
            rec.append(line).append("\r\n");
            records.push_back(std::move(rec));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return records;
}

}  // namespace velbrook
