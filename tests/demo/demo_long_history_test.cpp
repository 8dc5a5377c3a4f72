/*
 * Builds one long-history world per suite, with 110 weeks, 500 horses and seed 11. It checks rules
 * that hold across the whole span: racing age and the gap between runs, jockeys riding only within
 * their active days, yearly and career counts in the person and horse masters, and determinism.
 * dayNo turns YYYYMMDD dates into day numbers, so gaps and activity windows compare as integers.
 * The last test writes a feed to a temp directory and reads the stored files back, which also
 * exercises the writer and the record splitting.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "core/records/atomic_file.h"
#include "core/text/dates.h"
#include "demo/demo_feed.h"
#include "demo/demo_world.h"
#include "feed/feed_format.h"
#include "feed/feed_writer.h"
#include "support/temp_dir.h"

// The long-history generator over two years with small foal crops: horses enter at two and
// retire, riders come and go, the masters published agree with the runs published, and the same
// options give the same world.

namespace velbrook::demo {
namespace {

DemoOptions longOptions() {
    DemoOptions o;
    o.date = "20261212";
    o.seed = 11;
    o.weeks = 110;
    o.horses = 500;
    o.longHistory = true;
    return o;
}

// Dereferences parseDate's result without a check, so callers pass well-formed YYYYMMDD dates; two
// dates a week apart give numbers 7 apart.
long long dayNo(const std::string& date) { return daysFromCivil(*parseDate(date)); }

class DemoLongHistoryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { s_world = new DemoWorld(buildDemoWorld(longOptions())); }
    static void TearDownTestSuite() {
        delete s_world;
        s_world = nullptr;
    }
    static const DemoWorld& world() { return *s_world; }
    static DemoWorld* s_world;
};

DemoWorld* DemoLongHistoryTest::s_world = nullptr;

TEST_F(DemoLongHistoryTest, HorsesRunFromTwoUntilTheyRetireAndThePopulationTurnsOver) {
    const DemoWorld& w = world();
    const long long first = dayNo(w.days.front().date);
    const long long last = dayNo(w.sunday);
    int entered = 0, retired = 0;
    for (const Horse& h : w.horses) {
        // Age is race year minus birth year, so a horse born in 2022 may run from 2024, and in
        // that first year only from June onward.
        const int birthYear = std::stoi(h.birthDate.substr(0, 4));
        long long previous = -1;
        for (int idx : h.runs) {
            const Race& r = w.races[static_cast<std::size_t>(w.runs[static_cast<std::size_t>(idx)].race)];
            const int year = std::stoi(r.key.date.substr(0, 4));
            const int month = std::stoi(r.key.date.substr(4, 2));
            ASSERT_GE(year - birthYear, 2) << h.ketto << " ran at " << r.key.date;
            if (year - birthYear == 2) {
                EXPECT_GE(month, 6) << h.ketto << " ran before the summer at two";
            }
            ASSERT_LE(dayNo(r.key.date), h.retireDay) << h.ketto << " ran after retiring";
            // Each run must come at least 14 days after the horse's previous one.
            ASSERT_GE(dayNo(r.key.date) - previous, 14) << h.ketto << " ran twice within two weeks";
            previous = dayNo(r.key.date);
        }
        if (h.runs.empty()) continue;
        const Race& debut = w.races[static_cast<std::size_t>(w.runs[static_cast<std::size_t>(h.runs.front())].race)];
        // A horse counts as entered if it debuts more than a year after the first racing day, and
        // as retired if its retireDay falls more than 60 days before the final Sunday.
        if (dayNo(debut.key.date) > first + 365) ++entered;
        if (h.retireDay < last - 60) ++retired;
    }
    EXPECT_GE(entered, 500) << "foals of later years reach the races";
    EXPECT_GT(retired, 500) << "horses leave the races";
    // Racing goes on all through: with these small crops some races lack runners, never a day.
    std::map<std::string, int> racesByDay;
    for (const Race& r : w.races) ++racesByDay[r.key.date];
    // Every listed day holds races and every race falls on a listed day, since the map's key count
    // must equal the day count.
    ASSERT_EQ(racesByDay.size(), w.days.size());
    for (const auto& [date, n] : racesByDay) EXPECT_GE(n, 18) << date;
}

TEST_F(DemoLongHistoryTest, JockeysRideOnlyWhileLicensedAndTheColonyChanges) {
    const DemoWorld& w = world();
    const long long first = dayNo(w.days.front().date);
    const long long last = dayNo(w.sunday);
    for (const Runner& run : w.runs) {
        const Person& j = w.jockeys[static_cast<std::size_t>(run.jockey)];
        const long long d = dayNo(w.races[static_cast<std::size_t>(run.race)].key.date);
        // activeFrom and activeTo are day numbers, and both ends are inclusive.
        ASSERT_LE(j.activeFrom, d) << j.code;
        ASSERT_GE(j.activeTo, d) << j.code;
    }
    int started = 0, stopped = 0;
    for (const Person& j : w.jockeys) {
        // Counts jockeys who start after the first racing day or stop before the last one, which
        // shows the roster changes within the span.
        started += j.activeFrom > first;
        stopped += j.activeTo < last;
    }
    EXPECT_GT(started, 0);
    EXPECT_GT(stopped, 0);
    std::set<std::string> trainerCodes;
    // insert's second member is false on a duplicate, so every trainer code must be unique.
    for (const Person& t : w.trainers) EXPECT_TRUE(trainerCodes.insert(t.code).second) << t.code;
    EXPECT_GT(w.trainers.size(), 90u);
    EXPECT_GT(w.owners.size(), 160u);
    EXPECT_FALSE(w.historyTk.empty());
    // Each historyTk list needs 18 or more entries, and every horse must be at least three in the
    // race year, taking the birth year from the first four digits of ketto.
    for (const auto& [sunday, tk] : w.historyTk) {
        EXPECT_GE(tk.entries.size(), 18u) << sunday;
        for (const TkEntry& e : tk.entries) {
            const int age = std::stoi(tk.key.date.substr(0, 4)) - std::stoi(e.ketto.substr(0, 4));
            EXPECT_GE(age, 3) << e.ketto;
        }
    }
}

TEST_F(DemoLongHistoryTest, TheSameOptionsGiveTheSameWorld) {
    const DemoWorld again = buildDemoWorld(longOptions());
    const DemoWorld& w = world();
    ASSERT_EQ(again.runs.size(), w.runs.size());
    ASSERT_EQ(again.horses.size(), w.horses.size());
    // Samples every 97th run rather than all of them, comparing horse, jockey and time.
    for (std::size_t i = 0; i < w.runs.size(); i += 97) {
        EXPECT_EQ(again.runs[i].horse, w.runs[i].horse);
        EXPECT_EQ(again.runs[i].jockey, w.runs[i].jockey);
        EXPECT_EQ(again.runs[i].time, w.runs[i].time);
    }
    EXPECT_EQ(again.horses.back().name, w.horses.back().name);
    DemoOptions other = longOptions();
    other.seed = 12;
    const DemoWorld third = buildDemoWorld(other);
    // The first run's horse and time are folded into one number, which seed 12 must change.
    EXPECT_NE(third.runs.front().horse * 1000 + third.runs.front().time,
              w.runs.front().horse * 1000 + w.runs.front().time);
}

// Where the history holds a whole year, a person's record of that year is its stored runs, nothing
// carried; the career holds more, begun before the history.
TEST_F(DemoLongHistoryTest, PeoplesLastYearIsTheirStoredRunsWhenTheHistoryHoldsIt) {
    const DemoWorld& w = world();
    const std::string asOf = w.saturday;
    const std::string lastYear = std::to_string(std::stoi(asOf.substr(0, 4)) - 1);
    // The history must begin before 1 January of last year, so last year is held in full.
    ASSERT_LT(w.days.front().date, lastYear + "0101");
    std::map<int, std::array<int, 6>> stored;
    for (const Runner& run : w.runs) {
        const Race& r = w.races[static_cast<std::size_t>(run.race)];
        if (r.key.date.compare(0, 4, lastYear) != 0 || run.ijo == '1') continue;
        // Places 1 to 5 fill slots 0 to 4, and any other place, including 0, goes to slot 5; runs
        // with ijo '1' are skipped.
        ++stored[run.jockey][static_cast<std::size_t>(run.kakutei >= 1 && run.kakutei <= 5 ? run.kakutei - 1 : 5)];
    }
    int checked = 0, veterans = 0;
    for (std::size_t j = 0; j < w.jockeys.size() && checked < 40; ++j) {
        const auto it = stored.find(static_cast<int>(j));
        if (it == stored.end()) continue;
        // The test reads chaku[1] as last year and chaku[2] as the career, and expects the stored
        // tally to match last year exactly.
        const PersonData d = jockeyData(w, static_cast<int>(j), asOf);
        EXPECT_EQ(d.chaku[1], it->second) << d.code;
        int thisAndLast = 0, career = 0;
        for (std::size_t s = 0; s < 6; ++s) {
            thisAndLast += d.chaku[0][s] + d.chaku[1][s];
            career += d.chaku[2][s];
        }
        EXPECT_GE(career, thisAndLast) << d.code;
        // A veteran is a jockey active before the history began whose career exceeds this year and
        // last year together, showing that counts from before the history reach only the career.
        veterans += w.jockeys[j].activeFrom < dayNo(w.days.front().date) && career > thisAndLast;
        ++checked;
    }
    EXPECT_EQ(checked, 40);
    EXPECT_GT(veterans, 0);
}

// The masters published with the feed count exactly the past runs published with them.
TEST_F(DemoLongHistoryTest, MastersCareerCountsAgreeWithThePublishedPastRuns) {
    test::TempDir temp;
    DemoFeedSummary summary;
    std::string error;
    // The world is written through a FeedWriter on the temp path, and the stored files listed
    // under "RCVN" are read back.
    ASSERT_TRUE(writeDemoFeed(world(), FeedWriter(temp.path() / "feed"), summary, &error)) << error;
    std::map<std::string, int> careers, pastRuns;
    for (const StoredFileInfo& f : listStoredFiles(temp.path() / "feed", "RCVN")) {
        std::string bytes;
        ASSERT_TRUE(readWholeFile(f.path, bytes));
        for (const std::string& rec : splitFeedRecords(bytes)) {
            if (rec.compare(0, 2, "UM") == 0) {
                ASSERT_GE(rec.size(), 1092u);
                int total = 0;
                // The UM record's six place counts are three-digit fields starting at zero-based
                // offset 1074, ending at 1092, hence the minimum length; the horse id is the 10
                // bytes at offset 11.
                for (int c = 0; c < 6; ++c) total += std::stoi(rec.substr(1074 + 3 * static_cast<std::size_t>(c), 3));
                careers[rec.substr(11, 10)] = total;
            } else if (rec.compare(0, 2, "SE") == 0 && rec.size() > 332 && rec[331] != '1') {
                ++pastRuns[rec.substr(30, 10)];
            }
        }
    }
    ASSERT_GT(careers.size(), 300u);
    int veterans = 0;
    for (const auto& [ketto, total] : careers) {
        const auto it = pastRuns.find(ketto);
        // A horse with no published past runs must have a career total of zero.
        EXPECT_EQ(total, it == pastRuns.end() ? 0 : it->second) << ketto;
        // Horses with 30 or more counted runs are tallied as veterans.
        veterans += total >= 30;
    }
    EXPECT_GT(veterans, 10) << "some of the week's runners have long careers behind them";
}

}  // namespace
}  // namespace velbrook::demo
