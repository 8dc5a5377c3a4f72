/*
 * Exercises the feed writer and its format helpers. `FeedWriter` writes stored and realtime record
 * files under a root folder, naming each from its fields, and returns the name, or "" plus an
 * error text for input it refuses. `raceWeekOf`, `listStoredFiles` and `splitFeedRecords` read
 * those names and records back. The settings functions load, save and check feedjvlink.ini,
 * falling back to defaults with warnings.
 */
#include "feed/feed_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "feed/feed_format.h"
#include "feed/feed_settings.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// Reads the whole file as raw bytes; if it cannot be read, the current test fails without stopping
// and "" is returned.
std::string fileBytes(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(readWholeFile(p, s)) << p;
    return s;
}

TEST(FeedWriter, WritesRecordsByteExactUnderTheirName) {
    TempDir dir;
    FeedWriter w(dir.path());
    // A kanji record (CP932 bytes with 0x5C as a trail byte) and records with and without CR LF.
    std::string kanji = "UM1" + encodeCp932("ソウル") + "\x95\x5C";
    std::string error;
    // The stored fields are spec, 14-digit timestamp, Saturday week, records and tag.
    std::string name =
        w.writeStored({"RACE", "20240606100000", "20240608", {"RA1xx", kanji, "SE2yy\r\n", "RA3"}, "05"}, &error);
    // The kinds part is each record's first two characters, each kind once in first-seen order:
    // RA1xx, UM…, SE2yy and RA3 give RAUMSE.
    ASSERT_EQ(name, "RACE_20240606100000_20240608_RAUMSE_05.jvd") << error;
    // Each record ends in exactly one CR LF: a record already ending in one is not given another.
    // The kanji bytes, 0x5C trail byte included, are written unchanged under stored/<spec>/.
    EXPECT_EQ(fileBytes(dir.path() / "stored" / "RACE" / name), "RA1xx\r\n" + kanji + "\r\nSE2yy\r\nRA3\r\n");

    // Realtime fields are spec, race key, timestamp, records and tag. With an empty tag the name
    // ends after the timestamp, and the file goes under realtime/<spec>/<key>/.
    name = w.writeRealtime({"0B30", "202406080511", "20240608093000", {"O11", "O21"}, ""}, &error);
    ASSERT_EQ(name, "0B30_202406080511_20240608093000.jvd") << error;
    EXPECT_EQ(fileBytes(dir.path() / "realtime" / "0B30" / "202406080511" / name), "O11\r\nO21\r\n");

    // Same input, same bytes; the name is simply replaced.
    std::string before = fileBytes(dir.path() / "realtime" / "0B30" / "202406080511" / name);
    // Writing identical input again returns the same name and replaces the file with the same
    // bytes. The error pointer may be left out.
    EXPECT_EQ(w.writeRealtime({"0B30", "202406080511", "20240608093000", {"O11", "O21"}, ""}), name);
    EXPECT_EQ(fileBytes(dir.path() / "realtime" / "0B30" / "202406080511" / name), before);
}

