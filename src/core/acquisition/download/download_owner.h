#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "core/records/folders.h"

namespace velbrook {

class Clock;
class JvLink;

// The icon a message box shows.
enum class MessageIcon { None, Critical, Exclamation, Information };

// What a download needs of the window that owns it: the panels of its status bar, message
// boxes, and a turn of the message loop. A GUI window gives real panels; the command line prints
// a progress line. Every call happens on the thread that runs the download.
class DownloadObserver {
  public:
    virtual ~DownloadObserver() = default;

    // Status panel 1..3 of the owner window.
    virtual void setPanel(int panel, const std::string& text) = 0;
    // A modal message box; returns when the user has closed it.
    virtual void showMessage(const std::string& text, MessageIcon icon) = 0;
    // Lets pending window messages run (repaints, a stop button, closing the window).
    virtual void doEvents() {}
    // How far the current step is: done out of total (files downloaded or read). Only for
    // progress bars; the panels carry the same numbers as text.
    virtual void progress(long long /*done*/, long long /*total*/) {}
    // After a week's download the main window lists the meeting days of year yyyy, month mm
    // again; its per-day progress belongs in panel 1 of this observer.
    virtual void rebuildDayList(const std::string& /*year*/, const std::string& /*month*/) {}
};

// Sleeping, so that tests can wait without waiting.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int ms) = 0;
};

// The thread really sleeps.
class SystemSleeper final : public Sleeper {
  public:
    void sleepMs(int ms) override;
};

// Lets pending messages run, sleeps ms milliseconds, lets pending messages run again.
void WaitMs(DownloadObserver& observer, Sleeper& sleeper, int ms);

// Everything a download runs against. The references must outlive the downloads.
struct DownloadEnvironment {
    JvLink& link;                // the owner window's control
    DownloadObserver& observer;  // the owner window
    Sleeper& sleeper;
    const Clock& clock;         // today's date, for from-times and the meeting table
    Folders folders;            // RaceDir, MasterDir, OddsDir (each ending in '/')
    std::string programFolder;  // where "Jvinfo.txt" lives
    // The bound on a read that keeps failing (Settings::ReadRetryCount, ReadRetrySeconds).
    std::int32_t readRetryCount = 10000;
    std::int32_t readRetrySeconds = 600;
};

// What a download did, for summaries.
struct DownloadTally {
    long long records = 0;  // records read from the service
    long long stored = 0;   // records that changed the store (written, replaced or deleted)
    long long skipped = 0;  // records read but not stored (older, another kind, unusable keys)
    long long files = 0;    // store files written or deleted
    long long streams = 0;  // streams opened successfully
    long long errors = 0;   // errors reported (message boxes and failed real-time opens)

    DownloadTally& operator+=(const DownloadTally& o) {
        records += o.records;
        stored += o.stored;
        skipped += o.skipped;
        files += o.files;
        streams += o.streams;
        errors += o.errors;
        return *this;
    }
};

// How one stream ended.
enum class DownloadEnd {
    Completed,     // read to the end of data
    Stopped,       // StopMode between two records
    OpenError,     // JVOpen / JVRTOpen refused
    StatusError,   // JVStatus answered a negative code
    DamagedFile,   // -402 / -403: the file was deleted through the service
    ReadError,     // any other negative JVRead, or -1 / -3 past the retry bound
    RuntimeError,  // an exception inside the loop
    WriteFailed,   // a store file could not be written; the stream stops
};

// Flags are 16-bit: -1 set, 0 clear. The download classes keep theirs atomic, so that StopMode
// may come from another thread than the one running the download.
using StopFlag = std::int16_t;

// The number and description of an exception caught inside a download loop: 7 out of memory,
// 9 subscript out of range, 6 overflow, 5 anything else.
struct RuntimeError {
    int number = 5;
    std::string description;
};
RuntimeError RuntimeErrorOf(const std::exception& e);
// "Err " + number + " " + description.
std::string RuntimeErrorText(const std::exception& e);

}  // namespace velbrook
