#include "core/records/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace velbrook::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void touch(const fs::path& p, fs::file_time_type when) {
    std::ofstream(p, std::ios::binary) << "partial";
    fs::last_write_time(p, when);
}

TEST(AtomicTemporaries, OnlyOldFilesOfTheWritersPatternAreRemovedAtTheFirstWrite) {
    TempDir tmp;
    const fs::path day = tmp.path() / "2024" / "20240608";
    fs::create_directories(day);
    const auto old = fs::file_time_type::clock::now() - 2min;
    const auto young = fs::file_time_type::clock::now() - 10s;
    struct Case {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"RA202406080501.txt.tmpAb12Cd", true, true},
        {"UO202406080511.odz.tmpZZZZZZ", true, true},
        {"Jvinfo.txt.tmp000000", true, true},
        {"RA202406080502.txt.tmpAb12Cd", false, false},  // a writer may still be at work
        {"RA202406080503.txt", true, false},             // a store file
        {"notes.tmp", true, false},
        {"RA202406080504.txt.tmpAb12C", true, false},  // five characters: not mkstemp's
        {"RA202406080505.txt.tmpAb12C-", true, false},
        {"RA202406080506.txt.tmpAb12Cde", true, false},
        {".tmpAb12Cd", true, false},  // nothing before the mark
    };
    for (const Case& c : cases) touch(day / c.name, c.old ? old : young);
    fs::create_directories(day / "folder.txt.tmpABCDEF");  // a folder is never a leftover
    fs::last_write_time(day / "folder.txt.tmpABCDEF", old);
    const fs::path other = tmp.path() / "2024" / "20240609";
    fs::create_directories(other);
    touch(other / "RA202406090501.txt.tmpQwErTy", old);

    ASSERT_TRUE(writeFileAtomic(day / "RA202406080507.txt", "RA\r\n"));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(day / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(day / "folder.txt.tmpABCDEF"));
    EXPECT_TRUE(fs::exists(other / "RA202406090501.txt.tmpQwErTy"));  // not written to yet
    std::string written;
    ASSERT_TRUE(readWholeFile(day / "RA202406080507.txt", written));
    EXPECT_EQ(written, "RA\r\n");
}

TEST(AtomicTemporaries, SweepReportsWhatItRemovedAndSparesUnreadableFolders) {
    TempDir tmp;
    const auto old = fs::file_time_type::clock::now() - 5min;
    touch(tmp.path() / "a.txt.tmp111111", old);
    touch(tmp.path() / "b.txt.tmp222222", old);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path()), 2);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path()), 0);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path() / "missing"), 0);
    touch(tmp.path() / "c.txt.tmp333333", fs::file_time_type::clock::now() - 30s);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path()), 0);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path(), 10s), 1);
}

// A writer killed between creating its temporary file and renaming it: the leftover goes at the
// next write of another process to that folder, once it is old enough.
TEST(AtomicTemporaries, LeftoverOfAKilledWriterGoesAtTheNextWrite) {
    TempDir tmp;
    const fs::path day = tmp.path() / "20240608";
    fs::create_directories(day);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Create the temporary file as writeFileAtomic does and hang before the rename.
        std::string name = (day / "RA202406080501.txt.tmpXXXXXX").string();
        const int fd = ::mkstemp(name.data());
        (void)!::write(fd, "half", 4);
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    std::vector<fs::path> leftovers;
    for (const auto& e : fs::directory_iterator(day)) leftovers.push_back(e.path());
    ASSERT_EQ(leftovers.size(), 1u);
    fs::last_write_time(leftovers[0], fs::file_time_type::clock::now() - 61s);

    ASSERT_TRUE(writeFileAtomic(day / "RA202406080501.txt", "RA\r\n"));
    EXPECT_FALSE(fs::exists(leftovers[0]));
    EXPECT_EQ(std::distance(fs::directory_iterator(day), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace velbrook::test
