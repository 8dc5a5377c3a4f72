#include "core/acquisition/raceday/raceday_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace velbrook {
namespace {

const std::string kDay = "20240608";

int hm(int h, int m) { return h * 60 + m; }

// A day of 36 races at three courses: race r of course c is off at 10:05 + 30 (r - 1) + 10 c.
std::vector<RaceDayRace> threeCourses() {
    std::vector<RaceDayRace> races;
    const char* courses[] = {"05", "06", "08"};
    for (int c = 0; c < 3; ++c) {
        for (int r = 1; r <= 12; ++r) {
            char key[16];
            std::snprintf(key, sizeof key, "%s%s%02d", kDay.c_str(), courses[c], r);
            races.push_back({key, hm(10, 5) + 30 * (r - 1) + 10 * c});
        }
    }
    return races;
}

std::vector<int> oddsMinutesOf(const std::vector<PlannedFetch>& plan, const std::string& key) {
    std::vector<int> out;
    for (const PlannedFetch& f : plan) {
        if (f.kind == RaceDayFetchKind::Odds && f.key == key) out.push_back(f.minute);
    }
    return out;
}

// Runs the plan the way the runner does, jumping to each planned minute; `fails` makes the
// fetches at the given (kind, minute) fail once. Returns every fetch made.
std::vector<PlannedFetch> runDay(std::vector<RaceDayRace> races, const RaceDaySettings& settings, int start,
                                 RaceDayProgress& progress, std::map<int, RaceDayFetchKind> fails = {}) {
    std::vector<PlannedFetch> done;
    int now = start;
    for (int guard = 0; guard < 10000; ++guard) {
        const std::vector<PlannedFetch> plan = PlanRaceDay(kDay, races, settings, progress, now);
        if (plan.empty()) return done;
        const PlannedFetch next = plan.front();
        if (next.minute > now) {
            now = next.minute;
            continue;
        }
        auto it = fails.find(now);
        const bool ok = !(it != fails.end() && it->second == next.kind);
        if (!ok) fails.erase(it);
        RecordRaceDayFetch(progress, next, races, settings, now, ok);
        if (ok) done.push_back(next);
    }
    ADD_FAILURE() << "the plan never ended";
    return done;
}

TEST(RaceDayScheduleTest, OddsSlotsFollowThePostTime) {
    const RaceDaySettings s;
    struct Case {
        const char* name;
        int post;
        RaceDaySettings settings;
        std::vector<int> tail;  // the last slots
        int count;
    };
    RaceDaySettings every5;
    every5.interval = 5;
    const std::vector<Case> cases{
        {"10:05 post: tens until 09:50, then every 2 minutes, final with the results",
         hm(10, 5),
         s,
         {hm(9, 40), hm(9, 50), hm(9, 52), hm(9, 54), hm(9, 56), hm(9, 58), hm(10, 0), hm(10, 2), hm(10, 4),
          hm(10, 20)},
         59 + 8 + 1},
        {"15:30 post, close window starts on a ten",
         hm(15, 30),
         s,
         {hm(15, 10), hm(15, 15), hm(15, 17), hm(15, 19), hm(15, 21), hm(15, 23), hm(15, 25), hm(15, 27), hm(15, 29),
          hm(15, 45)},
         92 + 8 + 1},
        {"interval of 5 minutes", hm(10, 5), every5, {hm(9, 45), hm(9, 50), hm(9, 52)}, -1},
        {"no post time, no slots", -1, s, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> slots = OddsSlots(c.post, c.settings);
        if (c.count >= 0) {
            EXPECT_EQ(static_cast<int>(slots.size()), c.count);
        }
        if (c.tail.empty()) continue;
        if (c.count < 0) {
            // The interval part ends on its own multiple.
            EXPECT_NE(std::find(slots.begin(), slots.end(), c.tail[0]), slots.end());
            EXPECT_NE(std::find(slots.begin(), slots.end(), c.tail[1]), slots.end());
            EXPECT_EQ(std::find(slots.begin(), slots.end(), hm(9, 55)), slots.end());
            continue;
        }
        ASSERT_GE(slots.size(), c.tail.size());
        EXPECT_EQ(std::vector<int>(slots.end() - static_cast<long>(c.tail.size()), slots.end()), c.tail);
        EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end()));
    }
}

