#pragma once

#include <string>
#include <string_view>

namespace velbrook {

// The project's version, "7.8.0": what the settings file records as [Velbrook] Version.
std::string_view ProgramVersion();

// The commit the program was built from: 12 hex digits, with "-dirty" when the checkout had
// uncommitted changes to tracked files; "unknown" for a build outside a git checkout.
std::string_view BuildCommit();

// The line `--version` prints: "velbrook-cli 7.8.0 (commit 0123456789ab)".
std::string VersionLine(std::string_view program);

}  // namespace velbrook
