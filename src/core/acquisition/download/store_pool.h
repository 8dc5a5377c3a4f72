#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/acquisition/download/download_owner.h"
#include "core/store/store_writer.h"

namespace velbrook {

// Which storing rule a record goes through.
enum class StoreRule {
    Downloaded,  // stored-data rule, plus the horse's copy of a supplementary past run
    Stored,      // stored-data rule only
    Live,        // live single-record rule (OddsDir)
};

// Stores records on a few worker threads. A replaced file is flushed before its rename, and a
// disk serves several flushes at once about as fast as one; new files are written unflushed and
// drain() flushes them all at once, which is what makes a first download of hundreds of thousands
// of one-record files fast.
//
// Records for the same file go to the same worker and are stored in the order they were given,
// so the replacement rules see exactly what a one-at-a-time download would. After the first
// failed write the remaining records are dropped; the caller learns of it through failed() and
// takeFailure() on its own thread and stops.
class StorePool {
  public:
    explicit StorePool(const Folders& folders, int workers = kDefaultWorkers);
    ~StorePool();
    StorePool(const StorePool&) = delete;
    StorePool& operator=(const StorePool&) = delete;

    static constexpr int kDefaultWorkers = 4;

    // Queues one record (CP932 bytes, up to its CR LF). Blocks while the worker's queue is full.
    void submit(std::string_view record, StoreRule rule, std::string_view dataSpec = {});
    // Waits until every queued record is stored (or dropped after a failure), then flushes the
    // store's file systems.
    void drain();

    // True once a write failed.
    bool failed() const;
    // The message of the first failed write, once; empty afterwards or when nothing failed.
    std::string takeFailure();
    // What was stored so far (records, files; skipped counts records left as they were).
    DownloadTally tally() const;

  private:
    struct Task {
        std::string record;
        std::string dataSpec;
        StoreRule rule;
    };
    struct Worker;
    class FailureSink;

    std::size_t workerFor(std::string_view record, StoreRule rule) const;
    void run(Worker& worker);
    void count(const StoreOutcome& outcome, bool& changed);

    const Folders& m_folders;
    std::unique_ptr<FailureSink> m_sink;
    std::vector<std::unique_ptr<Worker>> m_workers;
    mutable std::mutex m_mutex;  // guards m_tally, m_failure, m_failureTaken
    DownloadTally m_tally;
    std::string m_failure;
    bool m_failed = false;
    bool m_failureTaken = false;
};

}  // namespace velbrook
