/*
 * Runs one real-time stream per JvOpen and sorts its records by data spec. Snapshot odds (0B30 to
 * 0B36) grow ".odz" series, time-series odds (0B41, 0B42) rebuild ".jra" files, and one-record
 * kinds go to a StorePool; every other spec is skipped. Series contents live in m_series, with
 * m_currentKey and m_open tracking the file of the current key, and flush writes them once when
 * the stream ends. Write failures from either path end in writeFailed, which sets the stop flag
 * that readLoop checks before each read.
 */
#include "core/acquisition/download/pdk_odds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/acquisition/download/stored_stream.h"
#include "core/acquisition/jv_error_text.h"
#include "core/acquisition/jv_link.h"
#include "core/records/atomic_file.h"
#include "core/records/code_tables.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

constexpr std::string_view kCrLf = "\r\n";

bool isSnapshotSpec(std::string_view dataSpec) {
    return dataSpec.size() == 4 && dataSpec.substr(0, 3) == "0B3" && dataSpec[3] >= '0' && dataSpec[3] <= '6';
}
bool isTimeSeriesSpec(std::string_view dataSpec) { return dataSpec == "0B41" || dataSpec == "0B42"; }
bool isOneRecordSpec(std::string_view dataSpec) {
    return dataSpec == "0B11" || dataSpec == "0B12" || dataSpec == "0B13" || dataSpec == "0B20";
}

bool onSale(std::string_view record) { return RecordField(record, 40, 1) == "7"; }
std::string_view dataClass(std::string_view record) { return RecordField(record, 3, 1); }

// The "Err n description" line of a store write message (path, CR LF, that line, ...).
std::string errorLine(const std::string& message) {
    // Takes the text between the first and second CR LF: "p\r\nErr 5 x\r\nq" gives "Err 5 x".
    // Without any CR LF, the whole message is returned.
    const std::size_t start = message.find(kCrLf);
    if (start == std::string::npos) return message;
    const std::size_t end = message.find(kCrLf, start + 2);
    return message.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
}

}  // namespace

