#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/acquisition/download/download_flows.h"
#include "core/records/folders.h"
#include "core/text/clock.h"
#include "demo/demo_world.h"

namespace velbrook {
class DownloadObserver;
}

namespace velbrook::demo {

struct DemoStoreOptions {
    std::string home;                      // --home DIR; empty: the usual program folder
    std::optional<LocalDateTime> now;      // "today"; none: the machine's clock
    DemoOptions world;                     // seed, weeks and horses; the date is taken from "today"
    DownloadObserver* observer = nullptr;  // the downloads' progress and messages; none: silent
    // Told each settings problem that did not stop the run.
    std::function<void(const std::string&)> warn;
    // Told each download as it ends: "week-supplement", "history", "odds", "results", "changes",
    // "owners".
    std::function<void(const std::string& step, const FlowResult& result)> stepDone;
    // Told what the run is doing before the downloads: building the world, writing the feed.
    std::function<void(const std::string&)> progress;
    // When set (from another thread or a signal handler), the run stops at its next safe point:
    // between two days of the feed, or before the next record of a download. It then ends with
    // `stopped`; run again with the same options, it resumes.
    const std::atomic<bool>* stop = nullptr;
};

struct DemoStoreResult {
    std::string error;     // why the store could not be made; empty when it was
    bool stopped = false;  // the run was stopped (DemoStoreOptions::stop) before its end
    std::filesystem::path feed;
    std::string feedClock;  // the moment the stand-in serves the feed at, yyyymmddhhmmss
    int races = 0;
    int horses = 0;
    Folders folders;
    FlowResult total;  // all downloads together
    int meetings = 0;  // this week's meetings after the downloads
    long long storeFiles = 0;
    long long storeBytes = 0;
    std::string betFile;                // the weekend's bet file in BetDir
    std::vector<std::string> voteLogs;  // its vote logs in LogDir

    bool ok() const { return error.empty() && !stopped; }
};

// A full demo store in one go: writes a demo feed of this week's racing weekend (and the weeks
// before it) into the program folder, points the stand-in at it, names store folders inside the
// program folder where the settings name none, and runs the downloads a user would: this week
// with the supplement, the history, live odds, live results, the race-day changes and the
// owners' colours; then it files the hill-gallop training as the companion tool does, and writes
// the user's bets of the weekend: a bet file in BetDir and a vote log a racing day in LogDir
// (demo_bets.h).
//
// A run that was stopped (by `stop`, or killed) can be run again with the same options and resumes: a feed
// that was written to its end is kept (a marker beside it names its options), and the downloads
// skip every file already stored. Every store and feed write is atomic, so a stop never leaves a
// half-written file.
DemoStoreResult CreateDemoStore(const DemoStoreOptions& options);

}  // namespace velbrook::demo