TEST(RaceDayScheduleTest, DayOfThirtySixRacesFromNineOClock) {
    const std::vector<RaceDayRace> races = threeCourses();
    const RaceDaySettings s;
    RaceDayProgress progress;
    const std::vector<PlannedFetch> plan = PlanRaceDay(kDay, races, s, progress, hm(9, 0));

    // First the day's changes, then every race's odds at once (the slots since midnight).
    ASSERT_GE(plan.size(), 37u);
    EXPECT_EQ(plan[0], (PlannedFetch{hm(9, 0), RaceDayFetchKind::Changes, kDay, {}}));
    for (std::size_t i = 1; i <= 36; ++i) {
        EXPECT_EQ(plan[i].minute, hm(9, 0));
        EXPECT_EQ(plan[i].kind, RaceDayFetchKind::Odds);
    }
    EXPECT_EQ(plan[1].key, "202406080501");

    // The first race of course 05 (10:05).
    EXPECT_EQ(oddsMinutesOf(plan, "202406080501"),
              (std::vector<int>{hm(9, 0), hm(9, 10), hm(9, 20), hm(9, 30), hm(9, 40), hm(9, 50), hm(9, 52), hm(9, 54),
                                hm(9, 56), hm(9, 58), hm(10, 0), hm(10, 2), hm(10, 4), hm(10, 20)}));
    // Results per day and minute, naming the races whose results are due.
    const auto first = std::find_if(plan.begin(), plan.end(),
                                    [](const PlannedFetch& f) { return f.kind == RaceDayFetchKind::Results; });
    ASSERT_NE(first, plan.end());
    EXPECT_EQ(*first, (PlannedFetch{hm(10, 20), RaceDayFetchKind::Results, kDay, {"202406080501"}}));

    // The last fetch is the last race's results (course 08, race 12 at 15:55); changes end there.
    EXPECT_EQ(plan.back(), (PlannedFetch{hm(16, 10), RaceDayFetchKind::Results, kDay, {"202406080812"}}));
    int lastChanges = 0;
    for (const PlannedFetch& f : plan) {
        if (f.kind == RaceDayFetchKind::Changes) lastChanges = std::max(lastChanges, f.minute);
    }
    EXPECT_EQ(lastChanges, hm(16, 10));
    EXPECT_TRUE(std::is_sorted(plan.begin(), plan.end(),
                               [](const PlannedFetch& a, const PlannedFetch& b) { return a.minute < b.minute; }));
}

TEST(RaceDayScheduleTest, WholeDayFetchesEverySlotOnceAndThenNothing) {
    const std::vector<RaceDayRace> races = threeCourses();
    const RaceDaySettings s;
    RaceDayProgress progress;
    // A failed changes fetch at 09:30 and a failed odds fetch at 12:00 are tried again later.
    const std::vector<PlannedFetch> done = runDay(
        races, s, hm(9, 0), progress, {{hm(9, 30), RaceDayFetchKind::Changes}, {hm(12, 0), RaceDayFetchKind::Odds}});

    std::map<std::string, std::vector<int>> odds;
    std::vector<int> changes;
    std::map<std::string, int> results;
    for (const PlannedFetch& f : done) {
        if (f.kind == RaceDayFetchKind::Odds) odds[f.key].push_back(f.minute);
        if (f.kind == RaceDayFetchKind::Changes) changes.push_back(f.minute);
        if (f.kind == RaceDayFetchKind::Results) {
            for (const auto& k : f.races) ++results[k];
        }
    }
    ASSERT_EQ(odds.size(), 36u);
    for (const RaceDayRace& r : races) {
        SCOPED_TRACE(r.key);
        const std::vector<int>& m = odds[r.key];
        // Never twice in one minute, and the last one is the final odds with the results.
        EXPECT_TRUE(std::adjacent_find(m.begin(), m.end(), [](int a, int b) { return a >= b; }) == m.end());
        EXPECT_EQ(m.back(), r.postMinute + s.resultsDelay);
        EXPECT_EQ(results[r.key], 1);
        EXPECT_TRUE(progress.resultsDone.count(r.key));
    }
    EXPECT_TRUE(std::find(changes.begin(), changes.end(), hm(9, 30)) == changes.end());
    EXPECT_TRUE(std::find(changes.begin(), changes.end(), hm(9, 33)) != changes.end());  // the retry
    EXPECT_EQ(changes.back(), hm(16, 10));
    EXPECT_TRUE(progress.retryAt.empty());
    // Done: nothing more is planned, whatever the time.
    EXPECT_TRUE(PlanRaceDay(kDay, races, s, progress, hm(16, 30)).empty());
    EXPECT_TRUE(PlanRaceDay(kDay, races, s, progress, hm(9, 0)).empty());
}

