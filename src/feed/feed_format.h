#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/dates.h"

namespace velbrook {

// The on-disk layout of a feed folder (docs/feed.md):
//   stored/<DATASPEC>/<DATASPEC>_<timestamp14>_<week8>_<KINDS>[_<tag>].jvd
//   realtime/<DATASPEC>/<KEY>/<DATASPEC>_<KEY>_<announced14>[_<tag>].jvd
// Each .jvd file holds whole JV-Data records, CP932, one per line, each ending in CR LF.

// A stored-data file: published at `timestamp`, belonging to the race week `week` (its Saturday).
struct StoredFileInfo {
    std::string dataSpec;
    std::string timestamp;  // YYYYMMDDhhmmss
    std::string week;       // YYYYMMDD, a Saturday
    std::string kinds;      // the record kinds inside, two characters each, in order of first appearance
    std::string tag;        // optional, tells apart files with the same time stamp and kinds
    std::string name;       // the file name, as JVRead reports it
    std::filesystem::path path;
};

// One announcement of real-time data for a key: records announced at `announced`.
struct RealtimeFileInfo {
    std::string dataSpec;
    std::string key;        // race key YYYYMMDDJJRR or date YYYYMMDD
    std::string announced;  // YYYYMMDDhhmmss
    std::string tag;
    std::string name;
    std::filesystem::path path;
};

inline constexpr std::string_view kFeedFileExtension = ".jvd";

// True for YYYYMMDDhhmmss naming a real date and time.
bool isFeedTimestamp(std::string_view text);
// True for a tag of at most 32 ASCII letters and digits (empty allowed).
bool isFeedTag(std::string_view tag);
// True for a record kind: two ASCII capitals or digits.
bool isRecordKind(std::string_view kind);

// The race week a date belongs to, named by its Saturday: Tuesday..Saturday belong to the coming
// Saturday, Sunday and Monday (holiday meetings) to the Saturday just past.
CivilDate raceWeekOf(const CivilDate& date);
// The same for a YYYYMMDD or YYYYMMDDhhmmss text; empty when it is not a real date.
std::string raceWeekOf(std::string_view dateOrTimestamp);

// Stored data specs the stand-in knows, and which options each accepts.
bool isStoredDataSpec(std::string_view dataSpec);
bool storedSpecAllowsOption(std::string_view dataSpec, int option);
// Real-time data specs the stand-in knows.
bool isRealtimeDataSpec(std::string_view dataSpec);
// Whether key is well-formed for data spec: a date YYYYMMDD or race key YYYYMMDDJJRR (course 01..10,
// race 01..12) with a real date; the odds specs take race keys only.
bool isRealtimeKey(std::string_view dataSpec, std::string_view key);

std::string storedFileName(std::string_view dataSpec, std::string_view timestamp, std::string_view week,
                           std::string_view kinds, std::string_view tag);
std::optional<StoredFileInfo> parseStoredFileName(std::string_view name);
std::string realtimeFileName(std::string_view dataSpec, std::string_view key, std::string_view announced,
                             std::string_view tag);
std::optional<RealtimeFileInfo> parseRealtimeFileName(std::string_view name);

// Folders of a data spec (and key) inside a feed.
std::filesystem::path storedFolder(const std::filesystem::path& feed, std::string_view dataSpec);
std::filesystem::path realtimeFolder(const std::filesystem::path& feed, std::string_view dataSpec,
                                     std::string_view key);

// The files of a data spec in a feed, ordered by time stamp then name. Names that do not follow the
// layout (or belong to another data spec or key) are left out.
std::vector<StoredFileInfo> listStoredFiles(const std::filesystem::path& feed, std::string_view dataSpec);
std::vector<RealtimeFileInfo> listRealtimeFiles(const std::filesystem::path& feed, std::string_view dataSpec,
                                                std::string_view key);

// Splits the bytes of a .jvd file into records, each returned with its CR LF. A bare LF ends a
// line too; empty lines are skipped; a last line without an end gets CR LF.
std::vector<std::string> splitFeedRecords(std::string_view bytes);

}  // namespace velbrook
