#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace velbrook {
class Grid;
struct LocalDateTime;
namespace demo {
struct DemoOptions;
}
}  // namespace velbrook

namespace velbrook::cli {

// What every sub-command receives: the global options and the streams to print on.
struct Context {
    std::string home;  // --home DIR, or empty for the default program folder
    std::ostream& out;
    std::ostream& err;
    // Set by the print command: the grid a grid command would print goes here instead (EmitGrid).
    std::function<void(const Grid&)> takeGrid = {};
};

// A sub-command's body, run once its arguments are parsed. Returns the exit code: 0 success,
// 1 failure, 2 bad arguments.
using CommandBody = std::function<int(Context&)>;

// Adds every sub-command to the program's parser, in the order the help lists them. When the
// command line names one, `chosen` is set to its body (with the arguments it parsed).
void addCommands(CLI::App& app, CommandBody& chosen);

// Each sub-command's file registers it: its options and their help, and its body.
void addSettingsCommand(CLI::App& app, CommandBody& chosen);
void addFeedSettingsCommand(CLI::App& app, CommandBody& chosen);
void addDemoFeedCommand(CLI::App& app, CommandBody& chosen);
void addRaceCommand(CLI::App& app, CommandBody& chosen);
void addGridCommand(CLI::App& app, CommandBody& chosen);
void addPrintCommand(CLI::App& app, CommandBody& chosen);
void addDaysCommand(CLI::App& app, CommandBody& chosen);
void addRacesCommand(CLI::App& app, CommandBody& chosen);
void addRecordCommand(CLI::App& app, CommandBody& chosen);
void addDownloadCommand(CLI::App& app, CommandBody& chosen);
void addRaceDayCommand(CLI::App& app, CommandBody& chosen);
void addMeetingsCommand(CLI::App& app, CommandBody& chosen);
void addDemoCommand(CLI::App& app, CommandBody& chosen);
void addOddsMovementCommand(CLI::App& app, CommandBody& chosen);
void addWatchCommand(CLI::App& app, CommandBody& chosen);
void addPredictCommand(CLI::App& app, CommandBody& chosen);
void addTablesCommand(CLI::App& app, CommandBody& chosen);
void addBetsCommand(CLI::App& app, CommandBody& chosen);
void addVoteLogCommand(CLI::App& app, CommandBody& chosen);
void addExportCommand(CLI::App& app, CommandBody& chosen);
void addFindCommand(CLI::App& app, CommandBody& chosen);

// ---- helpers for the registrations --------------------------------------------------------

// A sub-command of `app`. A repeated option keeps its last value; `--opt=value` and
// `--opt value` both work.
CLI::App* addSubcommand(CLI::App& app, const std::string& name, const std::string& summary);

// A whole decimal within [lo, hi]: digits only (no sign, no spaces, nothing after).
std::optional<long long> parseCount(std::string_view text, long long lo, long long hi);

// An option NAME N taking a whole number within [lo, hi] (read by parseCount), handed to `store`.
CLI::Option* addCountOption(CLI::App& sub, const std::string& name, std::function<void(long long)> store, long long lo,
                            long long hi, const std::string& description);

// An option NAME VALUE (VALUE being `typeName` in the help) whose value `accept` checks; a value
// refused is a usage error with the message "NAME takes `takes`".
CLI::Option* addCheckedOption(CLI::App& sub, const std::string& name, std::optional<std::string>& target,
                              const std::string& typeName, std::function<bool(const std::string&)> accept,
                              const std::string& takes, const std::string& description);

// --now YYYYMMDD[hhmm[ss]]: the program's time instead of the system's.
void addNowOption(CLI::App& sub, std::optional<LocalDateTime>& now);

// --seed N and --weeks N of the demo generator.
void addDemoOptions(CLI::App& sub, demo::DemoOptions& options);

}  // namespace velbrook::cli
