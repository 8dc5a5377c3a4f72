#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "demo/demo_world.h"

namespace velbrook {
class FeedWriter;
}

namespace velbrook::demo {

struct DemoFeedSummary {
    int storedFiles = 0;
    int realtimeFiles = 0;
    long long records = 0;
    long long bytes = 0;
    int races = 0;
    int horses = 0;
};

// Publishes a world as a feed: the week's race programme, entries and results as stored "RACE"
// files (with option 1 the earlier weeks' results), this week's runners' masters and past runs
// as "RCVN", odds snapshots per race ("0B30"), results ("0B12"), data-mining ("0B13") and
// race-day changes ("0B14") per date, each announced when the service would announce it.
// Returns false with *error on the first file that cannot be written.
// progress, when given, is told before each racing day how many have been reached and their
// number; when it returns false the writing stops there and the call returns false with *error "stopped"
// (the feed is then incomplete: write it again).
using DemoFeedProgress = std::function<bool(int done, int total)>;
bool writeDemoFeed(const DemoWorld& world, const FeedWriter& writer, DemoFeedSummary& summary,
                   std::string* error = nullptr, const DemoFeedProgress& progress = {});

// buildDemoWorld and writeDemoFeed in one go.
bool generateDemoFeed(const DemoOptions& options, const std::string& feedFolder, DemoFeedSummary& summary,
                      std::string* error = nullptr, const DemoFeedProgress& progress = {});

}  // namespace velbrook::demo
