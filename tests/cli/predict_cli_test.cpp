/*
 * Drives the predict, tables and grid-prediction subcommands of velbrook-cli. Small JSON case
 * files are run through each prediction method and chosen members of the output are checked. Bad
 * case files and bad command lines must exit with 2 and print a message on stderr. A slow test
 * then builds a demo store, compiles tables, backtests and prints the day and race grids. Every
 * run passes --home at the temp folder's program folder and sets HOME to its home folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using namespace test;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// velbrook-cli with the program folder in the test's folder.
CliRun run(const TempDir& dir, const std::vector<std::string>& args) {
    // --home comes before the subcommand words, as the global option.
    std::vector<std::string> words{"--home", (dir.path() / "program").string()};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(words, {{"HOME", (dir.path() / "home").string()}});
}

// Each call writes case.json again, so cases that share one TempDir overwrite the same file.
CliRun predict(const TempDir& dir, const std::string& method, const std::string& caseJson) {
    const fs::path file = dir.write("case.json", caseJson);
    return run(dir, {"predict", method, "--input", file.string()});
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- the methods on case files ---------------------------------------------------------------

TEST(PredictCli, EachMethodPrintsItsMembersForACase) {
    TempDir dir;
    // A method name, its input object as JSON text, and the members to check, each given by a JSON
    // pointer into the printed output.
    struct Case {
        const char* method;
        const char* input;
        std::vector<std::pair<const char*, Json>> expect;  // JSON pointer, value
    };
    // Each case checks only a few pointers, so any other member of a method's output can change
    // without breaking this test.
    const std::vector<Case> cases{
        {"Yosou",
         R"({"tosu":5,"prize":[300,200,100,0,50],"starts":[3,4,10,5,0]})",
         {{"/Syokin_Check", false},
          {"/Mark", Json::array({"◎", "○", "▲", "", ""})},
          {"/Point/0", "   100"},
          {"/UmaFuk3", Json::array({" 1- 2- 3"})}}},
        {"YosouHon",
         R"({"tosu":6,"tanOdds":[" 20.0"," 40.0","  1.5"," 60.0"," 50.0"," 30.0"],"srtTanUma":[3,1,6,2,5,4]})",
         {{"/odzFile", true},
          {"/Ninki", Json::array({0, 0, 0, 0, 0, 0})},
          {"/patterns/0/UmaNo", Json::array({3, 1, 6, 2, 5, 4})},
          {"/patterns/0/HyokaText", "順当     D   3- 90.9%   1- 27.3%"},
          {"/patterns/0/MarkByHorse/2", "◎"},
          {"/patterns/0/WakRen/0", "1-3"},
          {"/patterns/0/UmaTan3/8", " 3> 1> 6"}}},
        {"YosouAna",
         R"({"quinellaSold":true,"tosu":6,"tanOdds":["  2.0","  3.0","  4.0","  5.0","  6.0","ﾄﾘｹｼ"],
             "tanNinki":[1,2,3,4,5,6],"fukNinki":[1,4,2,4,6,5],"umaNinki":[1,3,3,2,5,6],"wakNinki":[0,0,0,0,0,0]})",
         {{"/Point", Json::array({0, 3, 1, 2, 1, 0})}, {"/Hyoka", ""}, {"/MarkByHorse/5", ""}}},
        {"YosouCls",
         R"({"tosu":2,"todayClass":"500","ageCondition":"サラ系３歳上","runs":[1,0],
             "placing":[[2],[]],"arrival":[[2],[]],"popularity":[[1],[]],"fieldSize":[[8],[]],
             "runClass":[[""],[]],"course":[["東京"],[]],"interval":["2週",""]})",
         {{"/Point", Json::array({12, 0})}, {"/Ninki", Json::array({"1", "2"})}}},
        {"YosouDm",
         R"({"tosu":3,"dm":{"flag":-1,"rank":["2","1","3"],"time":["1.35.0","1.34.9","1.35.5"]}})",
         {{"/Axis", 2}, {"/Mark", Json::array({"○", "◎", "▲"})}, {"/UmaFuk3", Json::array({" 1- 2- 3"})}}},
        {"YosouDr",
         R"({"dateDigit":1,"tosu":8,"axis":0})",
         {{"/patterns/0/UmaJk", 1},
          {"/patterns/0/UmaNo", Json::array({1, 8, 5, 2, 6, 3})},
          {"/patterns/1/UmaTan/0", " 6> 1"},
          {"/Ninki/7", 0}}},
    };
    for (const Case& c : cases) {
        // The document is built as {"method": ..., "input": ...} with the same method named on the
        // command line, so the method check passes and the input is what gets tested.
        const CliRun r =
            predict(dir, c.method, std::string(R"({"method":")") + c.method + R"(","input":)" + c.input + "}");
        // Exit code 0 is required before the output is parsed; stderr is shown on failure.
        ASSERT_EQ(r.code, 0) << c.method << "\n" << r.err;
        const Json out = Json::parse(r.out);
        for (const auto& [pointer, value] : c.expect) {
            // at() with a json_pointer throws when the member is absent, so a missing member fails
            // the case as well as a wrong value.
            EXPECT_EQ(out.at(Json::json_pointer(pointer)), value) << c.method << " " << pointer;
        }
    }
}

TEST(PredictCli, ABadCaseNamesTheFieldAndExitsTwo) {
    TempDir dir;
    struct Case {
        const char* method;
        const char* doc;
        const char* message;
    };
    // Each document must be refused with 2, name the bad field in stderr and print nothing on
    // stdout.
    for (const Case& c : {
             // These documents leave out "method", and they are refused only for the field named
             // in the message.
             Case{"Yosou", R"({"input":{"prize":[],"starts":[]}})", "input.tosu: missing"},
             Case{"YosouHon", R"({"input":{"tosu":3,"tanOdds":["2.0","4.0"],"srtTanUma":[1,2,3]}})",
                  "input.tanOdds: expected 3 texts (one per horse), got 2"},
             Case{"YosouHon", R"({"input":{"tosu":2,"tanOdds":["2.0",4.0],"srtTanUma":[1,2]}})",
                  "input.tanOdds[1]: expected a text"},
             Case{"YosouHon", R"({"method":"YosouAna","input":{}})", "method: names another method than YosouHon"},
             Case{"YosouAna", R"({"input":{"quinellaSold":"yes"}})", "input.quinellaSold: expected true or false"},
             Case{"YosouCls",
                  R"({"input":{"tosu":1,"todayClass":"","ageCondition":"","runs":[0],"placing":[[1,1,1,1,1,1]]}})",
                  "input.placing[0]: expected up to 5 runs, got 6"},
             Case{"YosouDm", R"({"input":{"tosu":1,"dm":{"rank":["1"],"time":["1.35.0"]}}})", "input.dm.flag: missing"},
             Case{"YosouDr", R"({"input":{"dateDigit":1,"tosu":8,"axis":9}})", "input.axis: expected 0 to 8, got 9"},
             Case{"Yosou", R"({"input":{"tosu":29,"prize":[],"starts":[]}})", "input.tosu: expected 0 to 28, got 29"},
             Case{"Yosou", R"([1,2])", "(document): expected an object"},
             Case{"Yosou", R"({"input":)", "not a JSON document"},
         }) {
        const CliRun r = predict(dir, c.method, c.doc);
        EXPECT_EQ(r.code, 2) << c.doc;
        EXPECT_TRUE(has(r.err, c.message)) << c.doc << "\n" << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A path that does not exist is also a usage error (2), with a "cannot read" message.
    const CliRun missing = run(dir, {"predict", "Yosou", "--input", (dir.path() / "none.json").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(has(missing.err, "cannot read")) << missing.err;
}

TEST(PredictCli, UsageErrors) {
    TempDir dir;
    // Each command line is refused with 2 and a non-empty stderr: missing arguments or options,
    // seven-digit dates, a --to before --from, an out-of-range --popularity, or grid commands
    // without the options they need.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"predict"},
             {"predict", "Yosou"},
             {"predict", "backtest", "--from", "20240601"},
             {"predict", "backtest", "--from", "2024061", "--to", "20240609"},
             {"predict", "day", "2024060"},
             {"predict", "day", "20240608", "--popularity", "19"},
             {"tables", "compile", "--from", "20240609", "--to", "20240601"},
             {"tables", "status", "--to", "20240601"},
             {"grid", "predlines", "202406080501"},
             {"grid", "predlines", "202406080501", "--method", "Yosou", "--pattern", "2"},
             {"grid", "prediction", "202406080501", "--method", "Yosou"},
             {"grid", "runners", "202406080501", "--method", "Yosou"},
         }) {
        // args.back() names the case in the failure message.
        const CliRun r = run(dir, args);
        EXPECT_EQ(r.code, 2) << args.back() << "\n" << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    // --help prints the usage on stdout.
    const CliRun help = run(dir, {"predict", "day", "--help"});
    EXPECT_TRUE(has(help.out, "usage: velbrook-cli [--home DIR] predict day DATE")) << help.out;
    // With nothing compiled, status still succeeds and reports the shipped tables.
    const CliRun status = run(dir, {"tables", "status"});
    EXPECT_EQ(status.code, 0);
    EXPECT_TRUE(has(status.out, "odds-pattern tables: shipped, ")) << status.out;
}

// ---- a demo store ------------------------------------------------------------------------------

std::vector<std::string> linesOf(const std::string& text) {
    // getline drops each '\n', and a trailing newline adds no empty last line.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Three weeks of history and a racing weekend: the tables compiled from the first two weekends,
// the backtest over the later ones, the day window and the race window's grids.
TEST(SlowPredictCli, TablesBacktestDayAndRaceGridsOnADemoStore) {
    TempDir dir;
    // Builds a demo store of three weeks around 20240605 in the program folder.
    const CliRun demo = run(dir, {"demo", "--now", "20240605", "--weeks", "3"});
    ASSERT_EQ(demo.code, 0) << demo.err;

    // Only --to is given; the output shows the start taken as 20240518, the first stored weekend.
    const CliRun compiled = run(dir, {"tables", "compile", "--to", "20240526"});
    ASSERT_EQ(compiled.code, 0) << compiled.err;
    EXPECT_TRUE(has(compiled.out, "from=20240518\nto=20240526\n")) << compiled.out;
    // At least one key must have been compiled into the first table.
    EXPECT_FALSE(has(compiled.out, "OddsPattern1_keys=0\n"));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "program" / "tables" / "odds_pattern.tsv"));
    const CliRun status = run(dir, {"tables", "status"});
    // status now reports both table sets as compiled over the same range.
    EXPECT_TRUE(has(status.out, "odds-pattern tables: compiled 20240518-20240526 (")) << status.out;
    EXPECT_TRUE(has(status.out, "date-number tables: compiled 20240518-20240526 (")) << status.out;

    // The backtest's start, 20240526, is also the compiled range's last day, so the request is
    // refused with 2.
    const CliRun overlap = run(dir, {"predict", "backtest", "--from", "20240526", "--to", "20240609"});
    EXPECT_EQ(overlap.code, 2);
    EXPECT_TRUE(has(overlap.err, "overlaps the tested range 20240526-20240609")) << overlap.err;

    // A range after the compiled one is accepted.
    const CliRun tsv = run(dir, {"predict", "backtest", "--from", "20240601", "--to", "20240609"});
    ASSERT_EQ(tsv.code, 0) << tsv.err;
    const std::vector<std::string> lines = linesOf(tsv.out);
    // lines[0] comes before the column header at lines[1], so three lines means at least one data
    // row.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "method\ttype\traces\tbets\thits\thit%\tstake\treturn\treturn%");
    const CliRun json = run(dir, {"predict", "backtest", "--from", "20240601", "--to", "20240609", "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const Json bt = Json::parse(json.out);
    EXPECT_GT(bt["races"].get<int>(), 0);
    // The TSV has exactly two lines more than the JSON has rows: the first line and the header.
    EXPECT_EQ(lines.size(), bt["rows"].size() + 2);
    bool trifecta = false;
    for (const Json& row : bt["rows"]) {
        // Every bet stakes 100, so the stake is 100 × bets, and hits can never exceed bets.
        EXPECT_EQ(row["stake"].get<long long>(), 100 * row["bets"].get<long long>());
        EXPECT_LE(row["hits"].get<long long>(), row["bets"].get<long long>());
        trifecta = trifecta || row["type"] == "３連単";
    }
    EXPECT_TRUE(trifecta);

    const CliRun day = run(dir, {"predict", "day", "20240608"});
    ASSERT_EQ(day.code, 0) << day.err;
    // Lines starting with "# " are tab captions and lines starting with the totals word end a tab;
    // the day prints 12 of each.
    int captions = 0, totals = 0;
    for (const std::string& line : linesOf(day.out)) {
        captions += line.rfind("# ", 0) == 0 ? 1 : 0;
        totals += line.rfind("合計\t", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(captions, 12);
    EXPECT_EQ(totals, 12);
    const CliRun dayJson = run(dir, {"predict", "day", "20240608", "--format", "json", "--popularity", "3"});
    ASSERT_EQ(dayJson.code, 0) << dayJson.err;
    // The JSON form gives the same 12 tabs as an array.
    const Json tabs = Json::parse(dayJson.out)["tabs"];
    ASSERT_EQ(tabs.size(), 12u);
    EXPECT_EQ(tabs[7]["caption"], "ＤＲ１着");
    EXPECT_EQ(run(dir, {"predict", "day", "20240601"}).code, 1);  // history: no odds files

    // The race window's prediction grids for every race of the weekend's first day.
    const CliRun races = run(dir, {"races", "20240608"});
    ASSERT_EQ(races.code, 0);
    int shown = 0;
    for (const std::string& line : linesOf(races.out)) {
        // The race key is the last tab-separated field; the header and any other line fail the
        // 12-digit check and are skipped.
        const std::string key = line.substr(line.rfind('\t') + 1);
        if (key.size() != 12 || key.find_first_not_of("0123456789") != std::string::npos) continue;
        const CliRun g = run(dir, {"grid", "prediction", key});
        // Every listed race must give a prediction grid with the header and at least five runner
        // rows.
        ASSERT_EQ(g.code, 0) << key << g.err;
        const std::vector<std::string> rows = linesOf(g.out);
        ASSERT_GE(rows.size(), 6u) << key;
        EXPECT_EQ(rows[0].rfind("馬\t本紙\t穴党\t賞金\tＣＬ\tＤＭ\tＤＲ\t着\t馬名", 0), 0u);
        ++shown;
    }
    // The demo weekend day must list more than 20 races.
    EXPECT_GT(shown, 20);
    const CliRun lines1 =
        run(dir, {"grid", "predlines", "202406080501", "--method", "YosouDr", "--pattern", "2", "--axis", "3"});
    ASSERT_EQ(lines1.code, 0) << lines1.err;
    EXPECT_EQ(linesOf(lines1.out)[0], "式別\t買目\tオッズ\tワイド\t枠連\t枠連");
    // The short method name "hon" is accepted here, and the totals grid prints seven lines.
    const CliRun totalsGrid = run(dir, {"grid", "predtotals", "202406080501", "--method", "hon"});
    ASSERT_EQ(totalsGrid.code, 0) << totalsGrid.err;
    EXPECT_EQ(linesOf(totalsGrid.out).size(), 7u);
}

}  // namespace
}  // namespace velbrook
