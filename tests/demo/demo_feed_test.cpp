/*
 * Checks the demo feed generator. Every .jvd file must be a run of fixed-length, CRLF-terminated
 * records of known kinds, the output must be the same bytes for the same options, and payouts,
 * odds, scratchings and horse-master counts must agree with the runs in the world. SetUpTestSuite
 * builds one world and one feed under a shared temp directory, and TearDownTestSuite frees them.
 * Each test reads that shared state, rebuilds records through the data and build functions, and
 * parses them back with the program's readers.
 */
#include "demo/demo_feed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "core/records/atomic_file.h"
#include "core/records/jv_sei.h"
#include "core/records/jv_uma.h"
#include "core/records/odds_index.h"
#include "core/records/odds_readers.h"
#include "core/text/cp932.h"
#include "demo/demo_records.h"
#include "demo/demo_world.h"
#include "support/temp_dir.h"

namespace velbrook::demo {
namespace {

namespace fs = std::filesystem;

// Byte length of each record kind, keyed by its two-letter prefix and counting the closing CRLF. A
// kind missing from this table fails the file check, and every kind listed must appear somewhere
// in the feed.
const std::map<std::string, std::size_t>& recordLengths() {
    static const std::map<std::string, std::size_t> k{
        {"RA", 1272}, {"SE", 555},   {"HR", 719},   {"O1", 962},   {"O2", 2042}, {"O3", 2654},
        {"O4", 4031}, {"O5", 12293}, {"O6", 83285}, {"UM", 1577},  {"KS", 4173}, {"CH", 3862},
        {"BN", 477},  {"RC", 501},   {"HC", 60},    {"TK", 21657}, {"WH", 847},  {"DM", 303},
        {"WE", 42},   {"AV", 78},    {"JC", 161},   {"TC", 45},    {"CC", 50}};
    return k;
}

// Seed 7, three weeks and a fixed date. The suite's world, its first feed and the second feed in
// the reproducibility test all use these same options, so their contents line up.
DemoOptions smallOptions() {
    DemoOptions o;
    o.date = "20261212";
    o.seed = 7;
    o.weeks = 3;
    return o;
}

class DemoFeedTest : public ::testing::Test {
  protected:
    // Runs once before any test; the world is built from the same options as the feed, so the
    // world's races are the feed's races.
    static void SetUpTestSuite() {
        s_world = new DemoWorld(buildDemoWorld(smallOptions()));
        s_temp = new test::TempDir();
        s_dir = s_temp->path();
        DemoFeedSummary summary;
        std::string error;
        // The first feed goes under a/; the reproducibility test writes a second one under b/
        // beside it.
        ASSERT_TRUE(generateDemoFeed(smallOptions(), (s_dir / "a").string(), summary, &error)) << error;
        s_summary = summary;
    }
    static void TearDownTestSuite() {
        delete s_temp;
        s_temp = nullptr;
        delete s_world;
    }

    // Maps each regular file's path, relative to root, to its whole contents, so two trees compare
    // equal only with the same names and the same bytes.
    static std::map<std::string, std::string> filesUnder(const fs::path& root) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            std::string bytes;
            EXPECT_TRUE(readWholeFile(e.path(), bytes));
            out[fs::relative(e.path(), root).string()] = std::move(bytes);
        }
        return out;
    }

    // Returns the first week-0 race with the given race number, or null if there is none.
    static const Race* thisWeekRace(int raceNo) {
        for (const Race& r : s_world->races) {
            if (r.week == 0 && r.key.race == raceNo) return &r;
        }
        return nullptr;
    }

    // Shared by all tests in the suite: set once in SetUpTestSuite and only read afterwards.
    static DemoWorld* s_world;
    static test::TempDir* s_temp;
    static fs::path s_dir;
    static DemoFeedSummary s_summary;
};

DemoWorld* DemoFeedTest::s_world = nullptr;
test::TempDir* DemoFeedTest::s_temp = nullptr;
fs::path DemoFeedTest::s_dir;
DemoFeedSummary DemoFeedTest::s_summary;

