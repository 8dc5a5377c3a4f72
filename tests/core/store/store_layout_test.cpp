/*
 * Checks how the store turns records and keys into file paths. FilePrefix maps a record kind to
 * its file prefix; RaceRecordPath, MasterRecordPath and HorseRunRecordPath read the keys from
 * fixed offsets inside a raw record, while RelativeRacePath, RaceFilePath and the other builders
 * take the keys directly, and both must give the same layout. Every builder returns a StorePath:
 * ok() with a path, or an empty path and an error naming the field that failed, so a bad key never
 * reaches the file system. The last tests cover the key checks and MakeDirectory.
 */
#include "core/store/store_layout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::makeRecord;
using test::raceRecord;
using test::seRecord;

// The tests below find race files under the first folder, masters under the second and odds under
// the third.
const Folders kFolders{"/s/race/", "/s/master/", "/s/odds/", "/s/bet/", "/s/log/"};

// The two payout-detail kinds and the six odds kinds get a prefix of their own; every other kind,
// even an unknown or empty one, is its own prefix.
TEST(FilePrefixTest, OddsAndPayoutDetailKindsTakeTheirOwnPrefix) {
    struct Case {
        const char* kind;
        const char* prefix;
    };
    for (const Case& c :
         {Case{"H1", "HY"}, Case{"H6", "HQ"}, Case{"O1", "ZO"}, Case{"O2", "UO"}, Case{"O3", "WO"}, Case{"O4", "SO"},
          Case{"O5", "YO"}, Case{"O6", "QO"}, Case{"RA", "RA"}, Case{"SE", "SE"}, Case{"TK", "TK"}, Case{"WE", "WE"},
          Case{"CK", "CK"}, Case{"HC", "HC"}, Case{"ZZ", "ZZ"}, Case{"", ""}}) {
        EXPECT_EQ(FilePrefix(c.kind), c.prefix) << c.kind;
    }
}

TEST(StoreLayoutTest, RaceKeyedFilesOfEveryKindInBothFolders) {
    struct Case {
        std::string record;
        RaceFileExt ext;
        const char* relative;  // below the area folder
    };
    const std::string date = "20240407", venue = "05", race = "11";
    // Every record here shares one race, so only the kind and the extension change the expected
    // path.
    auto rec = [&](const char* kind) { return raceRecord(kind, "2", "20240405", date, venue, race); };
    // Race paths are year/date/prefix + date + course + race + extension: RA for race 11 at course
    // 05 gives 2024/20240407/RA202404070511.txt. SE, AV and JC add a two-digit horse number, and
    // WE stops after the course.
    const std::vector<Case> cases = {
        {rec("RA"), RaceFileExt::Txt, "2024/20240407/RA202404070511.txt"},
        {rec("HR"), RaceFileExt::Txt, "2024/20240407/HR202404070511.txt"},
        {rec("H1"), RaceFileExt::Txt, "2024/20240407/HY202404070511.txt"},
        {rec("H6"), RaceFileExt::Txt, "2024/20240407/HQ202404070511.txt"},
        {rec("O1"), RaceFileExt::Txt, "2024/20240407/ZO202404070511.txt"},
        {rec("O2"), RaceFileExt::Txt, "2024/20240407/UO202404070511.txt"},
        {rec("O3"), RaceFileExt::Txt, "2024/20240407/WO202404070511.txt"},
        {rec("O4"), RaceFileExt::Txt, "2024/20240407/SO202404070511.txt"},
        {rec("O5"), RaceFileExt::Txt, "2024/20240407/YO202404070511.txt"},
        {rec("O6"), RaceFileExt::Txt, "2024/20240407/QO202404070511.txt"},
        {rec("TK"), RaceFileExt::Txt, "2024/20240407/TK202404070511.txt"},
        {rec("WH"), RaceFileExt::Txt, "2024/20240407/WH202404070511.txt"},
        {rec("TC"), RaceFileExt::Txt, "2024/20240407/TC202404070511.txt"},
        {rec("CC"), RaceFileExt::Txt, "2024/20240407/CC202404070511.txt"},
        {rec("DM"), RaceFileExt::Txt, "2024/20240407/DM202404070511.txt"},
        {seRecord("2", "20240405", date, venue, race, "07", "2019100001"), RaceFileExt::Txt,
         "2024/20240407/SE20240407051107.txt"},
        {makeRecord("AV", 76, {{12, date}, {20, venue}, {26, race}, {36, "13"}}), RaceFileExt::Txt,
         "2024/20240407/AV20240407051113.txt"},
        {makeRecord("JC", 159, {{12, date}, {20, venue}, {26, race}, {36, "02"}}), RaceFileExt::Txt,
         "2024/20240407/JC20240407051102.txt"},
        {makeRecord("WE", 40, {{12, date}, {20, venue}}), RaceFileExt::Txt, "2024/20240407/WE2024040705.txt"},
        {rec("O1"), RaceFileExt::Odz, "2024/20240407/ZO202404070511.odz"},
        {rec("O6"), RaceFileExt::Odz, "2024/20240407/QO202404070511.odz"},
        {rec("O1"), RaceFileExt::Jra, "2024/20240407/ZO202404070511.jra"},
        {rec("O2"), RaceFileExt::Jra, "2024/20240407/UO202404070511.jra"},
    };
    for (const Case& c : cases) {
        // The same record goes to both areas; only the root folder differs.
        StorePath race = RaceRecordPath(kFolders, RaceArea::Race, c.record, c.ext);
        StorePath odds = RaceRecordPath(kFolders, RaceArea::Odds, c.record, c.ext);
        ASSERT_TRUE(race.ok()) << c.relative << ": " << race.error;
        EXPECT_EQ(race.path, std::string("/s/race/") + c.relative);
        EXPECT_EQ(odds.path, std::string("/s/odds/") + c.relative);
    }
}

