#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

struct DayUma;
struct RaceWindowData;

// The watch list: "MyHouse.txt" in the program folder, CP932, one horse name per line.

// The file's path in programFolder (which may or may not end in '/').
std::string WatchListPath(std::string_view programFolder);

// A name as the list keeps it: converted to full-width, then trimmed.
std::string WatchName(std::string_view name);

// The names of the file in file order, each as WatchName gives it; blank lines are skipped. A
// missing file is an empty list; a file that cannot be read too, with the reason in *error.
std::vector<std::string> LoadWatchList(std::string_view programFolder, std::string* error = nullptr);

// Replaces the file atomically with the names (as WatchName gives them, blank ones left out), one per
// line. An empty list leaves the file as it is (the user emptied the list, not the file) and
// returns true. false with *error when the file cannot be written; the old file is then intact.
bool SaveWatchList(std::string_view programFolder, const std::vector<std::string>& names, std::string* error = nullptr);

// Where the horse runs that day, from the first row of the table in course-and-race order whose
// horse name widened is WatchName(name): course, race, bracket, number, jockey, sex and age, placing and
// popularity. "出走していません。" when none runs.
std::string FindWatchedHorse(const DayUma& day, std::string_view name);
inline constexpr const char* kNotRunning = "出走していません。";

// The horse number of the shown race's runner whose name widened is WatchName(name); 0 when the
// horse does not run in that race.
int WatchedRunner(const RaceWindowData& data, std::string_view name);

}  // namespace velbrook
