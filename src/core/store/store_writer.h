#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/records/folders.h"

namespace velbrook {

// What storing one record did.
enum class StoreStatus {
    Stored,           // the file was missing and now holds the record
    Replaced,         // the record was newer and replaced the file
    KeptOlder,        // the stored record is as new or newer; the file is untouched
    Deleted,          // a deletion record removed the file
    NothingToDelete,  // a deletion record for a file that does not exist
    NotStored,        // this kind (or class) is not kept by this rule
    Refused,          // a key field cannot name a file; nothing touched
    Failed,           // the file could not be read, written or deleted; the download must stop
};

struct StoreOutcome {
    StoreStatus status = StoreStatus::NotStored;
    std::string path;    // the file concerned; empty when no path was built
    std::string detail;  // reason (NotStored, Refused) or the reported message (Failed)

    bool stop() const { return status == StoreStatus::Failed; }
    // True when the store changed.
    bool changed() const {
        return status == StoreStatus::Stored || status == StoreStatus::Replaced || status == StoreStatus::Deleted;
    }
};

// One record of a stored-data download: the race or master file, and for a supplementary past
// run the copy in the horse's folder.
struct DownloadStoreResult {
    StoreOutcome main;
    std::optional<StoreOutcome> horseRun;

    bool stop() const { return main.stop() || (horseRun && horseRun->stop()); }
};

// Receives the message of a failed store write (the caller shows it, e.g. in a message box).
class StoreObserver {
  public:
    virtual ~StoreObserver() = default;
    virtual void reportWriteError(const std::string& message) = 0;
};

// A file-system failure as the user sees it: "Err " + number + " " + description.
struct StoreError {
    int number = 0;
    std::string description;
};

// Maps an errno to the error shown to the user. Each kind of failure has its fixed number
// (57 device I/O, 61 disk full, 70 permission denied, 75 path/file access, 76 path not found),
// so a message names the same failure on every system; the description is Japanese, followed by the system's own reason
// in parentheses. Only failures that point at the file or the disk (I/O errors, bad names, anything unexpected) carry
// "ファイル" in their description; a full disk, a write-protected folder or a missing folder
// do not, as disk checks would not help there.
StoreError StoreErrorFromErrno(int err);

// The message of a failed store write: path, CR LF, "Err n description", and, when the
// description contains "ファイル" or the number is 52, two CR LF and the four disk-check lines.
std::string StoreWriteErrorMessage(std::string_view path, const StoreError& error);

// Writes records into the local store by its three storing rules. Records are CP932 bytes; a
// record is taken up to its first CR LF and written as one line ending in CR LF. Every write
// replaces the file atomically and creates the missing folders first.
//
// The writer keeps a reference to folders and observer; both must outlive it. A failure is
// reported to the observer once and returned as Failed, after which the caller stops.
class StoreWriter {
  public:
    StoreWriter(const Folders& folders, StoreObserver& observer) : m_folders(folders), m_observer(observer) {}

    // New files are written without their own flush (writeNewFileAtomic); replacements keep it.
    // For a batch whose owner flushes the file system at its end (StorePool::drain).
    void setDeferNewFileFlush(bool defer) { m_deferNewFileFlush = defer; }

    // Stored-data rule (this week's race files below RaceDir, master files below MasterDir):
    // class "0" deletes; RA and SE of class "1" are not stored; an existing file is replaced
    // only by a strictly later creation date than that of its last line.
    StoreOutcome storeStored(std::string_view record);

    // Live single-record rule (race-keyed files below OddsDir): class "0" deletes; an existing
    // file is replaced by an equal or later creation date.
    StoreOutcome storeLive(std::string_view record);

    // Supplementary past run: an SE record of data spec "TCVN" or "RCVN" in its horse's folder.
    // Classes "7", "9", "A", "B" store (strictly later replaces), "0" deletes, others leave it.
    StoreOutcome storeHorseRun(std::string_view record, std::string_view dataSpec);

    // One record of a stored-data download of dataSpec: storeStored, then, for an SE record of
    // a supplementary data spec, storeHorseRun (skipped once the first step failed).
    DownloadStoreResult storeDownloaded(std::string_view record, std::string_view dataSpec);

  private:
    enum class Replace { WhenLater, WhenLaterOrEqual };
    StoreOutcome storeOne(const std::string& path, std::string_view record, Replace rule);
    StoreOutcome remove(const std::string& path);
    StoreOutcome fail(const std::string& path, int err);

    const Folders& m_folders;
    StoreObserver& m_observer;
    bool m_deferNewFileFlush = false;
};

// True for the supplementary data specs whose SE records also go to the horse's folder.
bool IsSupplementarySpec(std::string_view dataSpec);

}  // namespace velbrook