TEST(StoreLayoutTest, ValueBuildersAgreeWithRecordBuilders) {
    // The value builders give no extension, and add the horse number only when one is passed.
    EXPECT_EQ(RelativeRacePath("SE", "202404070511", "07").path, "2024/20240407/SE20240407051107");
    EXPECT_EQ(RelativeRacePath("O5", "202404070511").path, "2024/20240407/YO202404070511");
    EXPECT_EQ(RaceDayFolder(kFolders, RaceArea::Odds, "20231230").path, "/s/odds/2023/20231230/");
    EXPECT_EQ(WeatherFilePath(kFolders, RaceArea::Odds, "20240407", "06").path,
              "/s/odds/2024/20240407/WE2024040706.txt");
    EXPECT_EQ(RaceFilePath(kFolders, RaceArea::Race, "HR", "202404070511").path,
              "/s/race/2024/20240407/HR202404070511.txt");
    // overseas and local venue codes use capital letters
    EXPECT_EQ(RelativeRacePath("RA", "20241006A401").path, "2024/20241006/RA20241006A401");
}

TEST(StoreLayoutTest, OddsSeriesOnlyForOddsKinds) {
    // The .odz and .jra forms are refused here for RA, O3 and WE, though O1 and O2 took .jra
    // above.
    EXPECT_FALSE(RaceFilePath(kFolders, RaceArea::Odds, "RA", "202404070511", {}, RaceFileExt::Odz).ok());
    EXPECT_FALSE(RaceFilePath(kFolders, RaceArea::Odds, "O3", "202404070511", {}, RaceFileExt::Jra).ok());
    EXPECT_FALSE(
        RaceRecordPath(kFolders, RaceArea::Odds, makeRecord("WE", 40, {{12, "20240407"}, {20, "05"}}), RaceFileExt::Odz)
            .ok());
}

