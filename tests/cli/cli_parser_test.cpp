// The command line itself: help for the program and every command, both option spellings, and
// refused arguments that name the command.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::CliRun;
using test::runCli;

// Every command of velbrook-cli; the help test expects each one in the program's help and with a
// help of its own.
const std::vector<std::string> kCommands{"settings", "feed-settings", "demo-feed", "race",          "days",
                                         "races",    "record",        "download",  "raceday",       "meetings",
                                         "demo",     "grid",          "watch",     "odds-movement", "predict",
                                         "tables",   "bets",          "votelog",   "print"};

TEST(CliParser, TheProgramAndEveryCommandHaveHelp) {
    const CliRun top = runCli({"--help"});
    ASSERT_EQ(top.code, 0);
    for (const std::string& c : kCommands) {
        // The program's help lists each command at the start of a line indented by two spaces.
        EXPECT_NE(top.out.find("\n  " + c), std::string::npos) << c;
        const CliRun help = runCli({c, "--help"});
        EXPECT_EQ(help.code, 0) << c;
        // A command's usage line carries the global --home option before the command's name.
        EXPECT_NE(help.out.find("usage: velbrook-cli [--home DIR] " + c), std::string::npos) << c << "\n" << help.out;
        EXPECT_EQ(help.err, "") << c;
    }
    // The project's version and the commit built from (tests/version.sh compares it with git's).
    std::string version = VELBROOK_VERSION;
    // Escapes every dot for the regex below. The search resumes at dot + 2 because the inserted
    // backslash moved the dot one place right: "1.2.3" becomes "1\.2.3", then "1\.2\.3".
    for (std::size_t dot = version.find('.'); dot != std::string::npos; dot = version.find('.', dot + 2))
        version.insert(dot, "\\");
    const std::string line = runCli({"--version"}).out;
    // The commit is 12 lowercase hex digits, optionally followed by -dirty, or the word unknown;
    // the line ends with a newline.
    EXPECT_TRUE(std::regex_match(
        line, std::regex("velbrook-cli " + version + " \\(commit ([0-9a-f]{12}(-dirty)?|unknown)\\)\n")))
        << line;
    // No command: the help on standard error, a usage error.
    const CliRun none = runCli({});
    // Exit code 2 is the usage error. The help goes to standard error and is byte for byte what
    // --help prints on standard output.
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, top.out);
}

