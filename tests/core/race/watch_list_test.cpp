#include "core/race/watch_list.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "core/race/show_race.h"
#include "core/records/atomic_file.h"
#include "core/text/cp932.h"

namespace velbrook {
namespace {

using testing::RaceStore;
using Names = std::vector<std::string>;

class WatchListTest : public ::testing::Test {
  protected:
    RaceStore store;
    std::string folder() const { return (store.root() / "prog").string(); }
    std::string fileBytes() const {
        std::string bytes;
        readWholeFile(WatchListPath(folder()), bytes);
        return bytes;
    }
    void SetUp() override { std::filesystem::create_directories(folder()); }
};

TEST(WatchName, FullWidthThenTrimmed) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"ｻｸﾗﾃｽﾄｵｰ", "サクラテストオー"},      // half-width katakana, voiced marks combined
        {"  ﾌﾟﾗﾑ ﾊﾞｰﾄﾞ　", "プラム　バード"},  // inner space widened, both kinds trimmed
        {"Ｔ２ Ｈｏｒｓｅ", "Ｔ２　Ｈｏｒｓｅ"}, {"abc1", "ａｂｃ１"}, {" 　 ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WatchName(c.typed), c.kept) << c.typed;
}

TEST(WatchedRunner, TheShownRacesRunnerOfThatNameOrNone) {
    RaceWindowData d = EmptyRaceWindow();
    d.RaceTosu = 4;
    d.RaceUma.resize(5);
    const char* names[] = {"", "サクラ", "テスト　ホース", "サクラ", "ミッシング"};
    for (std::size_t n = 1; n <= 4; ++n) {
        d.RaceUma[n].Bamei = names[n];
        d.RaceUma[n].present = n != 4;  // no runner file: an empty row, never a match
    }
    const struct {
        const char* typed;
        int horse;
    } cases[] = {{"ｻｸﾗ", 1}, {" サクラ　", 1}, {"ﾃｽﾄ ﾎｰｽ", 2}, {"テスト", 0}, {"ミッシング", 0}, {"  ", 0}};
    for (const auto& c : cases) EXPECT_EQ(WatchedRunner(d, c.typed), c.horse) << c.typed;
    EXPECT_EQ(WatchedRunner(EmptyRaceWindow(), "サクラ"), 0);
}

TEST_F(WatchListTest, AMissingFileIsAnEmptyListAndTheFirstSaveCreatesIt) {
    std::string error;
    EXPECT_EQ(LoadWatchList(folder(), &error), Names{});
    EXPECT_EQ(error, "");
    EXPECT_FALSE(std::filesystem::exists(WatchListPath(folder())));
    ASSERT_TRUE(SaveWatchList(folder(), {"ｻｸﾗ", " テスト "}, &error)) << error;
    // CP932 on disk, one full-width name per line.
    EXPECT_EQ(fileBytes(), encodeCp932("サクラ\r\nテスト\r\n"));
    EXPECT_EQ(LoadWatchList(folder()), (Names{"サクラ", "テスト"}));
}

// Emptying the list empties the file: the names do not come back at the next start.
TEST_F(WatchListTest, AnEmptiedListLeavesAnEmptyFile) {
    for (const Names& emptied : {Names{}, Names{"  ", "　"}}) {  // blank entries are no entries
        ASSERT_TRUE(SaveWatchList(folder(), {"サクラ", "テスト"}));
        EXPECT_TRUE(SaveWatchList(folder(), emptied));
        EXPECT_TRUE(std::filesystem::is_regular_file(WatchListPath(folder())));
        EXPECT_EQ(fileBytes(), "");
        EXPECT_EQ(LoadWatchList(folder()), Names{});
    }
}

// Lines the user did not touch keep their bytes, whatever they are: another program's UTF-8,
// bytes that are no CP932, half-width names. Only the line added or removed changes.
TEST_F(WatchListTest, AddAndRemoveChangeOnlyTheirOwnLine) {
    const std::string utf8Line = "ウマ";                                    // UTF-8, not CP932
    const std::string badBytes = "\x81\x20\xA0\xFD";                        // no CP932 character
    const std::string half = "abc";                                         // read as "ａｂｃ"
    const std::string before = utf8Line + "\r\n" + badBytes + "\n" + half;  // no line end at the end
    RaceStore::write(WatchListPath(folder()), before);

    const WatchEditResult added = AddToWatchList(folder(), "ｻｸﾗ");
    ASSERT_EQ(added.status, WatchEdit::Done) << added.error;
    EXPECT_EQ(added.entry, "サクラ");
    EXPECT_EQ(fileBytes(), before + "\r\n" + encodeCp932("サクラ") + "\r\n");

    EXPECT_EQ(AddToWatchList(folder(), "ａｂｃ").status, WatchEdit::Unchanged);  // the half-width line's name
    EXPECT_EQ(fileBytes(), before + "\r\n" + encodeCp932("サクラ") + "\r\n");

    const WatchEditResult removed = RemoveFromWatchList(folder(), "abc");
    ASSERT_EQ(removed.status, WatchEdit::Done) << removed.error;
    EXPECT_EQ(fileBytes(), utf8Line + "\r\n" + badBytes + "\n" + encodeCp932("サクラ") + "\r\n");
    EXPECT_EQ(RemoveFromWatchList(folder(), "abc").status, WatchEdit::Unchanged);

    // The whole-list save of the race window keeps the bytes of the names it still holds.
    const Names shown = LoadWatchList(folder());
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_TRUE(SaveWatchList(folder(), {shown[0], shown[2]}));
    EXPECT_EQ(fileBytes(), utf8Line + "\r\n" + encodeCp932("サクラ") + "\r\n");
}

TEST_F(WatchListTest, RemovingTheLastNameLeavesAnEmptyFile) {
    ASSERT_EQ(AddToWatchList(folder(), "サクラ").status, WatchEdit::Done);
    const WatchEditResult r = RemoveFromWatchList(folder(), "サクラ");
    EXPECT_EQ(r.status, WatchEdit::Done) << r.error;
    EXPECT_TRUE(std::filesystem::is_regular_file(WatchListPath(folder())));
    EXPECT_EQ(fileBytes(), "");
}

// A name is one line of CP932 text: a line break would make two entries that cannot be removed,
// and a character the code page lacks would be stored as something else.
TEST_F(WatchListTest, NamesTheFileCannotHoldAreRefusedNamingTheCharacter) {
    const struct {
        const char* typed;
        const char* named;  // in the message
    } cases[] = {
        {"サクラ\nテスト", "U+000A"}, {"サクラ\tテスト", "U+0009"},
        {"\x7Fウマ", "U+007F"},       {"🐎ウマ", "🐎"},
        {"ウマ\xF0\x9F", "U+FFFD"},   {"Ω℃ẞ", "ẞ"},
    };
    for (const auto& c : cases) {
        const WatchEditResult r = AddToWatchList(folder(), c.typed);
        EXPECT_EQ(r.status, WatchEdit::Refused) << c.typed;
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
    }
    EXPECT_FALSE(std::filesystem::exists(WatchListPath(folder())));
    for (const char* fine : {"サクラ？", "Ω℃", "ﾃｽﾄ ﾎｰｽ", "～"}) EXPECT_EQ(WatchNameProblem(fine), "") << fine;
}

// Writers in several processes at once: each one's name is kept.
TEST_F(WatchListTest, ConcurrentAddsAllKeepTheirNames) {
    const int kWriters = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kWriters; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string name = "ウマ" + std::to_string(i);
            ::_exit(AddToWatchList(folder(), name).status == WatchEdit::Done ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Names kept = LoadWatchList(folder());
    std::sort(kept.begin(), kept.end());
    Names want;
    for (int i = 0; i < kWriters; ++i) want.push_back(WatchName("ウマ" + std::to_string(i)));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(kept, want);
}

// A lock another program keeps too long: a clear message, the file as it was.
TEST_F(WatchListTest, ALockHeldElsewhereEndsInAMessage) {
    ASSERT_EQ(AddToWatchList(folder(), "サクラ").status, WatchEdit::Done);
    const std::string before = fileBytes();
    std::string error;
    const FileLock held = FileLock::acquire(WatchListPath(folder()), std::chrono::milliseconds(0), &error);
    ASSERT_TRUE(held.held()) << error;
    // Another process, since the lock belongs to the open file of this one.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const FileLock other = FileLock::acquire(WatchListPath(folder()), std::chrono::milliseconds(100), &error);
        ::_exit(!other.held() && error.find("MyHouse.txt") != std::string::npos &&
                        error.find("another program") != std::string::npos
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(WatchListTest, LinesAreWidenedTrimmedAndBlankOnesSkipped) {
    RaceStore::write(WatchListPath(folder()), encodeCp932("ｻｸﾗ \r\n\r\n　テスト\nラスト"));
    EXPECT_EQ(LoadWatchList(folder()), (Names{"サクラ", "テスト", "ラスト"}));
    // Program folder given with its separator.
    EXPECT_EQ(LoadWatchList(folder() + "/"), (Names{"サクラ", "テスト", "ラスト"}));
}

TEST_F(WatchListTest, AnUnreadableOrUnwritableFileIsReportedNotLost) {
    // A folder in the file's place: nothing to read, nothing written over it.
    std::filesystem::create_directories(WatchListPath(folder()));
    RaceStore::write(WatchListPath(folder()) + "/keep.txt", "x");
    std::string error;
    EXPECT_EQ(LoadWatchList(folder(), &error), Names{});
    EXPECT_NE(error.find("MyHouse.txt"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(SaveWatchList(folder(), {"サクラ"}, &error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(std::filesystem::exists(WatchListPath(folder()) + "/keep.txt"));
}

}  // namespace
}  // namespace velbrook
