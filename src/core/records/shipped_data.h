#pragma once

#include <filesystem>
#include <vector>

namespace velbrook {

// Where a program finds the files it ships (the prediction's tables, its documentation). One rule
// for every such file: beside the executable, in exeFolder/../share/<installed> (bin/ and
// share/ of an installed tree, /usr/bin and /usr/share of the package); then, for a program of
// this build only (exeFolder inside the build tree, or empty for its tests and benchmarks), the
// source tree's <source>. An installed program never reads the tree it was built from.
// Returned in that order; whether the paths exist is the caller's business.
std::vector<std::filesystem::path> ShippedPaths(const std::filesystem::path& exeFolder,
                                                const std::filesystem::path& installed,
                                                const std::filesystem::path& source);

// Test seam: the same rule with the build and source trees given.
std::vector<std::filesystem::path> ShippedPaths(const std::filesystem::path& exeFolder,
                                                const std::filesystem::path& installed,
                                                const std::filesystem::path& source,
                                                const std::filesystem::path& buildTree,
                                                const std::filesystem::path& sourceTree);

// The first of ShippedPaths that exists, or an empty path.
std::filesystem::path FindShipped(const std::filesystem::path& exeFolder, const std::filesystem::path& installed,
                                  const std::filesystem::path& source);

// The folder of the running executable (from /proc/self/exe), empty when it cannot be told.
std::filesystem::path RunningExecutableFolder();

}  // namespace velbrook
