#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velbrook {

// A stored-data file to publish in a feed.
struct StoredFeedFile {
    std::string dataSpec;              // "RACE", "RCVN", ...
    std::string timestamp;             // YYYYMMDDhhmmss: published then; not served before the feed clock reaches it
    std::string week;                  // YYYYMMDD, the Saturday of the race week it belongs to (raceWeekOf)
    std::vector<std::string> records;  // CP932 bytes of each record, with or without its CR LF
    std::string tag;                   // optional letters/digits telling apart files that would share a name
};

// One real-time announcement: the records of a key made public at `announced`.
struct RealtimeFeedFile {
    std::string dataSpec;   // "0B30", "0B12", ...
    std::string key;        // race key YYYYMMDDJJRR or date YYYYMMDD
    std::string announced;  // YYYYMMDDhhmmss
    std::vector<std::string> records;
    std::string tag;
};

// Writes files into a feed folder (layout in docs/feed.md). Each file is written atomically and
// holds exactly the records given, each followed by one CR LF; nothing else is written, so the
// same input gives the same bytes. Writing a file whose name exists replaces it.
class FeedWriter {
  public:
    explicit FeedWriter(std::filesystem::path feedFolder);

    const std::filesystem::path& folder() const { return m_folder; }

    // Returns the file name written, or "" with the reason in *error (nothing written then).
    std::string writeStored(const StoredFeedFile& file, std::string* error = nullptr) const;
    std::string writeRealtime(const RealtimeFeedFile& file, std::string* error = nullptr) const;

    // The bytes of a .jvd file holding these records; false (and *error) when a record is empty,
    // holds a CR or LF before its end, or starts with something that is not a record kind.
    // kinds receives the record kinds in order of first appearance.
    static bool joinRecords(const std::vector<std::string>& records, std::string& bytes, std::string& kinds,
                            std::string* error = nullptr);

  private:
    std::filesystem::path m_folder;
};

}  // namespace velbrook
