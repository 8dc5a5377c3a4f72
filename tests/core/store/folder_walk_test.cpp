/*
 * Checks WalkFolder, which calls a callback once for each direct entry of a folder with its name
 * and whether it is a folder, stops when the callback returns false, and returns false when the
 * path cannot be listed.
 */
#include "core/store/folder_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/temp_dir.h"

namespace velbrook {
namespace {

// Collects every name with its folder flag and never stops early; listed receives WalkFolder's own
// result.
std::map<std::string, bool> walk(const std::string& folder, bool* listed = nullptr) {
    std::map<std::string, bool> seen;
    const bool ok = WalkFolder(folder, [&](std::string_view name, bool isFolder) {
        seen.emplace(std::string(name), isFolder);
        return true;
    });
    if (listed) *listed = ok;
    return seen;
}

TEST(WalkFolder, NamesEveryEntryOnceAndTellsFoldersFromFiles) {
    test::TempDir dir;
    dir.write("RA2024111005010111.txt", "x");
    dir.write("sub/inner.txt", "y");  // below the folder: not an entry of it
    std::filesystem::create_directory(dir / "empty");
    // A link to a folder counts as a folder, while a link to a file and a link to nothing count as
    // files.
    std::filesystem::create_directory_symlink(dir / "sub", dir / "link-to-sub");
    std::filesystem::create_symlink(dir / "RA2024111005010111.txt", dir / "link-to-file");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");

    bool listed = false;
    const auto seen = walk(dir.dir(), &listed);
    EXPECT_TRUE(listed);
    const std::map<std::string, bool> want{
        {"RA2024111005010111.txt", false}, {"sub", true},      {"empty", true}, {"link-to-sub", true},
        {"link-to-file", false},           {"dangling", false}};
    EXPECT_EQ(seen, want);
}

TEST(WalkFolder, StopsWhenAskedAndReportsAFolderItCannotList) {
    test::TempDir dir;
    for (const char* n : {"a", "b", "c", "d"}) dir.write(n, "");
    int calls = 0;
    // The callback says go on only on its first call, so the walk stops after two calls and still
    // reports success.
    EXPECT_TRUE(WalkFolder(dir.dir(), [&](std::string_view, bool) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);

    bool listed = true;
    EXPECT_TRUE(walk((dir / "missing").string(), &listed).empty());
    EXPECT_FALSE(listed);
    bool fileListed = true;
    // A path that is a file cannot be listed either.
    EXPECT_TRUE(walk((dir / "a").string(), &fileListed).empty());
    EXPECT_FALSE(fileListed);
}

}  // namespace
}  // namespace velbrook
