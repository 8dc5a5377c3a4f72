#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/records/folders.h"

namespace velbrook {

// What an export is told as it goes: files handled of those to read, and the rows written.
struct ExportProgress {
    long long filesDone = 0;
    long long filesToRead = 0;
    long long rows = 0;
};

struct ExportOptions {
    Folders folders;     // the store (race, master and odds folders)
    std::string dbPath;  // the SQLite file, created when missing
    // yyyymmdd: only race days from this date on are read (the master files always are); the
    // rows of earlier days already in the database are kept as they are.
    std::string since;
    // Every snapshot of the combination odds (quinella ... trifecta) instead of each file's last:
    // a ten-year store holds billions of them.
    bool allComboSnapshots = false;
    // Files per transaction: each batch commits its rows together with the files' meta rows.
    int batchFiles = 400;
    std::function<void(const ExportProgress&)> progress;  // after each batch
    // When set (another thread, a signal handler), the export commits the batch it is in and
    // ends with `stopped`; the next run goes on from there.
    const std::atomic<bool>* stop = nullptr;
};

struct ExportResult {
    std::string error;  // why the export failed; the database keeps its last committed batch
    bool stopped = false;
    long long filesSeen = 0;       // store files of the kinds exported (within --since)
    long long filesRead = 0;       // new or changed since the last export, read now
    long long filesRemoved = 0;    // gone from the store: their rows were removed
    long long filesUnchanged = 0;  // same size and modification time: not read
    long long rows = 0;            // rows written by this run
    bool ok() const { return error.empty() && !stopped; }
};

// Exports the store into a SQLite database (schema: docs/database.md). A second export reads only
// the files that are new or whose size or modification time changed, and replaces exactly their
// rows; files gone from the store lose theirs.
//
// Crash safety: one transaction per batch of files, the files' meta rows in the same
// transaction as their data rows (WAL journal). A killed export leaves the database as of its
// last committed batch, every file either wholly in it or not at all, and the next export reads
// the rest.
ExportResult ExportStore(const ExportOptions& options);

// The CREATE statements of every table and view (no secondary indexes), as the export runs them.
const char* ExportSchemaSql();
// The secondary indexes, created after the bulk load.
const char* ExportIndexSql();

}  // namespace velbrook
