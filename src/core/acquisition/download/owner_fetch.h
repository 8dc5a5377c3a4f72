#pragma once

#include <atomic>

#include "core/acquisition/download/download_owner.h"
#include "core/acquisition/download/stored_stream.h"
#include "core/store/store_writer.h"

namespace velbrook {

// This week's owners from the supplementary data ("RCVN", option 2, from 1 January of the current
// year): the racing colours of every owner record are drawn by the service into
// MasterDir/BN/BN<code>.bmp; with storeRecords the owner records are stored as well
// (MasterDir/BN/BN<code>.txt, stored-data rule). Files of other kinds are skipped whole.
// Panels 1 and 2 change roles compared with the week's download.
class OwnersFetch final : private StoreObserver {
  public:
    OwnersFetch(DownloadEnvironment& env, bool storeRecords)
        : m_env(env), m_writer(env.folders, *this), m_storeRecords(storeRecords) {}

    DownloadEnd JvOpen();
    void StopMode() { m_stop = -1; }

    const DownloadTally& tally() const { return m_tally; }
    // Colours pictures asked of the service in the last run.
    long long pictures() const { return m_pictures; }

  private:
    void reportWriteError(const std::string& message) override;
    RecordAction owner(std::string_view record);

    DownloadEnvironment& m_env;
    StoreWriter m_writer;
    bool m_storeRecords;
    std::atomic<StopFlag> m_stop{0};
    StoredStream* m_stream = nullptr;
    DownloadTally m_tally;
    long long m_pictures = 0;
};

}  // namespace velbrook
