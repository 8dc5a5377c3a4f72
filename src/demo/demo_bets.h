#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/records/folders.h"
#include "demo/demo_world.h"

namespace velbrook::demo {

// The user's bets of the demo weekend: a bet file of the planned bets, as this program saves
// them, and the vote logs of the betting software that bought them, one a racing day. Every bet
// type is bought once as a hit and once as a miss; Saturday's log also holds bets bought the day
// before their race, and Sunday's the races 11 of two venues. A log holds a record a race, and its
// time (the window's "発走時間") is that race's post time as the store has it, after any change.

// The bet file's bytes (CP932).
std::string demoBetFile(const DemoWorld& world);
// Each racing day's log: yyyymmdd and the log's bytes (records of 2,142 bytes).
std::vector<std::pair<std::string, std::string>> demoVoteLogs(const DemoWorld& world);

struct DemoBetsResult {
    std::string betFile;            // the bet file's path
    std::vector<std::string> logs;  // the logs' paths
    std::string error;
};

// Writes them into BetDir and LogDir. A file of the user's is never replaced: the bet file takes
// the next free number of Saturday (or keeps the one the demo wrote before, when the same), and a
// day's log is left alone when one with other contents is there.
DemoBetsResult writeDemoBets(const DemoWorld& world, const Folders& folders);

}  // namespace velbrook::demo
