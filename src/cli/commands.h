#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace velbrook::cli {

// What every sub-command receives: its own arguments and the global options.
struct Context {
    std::string home;               // --home DIR, or empty for the default program folder
    std::vector<std::string> args;  // arguments after the sub-command name
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    // Returns the exit code: 0 success, 1 failure, 2 bad arguments.
    std::function<int(Context&)> run;
};

// Every sub-command of velbrook-cli; each lives in its own file.
const std::vector<Command>& commands();

}  // namespace velbrook::cli
