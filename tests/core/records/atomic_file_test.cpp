#include "core/records/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/records/record_file.h"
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
        {".tmpAb12Cd", true, false},                     // nothing before the mark
        {"RA202406080508.txt.tmp.Ab12Cd", true, false},  // a mark without a process id
        {"RA202406080509.txt.tmp12x.Ab12Cd", true, false},
    };
    for (const Case& c : cases) touch(day / c.name, c.old ? old : young);
    fs::create_directories(day / "folder.txt.tmpABCDEF");  // a folder is never a leftover
    fs::last_write_time(day / "folder.txt.tmpABCDEF", old);
    const fs::path other = tmp.path() / "2024" / "20240609";
    fs::create_directories(other);
    touch(other / "RA202406090501.txt.tmpQwErTy", old);
    touch(day / "RA202406080510.txt.tmp999999999.Ab12Cd", fs::file_time_type::clock::now());  // writer gone

    ASSERT_TRUE(writeFileAtomic(day / "RA202406080507.txt", "RA\r\n"));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(day / c.name), !c.removed) << c.name;
    EXPECT_FALSE(fs::exists(day / "RA202406080510.txt.tmp999999999.Ab12Cd"));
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

// A temporary file names its writer: once that process has ended the file goes at the next sweep,
// however young; one of a process still at work stays.
TEST(AtomicTemporaries, TheWritersProcessIdTellsAnOrphanAtOnce) {
    TempDir tmp;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a process id that has ended
    const std::string orphan = "RA202406080501.txt.tmp" + std::to_string(child) + ".Ab12Cd";
    const std::string ours = "RA202406080502.txt.tmp" + std::to_string(::getpid()) + ".Ab12Cd";
    const std::string parent = "RA202406080503.txt.tmp" + std::to_string(::getppid()) + ".Ab12Cd";
    const auto now = fs::file_time_type::clock::now();
    for (const std::string& name : {orphan, ours, parent}) touch(tmp.path() / name, now);
    touch(tmp.path() / ("RA202406080504.txt.tmp" + std::to_string(::getppid()) + ".Zz99Zz"), now - 2h);

    EXPECT_EQ(TemporaryWriter(orphan), static_cast<long>(child));
    EXPECT_EQ(TemporaryWriter("RA202406080501.txt.tmpAb12Cd"), 0);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path()), 2);  // the orphan and the two-hour-old one
    EXPECT_FALSE(fs::exists(tmp.path() / orphan));
    EXPECT_TRUE(fs::exists(tmp.path() / ours));
    EXPECT_TRUE(fs::exists(tmp.path() / parent));

    // This process's own temporary names carry its id.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // A write killed by the file-size limit would leave its temporary file behind.
        std::string name = (tmp.path() / ("x.bet.tmp" + std::to_string(::getpid()) + ".XXXXXX")).string();
        const int fd = ::mkstemp(name.data());
        ::_exit(fd >= 0 && IsAtomicTemporaryName(fs::path(name).filename().string()) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path()), 1);
}

// What the path names decides what a write does: a file is replaced, a symbolic link writes the
// file it leads to and stays a link, anything else is refused and left as it was.
TEST(AtomicWrite, OnlyRegularFilesAreReplacedAndLinksWriteTheirTarget) {
    TempDir tmp;
    const fs::path fifo = tmp.path() / "fifo.pdf", folder = tmp.path() / "folder.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder);
    const fs::path linkToFifo = tmp.path() / "to-fifo.pdf";
    fs::create_symlink(fifo, linkToFifo);
    struct Refused {
        fs::path path;
        int error;
    } refused[] = {{fifo, kNotRegularFile}, {folder, EISDIR}, {linkToFifo, kNotRegularFile}};
    for (const Refused& r : refused) {
        std::string error;
        int number = 0;
        EXPECT_FALSE(writeFileAtomic(r.path, "PDF", &error, &number)) << r.path;
        EXPECT_EQ(number, r.error) << r.path;
        EXPECT_NE(error.find(r.path.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(linkToFifo)));

    // A link to a file, a link to a link, and a link whose file is not there yet (relative).
    const fs::path target = tmp.path() / "real" / "card.pdf";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << "old";
    const fs::path link = tmp.path() / "card.pdf", link2 = tmp.path() / "card2.pdf";
    fs::create_symlink(target, link);
    fs::create_symlink(link, link2);
    fs::create_symlink("real/new.pdf", tmp.path() / "new.pdf");
    for (const fs::path& p : {link, link2, tmp.path() / "new.pdf"}) {
        const std::string bytes = "PDF " + p.filename().string();
        std::string error;
        ASSERT_TRUE(writeFileAtomic(p, bytes, &error)) << error;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(p))) << p;
        std::string read;
        ASSERT_TRUE(readWholeFile(p, read));
        EXPECT_EQ(read, bytes);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tmp.path() / "real" / "new.pdf")));
    // Links in a circle are refused too.
    fs::create_symlink(tmp.path() / "b", tmp.path() / "a");
    fs::create_symlink(tmp.path() / "a", tmp.path() / "b");
    int number = 0;
    EXPECT_FALSE(writeFileAtomic(tmp.path() / "a", "x", nullptr, &number));
    EXPECT_EQ(number, ELOOP);
}