TEST(StoreLayoutTest, MasterFiles) {
    struct Case {
        std::string record;
        const char* path;
    };
    // Horse masters nest under UM/year/pedigree, with the year taken from the pedigree's first
    // four digits; jockey, trainer, breeder and owner files lie flat in their kind's folder; RC
    // nests by course and distance; CK goes into the horse's folder with its race key.
    const std::vector<Case> cases = {
        {makeRecord("UM", 1575, {{12, "2019100001"}}), "/s/master/UM/2019/2019100001/UM2019100001.txt"},
        {makeRecord("KS", 4171, {{12, "01126"}}), "/s/master/KS/KS01126.txt"},
        {makeRecord("CH", 3860, {{12, "01002"}}), "/s/master/CH/CH01002.txt"},
        {makeRecord("BR", 300, {{12, "373126"}}), "/s/master/BR/BR373126.txt"},
        {makeRecord("BN", 475, {{12, "000084"}}), "/s/master/BN/BN000084.txt"},
        {makeRecord("RC", 499, {{21, "05"}, {96, "2400"}, {100, "11"}}), "/s/master/RC/05/2400/RC05240011.txt"},
        {makeRecord("CK", 200, {{12, "20240407"}, {20, "05"}, {26, "11"}, {28, "2019100001"}}),
         "/s/master/UM/2019/2019100001/CK2019100001202404070511.txt"},
    };
    for (const Case& c : cases) {
        StorePath p = MasterRecordPath(kFolders, c.record);
        ASSERT_TRUE(p.ok()) << c.path << ": " << p.error;
        EXPECT_EQ(p.path, c.path);
    }
    // A past run is filed in its horse's folder as SE + pedigree + race key + horse number.
    EXPECT_EQ(HorseRunRecordPath(kFolders, seRecord("7", "20240410", "20240407", "05", "11", "07", "2019100001")).path,
              "/s/master/UM/2019/2019100001/SE201910000120240407051107.txt");
    EXPECT_EQ(HorseFolder(kFolders, "2019100001").path, "/s/master/UM/2019/2019100001/");
    // Owner colours sit beside the owner master as a .bmp file.
    EXPECT_EQ(OwnerColoursPath(kFolders, "000084").path, "/s/master/BN/BN000084.bmp");
    // The meeting file joins its folder with or without a trailing slash.
    EXPECT_EQ(MeetingFilePath("/opt/velbrook/"), "/opt/velbrook/Jvinfo.txt");
    EXPECT_EQ(MeetingFilePath("/opt/velbrook"), "/opt/velbrook/Jvinfo.txt");
}

TEST(StoreLayoutTest, FolderWithoutTrailingSlashOrUnset) {
    // The race and odds roots lack the trailing slash and get one; the master root is empty.
    Folders f{"/s/race", "", "/s/odds", "", ""};
    EXPECT_EQ(RaceFilePath(f, RaceArea::Race, "RA", "202404070511").path, "/s/race/2024/20240407/RA202404070511.txt");
    // an unset folder must not turn into paths relative to the working directory
    EXPECT_FALSE(HorseMasterPath(f, "2019100001").ok());
    EXPECT_FALSE(JockeyPath(f, "01126").ok());
    // With every folder empty, even a well-formed race path is refused.
    EXPECT_FALSE(RaceFilePath(Folders{}, RaceArea::Odds, "RA", "202404070511").ok());
}

