#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/acquisition/download/download_owner.h"
#include "core/acquisition/download/store_pool.h"

namespace velbrook {

// The most older snapshots an odds series carries over when a new snapshot arrives.
inline constexpr int kMaxKeptSnapshots = 9999;

// What an odds series file (".odz") holds once `record` arrives, before the record itself is
// appended: the stored snapshots older than the record, in their order, at most 9999 of them,
// without deletion lines. A snapshot is older when the record's threshold is greater (as text)
// than the line's announcement time (class "1" lines) or than its data class (other lines); the
// threshold is the record's announcement time for class "1", else its data class. So a new
// snapshot replaces every stored one of the same or a later stage.
std::string OddsSeriesBefore(std::string_view contents, std::string_view record);

// The live download: one real-time stream per JvOpen. Odds snapshots grow their ".odz" series,
// time-series odds replace their ".jra" file, every other real-time kind is stored as a
// one-record file below OddsDir by the live rule. A store write failure is reported, sets the
// stop flag and ends the stream.
//
// Each series file touched by a stream is read once and written once, atomically, when the
// stream ends; what the stream appends in between is kept in memory.
class pdkODDS {
  public:
    explicit pdkODDS(DownloadEnvironment& env) : m_env(env) {}

    // key: a race key YYYYMMDDJJRR or a date YYYYMMDD.
    DownloadEnd JvOpen(const std::string& dataSpec, const std::string& key);
    void StopMode() { m_stop = -1; }

    StopFlag stopFlag() const { return m_stop.load(); }
    const DownloadTally& tally() const { return m_tally; }

  private:
    struct SeriesFile {
        std::string content;
        std::string stored;     // the file as read, before this stream
        bool replaces = false;  // rebuilt whole by the stream (time-series odds)
        bool loaded = false;
        bool dirty = false;
    };

    void writeFailed(const std::string& message);
    void checkStore();
    DownloadEnd readLoop(const std::string& dataSpec);
    void handle(std::string_view record, const std::string& dataSpec);
    void snapshot(std::string_view record);
    void timeSeries(std::string_view record);
    SeriesFile* openSeries(const std::string& path, std::string_view record);
    void flush(bool complete);

    DownloadEnvironment& m_env;
    std::unique_ptr<StorePool> m_pool;  // one-record kinds, for the stream being read
    std::atomic<StopFlag> m_stop{0};
    bool m_writeFailed = false;
    DownloadTally m_tally;

    // The stream's output: the file the current key writes to, and every series file touched.
    std::string m_currentKey;
    SeriesFile* m_open = nullptr;
    std::map<std::string, SeriesFile> m_series;
};

}  // namespace velbrook