// Each refused command line exits 2, prints nothing on standard output and names its command.
TEST(CliParser, MistakesNameTheCommand) {
    test::TempDir dir;
    const std::string home = dir.path().string();
    // Each case gives the arguments after the home option and the text standard error must begin
    // with.
    const struct {
        std::vector<std::string> args;
        std::string prefix;  // standard error starts with it
    } cases[] = {
        {{"nosuch"}, "velbrook-cli: unknown command 'nosuch'"},
        {{"--bogus", "settings"}, "velbrook-cli: unknown option '--bogus'"},
        {{"--home"}, "velbrook-cli: "},
        {{"settings", "extra"}, "velbrook-cli settings: "},
        {{"race"}, "velbrook-cli race: "},
        {{"race", "202405260511", "--format=xml"}, "velbrook-cli race: --format"},
        {{"races", "20240526", "--format"}, "velbrook-cli races: --format"},
        {{"days"}, "velbrook-cli days: "},
        {{"record", "RA", "f", "--index=0"}, "velbrook-cli record: --index"},
        {{"record", "RA", "f", "--axis", "x"}, "velbrook-cli record: --axis"},
        {{"download", "week", "--now=tomorrow"}, "velbrook-cli download: --now"},
        {{"meetings", "--now"}, "velbrook-cli meetings: --now"},
        {{"demo", "--weeks=1041"}, "velbrook-cli demo: --weeks"},
        {{"demo-feed", "--out", "x"}, "velbrook-cli demo-feed: --date"},
        {{"feed-settings", "--key=lost"}, "velbrook-cli feed-settings: --key"},
        {{"bets", "read", "x.bet"}, "velbrook-cli bets: "},
        {{"bets", "write", "x.tsv", "--day=20240230"}, "velbrook-cli bets: --day"},
        {{"bets", "parse", "x.bet", "--day=20240601"}, "velbrook-cli bets: --day"},
        {{"votelog"}, "velbrook-cli votelog: "},
        {{"votelog", "x.log", "--sum"}, "velbrook-cli votelog: "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--home", home};
        // These two cases test the options in front of the command, so they run exactly as
        // written; all others get --home pointing into the temporary folder first.
        if (c.args.front() == "--home" || c.args.front() == "--bogus") args.clear();
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = runCli(args);
        std::string joined;
        // The case's arguments joined with spaces, only to name the failing case in messages.
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.code, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
        // rfind at position 0 returns 0 only when standard error starts with the prefix.
        EXPECT_EQ(r.err.rfind(c.prefix, 0), 0u) << joined << "\n" << r.err;
    }
}

// --opt=value and --opt value mean the same to every command; a repeated option keeps its last value.
TEST(CliParser, BothOptionSpellingsAndOptionsAnywhere) {
    testing::RaceStore store;
    const demo::RaceKeyData race = testing::RaceStore::key("20240526", "05", 11);
    // The race the command lines below ask for as 202405260511, with two runners.
    store.put(RaceArea::Race, "RA", race.key(), demo::buildRA(testing::RaceStore::race(race, 2)));
    for (int n = 1; n <= 2; ++n) {
        demo::SeData d = testing::RaceStore::runner(race, n, 2);
        if (n == 2) d.bamei = "引用\"と\\と\x01";  // every kind of character JSON escapes
        // Each runner's SE record is stored under its number as two digits.
        store.put(RaceArea::Race, "SE", race.key(), demo::buildSE(d), testing::RaceStore::twoDigit(n));
    }
    const Folders& f = store.folders();
    // The settings file, with CR LF lines, points the store folders at the fixture's folders.
    testing::RaceStore::write(
        (store.root() / "prog" / "Velbrookjv.ini").string(),
        "[Dir Directory]\r\nDirDen=" + f.race + "\r\nDirUma=" + f.master + "\r\nDirOdz=" + f.odds + "\r\n");
    const std::string prog = (store.root() / "prog").string();
    const test::CliEnv env{{"HOME", (store.root() / "home").string()}};

    const CliRun spaced = runCli({"--home", prog, "race", "202405260511", "--format", "json", "--panels"}, env);
    ASSERT_EQ(spaced.code, 0) << spaced.err;
    // The same request with --opt=value spellings and arguments in another order must print the
    // same output.
    EXPECT_EQ(runCli({"--home=" + prog, "race", "--panels", "--format=json", "202405260511"}, env).out, spaced.out);
    // --format is given twice, and the last value, json, wins.
    EXPECT_EQ(runCli({"--home", prog, "race", "202405260511", "--format=tsv", "--format=json", "--panels"}, env).out,
              spaced.out);

    // The grid's JSON is valid and carries the texts exactly.
    const std::string json = spaced.out.substr(spaced.out.find('{'));
    // Parsing fails the test if the JSON is not valid.
    const nlohmann::json grid = nlohmann::json::parse(json);
    ASSERT_EQ(grid["rows"].size(), 2u);
    // Row 1 is runner 2; its fifth cell must hold the name with quote, backslash and control
    // character restored.
    EXPECT_EQ(grid["rows"][1][4]["text"], "引用\"と\\と\x01");
    EXPECT_NE(json.find("\\u0001"), std::string::npos);

    // Dumps record 1 of the second runner's SE file, named by its path in the race folder.
    const CliRun dumped = runCli({"record", "SE", (f.race + "2024/20240526/SE20240526051102.txt"), "--index", "1"});
    ASSERT_EQ(dumped.code, 0);
    EXPECT_GT(dumped.lines().size(), 10u) << dumped.out;  // the record was found and dumped
    // The option placed before the positional arguments must give the same dump.
    EXPECT_EQ(runCli({"record", "--index=1", "SE", (f.race + "2024/20240526/SE20240526051102.txt")}).out, dumped.out);
}

}  // namespace
}  // namespace velbrook
