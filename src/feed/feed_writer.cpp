/*
 * Checks the fields of a stored or real-time feed file, joins its records into one byte string and
 * writes it atomically under a name built from those fields. writeStored and writeRealtime
 * validate every field first. They then call joinRecords, which also gives the record kinds that a
 * stored name needs, and only after that build the folder and the name. Any failure returns an
 * empty name with the reason in *error. A folder created before a failed write is left in place.
 */
#include "feed/feed_writer.h"

#include <system_error>

#include "core/records/atomic_file.h"
#include "feed/feed_format.h"

namespace velbrook {
namespace {

// Records the reason only when the caller asked for one; a null error just yields false.
bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// The string-returning form of fail, giving the empty name that both write methods use for
// failure.
std::string failName(std::string* error, std::string what) {
    fail(error, std::move(what));
    return {};
}

// Creates the folder and any missing parents first, so the first file of a new data spec or key
// folder can be written.
bool writeInto(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
               std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(error, "cannot create " + folder.string() + ": " + ec.message());
    return writeFileAtomic(folder / name, bytes, error);
}

}  // namespace

FeedWriter::FeedWriter(std::filesystem::path feedFolder) : m_folder(std::move(feedFolder)) {}

bool FeedWriter::joinRecords(const std::vector<std::string>& records, std::string& bytes, std::string& kinds,
                             std::string* error) {
    // Both outputs start empty, so they hold only this join's output; on failure they may still
    // hold the records accepted so far.
    bytes.clear();
    kinds.clear();
    if (records.empty()) return fail(error, "a feed file needs at least one record");
    std::size_t total = 0;
    // Reserves the largest possible size, each record plus two bytes for CR LF; this is slightly
    // too much when a record already ends with CR LF.
    for (const auto& r : records) total += r.size() + 2;
    bytes.reserve(total);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string_view rec = records[i];
        // Only one trailing CR LF is removed, so a record ending in two CR LF pairs keeps an inner
        // one and is rejected below.
        if (rec.ends_with("\r\n")) rec.remove_suffix(2);
        if (rec.empty()) return fail(error, "record " + std::to_string(i + 1) + " is empty");
        if (rec.find_first_of("\r\n") != std::string_view::npos) {
            return fail(error, "record " + std::to_string(i + 1) + " holds a line break before its end");
        }
        std::string_view kind = rec.substr(0, 2);
        if (!isRecordKind(kind)) {
            return fail(error, "record " + std::to_string(i + 1) + " does not start with a record kind");
        }
        // kinds is a run of two-byte kinds, scanned in steps of two; records of kinds A, B, A give
        // A then B.
        bool seen = false;
        for (std::size_t k = 0; k < kinds.size(); k += 2) {
            if (std::string_view(kinds).substr(k, 2) == kind) seen = true;
        }
        if (!seen) kinds.append(kind);
        bytes.append(rec).append("\r\n");
    }
    return true;
}

std::string FeedWriter::writeStored(const StoredFeedFile& f, std::string* error) const {
    if (!isStoredDataSpec(f.dataSpec)) return failName(error, "unknown stored data spec '" + f.dataSpec + "'");
    if (!isFeedTimestamp(f.timestamp)) return failName(error, "bad time stamp '" + f.timestamp + "'");
    // A week is accepted only when raceWeekOf maps it to itself.
    if (raceWeekOf(f.week) != f.week) return failName(error, "week '" + f.week + "' is not a Saturday");
    if (!isFeedTag(f.tag)) return failName(error, "bad tag '" + f.tag + "'");
    std::string bytes, kinds;
    if (!joinRecords(f.records, bytes, kinds, error)) return {};
    // The name depends on the kinds, so the records must be joined before the name can be built.
    std::string name = storedFileName(f.dataSpec, f.timestamp, f.week, kinds, f.tag);
    if (!writeInto(storedFolder(m_folder, f.dataSpec), name, bytes, error)) return "";
    return name;
}

std::string FeedWriter::writeRealtime(const RealtimeFeedFile& f, std::string* error) const {
    if (!isRealtimeDataSpec(f.dataSpec)) return failName(error, "unknown real-time data spec '" + f.dataSpec + "'");
    if (!isRealtimeKey(f.dataSpec, f.key)) return failName(error, "bad key '" + f.key + "' for " + f.dataSpec);
    if (!isFeedTimestamp(f.announced)) return failName(error, "bad announcement time '" + f.announced + "'");
    if (!isFeedTag(f.tag)) return failName(error, "bad tag '" + f.tag + "'");
    std::string bytes, kinds;
    if (!joinRecords(f.records, bytes, kinds, error)) return {};
    std::string name = realtimeFileName(f.dataSpec, f.key, f.announced, f.tag);
    if (!writeInto(realtimeFolder(m_folder, f.dataSpec, f.key), name, bytes, error)) return "";
    return name;
}

}  // namespace velbrook
