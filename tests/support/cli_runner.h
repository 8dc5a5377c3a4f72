#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velbrook::test {

// What a run of velbrook-cli printed and how it ended.
struct CliRun {
    int code = -1;  // the exit status; -1 when it could not be started or did not exit
    std::string out;
    std::string err;

    // Standard output's lines without their '\n'.
    std::vector<std::string> lines() const;
};

// Environment variables of a run: set NAME=value.
using CliEnv = std::vector<std::pair<std::string, std::string>>;

// Runs velbrook-cli (the one built beside the tests) with these arguments, no standard input and
// the test's environment less XDG_DATA_HOME and VELBROOK_HOME, the credential store in memory
// (never the desktop's keyring), then `env` on top.
CliRun runCli(const std::vector<std::string>& args, const CliEnv& env = {});

// The velbrook-cli built beside the tests, for tests that start it themselves.
std::string cliPath();

// Words of a command line as a shell splits them: at spaces, with '...' quoting.
std::vector<std::string> shellWords(const std::string& line);

}  // namespace velbrook::test