// A file that must be new: a name taken (even by a link to nothing) is never replaced.
TEST(AtomicWrite, AnExclusiveWriteNeverReplaces) {
    TempDir tmp;
    const fs::path bet = tmp.path() / "24052601.bet";
    ASSERT_TRUE(writeFileExclusive(bet, "first"));
    int number = 0;
    EXPECT_FALSE(writeFileExclusive(bet, "second", nullptr, &number));
    EXPECT_EQ(number, EEXIST);
    fs::create_symlink(tmp.path() / "nowhere", tmp.path() / "24052602.bet");
    EXPECT_FALSE(writeFileExclusive(tmp.path() / "24052602.bet", "third", nullptr, &number));
    EXPECT_EQ(number, EEXIST);
    std::string read;
    ASSERT_TRUE(readWholeFile(bet, read));
    EXPECT_EQ(read, "first");
    EXPECT_FALSE(fs::exists(tmp.path() / "nowhere"));
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2);  // no temporaries

    // Many processes after the same name: exactly one gets it.
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(writeFileExclusive(tmp.path() / "race.bet", std::to_string(i)) ? 0 : 1);
        children.push_back(pid);
    }
    int winners = 0;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        winners += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    EXPECT_EQ(winners, 1);
}

// Opening for reading never waits on a FIFO, and a path that is no file is an error, not an
// empty file. A writer opens the FIFO after a while, so a reader that waited would get an empty
// file rather than hang the test.
TEST(RegularFiles, ReadersRefuseFifosFoldersAndDevices) {
    TempDir tmp;
    const fs::path fifo = tmp.path() / "RA202406080501.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(tmp.path() / "folder");
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    struct Case {
        fs::path path;
        int error;
    } cases[] = {{fifo, kNotRegularFile}, {tmp.path() / "folder", EISDIR}, {"/dev/zero", kNotRegularFile}};
    for (const Case& c : cases) {
        std::string contents;
        bool exists = true;
        EXPECT_EQ(readFileIfExists(c.path.string(), contents, exists), c.error) << c.path;
        EXPECT_FALSE(exists);
        EXPECT_FALSE(readWholeFile(c.path, contents)) << c.path;
        int number = 0;
        EXPECT_EQ(openRegularFile(c.path, &number), nullptr) << c.path;
        EXPECT_EQ(number, c.error);
        RecordFile file;
        EXPECT_FALSE(file.open(c.path, 10)) << c.path;
    }
    releaser.join();
    EXPECT_NE(FileErrorText(kNotRegularFile).find("not a regular file"), std::string::npos);

    // A link to a file is read as the file.
    std::ofstream(tmp.path() / "real.txt") << "RA";
    fs::create_symlink(tmp.path() / "real.txt", tmp.path() / "link.txt");
    std::string contents;
    ASSERT_TRUE(readWholeFile(tmp.path() / "link.txt", contents));
    EXPECT_EQ(contents, "RA");
    std::FILE* f = openRegularFile(tmp.path() / "link.txt");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

}  // namespace
}  // namespace velbrook::test
