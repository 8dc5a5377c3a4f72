#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace velbrook::test {

// Files by path (relative to some base) with their bytes.
using TreeSnapshot = std::map<std::string, std::string>;

// Adds every regular file below `folder` by its path relative to `base`; a missing folder adds
// nothing.
void AddTree(TreeSnapshot& snap, const std::filesystem::path& base, const std::filesystem::path& folder);

// What differs between two snapshots, for a failure message: "" when they are the same.
std::string TreeDifference(const TreeSnapshot& got, const TreeSnapshot& want);

}  // namespace velbrook::test
