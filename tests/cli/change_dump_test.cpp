// The record dump of the race-day change kinds, run through velbrook-cli.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::RecordBuilder;
using test::TempDir;

// The parsed output of one `record` run: its exit status, every printed line, and each line's
// name=value pair split at the first '='. It is separate from test::CliRun, which it is built
// from.
struct CliRun {
    int status = -1;
    std::vector<std::string> lines;
    // emplace keeps the first value when a member name is printed twice.
    std::map<std::string, std::string> values;  // member -> value, exactly as printed

    bool has(const std::string& member) const { return values.count(member) != 0; }
    // Lookups never insert. An absent member reads as "<missing>", so a failed EXPECT_EQ shows
    // that the member was never printed rather than an empty value.
    std::string operator[](const std::string& member) const {
        auto it = values.find(member);
        return it == values.end() ? "<missing>" : it->second;
    }
    // Counts lines that begin with the prefix. For example, "Batai(" counts every printed
    // body-weight entry, 18 in the WH test.
    int countOf(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// `velbrook-cli record ARGS`, ARGS as on a shell command line.
CliRun record(const std::string& args) {
    std::vector<std::string> words = test::shellWords(args);
    words.insert(words.begin(), "record");
    const test::CliRun cli = test::runCli(words);
    CliRun run;
    run.status = cli.code;
    for (const std::string& line : cli.lines()) {
        run.lines.push_back(line);
        auto eq = line.find('=');
        // Lines without '=' are kept in `lines` only, so their order and count can still be
        // checked.
        if (eq != std::string::npos) run.values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return run;
}

// Wraps the path in single quotes, so the temp path stays one word when shellWords splits the
// command line.
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Builds the header every change kind shares: put(3, "1"), the date at 4, and the race key for
// 2024-01-06 at venue 05, race 11. The announced time goes at 28. The tests expect Baba 東京 and
// DateBabaRace 202401060511 from it.
RecordBuilder change(std::string_view kind, std::size_t length, std::string_view announced) {
    RecordBuilder b(kind, length);
    b.put(3, "1").put(4, "20240106").raceKey("20240106", "05", "11").put(28, announced);
    return b;
}

// With no --index, the dump shows the last record: File=-1 and Count=2, with "000" printed as ﾄﾘｹｼ
// and "+999" as +不. --index 1 picks the first record. --index 3 lies past the two records, so it
// gives status 0, File=0 and no entries.
TEST(ChangeDump, BodyWeightsCoverAllEntriesOfTheChosenRecord) {
    TempDir tmp;
    std::string first = change("WH", 847, "01060900").put(74, "480").put(77, " 006");
    // The weight written at 74 + 45 * 17 comes out as Batai(18), so entries are 45 bytes apart
    // starting at 74.
    std::string last = change("WH", 847, "01061000").put(74, "000").put(77, "+999").put(74 + 45 * 17, "512");
    auto path = tmp.write("WH202401060511.txt", first + last);

    CliRun r = record("WH " + quoted(path));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.lines.at(0), "File=-1");
    EXPECT_EQ(r.lines.at(1), "Count=2");
    EXPECT_EQ(r["DateBabaRace"], "202401060511");
    EXPECT_EQ(r.countOf("Batai("), 18);
    EXPECT_EQ(r.countOf("Zogen("), 18);
    EXPECT_EQ(r["Batai(1)"], "ﾄﾘｹｼ");
    EXPECT_EQ(r["Zogen(1)"], "+不");
    EXPECT_EQ(r["Batai(18)"], "512");
    EXPECT_EQ(r["Batai(2)"], "   ") << "spaces are printed as they are";

    CliRun first1 = record("WH " + quoted(path) + " --index 1");
    EXPECT_EQ(first1["Batai(1)"], "480");
    EXPECT_EQ(first1["Zogen(1)"], "6");

    CliRun beyond = record("WH " + quoted(path) + " --index 3");
    EXPECT_EQ(beyond.status, 0);
    EXPECT_EQ(beyond["File"], "0");
    EXPECT_FALSE(beyond.has("Batai(1)"));

    // WH files take no --time, and the run ends with status 2.
    EXPECT_EQ(record("WH " + quoted(path) + " --time 202401061000").status, 2) << "no snapshots in WH files";
}

// Five horses, 15 bytes apart. --tosu 4 ranks only the first four. Horses 1 and 3 share 13456 and
// both rank 1, and 13501 ranks 3. Horse 2's 00000 ranks 4, last. Horse 5 is left blank. --index 1
// ranks all 18 slots, so 12000 makes horse 5 rank 1 and pushes horse 1 to 2.
TEST(ChangeDump, DataMiningRanksFollowTosu) {
    TempDir tmp;
    RecordBuilder b = change("DM", 303, "1030    ");
    const char* times[] = {"13456", "00000", "13456", "13501", "12000"};
    for (int i = 0; i < 5; ++i) b.put(32 + 15 * i, "0" + std::to_string(i + 1)).put(34 + 15 * i, times[i]);
    auto path = tmp.write("DM202401060511.txt", b.str());

    CliRun four = record("DM " + quoted(path) + " --tosu 4");
    ASSERT_EQ(four.status, 0);
    EXPECT_EQ(four["DataMiningTime(1)"], "1.34.56");
    EXPECT_EQ(four["DataMiningRank(1)"], "1");
    EXPECT_EQ(four["DataMiningRank(2)"], "4");
    EXPECT_EQ(four["DataMiningRank(3)"], "1");
    EXPECT_EQ(four["DataMiningRank(4)"], "3");
    EXPECT_EQ(four["DataMiningRank(5)"], "  ") << "outside the field: no rank";
    EXPECT_EQ(four.countOf("DataMiningRank("), 18);
    EXPECT_EQ(four.countOf("DataMiningGosaM("), 18);

    CliRun all = record("DM " + quoted(path) + " --index 1");
    EXPECT_EQ(all["DataMiningRank(5)"], "1");
    EXPECT_EQ(all["DataMiningRank(1)"], "2");
    EXPECT_EQ(all["DataMiningRank(18)"], "18");
}

TEST(ChangeDump, WeatherLabelComesFromTheWholeFile) {
    TempDir tmp;
    auto we = [](const char* announced, const char* henko, const char* codes) {
        return RecordBuilder("WE", 42)
            .put(3, "1")
            .put(12, "20240106")
            .put(20, "05")
            .put(22, "0102")
            .put(26, announced)
            .put(34, henko)
            .put(35, codes)
            .str();
    };
    // The first record (09:00, change "1") and the last (10:00, change "300" codes) sit in one
    // file.
    auto path = tmp.write("WE2024010605.txt", we("01060900", "1", "120") + we("01061000", "2", "300"));

    CliRun r = record("WE " + quoted(path));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r["Count"], "2");
    // The label is the same from --index 1 as from the default last record, so it is built from
    // the whole file, not from the chosen record.
    EXPECT_EQ(r["Label"], "雨 芝：稍 ダ：");
    EXPECT_EQ(r["HappyoTime"], "10:00");
    EXPECT_EQ(r["KEY"], "0501061000");
    EXPECT_FALSE(r.has("Race")) << "the WE key has no race number";

    CliRun one = record("WE " + quoted(path) + " --index 1");
    EXPECT_EQ(one["File"], "-1");
    EXPECT_EQ(one["HappyoTime"], "09:00");
    EXPECT_EQ(one["Henko"], "天候馬場変更");
    EXPECT_EQ(one["Label"], "雨 芝：稍 ダ：");
}

TEST(ChangeDump, EveryKindPrintsItsMembers) {
    TempDir tmp;
    struct Case {
        const char* kind;
        std::string bytes;
        std::vector<std::pair<const char*, const char*>> expect;
    };
    // Each case adds its kind's fields to the shared change() header. The length is given per
    // kind. Each case lists the members and exact values the dump must print.
    const std::vector<Case> cases = {
        {"AV",
         change("AV", 78, "01060815").put(3, "2").put(36, "07").text(38, "テストウマ"),
         {{"UmaNo", "07"},
          {"Bamei", "テストウマ"},
          {"Ijyo", "競走除外"},
          {"IjyoRyaku", "除"},
          {"KEY", "05110701060815"},
          {"HappyoTime", "01/06 08:15"}}},
        {"JC",
         change("JC", 161, "01061205").put(74, "54001234").text(82, "新人　太郎").put(116, "1"),
         {{"Futan", "54.0"}, {"KisiCode", "01234"}, {"Kisi", "新人　太郎"}, {"Minarai", "☆"}, {"KisiBefore", ""}}},
        {"TC",
         change("TC", 45, "01061110").put(36, "15451525"),
         {{"HassoTime", "15:45"}, {"HassoTimeBefore", "15:25"}, {"KEY", "051101061110"}}},
        {"CC",
         change("CC", 50, "01060700").put(36, "180023200017").put(48, "4"),
         {{"Kyori", "1800"}, {"Track", "ダート 左"}, {"TrackRyakuBefore", "芝"}, {"Jiyu", "その他"}}},
    };
    for (const auto& c : cases) {
        auto path = tmp.write(std::string(c.kind) + ".txt", c.bytes);
        CliRun r = record(std::string(c.kind) + " " + quoted(path));
        ASSERT_EQ(r.status, 0) << c.kind;
        EXPECT_EQ(r["File"], "-1") << c.kind;
        EXPECT_EQ(r["Baba"], "東京") << c.kind;
        for (auto [member, value] : c.expect) EXPECT_EQ(r[member], value) << c.kind << " " << member;
    }
    // A missing file is not an error: status 0 with File=0.
    CliRun missing = record("CC " + quoted(tmp.path() / "none.txt"));
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing["File"], "0");
}

}  // namespace
}  // namespace velbrook