TEST_F(DemoFeedTest, SameSeedGivesTheSameBytesAndAnotherSeedDoesNot) {
    DemoFeedSummary summary;
    std::string error;
    ASSERT_TRUE(generateDemoFeed(smallOptions(), (s_dir / "b").string(), summary, &error)) << error;
    auto a = filesUnder(s_dir / "a");
    auto b = filesUnder(s_dir / "b");
    ASSERT_EQ(a.size(), b.size());
    // Comparing the whole maps fails on a file present in only one tree or on a single differing
    // byte.
    EXPECT_TRUE(a == b);

    DemoOptions other = smallOptions();
    other.seed = 8;
    DemoWorld w = buildDemoWorld(other);
    // A different seed is checked on the world alone: the first and last horse names together must
    // differ from seed 7's.
    EXPECT_NE(w.horses.front().name + w.horses.back().name, s_world->horses.front().name + s_world->horses.back().name);
}

TEST_F(DemoFeedTest, EveryFileHoldsWholeRecordsOfTheirKindsLength) {
    std::set<std::string> kinds;
    for (const auto& [name, bytes] : filesUnder(s_dir / "a")) {
        ASSERT_TRUE(name.ends_with(".jvd")) << name;
        std::size_t pos = 0;
        // Walks records back to back: the first two bytes give the kind, the kind gives the
        // length, and the next record starts right after.
        while (pos < bytes.size()) {
            std::string kind = bytes.substr(pos, 2);
            auto it = recordLengths().find(kind);
            ASSERT_NE(it, recordLengths().end()) << name << " has a record of kind '" << kind << "'";
            ASSERT_LE(pos + it->second, bytes.size()) << name;
            // The last two bytes of each record's span must be CRLF, so a wrong length shows up at
            // the first record that falls out of step.
            ASSERT_EQ(bytes.substr(pos + it->second - 2, 2), "\r\n") << name << " " << kind;
            // nothing inside the record ends a line early
            ASSERT_EQ(bytes.find('\n', pos), pos + it->second - 1) << name << " " << kind;
            kinds.insert(kind);
            pos += it->second;
        }
    }
    // every kind the program reads is served
    for (const auto& [kind, length] : recordLengths()) EXPECT_TRUE(kinds.count(kind)) << kind;
    // Both counts must be nonzero, so both the realtime and the stored part of the feed were
    // written.
    EXPECT_GT(s_summary.realtimeFiles, 0);
    EXPECT_GT(s_summary.storedFiles, 0);
}

TEST_F(DemoFeedTest, PayoutsAgreeWithTheResultAndTheFinalOdds) {
    int checked = 0;
    for (const Race& r : s_world->races) {
        if (r.week != 0) continue;
        // byPlace takes only runners with a positive official place, so runners with place 0 are
        // left out of the result.
        HrData hr = payoutData(*s_world, r, '1', r.key.date);
        std::map<int, int> byPlace;  // official place -> horse number
        for (int idx : r.runners) {
            const Runner& run = s_world->runs[static_cast<std::size_t>(idx)];
            if (run.kakutei > 0) byPlace[run.kakutei] = run.umaban;
        }
        // post "HHMM" becomes minutes since midnight for oddsData; for example, 1540 gives
        // 15*60+40 = 940.
        int post = std::stoi(r.post.substr(0, 2)) * 60 + std::stoi(r.post.substr(2, 2));
        vWak o1;
        o1.setBytes(buildO1(oddsData(*s_world, r, post, '3', r.key.date)));
        vUma o2;
        o2.setBytes(buildO2(oddsData(*s_world, r, post, '3', r.key.date)));
        vTan3 o6;
        o6.setBytes(buildO6(oddsData(*s_world, r, post, '3', r.key.date)));

        std::string rec = buildHR(hr);
        // num reads a decimal field by one-based start column and width, so num(105, 9) covers
        // zero-based bytes 104 to 112.
        auto num = [&](int pos, int len) {
            return std::stoll(rec.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len)));
        };
        // The horse number at column 103 must be the winner.
        ASSERT_EQ(num(103, 2), byPlace[1]);
        // win payout per 100 yen = win odds x 100
        EXPECT_EQ(num(105, 9), static_cast<long long>(std::lround(std::stod(o1.Tan(byPlace[1])) * 100)));
        // The quinella pair is stored lowest number first, so the first two places are sorted
        // before comparing; places 7 and 3 appear as 03 then 07.
        int a = std::min(byPlace[1], byPlace[2]), b = std::max(byPlace[1], byPlace[2]);
        EXPECT_EQ(num(246, 2), a);
        EXPECT_EQ(num(248, 2), b);
        EXPECT_EQ(num(250, 9), static_cast<long long>(std::lround(std::stod(o2.Odds(a, b)) * 100)));
        // The trifecta is checked only where a third place exists, and it keeps finishing order,
        // unlike the quinella.
        if (byPlace.count(3)) {
            EXPECT_EQ(num(604, 2), byPlace[1]);
            EXPECT_EQ(num(606, 2), byPlace[2]);
            EXPECT_EQ(num(608, 2), byPlace[3]);
            EXPECT_EQ(num(610, 9), static_cast<long long>(
                                       std::lround(std::stod(o6.Odds(byPlace[1], byPlace[2], byPlace[3])) * 100)));
        }
        ++checked;
    }
    // More than 50 week-0 races must have been checked, so the test cannot pass on an empty set.
    EXPECT_GT(checked, 50);
}

