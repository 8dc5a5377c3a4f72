/*
 * Captures a folder tree as a map from relative path to bytes, and names the first difference
 * between two such maps.
 */
#include "support/tree_snapshot.h"

#include <system_error>

#include "support/temp_dir.h"

namespace velbrook::test {

namespace fs = std::filesystem;

void AddTree(TreeSnapshot& snap, const fs::path& base, const fs::path& folder) {
    std::error_code ec;
    // Any error, such as a missing folder, ends the walk silently.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) snap[fs::relative(it->path(), base).string()] = readBytes(it->path());
}

std::string TreeDifference(const TreeSnapshot& got, const TreeSnapshot& want) {
    // Missing or changed files are reported before unexpected ones, each first in path order.
    for (const auto& [path, bytes] : want) {
        const auto it = got.find(path);
        if (it == got.end()) return "missing " + path;
        if (it->second != bytes) return "different bytes in " + path;
    }
    for (const auto& [path, bytes] : got)
        if (!want.count(path)) return "unexpected " + path;
    return "";
}

}  // namespace velbrook::test
