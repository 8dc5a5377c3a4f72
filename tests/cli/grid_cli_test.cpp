/*
 * Builds one race in a RaceStore fixture and checks the velbrook-cli grid, race, watch and jockey
 * commands that read it. SetUp writes the race, four runners, the payouts and horse 2's master
 * record. It then writes a Velbrookjv.ini whose folders point at the store. run() passes the prog
 * folder as --home, so every command finds the store through that ini. Tests then compare header
 * prefixes, chosen rows and newline counts of the TSV or JSON output. The command key 202405260511
 * is the date 20240526, "05" and race 11 joined, matching the fixture's key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "core/text/cp932.h"
#include "support/cli_runner.h"

namespace velbrook {
namespace {

using testing::RaceStore;

using test::CliRun;

// A store with one race of four runners with a result, payouts and one horse master, and a
// program folder whose settings point at it.
class GridCliTest : public ::testing::Test {
  protected:
    RaceStore store;
    // Every test runs commands against this single race key.
    const demo::RaceKeyData race = RaceStore::key("20240526", "05", 11);

    void SetUp() override {
        const std::string key = race.key();
        store.put(RaceArea::Race, "RA", key, demo::buildRA(RaceStore::race(race, 4, "1535", '7')));
        // Runner n gets finish n and popularity n, so horse 1 wins as favourite. Its odds of 20
        // print as "  2.0" in the racecard row below. dmRank 5-n makes horse 4 rank 1, which gives
        // the datamining row "4\t1".
        for (int n = 1; n <= 4; ++n) {
            demo::SeData d = RaceStore::runner(race, n, 4, '7');
            d.kakutei = n;
            d.ninki = n;
            d.odds = 20 * n;
            d.dmRank = 5 - n;
            d.dmTime = 13500 + n;
            store.put(RaceArea::Race, "SE", key, demo::buildSE(d), RaceStore::twoDigit(n));
        }
        store.put(RaceArea::Race, "HR", key, demo::buildHR(RaceStore::payouts(race, 4, {1, 2})));
        demo::UmData m;
        // Only horse 2 gets a master record, so only its pedigree row has the ancestor names.
        m.ketto = RaceStore::runner(race, 2, 4).ketto;
        m.makeDate = "20240520";
        m.birthDate = "20200401";
        // The ancestors are named 祖1 to 祖14 in order; the pedigree grid's first three columns show
        // 祖1, 祖2 and 祖3.
        for (int i = 0; i < 14; ++i) m.ancestorName[static_cast<std::size_t>(i)] = "祖" + std::to_string(i + 1);
        StorePath p = HorseMasterPath(store.folders(), m.ketto);
        RaceStore::write(p.path, demo::buildUM(m));

        const Folders& f = store.folders();
        // The ini is written with CRLF line ends, and its folder keys are the store's race, master
        // and odds folders.
        RaceStore::write(
            (store.root() / "prog" / "Velbrookjv.ini").string(),
            "[Dir Directory]\r\nDirDen=" + f.race + "\r\nDirUma=" + f.master + "\r\nDirOdz=" + f.odds + "\r\n");
    }

    // The arguments are split as shell words after the --home prefix. HOME points at a folder
    // under the store root, so the child sees that folder as its home.
    CliRun run(const std::string& args) {
        std::vector<std::string> words{"--home", (store.root() / "prog").string()};
        for (std::string& w : test::shellWords(args)) words.push_back(std::move(w));
        return test::runCli(words, {{"HOME", (store.root() / "home").string()}});
    }
    // When there is no newline, find gives npos and substr returns the whole string.
    static std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }
};

TEST_F(GridCliTest, PrintsEachRaceWindowGrid) {
    const struct {
        const char* name;
        const char* header;
        const char* row;  // a line expected among the rows
    } cases[] = {
        {"runners", "馬\t馬名\t騎手\t調教師\t属", "\n2\tテストホース2\t騎手2\t調教2\t"},
        {"racecard",
         "枠\t馬\t着\t馬名\t単勝\t複勝L\t複勝H\t単勝\t複勝\t馬連\tワ\t馬単\t馬体\t増減\t騎手\t見習\t斤量\t調教師",
         "\n1\t1\t1\tテストホース1\t  2.0\t"},
        {"results", "馬\t馬名\t着順\tタイム\t着差\t着差\t脚質\t入線\t異常", "\n3\tテストホース3\t3\t"},
        {"payouts", "式別\t馬番\t人気\t配当", "\n複勝\t 2\t2\t160\n"},
        {"datamining", "馬\tＤＭ\tタイム\t誤差＋\t誤差－\t人気", "\n4\t1\t"},
        {"owners", "馬\t馬名\t勝負服\t馬主\t本年本賞金\t付加賞金\t着回数\t累計本賞金\t付加賞金\t着回数\t服色表示\tCODE",
         "\t000102\n"},
        {"pedigree", "馬\t父\t母", "\n2\t祖1\t祖2\t祖3\t"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(std::string("grid ") + c.name + " 202405260511");
        ASSERT_EQ(r.code, 0) << c.name << r.err;
        // rfind with position 0 can only match at the start, so it tests that the line begins with
        // the expected header.
        EXPECT_EQ(firstLine(r.out).rfind(c.header, 0), 0u) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.row), std::string::npos) << c.name << "\n" << r.out;
        // These counts are the newlines in the whole output. Five is the header plus the four
        // runners; the payouts grid is expected to end with one line fewer.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.name == std::string("payouts") ? 4 : 5) << c.name;
    }
}

TEST_F(GridCliTest, PedigreeOfOneHorseAndJson) {
    // --horse 2 cuts the pedigree grid to its header and horse 2's row, hence two newlines.
    const CliRun one = run("grid pedigree 202405260511 --horse 2");
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 2);
    EXPECT_NE(one.out.find("\n2\t祖1\t祖2\t"), std::string::npos) << one.out;

    const CliRun json = run("grid racecard 202405260511 --format json");
    ASSERT_EQ(json.code, 0) << json.err;
    // The JSON output must begin with the font settings and then the first column's header, width
    // and alignment.
    EXPECT_EQ(
        json.out.rfind("{\"font\":\"ＭＳ ゴシック\",\"fontSize\":10.5,\"columns\":[{\"header\":\"枠\",\"width\":400,"
                       "\"align\":\"center\"}",
                       0),
        0u)
        << json.out;
    // The winner's name cell: rank colour 1, font size 9.
    EXPECT_NE(json.out.find("{\"text\":\"テストホース1\",\"back\":\"#FFC0C0\",\"fontSize\":9}"), std::string::npos)
        << json.out;
}

TEST_F(GridCliTest, UnknownNamesKeysAndHorsesExitWithStatus2) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"grid odds 202405260511", "unknown grid 'odds'"},
        {"grid racecard 202405260512", "no race 202405260512"},
        {"grid racecard 2024052605", "not a race key"},
        {"grid racecard", "KEY is required"},
        {"grid pedigree 202405260511 --horse 5", "has no horse 5"},
        {"grid pedigree 202405260511 --horse x", "--horse takes a horse number"},
        {"grid racecard 202405260511 --horse 1", "--horse is for the pedigree, allruns and slope grids only"},
        {"grid allruns 202405260511", "allruns needs --horse N"},
        {"grid slope 202405260511 --horse 9", "has no horse 9"},
        {"grid jockey 202405260511", "jockey needs --code C"},
        {"grid jockeys 202405260511 --code 01010", "--code is for the jockey and trainer grids only"},
        {"grid racecard 202405260511 --format xml", "xml not in {tsv,json}"},
    };
    // Each refused case must exit with status 2, print nothing on standard output, and name the
    // problem on standard error.
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(GridCliTest, HorseHistoryAndStaffGrids) {
    const struct {
        const char* args;
        const char* header;  // start of the header line
        int lines;           // header and rows
    } cases[] = {
        {"grid total 202405260511", "馬番\tTotal　単連複率（出走数）\t逃先差追\t本賞金", 5},
        {"grid turfdirt 202405260511", "馬番\t芝右　単連複率（出走数）", 5},
        {"grid going 202405260511", "馬番\t芝良　単連複率（出走数）\t芝稍", 5},
        {"grid distance 202405260511", "馬番\t芝短　単連複率（出走数）\tダ短　1600未満", 5},
        {"grid jumps 202405260511", "馬番\t障害　単連複率（出走数）\t良", 5},
        {"grid last5 202405260511", "枠\t馬\t馬名\t前走", 5},
        {"grid jockeys 202405260511", "No\t騎手\t出走\t見習\tコード", 5},
        {"grid trainers 202405260511", "No\t調教師\t出走\t所属\tコード", 5},
        {"grid allruns 202405260511 --horse 2", "No\t出走日\t間隔", 2},
        {"grid slope 202405260511 --horse 2", "No\tトレセン\t調教時刻", 1},
        {"grid jockey 202405260511 --code 01999", "馬場\tＲ\t枠\t馬\t\t斤量\t調教師", 1},
    };
    // One stored past run of horse 2.
    demo::SeData past = RaceStore::runner(RaceStore::key("20240512", "05", 3), 2, 4, '7');
    // The past run reuses horse 2's ketto, so the history grids count it as a prior start of that
    // horse; it finished second.
    past.ketto = RaceStore::runner(race, 2, 4).ketto;
    past.kakutei = 2;
    // The file goes where HorseRunRecordPath places that SE record, so the CLI finds it the same
    // way.
    RaceStore::write(HorseRunRecordPath(store.folders(), demo::buildSE(past)).path, demo::buildSE(past));
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        ASSERT_EQ(r.code, 0) << c.args << ": " << r.err;
        EXPECT_EQ(firstLine(r.out).rfind(c.header, 0), 0u) << c.args << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.lines) << c.args << ": " << r.out;
    }
    // The past run on 2024/05/12 is listed first, with its interval column as printed.
    EXPECT_NE(run("grid allruns 202405260511 --horse 2").out.find("\n1\t2024/05/12\t1週\t東京\t3\t"),
              std::string::npos);
    // This is horse 2's jockey, with one ride and the code the fixture gave it.
    EXPECT_NE(run("grid jockeys 202405260511").out.find("\n2\t騎手2\t1\t\t01020\n"), std::string::npos);
}

TEST_F(GridCliTest, JockeyRidesWithTheProfileAfterTheGrid) {
    // A KS profile for code 01020 is stored, so the jockey grid appends its lines after the rides.
    demo::PersonData p;
    p.code = "01020";
    p.makeDate = "20240520";
    p.birthDate = "19900101";
    p.ryaku = "騎手2";
    p.syotai = "所属なし";
    RaceStore::write(JockeyPath(store.folders(), "01020").path, demo::buildKS(p));
    const CliRun tsv = run("grid jockey 202405260511 --code 01020");
    ASSERT_EQ(tsv.code, 0) << tsv.err;
    std::vector<std::string> lines;
    // The output is split on '\n'. Because it ends in a newline, the loop stops right after the
    // last line and adds no empty element.
    for (std::size_t at = 0; at < tsv.out.size();) {
        const std::size_t nl = tsv.out.find('\n', at);
        lines.push_back(tsv.out.substr(at, nl - at));
        at = nl + 1;
    }
    // Nine lines are the header, one ride (horse 2) and seven profile lines, from lines[2] to
    // lines[8], each starting with '#'.
    ASSERT_EQ(lines.size(), 9u) << tsv.out;
    EXPECT_EQ(lines[0].rfind("馬場\tＲ\t枠\t馬\t騎手2\t", 0), 0u) << tsv.out;
    EXPECT_EQ(lines[1].rfind("東京\t11\t2\t2\tテストホース2\t", 0), 0u) << tsv.out;
    EXPECT_EQ(lines[2].rfind("#騎手2　", 0), 0u) << tsv.out;
    EXPECT_EQ(lines[7], "#所属なし");
    // The figures are dated by the profile's makeDate 20240520, shown as 2024/05/20.
    EXPECT_EQ(lines[8], "#成績：本年－前年－通算　2024/05/20現在");

    const CliRun json = run("grid jockey 202405260511 --code 01020 --format json");
    ASSERT_EQ(json.code, 0) << json.err;
    // In JSON the profile is a string member placed after the rows array, with its lines joined by
    // CRLF, escaped as \r\n.
    EXPECT_NE(json.out.find("],\"profile\":\"騎手2　"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\\r\\n所属なし\\r\\n"), std::string::npos) << json.out;
    // A grid without a profile has no such member.
    EXPECT_EQ(run("grid jockeys 202405260511 --format json").out.find("profile"), std::string::npos);
}

TEST_F(GridCliTest, WatchListAddFindAndRemove) {
    // The watch list lives in the program folder's MyHouse.txt and starts empty.
    const std::string file = (store.root() / "prog" / "MyHouse.txt").string();
    CliRun r = run("watch list");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The half-width input is stored converted to full-width.
    r = run("watch add ﾃｽﾄﾎｰｽ1");
    EXPECT_EQ(r.code, 0) << r.err;
    // Stored full-width, digits too.
    EXPECT_EQ(r.out, "added テストホース１\n");
    // The surrounding spaces are trimmed and the digit is widened before the duplicate check, so
    // it matches the stored entry and is not added twice.
    EXPECT_EQ(run("watch add ' テストホース1 '").out, "テストホース１ is on the list already\n");
    EXPECT_EQ(run("watch add サクラ").code, 0);
    EXPECT_EQ(run("watch list").out, "テストホース１\nサクラ\n");
    std::string bytes;
    ASSERT_TRUE(readWholeFile(file, bytes));
    // On disk the list is CP932 with CRLF line ends, in the order the names were added.
    EXPECT_EQ(bytes, encodeCp932("テストホース１\r\nサクラ\r\n"));

    // The match reports the placing and popularity from kakutei 1 and ninki 1 set in SetUp. A name
    // on the list with no runner, or a day with no races, gives the same "not running" line.
    EXPECT_EQ(run("watch find テストホース1 --day 20240526").out, "東京11R 1枠 1番 騎手1 牡 3 （1着1人）\n");
    EXPECT_EQ(run("watch find サクラ --day 20240526").out, "出走していません。\n");
    EXPECT_EQ(run("watch find サクラ --day 20240527").out, "出走していません。\n");

    EXPECT_EQ(run("watch remove テストホース1").code, 0);
    r = run("watch remove サクラ");  // the last entry: an empty list remains
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(run("watch list").out, "");
    // Removing a name that is not on the list gives status 1, which sets it apart from the usage
    // errors below that give 2.
    EXPECT_EQ(run("watch remove ナイ").code, 1);

    // Each malformed call must exit with status 2, and its error text must begin with the
    // command's prefix.
    for (const char* bad : {"watch", "watch find サクラ", "watch find サクラ --day 2024", "watch add", "watch add ' '",
                            "watch list x", "watch drop サクラ", "watch add サクラ --day 20240526"}) {
        r = run(bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_EQ(r.err.rfind("velbrook-cli watch: ", 0), 0u) << bad << ": " << r.err;
    }
}

TEST_F(GridCliTest, RacePanelsIncludeTheRaceWindowCaptionAndItsSevenPanels) {
    const CliRun r = run("race 202405260511 --panels");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> lines;
    std::size_t at = 0;
    // This splitting loop is the same as in the jockey test; it relies on the output ending in a
    // newline.
    while (at < r.out.size()) {
        const std::size_t nl = r.out.find('\n', at);
        lines.push_back(r.out.substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_GE(lines.size(), 10u) << r.out;
    EXPECT_EQ(lines[2].rfind("東京 11R ", 0), 0u) << r.out;
    EXPECT_NE(lines[2].find("m　発走 15:35 （ＤＭ："), std::string::npos) << r.out;
    EXPECT_EQ(lines[3], "単複枠　");
    EXPECT_EQ(lines[8], "３連単　");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10].rfind("枠\t馬\t着\t人", 0), 0u) << r.out;
}

}  // namespace
}  // namespace velbrook
