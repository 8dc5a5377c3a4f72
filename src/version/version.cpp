/*
 * Builds the version text the program reports: the version macro, the build commit, and a line
 * joining both after a program name.
 */
#include "version/version.h"

#include "version/build_commit.h"

namespace velbrook {

std::string_view ProgramVersion() { return VELBROOK_VERSION; }

std::string_view BuildCommit() { return kBuildCommit; }

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + std::string(ProgramVersion()) + " (commit " + std::string(BuildCommit()) + ")";
}

}  // namespace velbrook
