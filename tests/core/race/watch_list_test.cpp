#include "core/race/watch_list.h"

#include <gtest/gtest.h>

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

TEST_F(WatchListTest, AnEmptiedListKeepsThePreviousFile) {
    ASSERT_TRUE(SaveWatchList(folder(), {"サクラ", "テスト"}));
    const std::string before = fileBytes();
    EXPECT_TRUE(SaveWatchList(folder(), {}));
    EXPECT_TRUE(SaveWatchList(folder(), {"  ", "　"}));  // blank entries are no entries
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(LoadWatchList(folder()), (Names{"サクラ", "テスト"}));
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
