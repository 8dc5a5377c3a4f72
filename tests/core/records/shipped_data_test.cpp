#include "core/records/shipped_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

// Where an executable looks for the prediction tables, for executables inside and outside the
// build tree. Real folders, so that symbolic links and "..", which the rule resolves, are real.
TEST(ShippedData, BesideTheExecutableThenTheSourceTreeForABuildOnly) {
    test::TempDir dir;
    const fs::path root = dir.path();
    const fs::path build = root / "work" / "build";
    const fs::path source = root / "work" / "src";
    for (const char* sub : {"work/build/src/cli", "work/build2/bin", "work/src", "opt/velbrook/bin"})
        fs::create_directories(root / sub);
    fs::create_directory_symlink(build, root / "link-to-build");
    fs::create_directory_symlink(root / "opt", root / "work" / "build" / "opt-link");

    const fs::path installed = fs::path("velbrook") / "prediction";
    const fs::path inSource = source / "data" / "prediction";
    const struct {
        std::string name;
        fs::path exe;
        std::vector<fs::path> expected;
    } cases[] = {
        {"build executable", build / "src" / "cli", {build / "src" / "share" / installed, inSource}},
        {"installed executable", root / "opt" / "velbrook" / "bin", {root / "opt" / "velbrook" / "share" / installed}},
        // A folder whose name only starts with the build tree's is outside it.
        {"sibling of the build tree",
         root / "work" / "build2" / "bin",
         {root / "work" / "build2" / "share" / installed}},
        {"build tree reached through a link",
         root / "link-to-build" / "src" / "cli",
         {root / "link-to-build" / "src" / "share" / installed, inSource}},
        // A link inside the build tree to an installation elsewhere is the installation.
        {"installation reached from the build tree",
         build / "opt-link" / "velbrook" / "bin",
         {build / "opt-link" / "velbrook" / "share" / installed}},
        {"tests and benchmarks (no executable folder)", fs::path(), {inSource}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShippedPaths(c.exe, installed, fs::path("data") / "prediction", build, source), c.expected) << c.name;
    }
    // A build that knows no source tree looks only beside the executable.
    EXPECT_EQ(ShippedPaths(build / "src" / "cli", installed, "data/prediction", build, {}),
              std::vector<fs::path>{build / "src" / "share" / installed});
    EXPECT_TRUE(ShippedPaths({}, installed, "data/prediction", build, {}).empty());
}

// This build's own rule: its test executables find the shipped tables in the source tree, an
// executable outside the build tree never does.
TEST(ShippedData, ThisBuildFindsTheSourceTreeOnlyFromItsOwnTree) {
    const fs::path tables = FindShipped({}, "velbrook/prediction/odds_pattern.tsv", "data/prediction/odds_pattern.tsv");
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(tables.filename(), "odds_pattern.tsv");
    EXPECT_TRUE(fs::is_regular_file(tables));

    test::TempDir elsewhere;
    fs::create_directories(elsewhere / "bin");
    EXPECT_TRUE(
        FindShipped(elsewhere / "bin", "velbrook/prediction/odds_pattern.tsv", "data/prediction/odds_pattern.tsv")
            .empty());
    elsewhere.write("share/velbrook/prediction/odds_pattern.tsv", "x");
    EXPECT_EQ(
        FindShipped(elsewhere / "bin", "velbrook/prediction/odds_pattern.tsv", "data/prediction/odds_pattern.tsv"),
        elsewhere.path() / "share/velbrook/prediction/odds_pattern.tsv");

    const fs::path self = RunningExecutableFolder();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::exists(self / "test_records"));
}

}  // namespace
}  // namespace velbrook
