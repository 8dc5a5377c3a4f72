#pragma once

#include <atomic>
#include <cstdint>

#include "core/acquisition/download/download_owner.h"

namespace velbrook {

// The meeting-information download: data spec "RACE", option 2, from the start of the stored
// downloads' year; keeps only the week's RA records, one per line, in "Jvinfo.txt" (no trailing
// empty line). A stream that reads no record leaves "Jvinfo.txt" as it is.
class pdkRACE {
  public:
    explicit pdkRACE(DownloadEnvironment& env) : m_env(env) {}

    DownloadEnd JvOpen();
    void StopMode() { m_stop = -1; }

    StopFlag stopFlag() const { return m_stop.load(); }
    const DownloadTally& tally() const { return m_tally; }

  private:
    DownloadEnvironment& m_env;
    std::atomic<StopFlag> m_stop{0};
    DownloadTally m_tally;
};

}  // namespace velbrook