TEST(FeedWriter, RefusesWhatTheStandInCouldNotServe) {
    TempDir dir;
    FeedWriter w(dir.path());
    struct Case {
        const char* what;
        StoredFeedFile file;
    };
    // Each case breaks one rule: an unknown spec, a realtime spec, hour 25, a 12-digit timestamp,
    // a Sunday week, an underscore in the tag (the name separator), no records, a record that is
    // only CR LF, a line break inside a record, and lowercase kind letters.
    const Case cases[] = {
        {"unknown data spec", {"RACX", "20240606100000", "20240608", {"RA1"}, ""}},
        {"realtime data spec as stored", {"0B30", "20240606100000", "20240608", {"RA1"}, ""}},
        {"bad timestamp", {"RACE", "20240606250000", "20240608", {"RA1"}, ""}},
        {"short timestamp", {"RACE", "202406061000", "20240608", {"RA1"}, ""}},
        {"week not a Saturday", {"RACE", "20240606100000", "20240609", {"RA1"}, ""}},
        {"bad tag", {"RACE", "20240606100000", "20240608", {"RA1"}, "a_b"}},
        {"no records", {"RACE", "20240606100000", "20240608", {}, ""}},
        {"empty record", {"RACE", "20240606100000", "20240608", {"RA1", "\r\n"}, ""}},
        {"line break inside", {"RACE", "20240606100000", "20240608", {"RA1\r\nSE2"}, ""}},
        {"no record kind", {"RACE", "20240606100000", "20240608", {"ra1"}, ""}},
    };
    for (const auto& c : cases) {
        std::string error;
        // A refusal returns "" and must also fill the error text.
        EXPECT_EQ(w.writeStored(c.file, &error), "") << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // Spec 0B30 needs a full 12-digit race key, while 0B12 accepts an 8-digit day key; a key
    // ending in race 13 is refused.
    EXPECT_EQ(w.writeRealtime({"0B30", "20240608", "20240608093000", {"O11"}, ""}, &error), "")
        << "odds need a race key";
    EXPECT_EQ(w.writeRealtime({"0B12", "202406080513", "20240608093000", {"SE1"}, ""}, &error), "")
        << "race 13 does not exist";
    EXPECT_NE(w.writeRealtime({"0B12", "20240608", "20240608093000", {"SE1"}, ""}, &error), "") << error;
    // None of the refused stored writes created even the stored folder.
    EXPECT_FALSE(fs::exists(dir.path() / "stored"));
}

TEST(FeedFormat, RaceWeekIsTheSaturdayOfTheWeekend) {
    // 2024-06-04 is a Tuesday; 2024-06-08 Saturday; 2024-06-10 Monday.
    const std::pair<const char*, const char*> cases[] = {
        {"20240604", "20240608"}, {"20240606", "20240608"},       {"20240608", "20240608"},
        {"20240609", "20240608"}, {"20240610", "20240608"},       {"20240611", "20240615"},
        {"20231231", "20231230"}, {"20240101120000", "20231230"}, {"20240229", "20240302"},
    };
    // Any day from Tuesday to the next Monday maps to that weekend's Saturday. This crosses a year
    // end (20231231 gives 20231230) and a leap day (20240229 gives 20240302), and a 14-digit
    // timestamp uses its date part.
    for (const auto& [date, week] : cases) EXPECT_EQ(raceWeekOf(std::string_view(date)), week) << date;
    // A date that does not exist gives "".
    EXPECT_EQ(raceWeekOf(std::string_view("20240230")), "");
}

TEST(FeedFormat, ListsFilesInTimeOrderAndIgnoresStrangers) {
    TempDir dir;
    FeedWriter w(dir.path());
    ASSERT_NE(w.writeStored({"RACE", "20240607120000", "20240608", {"SE1"}, ""}), "");
    ASSERT_NE(w.writeStored({"RACE", "20240606100000", "20240608", {"RA1"}, "B"}), "");
    ASSERT_NE(w.writeStored({"RACE", "20240606100000", "20240608", {"RA1"}, "A"}), "");
    ASSERT_TRUE(writeFileAtomic(storedFolder(dir.path(), "RACE") / "notes.txt", "x"));
    ASSERT_TRUE(writeFileAtomic(storedFolder(dir.path(), "RACE") / "RCVN_20240606100000_20240608_UM.jvd", "UM\r\n"));
    // Files are listed by timestamp, then by tag, so A comes before B although B was written
    // first. Non-.jvd files and a .jvd whose spec part is not RACE are skipped.
    auto files = listStoredFiles(dir.path(), "RACE");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].tag, "A");
    EXPECT_EQ(files[1].tag, "B");
    EXPECT_EQ(files[2].timestamp, "20240607120000");
    EXPECT_EQ(files[2].kinds, "SE");
    EXPECT_EQ(files[2].week, "20240608");
    // A spec with no folder gives an empty list.
    EXPECT_TRUE(listStoredFiles(dir.path(), "TOKU").empty());
}

TEST(FeedFormat, SplitsRecordsOfHandEditedFiles) {
    EXPECT_EQ(splitFeedRecords("RA1\r\nSE2\r\n"), (std::vector<std::string>{"RA1\r\n", "SE2\r\n"}));
    // Bare LF is accepted and blank lines are dropped, and every record, the last unterminated one
    // included, comes back ending in CR LF.
    EXPECT_EQ(splitFeedRecords("RA1\n\r\n\nSE2"), (std::vector<std::string>{"RA1\r\n", "SE2\r\n"}));
    EXPECT_TRUE(splitFeedRecords("").empty());
}

