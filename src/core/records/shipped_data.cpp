/*
 * Works out where a program's shipped files may lie. The first candidate is the share folder
 * beside the executable's folder. The source tree is added only when the executable runs from
 * inside the build tree or no executable folder is given. FindShipped takes the first candidate
 * that exists, and RunningExecutableFolder supplies the executable folder from the Linux proc
 * link.
 */
#include "core/records/shipped_data.h"

#include <system_error>

namespace velbrook {

namespace {

// exeFolder lies in tree (both made absolute and free of "." and ".." and symbolic links, as far
// as they exist).
bool isInside(const std::filesystem::path& exeFolder, const std::filesystem::path& tree) {
    if (tree.empty()) return false;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::weakly_canonical(exeFolder, ec);
    if (ec) return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(tree, ec);
    if (ec) return false;
    // The trees are compared component by component, not as strings. With tree /b/build,
    // /b/build/bin matches but /b/build2 does not. The executable path may have more components
    // than the tree.
    auto e = exe.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++e) {
        if (r->empty()) continue;  // the trailing "" of a path ending in '/'
        if (e == exe.end() || *e != *r) return false;
    }
    return true;
}

}  // namespace

std::vector<std::filesystem::path> ShippedPaths(const std::filesystem::path& exeFolder,
                                                const std::filesystem::path& installed,
                                                const std::filesystem::path& source,
                                                const std::filesystem::path& buildTree,
                                                const std::filesystem::path& sourceTree) {
    std::vector<std::filesystem::path> paths;
    // For an executable folder of /usr/bin, this normalizes to /usr/share/<installed>.
    if (!exeFolder.empty()) paths.push_back((exeFolder / ".." / "share" / installed).lexically_normal());
    // An empty sourceTree, as passed when the build-tree macros are not defined, never adds the
    // source path.
    if (!sourceTree.empty() && (exeFolder.empty() || isInside(exeFolder, buildTree)))
        paths.push_back(sourceTree / source);
    return paths;
}

std::vector<std::filesystem::path> ShippedPaths(const std::filesystem::path& exeFolder,
                                                const std::filesystem::path& installed,
                                                const std::filesystem::path& source) {
#if defined(VELBROOK_BUILD_TREE) && defined(VELBROOK_SOURCE_TREE)
    return ShippedPaths(exeFolder, installed, source, VELBROOK_BUILD_TREE, VELBROOK_SOURCE_TREE);
#else
    return ShippedPaths(exeFolder, installed, source, {}, {});
#endif
}

std::filesystem::path FindShipped(const std::filesystem::path& exeFolder, const std::filesystem::path& installed,
                                  const std::filesystem::path& source) {
    for (const std::filesystem::path& p : ShippedPaths(exeFolder, installed, source)) {
        std::error_code ec;
        // An error from exists counts as absent, and the search goes on to the next candidate.
        if (std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

std::filesystem::path RunningExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace velbrook