TEST(StoreLayoutTest, BadKeysAreRefusedNeverTurnedIntoPaths) {
    struct Case {
        const char* name;
        StorePath result;
        const char* reasonHas;
    };
    const std::string d = "20240407";
    // Each case must fail with an empty path and an error holding the word in reasonHas, which
    // names the field at fault. A pedigree of all zeros counts as no horse, and records cut short
    // before a key field fail on that field.
    const std::vector<Case> cases = {
        {"dotdot pedigree in a past run",
         HorseRunRecordPath(kFolders, seRecord("7", "20240410", d, "05", "11", "07", "../../../x")), "pedigree"},
        {"dotdot pedigree in a horse master", MasterRecordPath(kFolders, makeRecord("UM", 1575, {{12, "2019/../.."}})),
         "pedigree"},
        {"pedigree of no horse",
         HorseRunRecordPath(kFolders, seRecord("7", "20240410", d, "05", "11", "07", "0000000000")), "no horse"},
        {"non-digit date", RaceRecordPath(kFolders, RaceArea::Race, raceRecord("RA", "2", d, "2024A407", "05", "11")),
         "race date"},
        {"impossible date", RaceRecordPath(kFolders, RaceArea::Race, raceRecord("RA", "2", d, "20240230", "05", "11")),
         "race date"},
        {"venue slash dot", RaceRecordPath(kFolders, RaceArea::Race, raceRecord("HR", "2", d, d, "/.", "11")), "venue"},
        {"venue lower case", RaceRecordPath(kFolders, RaceArea::Odds, raceRecord("HR", "2", d, d, "a4", "11")),
         "venue"},
        {"race number blank", RaceRecordPath(kFolders, RaceArea::Race, raceRecord("RA", "2", d, d, "05", " 1")),
         "race number"},
        {"horse number blank",
         RaceRecordPath(kFolders, RaceArea::Race, seRecord("2", d, d, "05", "11", "  ", "2019100001")), "horse number"},
        {"AV horse number",
         RaceRecordPath(kFolders, RaceArea::Odds, makeRecord("AV", 76, {{12, d}, {20, "05"}, {26, "11"}, {36, "/1"}})),
         "horse number"},
        {"AV cut before its horse number",
         RaceRecordPath(kFolders, RaceArea::Odds, makeRecord("AV", 35, {{12, d}, {20, "05"}, {26, "11"}})),
         "horse number"},
        {"WE venue", RaceRecordPath(kFolders, RaceArea::Odds, makeRecord("WE", 40, {{12, d}, {20, ".."}})), "venue"},
        {"jockey code", MasterRecordPath(kFolders, makeRecord("KS", 4171, {{12, "12/45"}})), "jockey"},
        {"trainer code short", MasterRecordPath(kFolders, makeRecord("CH", 14)), "trainer"},
        {"owner code", MasterRecordPath(kFolders, makeRecord("BN", 475, {{12, "00008 "}})), "owner"},
        {"breeder code", MasterRecordPath(kFolders, makeRecord("BR", 300, {{12, "..\\..\\"}})), "breeder"},
        {"course distance", MasterRecordPath(kFolders, makeRecord("RC", 499, {{21, "05"}, {96, "24.."}, {100, "11"}})),
         "distance"},
        {"course track", MasterRecordPath(kFolders, makeRecord("RC", 499, {{21, "05"}, {96, "2400"}, {100, "1"}})),
         "track"},
        {"CK venue",
         MasterRecordPath(kFolders, makeRecord("CK", 200, {{12, d}, {20, "/"}, {26, "11"}, {28, "2019100001"}})),
         "venue"},
        {"truncated record", RaceRecordPath(kFolders, RaceArea::Race, makeRecord("RA", 15, {{12, "2024"}})),
         "race date"},
        {"kind without race file", RaceRecordPath(kFolders, RaceArea::Race, raceRecord("UM", "2", d, d, "05", "11")),
         "kind"},
        {"kind without master file", MasterRecordPath(kFolders, raceRecord("RA", "2", d, d, "05", "11")), "kind"},
        {"relative path kind", RelativeRacePath("/.", "202404070511"), "kind"},
        {"relative path short key", RelativeRacePath("RA", "2024040705"), "race key"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok()) << c.name << " gave " << c.result.path;
        EXPECT_TRUE(c.result.path.empty()) << c.name;
        EXPECT_NE(c.result.error.find(c.reasonHas), std::string::npos) << c.name << ": " << c.result.error;
    }
}

TEST(StoreLayoutTest, KeyChecks) {
    // Store dates are eight digits of a real calendar day: the 29th of February passes only in a
    // leap year.
    EXPECT_TRUE(IsStoreDate("20240229"));
    EXPECT_FALSE(IsStoreDate("20230229"));
    EXPECT_FALSE(IsStoreDate("2024/04/07"));  // the display form is not a store date
    EXPECT_FALSE(IsStoreDate("202404071"));
    EXPECT_TRUE(IsVenueCode("05"));
    // A venue code is two characters, digits or capital letters.
    EXPECT_TRUE(IsVenueCode("K6"));
    EXPECT_FALSE(IsVenueCode("5"));
    EXPECT_FALSE(IsVenueCode("\x82\xa0"));  // a double-byte character is not a code
    EXPECT_TRUE(IsRaceKey("202404070511"));
    // A race key is twelve characters; eleven is refused.
    EXPECT_FALSE(IsRaceKey("20240407051"));
}

TEST(MakeDirectoryTest, CreatesParentsAndIgnoresFailures) {
    namespace fs = std::filesystem;
    const test::TempDir temp;
    const fs::path root = temp.path() / "made";
    // MakeDirectory creates every missing parent in one call.
    EXPECT_TRUE(MakeDirectory(root / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    EXPECT_TRUE(MakeDirectory(root.string() + "/a/b/c/"));  // existing, trailing slash
    std::ofstream(root / "file") << "x";
    EXPECT_TRUE(MakeDirectory(root / "file" / "sub"));  // cannot be made: still true, no throw
    // The failure shows only on the file system: nothing was made below the file.
    EXPECT_FALSE(fs::exists(root / "file" / "sub"));
}

}  // namespace
}  // namespace velbrook
