/*
 * Stores records on a few worker threads, each with its own StoreWriter, task queue and thread.
 * submit picks a worker by hashing the path of the file the record will go to, so one thread
 * stores all of a file's records in the order they were submitted. run pops a task, stores it
 * outside the pool lock, then counts the outcome under m_mutex. The first write error reported
 * through FailureSink marks the pool failed, and from then on workers drop their tasks unstored.
 * drain waits until every queue is empty and every worker idle, then flushes the store's folders;
 * the destructor drains before it tells the workers to quit and joins them.
 */
#include "core/acquisition/download/store_pool.h"

#include <functional>
#include <optional>

#include "core/records/atomic_file.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

// Bounds the records waiting in memory per worker.
constexpr std::size_t kQueueLimit = 512;

}  // namespace

// Every worker's StoreWriter reports its write errors here. Only the first message is kept, so
// takeFailure hands out the earliest failure even when several workers fail at once.
class StorePool::FailureSink final : public StoreObserver {
  public:
    explicit FailureSink(StorePool& pool) : m_pool(pool) {}
    void reportWriteError(const std::string& message) override {
        std::lock_guard lock(m_pool.m_mutex);
        if (m_pool.m_failed) return;
        m_pool.m_failed = true;
        m_pool.m_failure = message;
    }

  private:
    StorePool& m_pool;
};

// Per-thread state. queue, busy and quit are guarded by this worker's own mutex, not by m_mutex,
// so submitting to one worker never waits on another.
struct StorePool::Worker {
    std::mutex mutex;
    std::condition_variable wake;  // a task arrived, or quit
    std::condition_variable idle;  // the queue has room, or everything is done
    std::deque<Task> queue;
    bool busy = false;
    bool quit = false;
    std::unique_ptr<StoreWriter> writer;
    std::thread thread;
};

// A worker count below one is raised to one, since workerFor divides by the count. All writers are
// built before any thread starts, and m_workers does not grow afterwards, so each thread's
// reference to its Worker stays valid.
StorePool::StorePool(const Folders& folders, int workers) : m_folders(folders), m_sink(new FailureSink(*this)) {
    if (workers < 1) workers = 1;
    for (int i = 0; i < workers; ++i) {
        auto w = std::make_unique<Worker>();
        w->writer = std::make_unique<StoreWriter>(m_folders, *m_sink);
        // New files skip their own flush here; drain later flushes them all at once.
        w->writer->setDeferNewFileFlush(true);
        m_workers.push_back(std::move(w));
    }
    for (auto& w : m_workers) w->thread = std::thread([this, &w = *w] { run(w); });
}

StorePool::~StorePool() {
    // Draining first means queued records are stored rather than discarded, because run returns
    // only when quit is set and its queue is empty.
    drain();
    for (auto& w : m_workers) {
        {
            std::lock_guard lock(w->mutex);
            w->quit = true;
        }
        w->wake.notify_all();
    }
    for (auto& w : m_workers) w->thread.join();
}

std::size_t StorePool::workerFor(std::string_view record, StoreRule rule) const {
    // The file the record is stored in decides the worker: records of one file stay in order.
    const std::string_view kind = RecordField(record, 1, 2);
    StorePath path;
    if (rule == StoreRule::Live) {
        path = RaceRecordPath(m_folders, RaceArea::Odds, record);
    } else if (IsRaceKeyedKind(kind)) {
        path = RaceRecordPath(m_folders, RaceArea::Race, record);
    } else if (IsMasterKind(kind)) {
        path = MasterRecordPath(m_folders, record);
    }
    // A record whose kind matches none of the branches gets an empty path, so all such records go
    // to the same worker. With four workers, a path whose hash is 10 goes to worker 2.
    return std::hash<std::string>{}(path.path) % m_workers.size();
}

void StorePool::submit(std::string_view record, StoreRule rule, std::string_view dataSpec) {
    Worker& w = *m_workers[workerFor(record, rule)];
    std::unique_lock lock(w.mutex);
    // Blocks while this worker already holds kQueueLimit (512) tasks; the idle notification that
    // follows each pop wakes it. The record is copied into the Task because the view need not
    // outlive this call.
    w.idle.wait(lock, [&] { return w.queue.size() < kQueueLimit; });
    w.queue.push_back(Task{std::string(record), std::string(dataSpec), rule});
    lock.unlock();
    w.wake.notify_one();
}

// Both conditions are needed: an empty queue alone could return while a worker is still writing
// the last task it popped.
void StorePool::drain() {
    for (auto& w : m_workers) {
        std::unique_lock lock(w->mutex);
        w->idle.wait(lock, [&] { return w->queue.empty() && !w->busy; });
    }
    // The new files were written unflushed: one flush makes the whole batch durable. The store's
    // folders may lie on different file systems.
    for (const std::string& folder : {m_folders.race, m_folders.master, m_folders.odds}) {
        // Folders left empty are not flushed.
        if (!folder.empty()) SyncFileSystem(folder);
    }
}

bool StorePool::failed() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

// Only the first call after a failure returns the message, so the caller shows it once.
std::string StorePool::takeFailure() {
    std::lock_guard lock(m_mutex);
    if (!m_failed || m_failureTaken) return {};
    m_failureTaken = true;
    return m_failure;
}

DownloadTally StorePool::tally() const {
    std::lock_guard lock(m_mutex);
    return m_tally;
}

// m_tally.files counts each changed file, so one Downloaded record whose main file and horse copy
// both change adds two files but only one stored record.
void StorePool::count(const StoreOutcome& outcome, bool& changed) {
    if (outcome.changed()) {
        ++m_tally.files;
        changed = true;
    }
}

void StorePool::run(Worker& w) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(w.mutex);
            w.wake.wait(lock, [&] { return w.quit || !w.queue.empty(); });
            // Quit is honoured only on an empty queue, so no task queued before the destructor is
            // lost.
            if (w.queue.empty()) return;  // quit with nothing left
            task = std::move(w.queue.front());
            w.queue.pop_front();
            w.busy = true;
        }
        // Wakes a submitter that is waiting for room as soon as a slot frees up.
        w.idle.notify_all();
        // After a failure, tasks are still popped but dropped unstored, so drain and blocked
        // submits keep moving.
        if (!failed()) {
            // Store first, then count under the lock: the writes themselves run side by side.
            std::optional<DownloadStoreResult> downloaded;
            std::optional<StoreOutcome> single;
            if (task.rule == StoreRule::Downloaded) {
                downloaded = w.writer->storeDownloaded(task.record, task.dataSpec);
            } else {
                single = task.rule == StoreRule::Live ? w.writer->storeLive(task.record)
                                                      : w.writer->storeStored(task.record);
            }
            std::lock_guard lock(m_mutex);
            bool changed = false;
            bool stop = false;
            if (downloaded) {
                count(downloaded->main, changed);
                if (downloaded->horseRun) count(*downloaded->horseRun, changed);
                stop = downloaded->stop();
            } else {
                count(*single, changed);
                stop = single->stop();
            }
            // A record counts as stored if any of its files changed, and as skipped if none
            // changed and its outcome does not report stop; a stop outcome counts as neither.
            if (changed) {
                ++m_tally.stored;
            } else if (!stop) {
                ++m_tally.skipped;
            }
        }
        {
            std::lock_guard lock(w.mutex);
            // busy is cleared under the worker's mutex before notifying, so drain's wait cannot
            // miss it.
            w.busy = false;
        }
        w.idle.notify_all();
    }
}

}  // namespace velbrook