std::string OddsSeriesBefore(std::string_view contents, std::string_view record) {
    const std::string_view cls = dataClass(record);
    const std::string_view threshold = cls == "1" ? RecordField(record, 28, 8) : cls;
    std::string out;
    int kept = 0;
    // Keys are compared as text. For a class "1" record with time "06011200", a class "1" line
    // timed "06011130" is kept, but one timed "06011200" is not. A class "2" line has key "2",
    // which is greater, so it is dropped too. Class "0" lines count toward the cap but are never
    // copied, and once the cap is reached, every remaining line is dropped.
    while (!contents.empty() && kept < kMaxKeptSnapshots) {
        const std::size_t nl = contents.find('\n');
        std::string_view line = contents.substr(0, nl);
        contents.remove_prefix(nl == std::string_view::npos ? contents.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::string_view lineClass = dataClass(line);
        const std::string_view lineKey = lineClass == "1" ? RecordField(line, 28, 8) : lineClass;
        if (threshold > lineKey) {
            ++kept;
            if (lineClass != "0") out.append(line).append(kCrLf);
        }
    }
    return out;
}

void pdkODDS::writeFailed(const std::string& message) {
    ++m_tally.errors;
    m_env.observer.showMessage(message, MessageIcon::Critical);
    m_stop = -1;
    m_writeFailed = true;
    m_env.observer.setPanel(1, errorLine(message));
}

void pdkODDS::checkStore() {
    // The pool's failure is taken once; an empty message reports nothing.
    if (!m_pool || !m_pool->failed()) return;
    const std::string message = m_pool->takeFailure();
    if (!message.empty()) writeFailed(message);
}

DownloadEnd pdkODDS::JvOpen(const std::string& dataSpec, const std::string& key) {
    m_stop = 0;
    m_writeFailed = false;
    JvLink& link = m_env.link;
    const std::int32_t r = link.JVRTOpen(dataSpec, key);
    if (r != 0) {
        m_env.observer.setPanel(1, JvErrorText(r));
        link.JVClose();
        ++m_tally.errors;
        return DownloadEnd::OpenError;
    }
    ++m_tally.streams;
    // The pool exists only for one-record specs and is dropped after the stream, so a later stream
    // of another spec never submits to it.
    if (isOneRecordSpec(dataSpec)) m_pool = std::make_unique<StorePool>(m_env.folders);
    DownloadEnd end = readLoop(dataSpec);
    if (m_pool) {
        // Drained before its failure and tally are read. Only stored, skipped and files are
        // merged, because records and errors are counted here.
        m_pool->drain();
        checkStore();
        const DownloadTally stored = m_pool->tally();
        m_tally.stored += stored.stored;
        m_tally.skipped += stored.skipped;
        m_tally.files += stored.files;
        m_pool.reset();
        if (m_writeFailed) end = DownloadEnd::WriteFailed;
    }
    link.JVClose();
    return end;
}

DownloadEnd pdkODDS::readLoop(const std::string& dataSpec) {
    JvLink& link = m_env.link;
    DownloadObserver& obs = m_env.observer;
    std::string buffer(static_cast<std::size_t>(kJvReadBufferSize), '\0');
    std::string fileName;
    m_currentKey.clear();
    m_open = nullptr;
    m_series.clear();
    DownloadEnd end = DownloadEnd::Completed;
    try {
        for (;;) {
            // Messages run before each read so that a stop button can set the flag. A write
            // failure that set the flag reports WriteFailed rather than Stopped.
            obs.doEvents();
            if (m_stop == -1) {
                end = m_writeFailed ? DownloadEnd::WriteFailed : DownloadEnd::Stopped;
                break;
            }
            std::int32_t size = kJvReadBufferSize;
            const std::int32_t r = link.JVRead(buffer, size, fileName);
            if (r == -402 || r == -403) {
                link.JVFiledelete(fileName);
                obs.setPanel(1, "異常ファイルを削除しました。");
                ++m_tally.errors;
                end = DownloadEnd::DamagedFile;
                break;
            }
            if (r == -3) {
                // Data is still downloading, so the loop waits and reads again.
                WaitMs(obs, m_env.sleeper, kDownloadingWaitMs);
                continue;
            }
            if (r == -1) {
                // The end of a file forgets the current key, so the next record reopens its
                // series.
                m_currentKey.clear();
                m_open = nullptr;
                continue;
            }
            if (r <= 0) {
                if (r < 0) {
                    ++m_tally.errors;
                    end = DownloadEnd::ReadError;
                }
                break;
            }
            ++m_tally.records;
            handle(CutRecord(std::string_view(buffer).substr(0, static_cast<std::size_t>(r))), dataSpec);
        }
    } catch (const std::exception& e) {
        obs.setPanel(2, RuntimeErrorText(e));
        ++m_tally.errors;
        end = DownloadEnd::RuntimeError;
    }
    // Only a stream that read to its end may write series that drop stored lines. A write failure
    // during the flush overrides any other end.
    flush(end == DownloadEnd::Completed);
    if (m_writeFailed) end = DownloadEnd::WriteFailed;
    return end;
}

void pdkODDS::handle(std::string_view record, const std::string& dataSpec) {
    const std::string_view date = RecordField(record, 12, 8);
    const std::string_view venue = RecordField(record, 20, 2);
    const bool odds = isSnapshotSpec(dataSpec) || isTimeSeriesSpec(dataSpec);
    if (odds) {
        // Odds records need a race-day folder under OddsDir; a record whose date gives none is
        // skipped.
        const StorePath folder = RaceDayFolder(m_env.folders, RaceArea::Odds, date);
        if (!folder) {
            ++m_tally.skipped;
            return;
        }
        MakeDirectory(folder.path);
    }
    m_env.observer.setPanel(1, std::string(date) + BabaName(venue));
    m_env.observer.setPanel(2, odds ? std::string(RecordField(record, 26, 2)) : std::string());
    if (isSnapshotSpec(dataSpec)) {
        snapshot(record);
    } else if (isTimeSeriesSpec(dataSpec)) {
        timeSeries(record);
    } else if (m_pool) {
        // A failure already found stops further submissions.
        checkStore();
        if (!m_writeFailed) m_pool->submit(record, StoreRule::Live);
    } else {
        ++m_tally.skipped;
    }
}

pdkODDS::SeriesFile* pdkODDS::openSeries(const std::string& path, std::string_view record) {
    SeriesFile& file = m_series[path];
    if (!file.loaded) {
        // The first touch of a file sweeps leftover temporaries from its folder and reads the
        // file. A read error is reported like a write failure and the entry is erased, so that
        // key's records are skipped.
        SweepTemporariesOnce(std::filesystem::path(path).parent_path());
        if (bool exists = false; const int err = readFileIfExists(path, file.content, exists)) {
            writeFailed(StoreWriteErrorMessage(path, StoreErrorFromErrno(err)));
            m_series.erase(path);
            return nullptr;
        }
        file.loaded = true;
        // stored keeps the file as read, so that flush can tell whether the stream dropped any of
        // it.
        file.stored = file.content;
    }
    file.content = OddsSeriesBefore(file.content, record);
    file.dirty = true;
    return &file;
}

void pdkODDS::snapshot(std::string_view record) {
    const StorePath path = RaceRecordPath(m_env.folders, RaceArea::Odds, record, RaceFileExt::Odz);
    if (!path) {
        ++m_tally.skipped;
        return;
    }
    const bool sale = onSale(record);
    // Only the first on-sale record of a run of the same key trims the stored series; later
    // records of that key are appended as they come.
    if (path.path != m_currentKey) {
        m_currentKey = path.path;
        m_open = sale ? openSeries(path.path, record) : nullptr;
    } else if (sale && !m_open) {
        // The key's first record was not on sale, so no file was opened for it yet.
        m_open = openSeries(path.path, record);
    }
    if (sale && m_open && dataClass(record) != "0") {
        m_open->content.append(record).append(kCrLf);
        ++m_tally.stored;
    } else {
        ++m_tally.skipped;
    }
}

void pdkODDS::timeSeries(std::string_view record) {
    if (!onSale(record)) {
        ++m_tally.skipped;
        return;
    }
    const StorePath path = RaceRecordPath(m_env.folders, RaceArea::Odds, record, RaceFileExt::Jra);
    if (!path) {
        ++m_tally.skipped;
        return;
    }
    // Each time the current key changes, the content restarts empty and the file is marked to
    // replace what is on disk.
    if (path.path != m_currentKey || !m_open) {
        m_currentKey = path.path;
        SeriesFile& file = m_series[path.path];
        file.content.clear();
        file.loaded = true;
        file.replaces = true;
        file.dirty = true;
        m_open = &file;
    }
    if (dataClass(record) != "0") {
        m_open->content.append(record).append(kCrLf);
        ++m_tally.stored;
    } else {
        ++m_tally.skipped;
    }
}

// A stream cut short may have replayed older snapshots without the later ones that replace
// them; its series are written only when they keep every stored line.
void pdkODDS::flush(bool complete) {
    for (auto& [path, file] : m_series) {
        if (!file.dirty) continue;
        file.dirty = false;
        // On a cut stream, replaced files are skipped, and so are files whose content no longer
        // begins with the stored text. For example, stored "A\r\nB\r\n" trimmed to "A\r\nC\r\n" is
        // not written.
        if (!complete && (file.replaces || file.content.compare(0, file.stored.size(), file.stored) != 0)) continue;
        int err = 0;
        if (writeFileAtomic(path, file.content, nullptr, &err)) {
            ++m_tally.files;
        } else if (!m_writeFailed) {
            writeFailed(StoreWriteErrorMessage(path, StoreErrorFromErrno(err)));
        }
    }
    m_series.clear();
    m_open = nullptr;
    m_currentKey.clear();
}

}  // namespace velbrook
