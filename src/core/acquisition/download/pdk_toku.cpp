#include "core/acquisition/download/pdk_toku.h"

#include "core/acquisition/download/store_pool.h"
#include "core/records/atomic_file.h"
#include "core/store/store_layout.h"
#include "core/store/store_writer.h"

namespace velbrook {

bool WriteMeetingFile(DownloadEnvironment& env, const std::string& contents, DownloadTally& tally) {
    const std::string path = MeetingFilePath(env.programFolder);
    int err = 0;
    if (!writeFileAtomic(path, contents, nullptr, &err)) {
        ++tally.errors;
        env.observer.showMessage(StoreWriteErrorMessage(path, StoreErrorFromErrno(err)), MessageIcon::Critical);
        return false;
    }
    ++tally.files;
    return true;
}

// A failed store write is shown once and stops the download. False when one has happened.
bool pdkTOKU::checkStore() {
    if (!m_pool->failed()) return true;
    const std::string message = m_pool->takeFailure();
    if (!message.empty()) {
        ++m_tally.errors;
        m_env.observer.showMessage(message, MessageIcon::Critical);
        m_stop = -1;
        if (m_stream) m_stream->markWriteFailed();
    }
    return false;
}

RecordAction pdkTOKU::store(std::string_view record, const std::string& dataSpec, std::string& weekRa) {
    const std::string_view kind = record.substr(0, 2);
    m_env.observer.setPanel(2, std::string(kind) + std::string(RecordField(record, 4, 8)));
    if (!checkStore()) return RecordAction::Next;
    m_pool->submit(record, StoreRule::Downloaded, dataSpec);
    if (dataSpec == "RACE" && kind == "RA") {
        weekRa.append(record);
        weekRa.append("\r\n");
    }
    return RecordAction::Next;
}

DownloadEnd pdkTOKU::JvOpen(const std::string& fromTime, const std::string& dataSpec, std::int32_t option) {
    m_stop = 0;
    StoredPanels panels;  // main 1, detail 2, download progress 2
    panels.startDetail = dataSpec;
    StoredStream stream(m_env, panels, m_stop, m_tally);
    StorePool pool(m_env.folders);
    m_stream = &stream;
    m_pool = &pool;
    std::string weekRa;
    DownloadEnd end = stream.run(dataSpec, fromTime, option,
                                 [&](std::string_view record) { return store(record, dataSpec, weekRa); });
    pool.drain();
    if (!checkStore()) end = DownloadEnd::WriteFailed;
    const DownloadTally stored = pool.tally();
    m_tally.stored += stored.stored;
    m_tally.skipped += stored.skipped;
    m_tally.files += stored.files;
    m_stream = nullptr;
    m_pool = nullptr;
    m_readCount = stream.readCount();
    m_downloadCount = stream.downloadCount();
    // The meeting file is replaced only by a complete week: a stream cut short by an error or a
    // stop would leave the meeting table without the races it did not reach, and one that read
    // nothing at all (the service had nothing, or nothing yet) would leave it empty.
    if (dataSpec == "RACE" && m_writesMeetingFile && end == DownloadEnd::Completed && stream.readRecords() > 0) {
        m_env.observer.doEvents();
        if (!WriteMeetingFile(m_env, weekRa + "\r\n", m_tally)) end = DownloadEnd::WriteFailed;
    }
    return end;
}

}  // namespace velbrook
