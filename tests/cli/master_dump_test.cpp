/*
 * Runs the record subcommand of velbrook-cli over master and registration files that RecordBuilder
 * writes into a temporary directory, then checks the printed Member=value lines. Each test writes
 * one or more fixed-length records and runs the command through runCli. It looks values up by
 * member name, so only the leading File and Count lines depend on line order. The tests pin down
 * which record is dumped by default and with --index, how many members a layout prints, that
 * values keep their padding, and the status for a missing file or an option that does not apply.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/cli_runner.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

// `velbrook-cli record` over master and registration files.

namespace velbrook {
namespace {

using test::RecordBuilder;
using test::TempDir;

// Parsed result of one run; status stays -1 only if the runner never sets it.
struct CliRun {
    int status = -1;
    std::vector<std::string> lines;
    std::map<std::string, std::string> values;  // Member=value, value kept exactly
};

// `velbrook-cli record ARGS`, ARGS as on a shell command line.
CliRun runCli(const std::string& args) {
    // Splitting as a shell would keeps a quoted path with spaces as one argument; the subcommand
    // goes in front so callers pass only the kind and its options.
    std::vector<std::string> words = test::shellWords(args);
    words.insert(words.begin(), "record");
    const test::CliRun run = test::runCli(words);
    CliRun r;
    r.status = run.code;
    for (std::string& line : run.lines()) {
        auto eq = line.find('=');
        // The split is at the first '=', so a value that itself holds '=' survives whole; a line
        // without '=' appears only in lines, and a repeated member keeps the later value.
        if (eq != std::string::npos) r.values[line.substr(0, eq)] = line.substr(eq + 1);
        r.lines.push_back(std::move(line));
    }
    return r;
}

// Single quotes keep a temporary path containing spaces as one word for shellWords.
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Builds one 1609-byte UM record with a chosen name in the first ancestor slot and a chosen value
// at 1593 + 9, so two records that differ only there show which one the dump picked.
std::string currentUma(const std::string& name, const std::string& lastCount) {
    RecordBuilder b("UM", 1609);
    b.put(3, "1").put(12, "2019104567").put(39, "20190415");
    b.put(205, "1234567890").text(215, name);
    // Thirteen strides of 46 past the first slot, which the test reads back as the 14th ancestor.
    b.put(205 + 46 * 13, "0987654321").text(215 + 46 * 13, "曾祖母");
    b.text(891, "生産者");
    // Six 18-byte steps and five 3-byte steps past 1143, which the test expects as ChakuBaba(7,6).
    b.put(1143 + 18 * 6 + 3 * 5, "042");
    b.put(1593 + 9, lastCount);
    return b;
}

TEST(MasterDump, CurrentHorseMasterPrintsEveryMemberOfItsLayout) {
    TempDir tmp;
    // Two records in one file; with no option the later one is dumped, and --index 1 brings back
    // the first one's name and count.
    auto path = tmp.write("UM/UM2019104567.txt", currentUma("古い父", "001") + currentUma("父馬", "007"));
    CliRun r = runCli("UM " + quoted(path));
    ASSERT_EQ(r.status, 0);
    ASSERT_GE(r.lines.size(), 2u);
    // File=-1 marks a record found, and Count counts every record in the file, not only the one
    // shown.
    EXPECT_EQ(r.lines[0], "File=-1");
    EXPECT_EQ(r.lines[1], "Count=2");
    EXPECT_EQ(r.values["KettoNo"], "2019104567");
    // The raw 20190415 is printed with slashes.
    EXPECT_EQ(r.values["BirthDay"], "2019/04/15");
    EXPECT_EQ(r.values["LuckeyNumber"], "4");
    EXPECT_EQ(r.values["KettoHansyokuNo(1)"], "1234567890");
    EXPECT_EQ(r.values["KettoBamei(1)"], "父馬" + std::string(32, ' '));  // the last record, untrimmed
    EXPECT_EQ(r.values["KettoHansyokuNo(14)"], "0987654321");
    EXPECT_EQ(r.values["KettoBamei(14)"], "曾祖母" + std::string(30, ' '));
    EXPECT_EQ(r.values["Breeder"], "生産者" + std::string(66, ' '));
    EXPECT_EQ(r.values["ChakuBaba(7,6)"], "042");
    EXPECT_EQ(r.values["Kyakusitu(4)"], "007");
    // File, Count, three header fields, then the members over the whole layout:
    // 4 + 28 ancestors + 3 names + 4 prize fields + 6 + 42 + 72 + 36 + 4 counts.
    EXPECT_EQ(r.lines.size(), 2u + 3u + 4u + 28u + 3u + 4u + 6u + 42u + 72u + 36u + 4u);
    // Only 14 ancestor slots exist, so a 15th is never printed, while the last cell of the 12-by-6
    // ChakuJotai table is.
    EXPECT_EQ(r.values.count("KettoBamei(15)"), 0u);
    EXPECT_EQ(r.values.count("ChakuJotai(12,6)"), 1u);

    CliRun first = runCli("UM " + quoted(path) + " --index 1");
    EXPECT_EQ(first.values["KettoBamei(1)"], "古い父" + std::string(30, ' '));
    EXPECT_EQ(first.values["Kyakusitu(4)"], "001");
}

// KS and CH differ in record length and in the offset of the short name, but both dump the first
// record by default, unlike UM.
TEST(MasterDump, PeopleMastersTakeTheFirstRecordUnlessAnIndexIsGiven) {
    TempDir tmp;
    for (const auto& [kind, length, ryaku] :
         std::vector<std::tuple<std::string, std::size_t, int>>{{"KS", 4173, 140}, {"CH", 3862, 106}}) {
        SCOPED_TRACE(kind);
        auto rec = [&](const std::string& made, const std::string& name) {
            return RecordBuilder(kind, length).put(4, made).text(ryaku, name).str();
        };
        auto path = tmp.write(kind + "/" + kind + "01234.txt", rec("20240105", "一人目") + rec("20240301", "二人目"));
        const std::string member = kind == "KS" ? "KisiRyaku" : "ChokRyaku";
        CliRun r = runCli(kind + " " + quoted(path));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.values["File"], "-1");
        EXPECT_EQ(r.values["Count"], "2");
        EXPECT_EQ(r.values[member], "一人目");
        EXPECT_EQ(r.values["JvDate"], "2024/01/05");
        // A field left untouched still prints padded, here as a right-aligned zero.
        EXPECT_EQ(r.values["ChakuKaisuHeichi_Ruikei(6)"], "     0");
        // Chok is printed for KS only.
        EXPECT_EQ(r.values.count("Chok"), kind == "KS" ? 1u : 0u);

        CliRun second = runCli(kind + " " + quoted(path) + " --index 2");
        EXPECT_EQ(second.values[member], "二人目");
        EXPECT_EQ(second.values["JvDate"], "2024/03/01");

        // An index past the last record still exits 0 but prints only File=0 and the total count.
        CliRun beyond = runCli(kind + " " + quoted(path) + " --index 3");
        EXPECT_EQ(beyond.status, 0);
        EXPECT_EQ(beyond.lines, (std::vector<std::string>{"File=0", "Count=2"}));
    }
}

TEST(MasterDump, ValuesKeepTheirSpacesAndTwoIndexMembersAreNamedByBoth) {
    TempDir tmp;
    auto hc = tmp.write("HC.txt",
                        RecordBuilder("HC", 60).put(12, "0").put(13, "20240103").put(35, "0000").put(39, "   ").str());
    CliRun r = runCli("HC " + quoted(hc));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.values["Tresen"], "美浦");
    // Blank time fields come back with their spaces, LapTime4 comes back empty, and the date-time
    // keeps a trailing space.
    EXPECT_EQ(r.values["HaronTime4"], "     ");
    EXPECT_EQ(r.values["LapTime4"], "");
    EXPECT_EQ(r.values["ChokyoDateTime"], "2024/01/03 ");

    // The value at 440 + 30 reads back as Chakukaisu(2,6), and no third row is printed.
    auto bn = tmp.write("BN.txt", RecordBuilder("BN", 477).put(440 + 6 * 5, "000012").str());
    CliRun b = runCli("BN " + quoted(bn));
    EXPECT_EQ(b.values["Chakukaisu(2,6)"], "000012");
    EXPECT_EQ(b.values.count("Chakukaisu(3,1)"), 0u);

    // The 300th 70-byte entry starts 299 strides after 656.
    auto tk = tmp.write("TK.txt", RecordBuilder("TK", 21657).put(653, "018").put(656 + 70 * 299, "300").str());
    CliRun t = runCli("TK " + quoted(tk));
    EXPECT_EQ(t.values["UmaNo(300)"], "300");
    EXPECT_EQ(t.values["Wakjun(13)"], "7");

    auto rc = tmp.write("RC.txt", RecordBuilder("RC", 501).put(12, "1").put(13, "20240526").put(103, "1345").str());
    CliRun c = runCli("RC " + quoted(rc));
    EXPECT_EQ(c.values["Year"], "2024");
    // "1345" prints as 1.34.5.
    EXPECT_EQ(c.values["RecTime"], "1.34.5");
}

TEST(MasterDump, MissingFileAndOptionsThatDoNotApply) {
    TempDir tmp;
    // A missing file is not an error: status 0 with File=0.
    CliRun missing = runCli("UM " + quoted(tmp.path() / "none.txt"));
    EXPECT_EQ(missing.status, 0);
    ASSERT_FALSE(missing.lines.empty());
    EXPECT_EQ(missing.lines[0], "File=0");

    auto path = tmp.write("KS.txt", RecordBuilder("KS", 4173).str());
    // --time does not apply to KS, so the command fails with status 2.
    EXPECT_EQ(runCli("KS " + quoted(path) + " --time 202405261540").status, 2);
}

}  // namespace
}  // namespace velbrook
