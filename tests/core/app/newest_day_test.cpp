/*
 * Tests two checks over the data folders. NewestMeetingDay searches race/<year>/<date> for the
 * newest day holding an RA file of a course that counts as a meeting day here (05 and 06 count, 30
 * does not). NoDataFolderExists is true only when the race, master and odds folders are all
 * missing.
 */
#include "core/app/newest_day.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeBytes;

// Every folder string ends in a separator, as in the program's own settings.
Folders foldersIn(const TempDir& dir) {
    return Folders{(dir / "race").string() + "/", (dir / "master").string() + "/", (dir / "odds").string() + "/",
                   (dir / "bet").string() + "/", (dir / "log").string() + "/"};
}

void raFile(const TempDir& dir, const std::string& date, const std::string& course) {
    const fs::path folder = dir / "race" / date.substr(0, 4) / date;
    fs::create_directories(folder);
    writeBytes(folder / ("RA" + date + course + "01.txt"), "RA\r\n");
}

TEST(NewestMeetingDay, TakesTheNewestYearWithAJraDay) {
    TempDir dir;
    raFile(dir, "20230107", "06");
    raFile(dir, "20231224", "06");
    raFile(dir, "20240106", "30");  // a local course only: no meeting day of this program
    fs::create_directories(dir / "race" / "2025");
    fs::create_directories(dir / "race" / "misc");
    // The 2025 folder is empty and misc is not a year, while 2024 holds only course 30. The search
    // therefore settles on 2023's newest day.
    EXPECT_EQ(NewestMeetingDay(foldersIn(dir)), "20231224");
    raFile(dir, "20240106", "05");
    // One course-05 file makes 2024 the newest year with a meeting day.
    EXPECT_EQ(NewestMeetingDay(foldersIn(dir)), "20240106");
}

TEST(NewestMeetingDay, EmptyOrMissingStoreHasNone) {
    TempDir dir;
    EXPECT_EQ(NewestMeetingDay(foldersIn(dir)), "");
    fs::create_directories(dir / "race" / "2024");
    EXPECT_EQ(NewestMeetingDay(foldersIn(dir)), "");
    // Default Folders with empty paths also yield empty text.
    EXPECT_EQ(NewestMeetingDay(Folders{}), "");
}

TEST(NoDataFolderExists, OnlyWhenRaceMasterAndOddsAreAllMissing) {
    TempDir dir;
    Folders f = foldersIn(dir);
    fs::create_directories(dir / "bet");
    fs::create_directories(dir / "log");
    EXPECT_TRUE(NoDataFolderExists(f));
    for (const char* one : {"race", "master", "odds"}) {
        // A fresh temporary directory per name, so that exactly one of the three folders exists.
        TempDir other;
        Folders g = foldersIn(other);
        fs::create_directories(other / one);
        EXPECT_FALSE(NoDataFolderExists(g)) << one;
    }
}

}  // namespace
}  // namespace velbrook
