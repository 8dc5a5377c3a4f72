/*
 * Exercises the "record" command through test::runCli and checks its standard output one line at a
 * time. The fixture builds RA records at fixed offsets with RecordBuilder and writes them into a
 * temporary directory. Each test runs the command on such a file, splits the output into lines and
 * looks for exact "Name=value" lines. The tests cover dumping every member of the RA, SE and HR
 * layouts, choosing one record with --index, a missing file, and exit code 2 with empty output for
 * malformed argument lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/records/jv_den.h"
#include "core/records/jv_pay.h"
#include "core/records/jv_sei.h"
#include "support/cli_runner.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::RecordBuilder;
using test::TempDir;

using test::CliRun;

CliRun cli(const std::vector<std::string>& args) { return test::runCli(args); }

// Splits only on '\n', and a trailing piece with no newline is dropped: "a\nb" gives {"a"} and ""
// gives {}. The command is therefore expected to end every line, including the last, with a
// newline.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        out.push_back(text.substr(start, nl - start));
    }
    return out;
}

// Whole-line equality, so "Joken(6)=" would not match a line such as "Joken(6)=x"; the absence
// checks below depend on this.
bool hasLine(const std::vector<std::string>& ls, const std::string& line) {
    return std::find(ls.begin(), ls.end(), line) != ls.end();
}

class RecordCliTest : public ::testing::Test {
  protected:
    // Builds one JvDen::kLength record for the given race number, always on date 20240106 at
    // course "05", so the file name in the first test fits both records. The fixed fields set here
    // are what expected lines such as StartTime=15:40 and Wakjun(18)=8 in the first test are
    // checked against.
    static std::string ra(std::string_view race, std::string_view name) {
        return RecordBuilder("RA", JvDen::kLength)
            .put(3, "7")
            .raceKey("20240106", "05", race)
            .text(33, name)
            .text(605, "金杯")
            .put(612, "012")
            .put(615, "E")
            .put(635, "016")
            .put(874, "1540")
            .put(882, "18");
    }
    TempDir m_tmp;
};

TEST_F(RecordCliTest, DumpsEveryRaceMemberExactly) {
    // Two records in one file: without --index the dump shows the last one (Race=11 and its
    // Hondai), while Count reports both.
    auto path = m_tmp.write("RA202401060511.txt", ra("01", "最初") + ra("11", "日刊スポーツ賞　中山金杯"));
    CliRun r = cli({"record", "RA", path.string()});
    ASSERT_EQ(r.code, 0);
    auto ls = lines(r.out);
    ASSERT_GE(ls.size(), 2u);
    // File and Count are always the first two lines, ahead of the members.
    EXPECT_EQ(ls[0], "File=-1");
    EXPECT_EQ(ls[1], "Count=2");
    for (const char* expected :
         {"Race=11", "Hondai=日刊スポーツ賞　中山金杯", "Ryakusyo3=金杯  ", "Kai=第 12回", "Class=1600",
          "JokenRyaku=1600万", "StartTime=15:40", "Week=土", "Joken(1)=", "Joken(5)=１６００万円以下",
          "Honsyokin(7)=      ", "Wakjun(18)=8", "DataKubunSei=-1", "DataKubunFlag=-1", "DateBabaRace=202401060511"}) {
        EXPECT_TRUE(hasLine(ls, expected)) << expected;
    }
    // Joken is dumped up to index 5 only, so a sixth entry must not appear.
    EXPECT_FALSE(hasLine(ls, "Joken(6)="));

    // --index is 1-based and accepts both the "--index N" and "--index=N" forms; an index past the
    // count (3 of 2) still exits 0 and is reported as File=0.
    CliRun first = cli({"record", "RA", path.string(), "--index", "1"});
    EXPECT_EQ(first.code, 0);
    EXPECT_TRUE(hasLine(lines(first.out), "Hondai=最初"));
    CliRun beyond = cli({"record", "RA", path.string(), "--index=3"});
    EXPECT_EQ(beyond.code, 0);
    EXPECT_EQ(lines(beyond.out)[0], "File=0");
}

// Apart from a few offsets, the layouts are filled by RecordBuilder, so these checks prove that
// arrays are dumped to their last index (Corner(4), Tan3(6), Wide(7), HenkanUma(28), Henkan(9)).
// The kind is also accepted in lower case ("se").
TEST_F(RecordCliTest, DumpsRunnerAndPayoutArraysOverTheWholeLayout) {
    auto se = m_tmp.write("SE.txt", RecordBuilder("SE", JvSei::kLength).put(3, "7").put(29, "00").put(364, "00"));
    CliRun s = cli({"record", "se", se.string()});
    ASSERT_EQ(s.code, 0);
    auto sl = lines(s.out);
    for (const char* expected : {"Uma=ﾄﾘｹｼ", "Ninki=ﾄﾘｹｼ", "Corner(4)=  ", "ChakuWinName(3)=", "WakColor(3)=#FF0000",
                                 "Wkcfont(2)=#FFFFFF", "DataFile=-1", "DataKubunKakutei=-1"}) {
        EXPECT_TRUE(hasLine(sl, expected)) << expected;
    }

    // "0306" at offset 246 comes out as "Uma(1)= 3- 6" and "070112" at 604 as "Tan3(1)= 7> 1>12":
    // each two-digit number loses its leading zero and the numbers are joined by the separator.
    // The Uma array stops at 3, so Uma(4) must not be printed.
    auto hr = m_tmp.write("HR.txt", RecordBuilder("HR", JvPay::kLength).put(246, "0306").put(604, "070112"));
    CliRun h = cli({"record", "HR", hr.string()});
    ASSERT_EQ(h.code, 0);
    auto hl = lines(h.out);
    for (const char* expected : {"Uma(1)= 3- 6", "Tan3(1)= 7> 1>12", "Tan3(6)=", "Tan3Ninki(6)=", "Wide(7)=", "Fuk(5)=",
                                 "HenkanUma(28)= ", "Henkan(9)= "}) {
        EXPECT_TRUE(hasLine(hl, expected)) << expected;
    }
    EXPECT_FALSE(hasLine(hl, "Uma(4)="));
}

TEST_F(RecordCliTest, MissingFileIsNotAnError) {
    CliRun r = cli({"record", "RA", (m_tmp.path() / "missing.txt").string()});
    EXPECT_EQ(r.code, 0);
    // Exact full output: a missing file is reported with zero counts, not as a failure.
    EXPECT_EQ(r.out, "File=0\nCount=0\n");
}

// Every case must exit with 2 and print nothing on stdout. The cases are: missing kind or path, an
// extra positional argument, an unknown kind, index 0 (indexes start at 1), a non-numeric or
// missing index value, rejected values of --time, --axis, --tosu and --colour, and a well-formed
// --time that RA does not take.
TEST_F(RecordCliTest, BadArgumentsExitWithTwo) {
    auto path = m_tmp.write("RA.txt", ra("11", "x"));
    const std::string f = path.string();
    const std::vector<std::vector<std::string>> cases{
        {"record"},
        {"record", "RA"},
        {"record", "RA", f, "extra"},
        {"record", "ZZ", f},
        {"record", "RA", f, "--index", "0"},
        {"record", "RA", f, "--index", "x"},
        {"record", "RA", f, "--index"},
        {"record", "RA", f, "--time", "2024010615"},
        {"record", "RA", f, "--axis", "19"},
        {"record", "RA", f, "--tosu", "-1"},
        {"record", "RA", f, "--colour", "1"},
        {"record", "RA", f, "--time", "202401061500"},  // a snapshot time means nothing for RA
    };
    for (const auto& args : cases) {
        CliRun r = cli(args);
        std::string joined;
        // The joined arguments serve only as the failure message, to name the failing case.
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.code, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
    }
    // Options combine.
    EXPECT_EQ(cli({"record", "RA", f, "--index", "1", "--tosu", "4"}).code, 0);
}

}  // namespace
}  // namespace velbrook
