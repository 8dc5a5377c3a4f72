#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/acquisition/download/download_owner.h"
#include "core/text/clock.h"

namespace velbrook {

// The from-time of this week's stored downloads: the current year followed by "0101000000";
// on 1, 2 and 3 January the previous year, so the turn of the year's races are still included.
std::string StoredFromTime(const Clock& clock);
// The current year followed by "0101000000", without the January rule.
std::string YearStartFromTime(const Clock& clock);

// A record as JVRead hands it: the buffer up to its first CR LF, or all of it without one.
std::string_view CutRecord(std::string_view buffer);

// Where a window shows the texts of a stored-data download. Panels are 1..3; 0 shows nothing.
struct StoredPanels {
    int main = 1;            // JvOpen results, read progress
    int detail = 2;          // error texts, counts, "-1", end of file, the record being stored
    int status = 2;          // download progress while files arrive
    bool startTexts = true;  // panel 1 "ダウンロード" and panel 2 startDetail at the start
    std::string startDetail;
    bool downloadingText = true;  // "ダウンロード中・・・" before the first JVStatus
    bool fileEndText = true;      // "-1" in the detail panel at each end of file
};

// What the caller wants after one record.
enum class RecordAction {
    Next,           // read the next record
    SkipFile,       // JVSkip; the file counter goes up
    SkipFileShown,  // the same, and the read progress is shown
};

// One stored-data stream on the owner's control: JVOpen, the JVStatus polling while files
// download, the JVRead loop with its result codes, JVClose. The record handler decides what
// happens to each record; the texts and messages are those every stored download shares.
class StoredStream {
  public:
    using RecordHandler = std::function<RecordAction(std::string_view record)>;

    // stop is the owning class's flag: StopMode (or a failed store write) sets it, and the read
    // loop ends before its next read.
    StoredStream(DownloadEnvironment& env, StoredPanels panels, const std::atomic<StopFlag>& stop, DownloadTally& tally)
        : m_env(env), m_panels(std::move(panels)), m_stop(stop), m_tally(tally) {}

    DownloadEnd run(const std::string& dataSpec, const std::string& fromTime, std::int32_t option,
                    const RecordHandler& onRecord);

    // A store write failed while handling a record: the loop ends at its next turn as WriteFailed
    // (the caller sets its stop flag as well).
    void markWriteFailed() { m_writeFailed = true; }

    std::int32_t readCount() const { return m_readCount; }
    std::int32_t downloadCount() const { return m_downloadCount; }
    const std::string& lastFileTimestamp() const { return m_lastFileTimestamp; }
    long long fileCounter() const { return m_files; }
    // Records the stream has read.
    long long readRecords() const { return m_records; }

  private:
    DownloadEnd waitForDownloads();
    DownloadEnd readLoop(const RecordHandler& onRecord);
    void panel(int index, const std::string& text);
    void showReadProgress();

    DownloadEnvironment& m_env;
    StoredPanels m_panels;
    const std::atomic<StopFlag>& m_stop;
    DownloadTally& m_tally;
    std::int32_t m_readCount = 0;
    std::int32_t m_downloadCount = 0;
    std::string m_lastFileTimestamp;
    long long m_files = 0;
    long long m_records = 0;
    bool m_writeFailed = false;
};

// Pause between two JVStatus polls while files are still downloading.
inline constexpr int kStatusPollMs = 100;
// Wait after JVRead answers -3 (still downloading).
inline constexpr int kDownloadingWaitMs = 1000;

}  // namespace velbrook