TEST(RaceDayScheduleTest, FailedFetchIsRetriedLaterAndPassedSlotsGather) {
    const std::vector<RaceDayRace> races{{"202406080501", hm(10, 5)}};
    const RaceDaySettings s;
    RaceDayProgress progress;
    const PlannedFetch odds{hm(9, 50), RaceDayFetchKind::Odds, "202406080501", {"202406080501"}};
    RecordRaceDayFetch(progress, odds, races, s, hm(9, 50), false);
    // Not before 09:53; the 09:52 slot goes into the retry.
    EXPECT_EQ(
        oddsMinutesOf(PlanRaceDay(kDay, races, s, progress, hm(9, 51)), "202406080501"),
        (std::vector<int>{hm(9, 53), hm(9, 54), hm(9, 56), hm(9, 58), hm(10, 0), hm(10, 2), hm(10, 4), hm(10, 20)}));
    RecordRaceDayFetch(progress, odds, races, s, hm(9, 53), true);
    EXPECT_EQ(oddsMinutesOf(PlanRaceDay(kDay, races, s, progress, hm(9, 53)), "202406080501").front(), hm(9, 54));
    // Results that fail stay planned; a success done before a race's results time does not
    // count for that race.
    const PlannedFetch res{hm(10, 20), RaceDayFetchKind::Results, kDay, {"202406080501"}};
    RecordRaceDayFetch(progress, res, races, s, hm(10, 19), true);
    EXPECT_FALSE(progress.resultsDone.count("202406080501"));
    RecordRaceDayFetch(progress, res, races, s, hm(10, 20), false);
    const auto plan = PlanRaceDay(kDay, races, s, progress, hm(10, 21));
    ASSERT_FALSE(plan.empty());
    EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [](const PlannedFetch& f) {
        return f.kind == RaceDayFetchKind::Results && f.minute == hm(10, 23);
    }));
}

TEST(RaceDayScheduleTest, PostTimeChangeMovesThePlan) {
    std::vector<RaceDayRace> races{{"202406080501", hm(10, 5)}, {"202406080502", hm(10, 35)}};
    const RaceDaySettings s;
    RaceDayProgress progress;
    progress.lastOdds["202406080501"] = hm(9, 40);
    progress.lastChanges = hm(9, 40);
    const auto before = PlanRaceDay(kDay, races, s, progress, hm(9, 41));
    EXPECT_EQ(oddsMinutesOf(before, "202406080501").front(), hm(9, 50));
    races[0].postMinute = hm(10, 15);  // put back ten minutes
    const auto after = PlanRaceDay(kDay, races, s, progress, hm(9, 41));
    EXPECT_EQ(oddsMinutesOf(after, "202406080501"),
              (std::vector<int>{hm(9, 50), hm(10, 0), hm(10, 2), hm(10, 4), hm(10, 6), hm(10, 8), hm(10, 10),
                                hm(10, 12), hm(10, 14), hm(10, 30)}));
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const PlannedFetch& f) {
        return f.kind == RaceDayFetchKind::Results && f.minute == hm(10, 30) &&
               f.races == std::vector<std::string>{"202406080501"};
    }));
    // The other race is not touched.
    EXPECT_EQ(oddsMinutesOf(before, "202406080502"), oddsMinutesOf(after, "202406080502"));
}

