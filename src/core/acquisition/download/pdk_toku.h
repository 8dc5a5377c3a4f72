#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/acquisition/download/download_owner.h"
#include "core/acquisition/download/stored_stream.h"

namespace velbrook {

class StorePool;

// The general stored-data download: every record of the stream goes into the local store by
// the stored-data rule; a "RACE" download also rewrites "Jvinfo.txt" with the week's RA records.
// One instance serves one JvOpen call at a time.
class pdkTOKU {
  public:
    explicit pdkTOKU(DownloadEnvironment& env) : m_env(env) {}

    // Runs one complete download and returns when it has ended.
    DownloadEnd JvOpen(const std::string& fromTime, const std::string& dataSpec, std::int32_t option);
    // The read loop ends before its next read.
    void StopMode() { m_stop = -1; }

    // Whether a "RACE" download rewrites "Jvinfo.txt" (on by default). The history download
    // reads past weeks through "RACE" and must leave this week's meeting file alone.
    void setWritesMeetingFile(bool on) { m_writesMeetingFile = on; }

    StopFlag stopFlag() const { return m_stop.load(); }
    const DownloadTally& tally() const { return m_tally; }
    std::int32_t readCount() const { return m_readCount; }
    std::int32_t downloadCount() const { return m_downloadCount; }

  private:
    RecordAction store(std::string_view record, const std::string& dataSpec, std::string& weekRa);
    bool checkStore();

    DownloadEnvironment& m_env;
    StorePool* m_pool = nullptr;
    StoredStream* m_stream = nullptr;
    std::atomic<StopFlag> m_stop{0};
    bool m_writesMeetingFile = true;
    DownloadTally m_tally;
    std::int32_t m_readCount = 0;
    std::int32_t m_downloadCount = 0;
};

// Writes "Jvinfo.txt" in the program folder atomically. On failure shows the store's write
// error message (critical) and returns false.
bool WriteMeetingFile(DownloadEnvironment& env, const std::string& contents, DownloadTally& tally);

}  // namespace velbrook
