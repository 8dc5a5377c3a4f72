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
// line; an empty list leaves an empty file. A name whose line in the file is not plain CP932
// (another program's UTF-8, damaged bytes) keeps the bytes of its line. false with *error when
// the file cannot be written or another program holds it for longer than kFileLockTimeout; the
// old file is then intact.
bool SaveWatchList(std::string_view programFolder, const std::vector<std::string>& names, std::string* error = nullptr);

// Why a typed name cannot go on the list, naming the character: a control character (a line
// break would make two entries) or one CP932 cannot hold. Empty when it can.
std::string WatchNameProblem(std::string_view name);

// One change of the list by a name, as the command line makes it.
enum class WatchEdit {
    Done,       // added or removed
    Unchanged,  // on the list already (add), or not on it (remove)
    Refused,    // the name cannot be kept (WatchNameProblem)
    Failed,     // the file cannot be read or written, or another program holds it
};
struct WatchEditResult {
    WatchEdit status = WatchEdit::Failed;
    std::string entry;  // WatchName of the name typed
    std::string error;  // why, for Refused and Failed
};

// Adds a name at the end of the file, or removes every line holding it, under the file's lock
// (kFileLockTimeout), so that two programs changing the list at once both keep their change. The
// other lines keep their bytes exactly; removing the last name leaves an empty file.
WatchEditResult AddToWatchList(std::string_view programFolder, std::string_view name);
WatchEditResult RemoveFromWatchList(std::string_view programFolder, std::string_view name);

// Where the horse runs that day, from the first row of the table in course-and-race order whose
// horse name widened is WatchName(name): course, race, bracket, number, jockey, sex and age, placing and
// popularity. "出走していません。" when none runs.
std::string FindWatchedHorse(const DayUma& day, std::string_view name);
inline constexpr const char* kNotRunning = "出走していません。";

// The horse number of the shown race's runner whose name widened is WatchName(name); 0 when the
// horse does not run in that race.
int WatchedRunner(const RaceWindowData& data, std::string_view name);

}  // namespace velbrook