// A change announced between two odds fetches of a race is fetched before the second one, so
// the odds of a scratched horse are never the newest thing the user sees about it.
TEST(RaceDayScheduleTest, ChangesComeBetweenTwoOddsFetches) {
    const std::vector<RaceDayRace> races = threeCourses();
    const RaceDaySettings s;
    RaceDayProgress progress;
    const std::vector<PlannedFetch> done = runDay(races, s, hm(9, 0), progress);
    for (const RaceDayRace& r : races) {
        int previous = -1;
        for (const PlannedFetch& f : done) {
            if (f.kind != RaceDayFetchKind::Odds || f.key != r.key) continue;
            if (previous >= 0 && f.minute - previous > s.changesInterval) {
                const bool between = std::any_of(done.begin(), done.end(), [&](const PlannedFetch& c) {
                    return c.kind == RaceDayFetchKind::Changes && c.minute > previous && c.minute <= f.minute;
                });
                EXPECT_TRUE(between) << r.key << " " << MinuteText(previous) << "-" << MinuteText(f.minute);
            }
            previous = f.minute;
        }
    }
}

// Started after the day's last race: what the store lacks is fetched once, then nothing.
TEST(RaceDayScheduleTest, AfterTheLastRaceOnlyWhatIsMissingIsFetchedOnce) {
    std::vector<RaceDayRace> races = threeCourses();  // the last results are due at 16:10
    const RaceDaySettings s;
    for (RaceDayRace& r : races) r.finalOddsStored = r.payoutsStored = true;
    EXPECT_TRUE(PlanRaceDay(kDay, races, s, {}, hm(17, 30)).empty());

    races[3].finalOddsStored = false;
    races[20].finalOddsStored = false;
    races[35].payoutsStored = false;
    const std::vector<PlannedFetch> plan = PlanRaceDay(kDay, races, s, {}, hm(17, 30));
    EXPECT_EQ(plan, (std::vector<PlannedFetch>{{hm(17, 30), RaceDayFetchKind::Changes, kDay, {}},
                                               {hm(17, 30), RaceDayFetchKind::Odds, races[3].key, {races[3].key}},
                                               {hm(17, 30), RaceDayFetchKind::Odds, races[20].key, {races[20].key}},
                                               {hm(17, 30), RaceDayFetchKind::Results, kDay, {races[35].key}}}));
    RaceDayProgress progress;
    EXPECT_EQ(runDay(races, s, hm(17, 30), progress), plan);
    EXPECT_TRUE(PlanRaceDay(kDay, races, s, progress, hm(17, 31)).empty());

    // Nothing stored of a race run: its final odds and the results, once.
    const std::vector<RaceDayRace> bare{{"202406080501", hm(10, 5)}};
    EXPECT_EQ(PlanRaceDay(kDay, bare, s, {}, hm(17, 30)),
              (std::vector<PlannedFetch>{{hm(17, 30), RaceDayFetchKind::Changes, kDay, {}},
                                         {hm(17, 30), RaceDayFetchKind::Odds, "202406080501", {"202406080501"}},
                                         {hm(17, 30), RaceDayFetchKind::Results, kDay, {"202406080501"}}}));
    // Before a race is run, what the store holds does not shorten its day.
    std::vector<RaceDayRace> morning{{"202406080501", hm(10, 5), true, true}};
    EXPECT_EQ(oddsMinutesOf(PlanRaceDay(kDay, morning, s, {}, hm(9, 50)), "202406080501"),
              (std::vector<int>{hm(9, 50), hm(9, 52), hm(9, 54), hm(9, 56), hm(9, 58), hm(10, 0), hm(10, 2), hm(10, 4),
                                hm(10, 20)}));
}

TEST(RaceDayScheduleTest, OtherDaysAndRacesWithoutPostTimeAreNotPlanned) {
    const std::vector<RaceDayRace> races{{"202406090501", hm(10, 5)}, {"202406080502", -1}};
    EXPECT_TRUE(PlanRaceDay(kDay, races, {}, {}, hm(9, 0)).empty());
}

TEST(RaceDayScheduleTest, MinuteTexts) {
    const std::vector<std::pair<std::string, int>> cases{{"10:05", 605}, {"1005", 605}, {"00:00", 0},  {"23:59", 1439},
                                                         {"24:00", -1},  {"10:60", -1}, {"1:05", -1},  {"", -1},
                                                         {"ab:cd", -1},  {"10-05", -1}, {"100500", -1}};
    for (const auto& [text, minute] : cases) EXPECT_EQ(MinuteOf(text), minute) << text;
    EXPECT_EQ(MinuteText(605), "10:05");
    EXPECT_EQ(MinuteText(-1), "");
}

}  // namespace
}  // namespace velbrook