TEST_F(DemoFeedTest, TheFavouriteIsTheFavouriteInEveryBetType) {
    const Race* r = thisWeekRace(11);
    ASSERT_NE(r, nullptr);
    // Odds at minute 600, 10:00, with kind '1'. tanNinki is indexed by horse number minus one,
    // while umaNinki is indexed by the two horse numbers directly.
    OddsData d = oddsData(*s_world, *r, 600, '1', r->key.date);
    int fav = 0;
    for (int h = 1; h <= d.torokuTosu; ++h) {
        if (d.tanNinki[static_cast<std::size_t>(h - 1)] == 1) fav = h;
    }
    ASSERT_GT(fav, 0);
    vUma o2;
    o2.setBytes(buildO2(d));
    vTan3 o6;
    o6.setBytes(buildO6(d));
    // the shortest quinella holds the favourite; the shortest trifecta starts with it
    int bestA = 0, bestB = 0;
    int bestT = 1 << 30;
    for (int a = 1; a <= d.torokuTosu; ++a) {
        for (int b = a + 1; b <= d.torokuTosu; ++b) {
            // umaNinki holds popularity ranks, and rank 1 marks the shortest quinella.
            if (d.umaNinki[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] == 1) {
                bestA = a;
                bestB = b;
            }
        }
    }
    EXPECT_TRUE(bestA == fav || bestB == fav);
    int first = 0;
    for (int a = 1; a <= d.torokuTosu; ++a) {
        for (int b = 1; b <= d.torokuTosu; ++b) {
            for (int c = 1; c <= d.torokuTosu; ++c) {
                if (a == b || a == c || b == c) continue;
                // TrifectaIndex maps an ordered triple to its slot in tan3. Only positive values
                // count, so the lowest of them marks the shortest trifecta and its first horse.
                int v = d.tan3[static_cast<std::size_t>(TrifectaIndex(a, b, c))];
                if (v > 0 && v < bestT) {
                    bestT = v;
                    first = a;
                }
            }
        }
    }
    EXPECT_EQ(first, fav);
}

TEST_F(DemoFeedTest, ScratchedHorsesAreCancelledAndRefunded) {
    int scratched = 0;
    for (const Race& r : s_world->races) {
        if (r.week != 0) continue;
        for (int idx : r.runners) {
            const Runner& run = s_world->runs[static_cast<std::size_t>(idx)];
            // Runners with ijo '1' must show the cancellation text as win odds, carry a refund
            // flag and have no official place.
            if (run.ijo != '1') continue;
            ++scratched;
            vWak o1;
            o1.setBytes(buildO1(oddsData(*s_world, r, 600, '1', r.key.date)));
            EXPECT_EQ(o1.Tan(run.umaban), "ﾄﾘｹｼ");
            std::string hr = buildHR(payoutData(*s_world, r, '1', r.key.date));
            // Refund flags start at column 59 with one byte per horse number, so horse 5 is at
            // zero-based offset 62.
            EXPECT_EQ(hr[static_cast<std::size_t>(59 - 1 + run.umaban - 1)], '1');
            EXPECT_EQ(run.kakutei, 0);
        }
    }
    // At least one runner with ijo '1' must occur in week 0, or the test checks nothing.
    EXPECT_GT(scratched, 0);
}

