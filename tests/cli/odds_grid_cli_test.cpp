/*
 * Runs the command-line grid and odds-movement subcommands against an eight-runner fixture race
 * and checks their tab-separated and JSON output and their exit codes. The fixture stores two odds
 * snapshots, at 15:00 and 15:30, and writes a settings file that points at its folders. Every run
 * passes --home at that program folder and sets HOME to a separate folder, so no real user
 * settings are read. In these tests a refused argument exits with 2 and a race missing from the
 * store exits with 1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/odds/odds_race_fixture.h"
#include "support/cli_runner.h"

namespace velbrook {
namespace {

using testing::OddsRace;
using testing::RaceStore;

using test::CliRun;

// Splits a line at every tab and always pushes the piece after the last tab, so "a\t\tb" gives
// "a", "" and "b", and a line without tabs gives one cell; the fixed indices below depend on empty
// cells being kept.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> v;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        v.push_back(line.substr(from, tab - from));
    v.push_back(line.substr(from));
    return v;
}

// Eight runners with odds at 15:00 and 15:30, and a program folder whose settings point at them.
class OddsGridCliTest : public ::testing::Test {
  protected:
    OddsRace race{8};

    void SetUp() override {
        demo::OddsData early = race.odds("05261500");
        // Win odds are held in tenths: this 99 shows as 9.9 for horse 1 in the 15:00 row of the
        // movement test.
        early.tan[0] = 99;
        race.add(early);
        demo::OddsData late = race.odds("05261530");
        // The zero shows as an empty cell in the 15:30 row of the movement test.
        late.tan[2] = 0;  // horse 3 scratched at 15:30
        race.add(late);
        const Folders& f = race.folders();
        // The settings use CRLF line ends and name the race, master and odds folders; run() points
        // --home at this prog folder.
        RaceStore::write(
            (race.store().root() / "prog" / "Velbrookjv.ini").string(),
            "[Dir Directory]\r\nDirDen=" + f.race + "\r\nDirUma=" + f.master + "\r\nDirOdz=" + f.odds + "\r\n");
    }

    // shellWords keeps a quoted argument such as '1:◎,5:○' as one word.
    CliRun run(const std::string& args) {
        std::vector<std::string> words{"--home", (race.store().root() / "prog").string()};
        for (std::string& w : test::shellWords(args)) words.push_back(std::move(w));
        return test::runCli(words, {{"HOME", (race.store().root() / "home").string()}});
    }
};

TEST_F(OddsGridCliTest, GridPrintsTheOddsWindowsGrids) {
    const std::string key = race.key();
    CliRun list = run("grid oddslist " + key);
    ASSERT_EQ(list.code, 0);
    auto lines = list.lines();
    // A header line plus one row for each of the eight runners.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "馬\t馬名\t1着\t2着\t3着\t単勝\t複勝");
    // With no --time the latest snapshot, 15:30, is shown, where horse 1 has 3.0 instead of the
    // earlier 9.9.
    EXPECT_EQ(cells(lines[1])[5], "  3.0");
    // At 15:10 the 15:00 snapshot is shown.
    EXPECT_EQ(cells(run("grid oddslist " + key + " --time 202405261510").lines()[1])[5], "  9.9");

    // Exacta, mode 0, the key after the arguments: row 2, column 7 is 7 then 2.
    auto exacta = run("grid matrix umatan 0 " + key).lines();
    ASSERT_EQ(exacta.size(), 9u);
    EXPECT_EQ(cells(exacta[0])[0], "標準");
    EXPECT_EQ(cells(exacta[2])[7], "   43.0");
    // Trifecta around the favourite unless an axis is given.
    auto trifecta = run("grid matrix " + key + " sanrentan 0 --axis 4").lines();
    ASSERT_EQ(trifecta.size(), 9u);
    EXPECT_NE(cells(trifecta[8])[2].find("76.0"), std::string::npos);                         // 4-2-8
    for (const std::string& c : cells(trifecta[4])) EXPECT_TRUE(c == "4" || c.empty()) << c;  // the axis' row

    auto popular = run("grid popular sanrentan " + key).lines();
    // A header plus 336 rows, one for each ordered triple of eight horses (8 × 7 × 6).
    ASSERT_EQ(popular.size(), 337u);
    EXPECT_EQ(cells(popular[1])[0], "1");
    EXPECT_EQ(cells(popular[1])[11], " 1- 2- 3");
    EXPECT_EQ(cells(popular[2])[11], " 1- 2- 4");  // ties 1-3-2 and keeps the combinations' order
    EXPECT_EQ(cells(popular[3])[11], " 1- 3- 2");
    // A header plus 28 rows, one for each unordered pair of eight horses (8 × 7 / 2).
    EXPECT_EQ(run("grid popular umaren " + key).lines().size(), 29u);

    auto multi = run("grid multi axis2 " + key + " --marks '1:◎,5:○' --triples").lines();
    ASSERT_EQ(multi.size(), 7u);
    EXPECT_EQ(cells(multi[1])[11], " 1- 5- 2");
    auto one = run("grid onehorse 1 " + key + " --format json");
    EXPECT_EQ(one.code, 0);
    // rfind at position 0 only checks that the JSON output starts with the font key.
    EXPECT_EQ(one.out.rfind("{\"font\":", 0), 0u);
}

TEST_F(OddsGridCliTest, GridRefusesBadArgumentsAndMissingRaces) {
    const std::string key = race.key();
    // Each refused request exits with 2: a mode of 7, an unknown bet type, a bad option value, a
    // bad mark or an unknown grid name.
    EXPECT_EQ(run("grid matrix umatan 7 " + key).code, 2);
    EXPECT_EQ(run("grid matrix wakren 2 " + key).code, 2);
    EXPECT_EQ(run("grid matrix exacta 0 " + key).code, 2);
    EXPECT_EQ(run("grid popular wide " + key).code, 2);
    EXPECT_EQ(run("grid multi box " + key + " --marks 1:x").code, 2);
    EXPECT_EQ(run("grid oddslist " + key + " --time 2024").code, 2);
    EXPECT_EQ(run("grid oddslist").code, 2);
    EXPECT_EQ(run("grid nosuch " + key).code, 2);
    // A well-formed key with no race in the store exits with 1 instead.
    EXPECT_EQ(run("grid oddslist 202405260512").code, 1);
    EXPECT_EQ(run("grid multi box " + key + " --marks 1:○").code, 1);  // no "◎"
}

TEST_F(OddsGridCliTest, OddsMovementPrintsOneRowPerSnapshot) {
    CliRun tsv = run("odds-movement " + race.key());
    ASSERT_EQ(tsv.code, 0);
    auto lines = tsv.lines();
    // A header plus one row per stored snapshot, oldest first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "time\t1\t2\t3\t4\t5\t6\t7\t8");
    EXPECT_EQ(lines[1], "202405261500\t9.9\t4.0\t5.0\t6.0\t7.0\t8.0\t9.0\t10.0");
    EXPECT_EQ(lines[2], "202405261530\t3.0\t4.0\t\t6.0\t7.0\t8.0\t9.0\t10.0");

    // With --top 2 only two series are printed, one per label; each series has one value per
    // snapshot time.
    CliRun json = run("odds-movement " + race.key() + " --type umatan --top 2 --format json");
    ASSERT_EQ(json.code, 0);
    EXPECT_EQ(json.out,
              "{\"type\":\"umatan\",\"favourite\":0,\"times\":[\"202405261500\",\"202405261530\"],\"series\":["
              "{\"label\":\"01-02\",\"odds\":[13.0,13.0]},{\"label\":\"02-01\",\"odds\":[14.0,14.0]}]}\n");

    // The movement command refuses an unknown --type with 2, as the grid command does.
    EXPECT_EQ(run("odds-movement " + race.key() + " --type exacta").code, 2);
    EXPECT_EQ(run("odds-movement 202405260512").code, 1);
}

}  // namespace
}  // namespace velbrook
