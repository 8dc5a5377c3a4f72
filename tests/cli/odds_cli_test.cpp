/*
 * Runs velbrook-cli record over odds files built with the odds fixture helpers and checks the dump
 * by whole lines and line counts. A file holds several timed snapshots of one odds kind. The tests
 * cover which snapshot is chosen by default, by --time and by --index, how odds and horse
 * combinations are formatted, and the rankings for win, quinella and trifecta. They also check
 * that the unordered kinds print every ordering of each combination with the same value as its
 * sorted form. Dump keeps the raw lines in order, and record puts the subcommand in front of the
 * arguments before running the CLI.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/records/odds_fixture.h"
#include "core/records/odds_readers.h"
#include "support/cli_runner.h"

namespace velbrook::test {
namespace {

// has needs an exact whole-line match, so expected strings must carry the value's padding.
struct Dump {
    int code = -1;
    std::vector<std::string> lines;
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    long countPrefix(const std::string& prefix) const {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }
};

// Arguments go in as separate words, so paths need no quoting here.
Dump record(std::vector<std::string> args) {
    args.insert(args.begin(), "record");
    const CliRun run = runCli(args);
    return Dump{run.code, run.lines()};
}

// One O2 snapshot for 8 runners with odds for three pairs; only pair (1,2) varies, so its value
// shows which snapshot the dump chose.
std::string quinella(std::string_view mmddhhmm, std::string_view odds12) {
    RecordBuilder b = oddsRecord("O2", kO2.length, mmddhhmm, 8);
    putEntry(b, kO2, PairIndex(1, 2), {1, 2}, odds12);
    putEntry(b, kO2, PairIndex(1, 3), {1, 3}, "000500");
    putEntry(b, kO2, PairIndex(2, 3), {2, 3}, "000040");
    return b;
}

TEST(OddsCli, QuinellaSnapshotsByTimeIndexAndLast) {
    TempDir tmp;
    const auto file = tmp.write("UO.odz", quinella("01061000", "000100") + quinella("01061030", "000200") +
                                              quinella("01061100", "000300"))
                          .string();
    // With no option, the last snapshot, 11:00, is dumped.
    Dump last = record({"O2", file});
    ASSERT_EQ(last.code, 0);
    ASSERT_GE(last.lines.size(), 2u);
    EXPECT_EQ(last.lines[0], "File=-1");
    EXPECT_EQ(last.lines[1], "Count=3");
    EXPECT_TRUE(last.has("OddsTime=11:00"));
    // "000300" is read as tenths, so 300 prints right-aligned as 30.0.
    EXPECT_TRUE(last.has("Odds(1,2)=   30.0"));
    // A pair with a horse past the 8 runners prints empty, unlike a runner's pair without odds.
    EXPECT_TRUE(last.has("Odds(1,9)="));  // past the 8 runners
    EXPECT_TRUE(last.has("Odds(17,18)="));
    EXPECT_TRUE(last.has("Odds(4,5)=      "));  // a runner's pair with no odds: blanks kept
    EXPECT_TRUE(last.has("Uma(1,2)= 1- 2"));
    EXPECT_TRUE(last.has("zUma(1)= 1- 2"));
    EXPECT_TRUE(last.has("UmaFlag=7"));
    // 18 × 17 = 306 ordered pairs, while zOdds lists the 153 unordered ones.
    EXPECT_EQ(last.countPrefix("Odds("), 306);  // every ordered pair of 18
    EXPECT_EQ(last.countPrefix("zOdds("), 153);
    // Horses 4..8 have no odds at all (sum 0) and lead; then 2 (30.0 + 4.0), 3 (50.0 + 4.0),
    // 1 (30.0 + 50.0).
    EXPECT_TRUE(last.has("RankUma(1)=4"));
    EXPECT_TRUE(last.has("RankUma(6)=2"));
    // Rank is indexed by horse: horse 3 is 7th, horse 1 with the largest sum is 8th, and a horse
    // past the runners gets 0.
    EXPECT_TRUE(last.has("Rank(3)=7"));
    EXPECT_TRUE(last.has("Rank(1)=8"));
    EXPECT_TRUE(last.has("Rank(9)=0"));
    EXPECT_TRUE(last.has("RankUma(9)=0"));

    // 10:45 falls between snapshots and gets the 10:30 one.
    Dump atTime = record({"O2", file, "--time", "202401061045"});
    EXPECT_TRUE(atTime.has("OddsTime=10:30"));
    EXPECT_TRUE(atTime.has("Odds(1,2)=   20.0"));
    Dump first = record({"O2", file, "--index", "1"});
    EXPECT_TRUE(first.has("OddsTime=10:00"));
    Dump none = record({"O2", file, "--index", "4"});
    EXPECT_EQ(none.lines, (std::vector<std::string>{"File=0", "Count=3"}));
    // --index and --time together are rejected with status 2.
    EXPECT_EQ(record({"O2", file, "--index", "1", "--time", "202401061045"}).code, 2);
    Dump missing = record({"O2", (tmp.path() / "none.odz").string()});
    EXPECT_EQ(missing.code, 0);
    ASSERT_FALSE(missing.lines.empty());
    EXPECT_EQ(missing.lines[0], "File=0");
}

TEST(OddsCli, TrifectaAroundTheAxis) {
    TempDir tmp;
    // Cheaper the lower the last two horses, so the ranking around any axis follows horse order.
    auto line = [](std::string_view t) { return trifectaLine(t, 5, [](int, int b, int c) { return 10 * b + c; }); };
    // Two snapshot lines, each ending in CRLF.
    const auto file = tmp.write("QO.odz", line("01061000") + "\r\n" + line("01061100") + "\r\n").string();
    // The 10:30 request selects the 10:00 snapshot, and axis 3 sets the horse the ranking is built
    // around.
    Dump r = record({"O6", file, "--time", "202401061030", "--axis", "3"});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.has("Count=2"));
    EXPECT_TRUE(r.has("OddsTime=10:00"));
    // 18 × 17 × 16 = 4896 ordered triples.
    EXPECT_EQ(r.countPrefix("Odds("), 4896);
    EXPECT_EQ(r.countPrefix("zUma3("), 4896);
    EXPECT_TRUE(r.has("Odds(1,2,3)=     2.3"));
    EXPECT_TRUE(r.has("Odds(5,4,3)=     4.3"));
    EXPECT_TRUE(r.has("Odds(18,17,16)="));
    EXPECT_TRUE(r.has("Uma(5,4,3)= 5- 4- 3"));
    // RankUma(1) is the axis horse itself, the checked later places follow horse order, and a
    // sixth place is 0 with 5 runners.
    EXPECT_TRUE(r.has("RankUma(1)=3"));
    EXPECT_TRUE(r.has("RankUma(2)=1"));
    EXPECT_TRUE(r.has("RankUma(5)=5"));
    EXPECT_TRUE(r.has("RankUma(6)=0"));
    // Without options the last snapshot and axis 1 are used.
    Dump axis1 = record({"O6", file});
    EXPECT_TRUE(axis1.has("RankUma(1)=1"));
    EXPECT_TRUE(axis1.has("RankUma(2)=2"));
}

TEST(OddsCli, WinAndBracketRankings) {
    TempDir tmp;
    // One O1 snapshot with three runners.
    RecordBuilder b = oddsRecord("O1", vWak::kLength, "01061030", 3);
    // The third runner's odds are dashes rather than digits.
    const char* tan[] = {"0050", "0021", "----"};
    // Each runner's 8-byte entry from 44 holds its two-digit number, four-character odds and
    // two-digit popularity.
    for (int i = 1; i <= 3; ++i)
        b.put(44 + 8 * (i - 1), two(i))
            .put(46 + 8 * (i - 1), tan[i - 1])
            .put(50 + 8 * (i - 1), "0" + std::to_string(i));
    // Brackets 1 and 2 followed by 0030 tenths, which the dump shows as 3.0.
    b.put(604 + 9 * (WakIndex(1, 2) - 1), "1200030");
    const auto file = tmp.write("ZO.odz", b.str()).string();
    Dump r = record({"O1", file});
    ASSERT_EQ(r.code, 0);
    // "0021" prints as 2.1, while the dashed odds print as fixed text and sort as 9999 in
    // SrtTan(3). Places and horses past the three runners print blank or 0.
    for (const char* line : {"Tan(2)=  2.1",       "Tan(3)=\xEF\xBE\x84\xEF\xBE\x98\xEF\xBD\xB9\xEF\xBD\xBC",
                             "Tan(28)=     ",      "TanNinki(1)=1",
                             "NinkiTan(2)=02",     "Odds(1,2)=   3.0",
                             "Wak(1,2)=1-2",       "Odds(8,8)=     ",
                             "SrtTanUma(1)=2",     "SrtTan(1)=2.1",
                             "SrtTan(3)=9999",     "SrtTan(4)=",
                             "SrtTanUma(4)=0",     "WakNinki(1)=1",
                             "WakNinki(2)=2",      "WakColor(2)=#404040",
                             "Wkcfont(2)=#FFFFFF", "UmaOdds=-1",
                             "Week=(土)",          "GetOddsDateJV=2024/01/06 10:30",
                             "LuckeyNumber=6"})
        EXPECT_TRUE(r.has(line)) << line;
    // 8 × 8 = 64 ordered bracket pairs, counting a bracket with itself; FukNinki prints 28 lines
    // even for three runners.
    EXPECT_EQ(r.countPrefix("Odds("), 64);  // every ordered pair of 8 brackets
    EXPECT_EQ(r.countPrefix("FukNinki("), 28);
}

// The members of the unordered kinds take their numbers in either order: the dump prints every
// ordered combination, and each answers what its sorted form answers.
TEST(OddsCli, SymmetricMembersAnswerInEveryOrder) {
    TempDir tmp;
    RecordBuilder wak = oddsRecord("O1", vWak::kLength, "01061030", 8);
    wak.put(604 + 9 * (WakIndex(1, 2) - 1), "1200030");
    // A same-bracket pair, whose orderings collapse to a single name.
    wak.put(604 + 9 * (WakIndex(3, 3) - 1), "3300125");
    RecordBuilder wide = oddsRecord("O3", kO3.length, "01061030", 8);
    putEntry(wide, kO3, PairIndex(1, 3), {1, 3}, "00123");
    putEntry(wide, kO3, PairIndex(2, 8), {2, 8}, "00045");
    RecordBuilder trio = oddsRecord("O5", kO5.length, "01061030", 8);
    putEntry(trio, kO5, TrioIndex(1, 2, 3), {1, 2, 3}, "000123");
    putEntry(trio, kO5, TrioIndex(2, 5, 8), {2, 5, 8}, "004560");

    // One odds kind per case: members names each member that must print in every order, with its
    // expected line count, and sameAs pairs a reversed name whose value must equal the sorted
    // name's.
    struct Case {
        const char* kind;
        std::string record;
        std::vector<std::pair<std::string, long>> members;        // name and its line count
        std::vector<std::pair<std::string, std::string>> sameAs;  // reversed form, sorted form
    };
    const std::vector<Case> cases{
        {"O1", wak.str(), {{"Odds", 64}, {"Wak", 64}}, {{"Odds(2,1)", "Odds(1,2)"}, {"Wak(2,1)", "Wak(1,2)"}}},
        {"O2",
         quinella("01061030", "000300"),
         {{"Odds", 306}, {"Uma", 306}},
         {{"Odds(2,1)", "Odds(1,2)"}, {"Uma(3,2)", "Uma(2,3)"}}},
        {"O3",
         wide.str(),
         {{"WideL", 306}, {"Odds", 306}, {"Uma", 306}},
         {{"WideL(3,1)", "WideL(1,3)"}, {"Odds(8,2)", "Odds(2,8)"}}},
        {"O5",
         trio.str(),
         {{"Odds", 4896}, {"Uma", 4896}},
         {{"Odds(3,1,2)", "Odds(1,2,3)"}, {"Uma(8,2,5)", "Uma(2,5,8)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Dump d = record({c.kind, tmp.write(std::string(c.kind) + ".odz", c.record).string()});
        ASSERT_EQ(d.code, 0);
        std::map<std::string, std::string> values;  // "Name(a,b)" -> value
        for (const std::string& line : d.lines) {
            const std::size_t eq = line.find('=');
            // Only combination members like Name(a,b) are collected; File, Count and other plain
            // members are skipped.
            if (eq != std::string::npos && line.find('(') < eq) values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        for (const auto& [name, count] : c.members) EXPECT_EQ(d.countPrefix(name + "("), count) << name;
        for (const auto& [reversed, sorted] : c.sameAs) {
            ASSERT_TRUE(values.count(reversed)) << reversed;
            // The sorted form must hold real odds rather than only blanks, so the equality below
            // compares an actual value.
            EXPECT_NE(values[sorted], std::string(values[sorted].size(), ' ')) << sorted << " should hold odds";
            EXPECT_EQ(values[reversed], values[sorted]) << reversed;
        }
        // Every printed combination equals each of its other orders.
        for (const auto& [member, value] : values) {
            const std::size_t open = member.find('(');
            const std::string name = member.substr(0, open);
            // Members outside c.members, such as the rankings, have their own numbering and are
            // not checked for symmetry.
            if (std::none_of(c.members.begin(), c.members.end(), [&](const auto& m) { return m.first == name; }))
                continue;
            std::vector<int> nums;
            // Reads the numbers between '(' and ')'; after the last one q points at ')', and p = q
            // + 1 ends the loop.
            for (std::size_t p = open + 1; p < member.size();) {
                std::size_t q = member.find_first_of(",)", p);
                nums.push_back(std::stoi(member.substr(p, q - p)));
                p = q + 1;
            }
            // Sorting first lets next_permutation visit each distinct order once: (2,5,8) gives
            // six names and (3,3) only one.
            std::sort(nums.begin(), nums.end());
            do {
                std::string other = name + "(";
                for (std::size_t i = 0; i < nums.size(); ++i) other += (i ? "," : "") + std::to_string(nums[i]);
                other += ")";
                const auto it = values.find(other);
                // Every order must itself be printed, not only carry the same value when it is
                // present.
                ASSERT_NE(it, values.end()) << other;
                EXPECT_EQ(it->second, value) << member << " vs " << other;
            } while (std::next_permutation(nums.begin(), nums.end()));
        }
    }
}

}  // namespace
}  // namespace velbrook::test