TEST_F(DemoFeedTest, HorseMastersCountTheStoredRuns) {
    int checked = 0;
    // Takes the first 50 horses that have two or more runs, counted as of Saturday's date.
    for (std::size_t h = 0; h < s_world->horses.size() && checked < 50; ++h) {
        const Horse& horse = s_world->horses[h];
        if (horse.runs.size() < 2) continue;
        std::string asOf = s_world->saturday;
        int before = 0, wins = 0;
        for (int idx : horse.runs) {
            const Runner& run = s_world->runs[static_cast<std::size_t>(idx)];
            const Race& r = s_world->races[static_cast<std::size_t>(run.race)];
            // Only races dated before asOf count, compared as YYYYMMDD strings, and runs with ijo
            // '1' are left out, just as the master is expected to count them.
            if (r.key.date < asOf && run.ijo != '1') {
                ++before;
                wins += run.kakutei == 1;
            }
        }
        JvUma um;
        um.setBytes(buildUM(horseData(*s_world, static_cast<int>(h), asOf)));
        int total = 0;
        // The six ChakuSogo slots together must equal every counted run, and slot 1 must equal the
        // wins.
        for (int c = 1; c <= 6; ++c) total += std::stoi(um.ChakuSogo(c));
        EXPECT_EQ(total, before) << horse.name;
        EXPECT_EQ(std::stoi(um.ChakuSogo(1)), wins) << horse.name;
        EXPECT_EQ(um.KettoNo(), horse.ketto);
        ++checked;
    }
    // An exact 50 also requires the world to supply that many horses with two or more runs.
    EXPECT_EQ(checked, 50);
}

// The TOTAL tab's "逃先差追" counts come from the horse master; the runs it counts must show the
// same styles in their own records (a late closer's runs once read "差" while counted as "追").
TEST_F(DemoFeedTest, HorseMastersCountTheRunningStylesTheRunsShow) {
    // The four style marks in slot order, so a style's index plus one is its Kyakusitu slot in the
    // horse master.
    static const std::string kStyles[4] = {"逃", "先", "差", "追"};
    std::set<std::string> stylesSeen;
    int checked = 0;
    for (std::size_t h = 0; h < s_world->horses.size() && checked < 80; ++h) {
        const Horse& horse = s_world->horses[h];
        if (horse.runs.size() < 2) continue;
        const std::string asOf = s_world->saturday;
        std::array<int, 4> shown{};
        for (int idx : horse.runs) {
            const Runner& run = s_world->runs[static_cast<std::size_t>(idx)];
            const Race& r = s_world->races[static_cast<std::size_t>(run.race)];
            if (r.key.date >= asOf || run.ijo == '1') continue;
            JvSei se;
            // Each past run's style is read back from its own SE record, built with kind '7', not
            // taken from the world.
            se.setBytes(buildSE(runnerData(*s_world, run, '7', r.key.date)));
            const std::string style = se.Kyakusitu();
            const auto at = std::find(std::begin(kStyles), std::end(kStyles), style);
            // A style outside the four fails at once, naming the horse.
            ASSERT_NE(at, std::end(kStyles)) << horse.name << " shows the style '" << style << "'";
            ++shown[static_cast<std::size_t>(at - std::begin(kStyles))];
            stylesSeen.insert(style);
        }
        JvUma um;
        um.setBytes(buildUM(horseData(*s_world, static_cast<int>(h), asOf)));
        // Slot s of the master must equal the number of runs showing kStyles[s-1].
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(std::stoi(um.Kyakusitu(s)), shown[static_cast<std::size_t>(s - 1)])
                << horse.name << " style " << kStyles[s - 1];
        }
        ++checked;
    }
    EXPECT_EQ(checked, 80);
    // Every style occurs, so a style counted in another slot cannot go unseen.
    EXPECT_EQ(stylesSeen.size(), 4u);
}

}  // namespace
}  // namespace velbrook::demo
