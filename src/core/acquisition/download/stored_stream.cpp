/*
 * Runs one stored-data stream on the service control and keeps the texts, counters and error
 * handling that every stored download shares. run resets its counters and calls JVOpen. While
 * files are still arriving it polls in waitForDownloads. It then hands each record from readLoop
 * to the caller's handler and calls JVClose once the loops end. Both loops check the owner's stop
 * flag, and readLoop gives up when the service keeps answering without a record. Free helpers
 * build the from-times of stored downloads and the text shown for an exception.
 */
#include "core/acquisition/download/stored_stream.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <thread>

#include "core/acquisition/jv_error_text.h"
#include "core/acquisition/jv_link.h"
#include "core/text/clock.h"

namespace velbrook {

void SystemSleeper::sleepMs(int ms) {
    // A wait of zero or less returns at once.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Events are processed both before and after the pause, so the window stays responsive around
// waits as long as a second.
void WaitMs(DownloadObserver& observer, Sleeper& sleeper, int ms) {
    observer.doEvents();
    sleeper.sleepMs(ms);
    observer.doEvents();
}

// The number depends on the exception's dynamic type, with 5 for any type not listed; the
// description is the exception's what().
RuntimeError RuntimeErrorOf(const std::exception& e) {
    int number = 5;
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        number = 7;
    } else if (dynamic_cast<const std::out_of_range*>(&e)) {
        number = 9;
    } else if (dynamic_cast<const std::overflow_error*>(&e)) {
        number = 6;
    }
    return RuntimeError{number, e.what()};
}

// A std::bad_alloc whose what() is "bad alloc" gives "Err 7 bad alloc".
std::string RuntimeErrorText(const std::exception& e) {
    const RuntimeError err = RuntimeErrorOf(e);
    return "Err " + std::to_string(err.number) + " " + err.description;
}

std::string YearStartFromTime(const Clock& clock) {
    char buf[24];
    // The modulo keeps the year to at most four digits, so it always fits the buffer; a year like
    // 987 is padded to "0987".
    std::snprintf(buf, sizeof buf, "%04d", clock.now().year % 10000);
    return std::string(buf) + "0101000000";
}

std::string StoredFromTime(const Clock& clock) {
    const LocalDateTime now = clock.now();
    // The third of January still gives the previous year; the fourth gives the current one.
    const int year = (now.month == 1 && now.day <= 3) ? now.year - 1 : now.year;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d", year % 10000);
    return std::string(buf) + "0101000000";
}

std::string_view CutRecord(std::string_view buffer) {
    const std::size_t end = buffer.find("\r\n");
    // The returned view excludes the CR LF; a buffer without one is returned whole.
    return end == std::string_view::npos ? buffer : buffer.substr(0, end);
}

void StoredStream::panel(int index, const std::string& text) {
    // A panel index of 0 or less means the text configured for it is not shown.
    if (index >= 1) m_env.observer.setPanel(index, text);
}

void StoredStream::showReadProgress() {
    panel(m_panels.main, "データ読込み中．．．(" + std::to_string(m_files) + "/" + std::to_string(m_readCount) + ")");
    m_env.observer.progress(m_files, m_readCount);
}

DownloadEnd StoredStream::run(const std::string& dataSpec, const std::string& fromTime, std::int32_t option,
                              const RecordHandler& onRecord) {
    JvLink& link = m_env.link;
    if (m_panels.startTexts) {
        m_env.observer.setPanel(1, "ダウンロード");
        m_env.observer.setPanel(2, m_panels.startDetail);
    }
    // The counters are reset before JVOpen fills three of them through references, so a reused
    // stream does not carry its previous file counter or write-failure mark.
    m_readCount = 0;
    m_downloadCount = 0;
    m_lastFileTimestamp.clear();
    m_files = 0;
    m_writeFailed = false;
    const std::int32_t r = link.JVOpen(dataSpec, fromTime, option, m_readCount, m_downloadCount, m_lastFileTimestamp);
    // A failed open still gets JVClose and counts as an error, but not as a stream.
    if (r != 0) {
        link.JVClose();
        panel(m_panels.main, "JvOpenエラー:" + std::to_string(r));
        panel(m_panels.detail, JvErrorText(r));
        ++m_tally.errors;
        m_env.observer.showMessage(JvErrorText(r), MessageIcon::Critical);
        return DownloadEnd::OpenError;
    }
    ++m_tally.streams;
    panel(m_panels.main, "JvOpen正常終了:0");
    panel(m_panels.detail, "Read: " + std::to_string(m_readCount) + " , Download: " + std::to_string(m_downloadCount));

    DownloadEnd end = DownloadEnd::Completed;
    // Records are read only once every file has downloaded; with nothing to download, reading
    // starts at once.
    if (m_downloadCount > 0) end = waitForDownloads();
    if (end == DownloadEnd::Completed) end = readLoop(onRecord);
    link.JVClose();
    return end;
}

// With 5 files to download, status answers of 2, 4 and 5 finish on the third poll, with
// kStatusPollMs between polls.
DownloadEnd StoredStream::waitForDownloads() {
    if (m_panels.downloadingText) panel(m_panels.status, "ダウンロード中・・・");
    for (;;) {
        m_env.observer.doEvents();
        const std::int32_t s = m_env.link.JVStatus();
        m_env.observer.doEvents();
        panel(m_panels.status,
              "ダウンロード中．．．(" + std::to_string(s) + "/" + std::to_string(m_downloadCount) + ")");
        // A negative status ends the wait with a panel text only; unlike the other errors, no
        // message box is shown.
        if (s < 0) {
            panel(m_panels.status, "JVStatusエラー:" + std::to_string(s));
            ++m_tally.errors;
            return DownloadEnd::StatusError;
        }
        m_env.observer.progress(s, m_downloadCount);
        // A complete download is checked before the stop flag, so one that finishes on this poll
        // ends as Completed even after a stop request.
        if (s >= m_downloadCount) return DownloadEnd::Completed;
        // A stop request is honoured while waiting as well, and the poll does not spin.
        if (m_stop == -1) return DownloadEnd::Stopped;
        m_env.sleeper.sleepMs(kStatusPollMs);
    }
}

DownloadEnd StoredStream::readLoop(const RecordHandler& onRecord) {
    JvLink& link = m_env.link;
    DownloadObserver& obs = m_env.observer;
    panel(m_panels.main, "データ読込み中．．．(0/" + std::to_string(m_readCount) + ")");
    obs.progress(0, m_readCount);
    std::string buffer(static_cast<std::size_t>(kJvReadBufferSize), '\0');
    std::string fileName;
    // Answers without a record since the last record, and the time waited for them: a service
    // that keeps answering "downloading" or "end of file" is given up at the bound.
    long long idle = 0, idleMs = 0;
    // The loop goes on only while both bounds are unreached; either one ends it. With a retry
    // count of 30 and 20 seconds, twenty -3 answers of 1000 ms each reach the time bound, and the
    // stream gives up at the twentieth.
    const auto stalled = [&](std::int32_t r) {
        if (idle < m_env.readRetryCount && idleMs < 1000LL * m_env.readRetrySeconds) return false;
        ++m_tally.errors;
        obs.showMessage("JvReadエラー:" + std::to_string(r) + " が " + std::to_string(idle) + " 回 (" +
                            std::to_string(idleMs / 1000) + " 秒) 続いたため中止しました",
                        MessageIcon::Critical);
        return true;
    };
    try {
        for (;;) {
            obs.doEvents();
            // A stop that follows a failed store write ends as WriteFailed rather than Stopped, so
            // the caller can tell the two apart.
            if (m_stop == -1) return m_writeFailed ? DownloadEnd::WriteFailed : DownloadEnd::Stopped;
            std::int32_t size = kJvReadBufferSize;
            const std::int32_t r = link.JVRead(buffer, size, fileName);
            if (r == 0) {
                panel(m_panels.main,
                      "データ読込み終了．．．(" + std::to_string(m_files) + "/" + std::to_string(m_readCount) + ")");
                panel(m_panels.detail, "JvRead EndOfFile :" + std::to_string(r));
                obs.progress(m_readCount, m_readCount);
                return DownloadEnd::Completed;
            }
            // A damaged file is deleted through the control and ends the whole stream.
            if (r == -402 || r == -403) {
                link.JVFiledelete(fileName);
                ++m_tally.errors;
                obs.showMessage("JvReadエラー:" + std::to_string(r) + " " + fileName + " 異常ファイルを削除",
                                MessageIcon::Critical);
                return DownloadEnd::DamagedFile;
            }
            // Answers of -3 accumulate both the count and kDownloadingWaitMs until a record
            // arrives.
            if (r == -3) {
                ++idle;
                idleMs += kDownloadingWaitMs;
                if (stalled(r)) return DownloadEnd::ReadError;
                WaitMs(obs, m_env.sleeper, kDownloadingWaitMs);
                continue;
            }
            if (r == -1) {
                if (m_panels.fileEndText) panel(m_panels.detail, "-1");
                ++m_files;
                // One end per file served is expected, an empty file's too; more are not.
                if (m_files > m_readCount) ++idle;
                if (stalled(r)) return DownloadEnd::ReadError;
                showReadProgress();
                continue;
            }
            if (r < 0) {
                ++m_tally.errors;
                obs.showMessage("JvReadエラー:" + JvErrorText(r), MessageIcon::Critical);
                return DownloadEnd::ReadError;
            }
            ++m_tally.records;
            ++m_records;
            // Any record resets both idle bounds.
            idle = idleMs = 0;
            // r is the record's length. The view points into buffer, so the handler must copy
            // whatever it keeps before the next JVRead.
            const std::string_view record = CutRecord(std::string_view(buffer).substr(0, static_cast<std::size_t>(r)));
            switch (onRecord(record)) {
                case RecordAction::Next:
                    break;
                // Both skip actions count the skipped file here; only SkipFileShown also updates
                // the read progress.
                case RecordAction::SkipFile:
                    link.JVSkip();
                    ++m_files;
                    break;
                case RecordAction::SkipFileShown:
                    ++m_files;
                    showReadProgress();
                    link.JVSkip();
                    break;
            }
        }
    } catch (const std::exception& e) {
        // Any std::exception, whether from the handler or the control, ends the loop with one
        // critical message. run still calls JVClose afterwards.
        ++m_tally.errors;
        obs.showMessage(RuntimeErrorText(e), MessageIcon::Critical);
        return DownloadEnd::RuntimeError;
    }
}

}  // namespace velbrook
