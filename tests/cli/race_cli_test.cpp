/*
 * Tests the race, days and races subcommands over a small store. The fixture holds one four-runner
 * race on 20240526 (course 05, race 11) with one win-odds snapshot and a colours entry, plus a
 * second race on 20240525 that has no runners. The race command is checked as TSV, as JSON with
 * cell colours and a picture path, and as panels. The days and races listings and the exit codes
 * for bad arguments are also checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/race/race_store_fixture.h"
#include "support/cli_runner.h"

namespace velbrook {
namespace {

using test::CliRun;
using testing::RaceStore;

// A store with one race of four runners, and a program folder whose settings point at it.
class RaceCliTest : public ::testing::Test {
  protected:
    RaceStore store;
    const demo::RaceKeyData race = RaceStore::key("20240526", "05", 11);

    void SetUp() override {
        const std::string key = race.key();
        store.put(RaceArea::Race, "RA", key, demo::buildRA(RaceStore::race(race, 4)));
        for (int n = 1; n <= 4; ++n) {
            demo::SeData d = RaceStore::runner(race, n, 4);
            // A tab inside horse 3's name tests how each output format handles it.
            if (n == 3) d.bamei = "タブ\tの馬";
            store.put(RaceArea::Race, "SE", key, demo::buildSE(d), RaceStore::twoDigit(n));
        }
        // One win-odds snapshot at 05261500 for the four runners.
        store.addSnapshot("O1", key, demo::buildO1(RaceStore::winOdds(race, 4, "05261500")));
        // "000102" reappears in the picture path BN000102.bmp that the JSON names.
        store.putColours("000102");
        // This second race has no runners; it only gives the days listing a second day.
        const demo::RaceKeyData other = RaceStore::key("20240525", "08", 1);
        store.put(RaceArea::Race, "RA", other.key(), demo::buildRA(RaceStore::race(other, 4)));

        const Folders& f = store.folders();
        RaceStore::write(
            (store.root() / "prog" / "Velbrookjv.ini").string(),
            "[Dir Directory]\r\nDirDen=" + f.race + "\r\nDirUma=" + f.master + "\r\nDirOdz=" + f.odds + "\r\n");
    }

    CliRun run(const std::string& args) {
        std::vector<std::string> words{"--home", (store.root() / "prog").string()};
        for (std::string& w : test::shellWords(args)) words.push_back(std::move(w));
        return test::runCli(words, {{"HOME", (store.root() / "home").string()}});
    }
};

TEST_F(RaceCliTest, RacePrintsTheRunnerGridAsTsvAndJson) {
    CliRun tsv = run("race 202405260511");
    ASSERT_EQ(tsv.code, 0) << tsv.out;
    EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n')), "枠\t馬\t着\t人\t馬名\t騎手\t斤量\t勝負服\t調教師");
    // Horse 1's row shows an empty finish cell and popularity 1.
    EXPECT_NE(tsv.out.find("\n1\t1\t\t1\tテストホース1\t騎手1\t56.0\t\t調教1\n"), std::string::npos) << tsv.out;
    // A tab inside a text cannot split the row.
    EXPECT_NE(tsv.out.find("\n3\t3\t\t3\tタブ の馬\t"), std::string::npos) << tsv.out;

    CliRun json = run("race 202405260511 --format json");
    ASSERT_EQ(json.code, 0) << json.out;
    // rfind at position 0 checks that the JSON starts with the font settings and the first column.
    EXPECT_EQ(json.out.rfind(
                  "{\"font\":\"ＭＳ ゴシック\",\"fontSize\":10.5,\"columns\":[{\"header\":\"枠\",\"width\":400", 0),
              0u)
        << json.out;
    // Rank 1 marks the favourite's row from the popularity column on; the bracket cell has its colours.
    EXPECT_NE(
        json.out.find("[{\"text\":\"1\",\"back\":\"#FFFFFF\",\"fore\":\"#000000\"},{\"text\":\"1\"},{\"text\":\"\"},"
                      "{\"text\":\"1\",\"back\":\"#FFC0C0\"}"),
        std::string::npos)
        << json.out;
    // The picture path is the master folder followed by BN/BN and the colours code.
    EXPECT_NE(json.out.find("\"picture\":\"" + store.folders().master + "BN/BN000102.bmp\""), std::string::npos);
    EXPECT_NE(json.out.find("タブ\\tの馬"), std::string::npos);

    CliRun panels = run("race 202405260511 --panels");
    ASSERT_EQ(panels.code, 0);
    // The panels output starts with the date, course and race number.
    EXPECT_EQ(panels.out.rfind("2024/05/26　東京 11R　", 0), 0u) << panels.out;
}

TEST_F(RaceCliTest, DaysAndRacesListTheStore) {
    CliRun days = run("days 2024");
    ASSERT_EQ(days.code, 0);
    // Days are listed newest first; month 05 and "all" give the same list, and a month with no
    // races prints nothing.
    EXPECT_EQ(days.out, "20240526\n20240525\n");
    EXPECT_EQ(run("days 2024 05").out, "20240526\n20240525\n");
    EXPECT_EQ(run("days 2024 all").out, "20240526\n20240525\n");
    EXPECT_EQ(run("days 2024 06").out, "");

    CliRun races = run("races 20240526");
    ASSERT_EQ(races.code, 0);
    EXPECT_EQ(races.out.substr(0, races.out.find('\n')), "馬場\tＲ\t条件\t特別\t頭数\t距離\t発走\t開催日\tファイル");
    // The races row gives the course, race number, post time 15:35, the day and the race key.
    EXPECT_NE(races.out.find("\n東京\t11\t"), std::string::npos) << races.out;
    EXPECT_NE(races.out.find("\t15:35\t20240526\t202405260511\n"), std::string::npos) << races.out;
}

TEST_F(RaceCliTest, BadArgumentsAndMissingRaces) {
    // Refused arguments exit with 2: a missing key, a ten-digit key, an unknown format, a refused
    // year or month, or a dashed date.
    EXPECT_EQ(run("race").code, 2);
    EXPECT_EQ(run("race 2024052605").code, 2);
    EXPECT_EQ(run("race 202405260511 --format xml").code, 2);
    // Only a well-formed key for a race the store lacks exits with 1.
    EXPECT_EQ(run("race 202405260512").code, 1);  // no such race in the store
    EXPECT_EQ(run("days 1984").code, 2);
    EXPECT_EQ(run("days 2024 13").code, 2);
    EXPECT_EQ(run("races 2024-05-26").code, 2);
}

}  // namespace
}  // namespace velbrook