TEST(FeedSettings, RoundTripsAndFallsBackOnNonsense) {
    TempDir dir;
    fs::path file = feedSettingsPath(dir.path());
    EXPECT_EQ(file.filename(), "feedjvlink.ini");
    // A missing file is not an error: the defaults come back.
    EXPECT_EQ(loadFeedSettings(file), FeedSettings{}) << "missing file gives defaults";

    FeedSettings s;
    s.feedFolder = "/data/フィード";
    s.savePath = "cache";
    s.serviceKey = ServiceKeyState::Expired;
    s.speed = 2.5;
    s.clock = "20240608093000";
    // Damaged maps file names to the error codes they are to produce.
    s.damaged = {{"RACE_20240606100000_20240608_RA.jvd", -402}, {"X.jvd", -403}};
    s.failAfter = 3;
    s.failCode = -401;
    s.failSpec = "0B30";
    s.statusFailCode = -502;
    ASSERT_TRUE(saveFeedSettings(file, s));
    EXPECT_EQ(loadFeedSettings(file), s);
    std::string raw = fileBytes(file);
    // The non-ASCII folder is stored as CP932 bytes, and lines end in CR LF.
    EXPECT_NE(raw.find(encodeCp932("フィード")), std::string::npos) << "stored as CP932";
    EXPECT_NE(raw.find("\r\n"), std::string::npos);

    ASSERT_TRUE(writeFileAtomic(file,
                                "[Feed]\r\nServiceKey=lost\r\nSpeed=-1\r\nClock=20240230000000\r\nFolder=x\r\n"
                                "[Faults]\r\nDamaged=a.jvd:-999\r\nFailAfter=x\r\nFailCode=5\r\n"));
    std::vector<std::string> warnings;
    FeedSettings loaded = loadFeedSettings(file, &warnings);
    // Six values are rejected: ServiceKey, Speed, Clock (a day that does not exist), Damaged (code
    // -999), FailAfter and FailCode. Each warns and keeps its default, so only Folder=x differs
    // from the defaults.
    EXPECT_EQ(warnings.size(), 6u);
    FeedSettings expected;
    expected.feedFolder = "x";
    EXPECT_EQ(loaded, expected);
}

// Found by fuzzing: a speed written with six significant digits read back as another number.
TEST(FeedSettings, SpeedsReadBackExactly) {
    TempDir dir;
    const fs::path file = feedSettingsPath(dir.path());
    // Each text must load as exactly the value `std::stod` gives, and still compare equal after
    // another save and load, so `feedSpeedText` must write enough digits to read back the same
    // double.
    for (const char* text : {"00240610130000", "1.2345678", "0.1", "2.5", "1e-7", "123456789.125"}) {
        ASSERT_TRUE(writeFileAtomic(file, std::string("[Feed]\r\nSpeed=") + text + "\r\n"));
        const FeedSettings loaded = loadFeedSettings(file);
        EXPECT_EQ(loaded.speed, std::stod(text)) << text;
        ASSERT_TRUE(saveFeedSettings(file, loaded));
        EXPECT_EQ(loadFeedSettings(file), loaded) << text << " written as " << feedSpeedText(loaded.speed);
    }
}

TEST(FeedSettings, ParsesSpeedAndKeyWords) {
    double speed = -1;
    // The word "instant" means speed 0; other text must be a number.
    EXPECT_TRUE(parseFeedSpeed("instant", speed));
    EXPECT_EQ(speed, 0);
    EXPECT_TRUE(parseFeedSpeed("0.5", speed));
    EXPECT_EQ(speed, 0.5);
    EXPECT_FALSE(parseFeedSpeed("fast", speed));
    ServiceKeyState k = ServiceKeyState::Ok;
    EXPECT_TRUE(parseServiceKey("invalid", k));
    EXPECT_EQ(k, ServiceKeyState::Invalid);
    // The key words are matched in lower case, so "OK" is rejected.
    EXPECT_FALSE(parseServiceKey("OK", k));
    // A relative setting is taken from the ini file's folder; an absolute one is kept as it is.
    EXPECT_EQ(resolveFeedSetting("/home/u/feedjvlink.ini", "feed"), fs::path("/home/u/feed"));
    EXPECT_EQ(resolveFeedSetting("/home/u/feedjvlink.ini", "/srv/feed"), fs::path("/srv/feed"));
}

}  // namespace
}  // namespace velbrook
