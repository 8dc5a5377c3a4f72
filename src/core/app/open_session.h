#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/session.h"
#include "core/app/settings.h"
#include "core/text/clock.h"

namespace velbrook {

// How a run (the program, a command) opens its session.
struct SessionOptions {
    std::string home;  // --home DIR; empty: $VELBROOK_HOME, then the XDG and HOME defaults
    EnvLookup env;     // the environment; empty: the process's own
    // A command that never needs the credentials keeps them in memory, away from the user's
    // keyring; otherwise VELBROOK_CREDENTIAL_STORE chooses ("memory", or the keyring).
    bool credentialsInMemory = false;
    std::optional<LocalDateTime> now;  // a fixed "now"; none: the machine's clock
    bool createProgramFolder = false;  // create the program folder when it is missing
    // Only open a program folder that is there and holds its settings file: a run that only reads
    // never makes one of a mistyped path.
    bool requireProgramFolder = false;
    // Told each problem that did not stop the load (the same texts as LoadReport::warnings).
    std::function<void(const std::string&)> warn;
};

inline constexpr std::string_view kNoProgramFolder = "no program folder: give --home DIR or set VELBROOK_HOME or HOME";

// The program folder the options lead to; "" when there is none.
std::string ProgramFolderOf(const SessionOptions& options);

struct OpenedSession {
    std::unique_ptr<Session> session;  // nullptr when it could not be opened
    LoadReport report;
    std::string error;  // why not: kNoProgramFolder, or the folder that could not be created
};

// The start of every run: finds the program folder, chooses the credential store, loads the
// settings (creating the settings file when missing), reports the warnings and builds this
// week's meeting table.
OpenedSession OpenSession(const SessionOptions& options);

}  // namespace velbrook
