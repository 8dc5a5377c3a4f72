/*
 * Builds one eight-week demo world for the whole suite and checks it against the shape of a real
 * season: each race has one or two front-runners and the running styles fall in set shares, horse
 * masters count the styles of stored runs, and jockey, trainer and owner records hold at least the
 * stored placings. It also checks that the one course change shows its old course on the card and
 * its new one in the result. The world is built in SetUpTestSuite and freed in TearDownTestSuite,
 * so tests only read it through world(). A run counts as stored when its race is dated before the
 * world's Saturday.
 */
#include "demo/demo_world.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "core/records/code_tables.h"
#include "core/records/jv_uma.h"
#include "demo/demo_records.h"

// The demo world against what a season of real racing looks like: how races are run, what the
// people's and owners' records add up to, and race-day changes that change something.

namespace velbrook::demo {
namespace {

DemoOptions seasonOptions() {
    DemoOptions o;
    o.date = "20261212";
    o.seed = 3;
    // Eight weeks of racing must give more than the 5000 runs the style test asserts, and enough
    // people and horses for the count checks.
    o.weeks = 8;
    return o;
}

class DemoWorldTest : public ::testing::Test {
  protected:
    // Built once and shared read-only by every test; a test that changed it would change the other
    // tests' inputs.
    static void SetUpTestSuite() { s_world = new DemoWorld(buildDemoWorld(seasonOptions())); }
    static void TearDownTestSuite() {
        delete s_world;
        s_world = nullptr;
    }
    static const DemoWorld& world() { return *s_world; }
    static DemoWorld* s_world;
};

DemoWorld* DemoWorldTest::s_world = nullptr;

// Runners are referenced by index into w.runs, both from a race's runner list and from a horse's
// run list.
const Runner& runOf(const DemoWorld& w, int idx) { return w.runs[static_cast<std::size_t>(idx)]; }

TEST_F(DemoWorldTest, OneOrTwoLeadersARaceAndTheRestInRealShares) {
    const DemoWorld& w = world();
    std::map<char, int> styles;
    int runs = 0, races = 0, duels = 0;
    for (const Race& r : w.races) {
        int leaders = 0;
        for (int idx : r.runners) {
            const Runner& run = runOf(w, idx);
            // A runner whose ijo is not '0' did not run, so it must have no style and is left out
            // of the shares and the leader count.
            if (run.ijo != '0') {
                EXPECT_EQ(run.style, '0') << r.key.key() << " " << run.umaban << " did not run the race";
                continue;
            }
            ASSERT_TRUE(run.style >= '1' && run.style <= '4') << r.key.key() << " " << run.umaban;
            // Style '1' counts as a front-runner, and each race must have one or two of them.
            leaders += run.style == '1';
            ++styles[run.style];
            ++runs;
        }
        EXPECT_GE(leaders, 1) << r.key.key();
        EXPECT_LE(leaders, 2) << r.key.key();
        duels += leaders == 2;
        ++races;
    }
    ASSERT_GT(runs, 5000);
    EXPECT_GT(duels, 0) << "two front-runners now and then";
    // Two front-runners must stay the exception, in fewer than a third of races.
    EXPECT_LT(duels, races / 3);
    const std::map<char, std::pair<double, double>> shares{
        {'1', {0.05, 0.13}}, {'2', {0.20, 0.40}}, {'3', {0.25, 0.45}}, {'4', {0.15, 0.40}}};
    // Each style's share is taken over all runners who ran, not per race.
    for (const auto& [style, band] : shares) {
        const double share = static_cast<double>(styles[style]) / runs;
        EXPECT_GE(share, band.first) << style;
        EXPECT_LE(share, band.second) << style;
    }
}

TEST_F(DemoWorldTest, HorseMastersCountTheStylesOfTheStoredRuns) {
    const DemoWorld& w = world();
    const std::string asOf = w.saturday;
    int checked = 0, mixed = 0;
    // Only horses with at least three runs are checked, and the loop stops after 200 of them.
    for (std::size_t h = 0; h < w.horses.size() && checked < 200; ++h) {
        const Horse& horse = w.horses[h];
        if (horse.runs.size() < 3) continue;
        std::array<int, 4> expected{};
        for (int idx : horse.runs) {
            const Runner& run = runOf(w, idx);
            const Race& r = w.races[static_cast<std::size_t>(run.race)];
            // Runs on or after asOf are not stored yet, and style '0' marks a horse that did not
            // run, so neither adds to the expected counts.
            if (r.key.date >= asOf || run.style == '0') continue;
            // each run's record carries the style it was run in
            const std::string se = buildSE(runnerData(w, run, '7', r.key.date));
            EXPECT_EQ(se[552], run.style) << horse.name << " " << r.key.key();
            ++expected[static_cast<std::size_t>(run.style - '1')];
        }
        JvUma um;
        // The horse master built as of the Saturday must report, for each of the four styles,
        // exactly the number of stored runs in that style.
        um.setBytes(buildUM(horseData(w, static_cast<int>(h), asOf)));
        int kinds = 0;
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(std::stoi(um.Kyakusitu(s)), expected[static_cast<std::size_t>(s - 1)]) << horse.name << " " << s;
            kinds += expected[static_cast<std::size_t>(s - 1)] > 0;
        }
        // A horse with runs in more than one style counts as mixed, and at least one such horse
        // must exist.
        mixed += kinds > 1;
        ++checked;
    }
    EXPECT_EQ(checked, 200);
    EXPECT_GT(mixed, 0) << "a horse is not always ridden the same way";
}

struct Counted {
    // Placing tallies in six slots, first to fifth and then everything else, kept separately for
    // the race's calendar year and the year before.
    std::array<int, 6> thisYear{}, lastYear{};
};

// The placings of the stored runs before `asOf`, by jockey, trainer and owner.
void countStored(const DemoWorld& w, const std::string& asOf, std::map<int, Counted>& jockeys,
                 std::map<int, Counted>& trainers, std::map<int, Counted>& owners) {
    const std::string year = asOf.substr(0, 4);
    // Years are compared by the first four characters of the date strings, so an asOf of 20261212
    // counts 2026 races as this year and 2025 races as last year.
    const std::string lastYear = std::to_string(std::stoi(year) - 1);
    for (const Runner& run : w.runs) {
        const Race& r = w.races[static_cast<std::size_t>(run.race)];
        // Only runs with ijo '1' are skipped. Other non-runners still count, in slot 5 unless
        // their kakutei is 1 to 5.
        if (r.key.date >= asOf || run.ijo == '1') continue;
        // kakutei 1 to 5 maps to slots 0 to 4, and anything else, 0 included, goes to slot 5.
        const std::size_t slot = run.kakutei >= 1 && run.kakutei <= 5 ? static_cast<std::size_t>(run.kakutei - 1) : 5;
        const Horse& h = w.horses[static_cast<std::size_t>(run.horse)];
        // One run adds to three tallies: its jockey's, its horse's trainer's and its horse's
        // owner's. operator[] creates a zeroed entry for a person seen for the first time.
        for (Counted* c : {&jockeys[run.jockey], &trainers[h.trainer], &owners[h.owner]}) {
            if (r.key.date.compare(0, 4, year) == 0) ++c->thisYear[slot];
            if (r.key.date.compare(0, 4, lastYear) == 0) ++c->lastYear[slot];
        }
    }
}

int total(const std::array<int, 6>& c) { return c[0] + c[1] + c[2] + c[3] + c[4] + c[5]; }

TEST_F(DemoWorldTest, PeoplesYearsAndCareersHoldTheStoredRunsAndMoreBeforeThem) {
    const DemoWorld& w = world();
    const std::string asOf = w.saturday;
    std::map<int, Counted> jockeys, trainers, owners;
    countStored(w, asOf, jockeys, trainers, owners);
    struct Kind {
        const char* name;
        const std::map<int, Counted>& stored;
        std::function<PersonData(int)> record;
    };
    // record wraps the matching data builder, so jockeys and trainers go through the same loop
    // over chaku rows 0, 1 and 2.
    for (const Kind& kind : {Kind{"jockey", jockeys, [&](int p) { return jockeyData(w, p, asOf); }},
                             Kind{"trainer", trainers, [&](int p) { return trainerData(w, p, asOf); }}}) {
        int withLastYear = 0;
        for (const auto& [person, counted] : kind.stored) {
            const PersonData d = kind.record(person);
            for (std::size_t s = 0; s < 6; ++s) {
                // the stored runs of this year are in it, and the career holds both years
                EXPECT_GE(d.chaku[0][s], counted.thisYear[s]) << kind.name << " " << d.code << " slot " << s;
                EXPECT_GE(d.chaku[2][s], d.chaku[0][s] + d.chaku[1][s]) << kind.name << " " << d.code << " slot " << s;
            }
            // The stored season began in the autumn: the year before it and its first months
            // were raced too.
            EXPECT_GT(total(d.chaku[0]), total(counted.thisYear)) << kind.name << " " << d.code;
            withLastYear += total(d.chaku[1]) > 0;
        }
        // More than nine in ten of the people must show a last year. Integer division floors here:
        // 25 people give 22, so at least 23 must pass.
        EXPECT_GT(withLastYear, static_cast<int>(kind.stored.size()) * 9 / 10) << kind.name;
    }
    int longerCareers = 0;
    for (const auto& [owner, counted] : owners) {
        const BnData d = ownerData(w, owner, asOf);
        // The owner record has two chaku rows. Row 0 is tied to asOf's year by setYear, and row 1
        // must hold at least row 0 in every slot and in prize money.
        EXPECT_EQ(d.setYear[0], std::stoi(asOf.substr(0, 4)));
        for (std::size_t s = 0; s < 6; ++s) {
            EXPECT_GE(d.chaku[0][s], counted.thisYear[s]) << d.code;
            EXPECT_GE(d.chaku[1][s], d.chaku[0][s]) << d.code;
        }
        EXPECT_GE(d.honsyokin[1], d.honsyokin[0]) << d.code;
        // An owner counts as having a longer career only when prize money in row 1 is strictly
        // above row 0.
        longerCareers += d.honsyokin[1] > d.honsyokin[0];
    }
    EXPECT_GT(longerCareers, static_cast<int>(owners.size()) * 9 / 10) << "owners raced before this year";
}

TEST_F(DemoWorldTest, ACourseChangeChangesTheCourseAndTheRaceIsRunOnTheNewOne) {
    const DemoWorld& w = world();
    int changes = 0;
    for (const Race& r : w.races) {
        // Only a race with a trackCdBefore has changed course, and the season must hold exactly
        // one.
        if (r.trackCdBefore.empty()) continue;
        ++changes;
        // Old and new are compared as short track name plus distance, so a change of either one
        // shows.
        const std::string before = TrackRyakuName(r.trackCdBefore) + std::to_string(r.kyoriBefore);
        const std::string after = TrackRyakuName(r.trackCd) + std::to_string(r.kyori);
        EXPECT_NE(before, after) << r.key.key();
        // the card shows the course first announced, the result the course run
        const RaData card = raceData(w, r, '2', w.saturday);
        EXPECT_EQ(card.trackCd, r.trackCdBefore);
        EXPECT_EQ(card.kyori, r.kyoriBefore);
        const RaData result = raceData(w, r, '7', w.sunday);
        EXPECT_EQ(result.trackCd, r.trackCd);
        EXPECT_EQ(result.kyori, r.kyori);
        // The course-change record is built from the race's new and old distance and track, and
        // its two six-character fields for them must differ.
        const std::string cc =
            buildCC(CcData{r.key, r.key.date, "12130845", r.kyori, r.kyoriBefore, r.trackCd, r.trackCdBefore, '4'});
        EXPECT_NE(cc.substr(35, 6), cc.substr(41, 6)) << "distance and track after and before";
        // winners' times are the new course's: a dirt mile and a half is not run in turf time
        for (int idx : r.runners) {
            const Runner& run = runOf(w, idx);
            if (run.kakutei != 1) continue;
            // Looks for an unchanged race with the same distance, surface, siba and dirt values
            // and joken 999 status. If several match, the last one in the list is used.
            const Race* same = nullptr;
            for (const Race& o : w.races) {
                if (&o != &r && o.trackCdBefore.empty() && o.kyori == r.kyori && o.isDirt() == r.isDirt() &&
                    o.siba == r.siba && o.dirt == r.dirt && (o.joken == 999) == (r.joken == 999))
                    same = &o;
            }
            ASSERT_NE(same, nullptr);
            int other = 0;
            for (int j : same->runners) {
                if (runOf(w, j).kakutei == 1) other = runOf(w, j).time;
            }
            // Stored times keep minutes above the thousands and tenths below, so 1234 becomes 600
            // + 234 = 834 tenths. The two winners must be within 30 tenths, which is three
            // seconds.
            auto tenths = [](int stored) { return stored / 1000 * 600 + stored % 1000; };
            EXPECT_NEAR(tenths(run.time), tenths(other), 30) << r.key.key() << " against " << same->key.key();
        }
    }
    EXPECT_EQ(changes, 1) << "one course change on the Sunday";
}

}  // namespace
}  // namespace velbrook::demo
