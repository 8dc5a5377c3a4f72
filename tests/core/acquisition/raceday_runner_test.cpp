/*
 * Runs RaceDayRunner through a harness morning at one course and checks the stored odds series,
 * the payout files, the fetch minutes and retries, the change notices and the progress grid. It
 * also covers pausing, stopping, and a service key that fails until it is set right, plus the
 * change-list helpers ReadKnownChanges, NewChanges and ChangeListGrid. StepWaiter moves the
 * program clock and the feed's local time together, so Run never waits on real time. The Recorder
 * hook lets a test change feed settings or pause the runner at a chosen fetch, since it runs as
 * each report arrives.
 */
#include "core/acquisition/raceday/raceday_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/acquisition/raceday/raceday_notices.h"
#include "download_test_support.h"

namespace velbrook {
namespace {

using namespace test;

// Records as stored files hold them, each followed by CR LF; an empty list gives an empty string.
std::string join(const std::vector<std::string>& records) {
    std::string s;
    for (const auto& r : records) s += r + "\r\n";
    return s;
}

// Minutes since midnight, the unit MinuteOfDay and the plan use: hm(10, 5) is 605.
int hm(int h, int m) { return h * 60 + m; }

// An RA record of course 05 on 2024-06-08 with the post time as HHMM at offset 874; the fixture
// expects "1005" to make the race off at 10:05.
std::string raWithPost(const std::string& race, const std::string& post) {
    return makeRecord("RA", 1270, {{3, "2"}, {4, "20240606"}, {12, "20240608"}, {20, "05"}, {26, race}, {874, post}});
}
// An O1 snapshot of one race with sale flag '7'; in SetUp class '1' marks an interim snapshot and
// '3' the final one at the post time.
std::string snap(const std::string& race, char cls, const std::string& happyo) {
    return oddsRecord("O1", cls, happyo, '7', "20240608", "05", race);
}
// A scratch record (AV) with the horse number at offset 36 and its name at 38; its notice shows
// them as "03 SCRATCHED".
std::string av(const std::string& race, const std::string& happyo, const std::string& horse, const std::string& name) {
    return makeRecord(
        "AV", 78,
        {{3, "1"}, {4, "20240608"}, {12, "20240608"}, {20, "05"}, {26, race}, {28, happyo}, {36, horse}, {38, name}});
}
// A post-time change record (TC): new post time at 36, old one at 40, so ("1045", "1035") gives
// the notice text 10:35→10:45.
std::string tc(const std::string& race, const std::string& happyo, const std::string& post, const std::string& before) {
    return makeRecord(
        "TC", 45,
        {{3, "1"}, {4, "20240608"}, {12, "20240608"}, {20, "05"}, {26, race}, {28, happyo}, {36, post}, {40, before}});
}
// A jockey change record (JC) with only its key fields and announcement time set.
std::string jc(const std::string& race, const std::string& happyo) {
    return makeRecord("JC", 161, {{3, "1"}, {4, "20240608"}, {12, "20240608"}, {20, "05"}, {26, race}, {28, happyo}});
}
std::string cc(const std::string& race, const std::string& happyo) {
    return makeRecord("CC", 50, {{3, "1"}, {4, "20240608"}, {12, "20240608"}, {20, "05"}, {26, race}, {28, happyo}});
}
// A weather and going record (WE): its key ends at the course, so its notices carry the
// course-only key 2024060805.
std::string we(const std::string& happyo) {
    return makeRecord("WE", 40, {{3, "1"}, {4, "20240608"}, {12, "20240608"}, {20, "05"}, {26, happyo}});
}

// Moves the program's clock and the stand-in's together instead of waiting.
class StepWaiter final : public RaceDayWaiter {
  public:
    explicit StepWaiter(DownloadHarness& h) : m_h(h) {}
    // Returns false at once when cancel is set; otherwise time only moves forward, so a target
    // already passed returns true at once and the runner fetches late instead of rewinding.
    bool waitUntil(const LocalDateTime& at, const std::atomic<bool>& cancel) override {
        if (cancel) return false;
        if (m_h.clock.now() < at) set(m_h, at);
        return true;
    }
    // Sets both clocks: the program's FixedClock and the feed's local text as YYYYMMDDhhmmss, e.g.
    // 09:00 on 2024-06-08 becomes 20240608090000; the feed's millisecond count is left alone.
    static void set(DownloadHarness& h, const LocalDateTime& at) {
        h.clock.set(at);
        char buf[24];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", at.year, at.month, at.day, at.hour, at.minute,
                      at.second);
        h.feedTime.local = buf;
    }

  private:
    DownloadHarness& m_h;
};

// The hook runs after the report is stored, so it already sees that report in `reports`.
struct Recorder final : RaceDayListener {
    void fetched(const RaceDayFetchReport& r) override {
        reports.push_back(r);
        if (onFetched) onFetched(r);
    }
    std::vector<RaceDayFetchReport> reports;
    std::function<void(const RaceDayFetchReport&)> onFetched;

    // Minutes of day, in report order, of one kind and key, the successes by default or the
    // failures with false.
    std::vector<int> minutesOf(RaceDayFetchKind kind, const std::string& key, bool succeeded = true) const {
        std::vector<int> out;
        for (const auto& r : reports) {
            if (r.fetch.kind == kind && r.fetch.key == key && r.succeeded == succeeded) {
                out.push_back(MinuteOfDay(r.at));
            }
        }
        return out;
    }
};

// A morning at one course: race 1 off at 10:05, race 2 at 10:35 until a change puts it back to
// 10:45; a scratch in race 2 at 09:47, between two of its odds fetches.
class RaceDayRunnerTest : public ::testing::Test {
  protected:
    // The feed is switched from the harness's fixed noon clock text to "system", and the clock is
    // put at 09:00 before the meeting table is built.
    void SetUp() override {
        h.feedSettings.clock = "system";
        h.saveSettings();
        StepWaiter::set(h, {2024, 6, 8, 9, 0, 0});
        // The meeting file lists both races; each race file holds its own RA record under the
        // RA<date><course><race> name.
        const std::vector<std::string> ras{raWithPost("01", "1005"), raWithPost("02", "1035")};
        h.writeFile(h.meetingFile(), join(ras));
        h.writeFile(h.race("2024/20240608/RA202406080501.txt"), join({ras[0]}));
        h.writeFile(h.race("2024/20240608/RA202406080502.txt"), join({ras[1]}));
        // Exactly one meeting, course 05 that day, is expected from these files.
        h.meetings = BuildMeetingTable(h.program, h.clock);
        ASSERT_EQ(h.meetings.Count(), 1);

        // Race 1 gets interim snapshots at 08:50, 09:20, 09:40 and 09:55, each announced at its
        // own time, and its final at the 10:05 post.
        for (const char* t : {"0850", "0920", "0940", "0955"}) {
            h.announce("0B30", "202406080501", std::string("20240608") + t + "00",
                       {snap("01", '1', std::string("0608") + t)});
        }
        h.announce("0B30", "202406080501", "20240608100500", {snap("01", '3', "06081005")});
        // Race 2's interims run to 10:40 and its final comes at 10:45, the post time after the
        // change announced at 09:30.
        for (const char* t : {"0850", "1000", "1030", "1040"}) {
            h.announce("0B30", "202406080502", std::string("20240608") + t + "00",
                       {snap("02", '1', std::string("0608") + t)});
        }
        h.announce("0B30", "202406080502", "20240608104500", {snap("02", '3', "06081045")});
        h.announce("0B12", "20240608", "20240608101700", {hr('6', "20240608", "20240608", "05", "01")}, "R1");
        h.announce("0B12", "20240608", "20240608105700", {hr('6', "20240608", "20240608", "05", "02")}, "R2");
        // The post-time change of race 2 at 09:30 and the scratch of its horse 03 at 09:47, both
        // under the day key.
        h.announce("0B14", "20240608", "20240608093000", {tc("02", "06080930", "1045", "1035")}, "C1");
        h.announce("0B14", "20240608", "20240608094700", {av("02", "06080947", "03", "SCRATCHED")}, "C2");
    }

    // The odds series file of a race, ZO<date><course><race>.odz, where the runner gathers its
    // snapshots.
    std::string series(const std::string& race) const {
        return DownloadHarness::read(h.odds("2024/20240608/ZO2024060805" + race + ".odz"));
    }

    DownloadHarness h;
};

TEST_F(RaceDayRunnerTest, WholeMorningThroughTheStandIn) {
    RaceDayRunner runner(*h.env, kSid);
    Recorder rec;
    StepWaiter waiter(h);
    // From 09:30 to 09:45 every odds stream of the service breaks after its first record.
    std::string seriesBeforeFailure;
    int failures = 0;
    // Failure is turned on at race 1's 09:20 report and off at the first report at or after 09:45,
    // each time through the settings file the feed was built from; the series at the start of
    // failure is kept for comparison.
    rec.onFetched = [&](const RaceDayFetchReport& r) {
        const int m = MinuteOfDay(r.at);
        if (m == hm(9, 20) && r.fetch.kind == RaceDayFetchKind::Odds && r.fetch.key == "202406080501") {
            h.feedSettings.failAfter = 1;
            h.feedSettings.failSpec = "0B30";
            h.saveSettings();
            seriesBeforeFailure = series("01");
        }
        if (!r.succeeded && r.fetch.key == "202406080501") {
            ++failures;
            // The broken stream replayed only the oldest snapshot: the stored series stays whole.
            EXPECT_EQ(series("01"), seriesBeforeFailure);
            EXPECT_EQ(r.error, "受信エラー");
        }
        if (m >= hm(9, 45)) {
            h.feedSettings.failAfter = 0;
            h.saveSettings();
        }
    };
    // Run returns Finished when nothing is left to fetch; at least one failure is needed for the
    // retry checks below to test anything.
    EXPECT_EQ(runner.Run(h.meetings, rec, waiter), RaceDayEnd::Finished);
    EXPECT_GE(failures, 1);

    // Every race ends with the series of every snapshot announced, and its results.
    EXPECT_EQ(series("01"), join({snap("01", '1', "06080850"), snap("01", '1', "06080920"), snap("01", '1', "06080940"),
                                  snap("01", '1', "06080955"), snap("01", '3', "06081005")}));
    EXPECT_EQ(series("02"), join({snap("02", '1', "06080850"), snap("02", '1', "06081000"), snap("02", '1', "06081030"),
                                  snap("02", '1', "06081040"), snap("02", '3', "06081045")}));
    // Payouts land in the odds folder as HR<race key>.txt.
    EXPECT_TRUE(h.exists(h.odds("2024/20240608/HR202406080501.txt")));
    EXPECT_TRUE(h.exists(h.odds("2024/20240608/HR202406080502.txt")));

    // The post-time change moved race 2: odds every 2 minutes from 10:30, the final at 11:00.
    const std::vector<int> race2 = rec.minutesOf(RaceDayFetchKind::Odds, "202406080502");
    // 10:44 is the last two-minute slot before the 10:45 post; 11:00 is that post plus the
    // 15-minute results delay (10:05 gives 10:20).
    EXPECT_NE(std::find(race2.begin(), race2.end(), hm(10, 44)), race2.end());
    EXPECT_EQ(race2.back(), hm(11, 0));
    EXPECT_EQ(MinuteOfDay(rec.reports.back().at), hm(11, 0));
    EXPECT_EQ(rec.reports.back().fetch.kind, RaceDayFetchKind::Results);
    // A failed fetch is tried again three minutes later.
    const std::vector<int> failed = rec.minutesOf(RaceDayFetchKind::Odds, "202406080501", false);
    ASSERT_FALSE(failed.empty());
    // Successes and failures share one list, so a retry counts whether it worked or failed again:
    // a failure at 09:30 needs a try at 09:33.
    std::vector<int> tried = rec.minutesOf(RaceDayFetchKind::Odds, "202406080501");
    tried.insert(tried.end(), failed.begin(), failed.end());
    for (int f : failed) EXPECT_NE(std::find(tried.begin(), tried.end(), f + 3), tried.end()) << MinuteText(f);
    // Never two fetches of one race in one minute.
    for (const char* key : {"202406080501", "202406080502"}) {
        // adjacent_find finds two equal neighbouring minutes, which would be two fetches of one
        // race in one minute.
        std::vector<int> all = rec.minutesOf(RaceDayFetchKind::Odds, key);
        EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end()) << key;
    }

    // One notice per change, each from the first changes fetch after its announcement.
    ASSERT_EQ(runner.notices().size(), 2u);
    EXPECT_EQ(runner.notices()[0].kind, "TC");
    EXPECT_EQ(runner.notices()[0].what, "発走時刻変更 10:35→10:45");
    EXPECT_EQ(runner.notices()[1], (ChangeNotice{"AV", "202406080502", "03 SCRATCHED", "出走取消", "06/08 09:47"}));
    // The loop keeps the last report whose first notice is the scratch; announced at 09:47, it is
    // expected from the 09:50 changes fetch.
    int scratchFetch = -1;
    for (const auto& r : rec.reports) {
        if (!r.notices.empty() && r.notices[0].kind == "AV") scratchFetch = MinuteOfDay(r.at);
    }
    EXPECT_EQ(scratchFetch, hm(9, 50));

    // The window's progress per race.
    const Grid progress = RaceDayProgressGrid(runner.races(), runner.progress(), h.folders);
    ASSERT_EQ(progress.rowCount(), 2u);
    EXPECT_EQ(progress.text(1, 0), "東京2R");
    EXPECT_EQ(progress.text(1, 1), "10:45");  // after the change
    EXPECT_EQ(progress.text(1, 2), "5");
    EXPECT_EQ(progress.text(1, 3), "10:40");  // the last interim snapshot
    EXPECT_EQ(progress.text(1, 4), "11:00");
    EXPECT_EQ(progress.text(1, 5), "済");

    // A second run of the same day after its last race finds the final odds and payouts stored:
    // it fetches nothing, and its progress shows every race done.
    const std::string one = series("01"), two = series("02");
    // The second runner starts at 11:30, after race 2's 11:00 results, with the same meeting table
    // and store.
    StepWaiter::set(h, {2024, 6, 8, 11, 30, 0});
    RaceDayRunner again(*h.env, kSid);
    Recorder rec2;
    EXPECT_EQ(again.Run(h.meetings, rec2, waiter), RaceDayEnd::Finished);
    EXPECT_TRUE(rec2.reports.empty());
    const Grid done = RaceDayProgressGrid(again.races(), again.progress(), h.folders);
    ASSERT_EQ(done.rowCount(), 2u);
    EXPECT_EQ(done.text(0, 5), "済");
    EXPECT_EQ(done.text(1, 5), "済");
    EXPECT_EQ(series("01"), one);
    EXPECT_EQ(series("02"), two);
    EXPECT_TRUE(again.notices().empty());
    EXPECT_TRUE(again.Plan(h.meetings).empty());
}

TEST_F(RaceDayRunnerTest, PauseResumesWhereItLeftOffAndStopKeepsTheStore) {
    RaceDayRunner runner(*h.env, kSid);
    Recorder rec;
    StepWaiter waiter(h);
    // Pause is called inside race 1's 09:40 report, so Run returns Paused before race 2's 09:40
    // fetch.
    rec.onFetched = [&](const RaceDayFetchReport& r) {
        if (MinuteOfDay(r.at) == hm(9, 40) && r.fetch.key == "202406080501") runner.Pause();
    };
    EXPECT_EQ(runner.Run(h.meetings, rec, waiter), RaceDayEnd::Paused);
    const std::size_t before = rec.reports.size();
    const std::string stored = series("01");
    // Only what was announced by 09:40 is stored: 08:50 and 09:20 earlier, 09:40 at this fetch.
    EXPECT_EQ(stored, join({snap("01", '1', "06080850"), snap("01", '1', "06080920"), snap("01", '1', "06080940")}));

    // Resumed: the fetches of 09:40 already made are not made again.
    int stops = 0;
    rec.onFetched = [&](const RaceDayFetchReport& r) {
        if (MinuteOfDay(r.at) == hm(9, 50)) ++stops;
    };
    h.observer.onEvents = [&] {
        // A stop pressed while the 09:52 odds of race 1 are being read.
        if (h.clock.now().minute == 52 && h.link->rtOpens.back() == "0B30 202406080501") runner.Stop();
    };
    // The stop lands in a message-loop turn at 09:52 while race 1's stream is open, so that fetch
    // is reported failed and the stored series stays as it was.
    EXPECT_EQ(runner.Run(h.meetings, rec, waiter), RaceDayEnd::Stopped);
    h.observer.onEvents = nullptr;
    EXPECT_GT(rec.reports.size(), before);
    // The resumed run picks up at 09:40 with race 2, the one fetch of that minute not yet made.
    EXPECT_EQ(MinuteOfDay(rec.reports[before].at), hm(9, 40));
    EXPECT_EQ(rec.reports[before].fetch.kind, RaceDayFetchKind::Odds);
    EXPECT_EQ(rec.reports[before].fetch.key, "202406080502");  // race 1 of 09:40 was done before the pause
    EXPECT_FALSE(rec.reports.back().succeeded);
    EXPECT_EQ(rec.reports.back().error, "中止");
    EXPECT_EQ(series("01"), stored);
}

TEST_F(RaceDayRunnerTest, ServiceKeyFailureIsRetriedUntilTheServiceAnswers) {
    // An expired key makes the feed fail initialisation; the runner reports this as a failed fetch
    // with code -302, not as a message box.
    h.feedSettings.serviceKey = ServiceKeyState::Expired;
    h.saveSettings();
    RaceDayRunner runner(*h.env, kSid);
    Recorder rec;
    StepWaiter waiter(h);
    // From the first report at or after 09:06 the key is valid again, so a later retry can
    // succeed.
    rec.onFetched = [&](const RaceDayFetchReport& r) {
        if (MinuteOfDay(r.at) >= hm(9, 6)) {
            h.feedSettings.serviceKey = ServiceKeyState::Ok;
            h.saveSettings();
        }
    };
    // With an end minute of 09:30 Run returns Until, and every report is earlier than 09:30.
    EXPECT_EQ(runner.Run(h.meetings, rec, waiter, hm(9, 30)), RaceDayEnd::Until);
    ASSERT_FALSE(rec.reports.empty());
    EXPECT_FALSE(rec.reports.front().succeeded);
    EXPECT_EQ(rec.reports.front().error, "JvInitエラー:-302");
    EXPECT_TRUE(h.observer.messages.empty());  // no message box waits for a user
    // The retries brought the series up to 09:20 even though the first fetches failed.
    EXPECT_EQ(series("01"), join({snap("01", '1', "06080850"), snap("01", '1', "06080920")}));
    EXPECT_TRUE(rec.reports.back().succeeded);
    EXPECT_LT(MinuteOfDay(rec.reports.back().at), hm(9, 30));
}

// The change list: each change once (a fresh one is also in the store by the time the list is
// read), the latest first whichever way the time is written, only the fresh ones marked.
TEST(RaceDayNoticesTest, ChangeListShowsEachChangeOnceLatestFirst) {
    // Times in both forms: day and time, or time of day only for the weather notice.
    const ChangeNotice scratch{"AV", "202406080503", "03 HORSE", "出走取消", "06/08 08:15"};
    const ChangeNotice post{"TC", "202406080502", "", "発走時刻変更 10:35→10:45", "06/08 10:00"};
    const ChangeNotice weather{"WE", "2024060805", "", "天候・馬場 天候晴 芝良 ダ良", "08:00"};
    const ChangeNotice jockey{"JC", "202406080504", "05 OTHER", "騎手変更 A→B", "06/08 09:00"};
    // The second list holds the fresh notices; only `post` is among them.
    const Grid g = ChangeListGrid({weather, scratch, post, jockey}, {post});
    ASSERT_EQ(g.rowCount(), 4u);
    std::vector<std::string> order;
    // Column 0 is the time, column 1 the course and race; the weather notice, having no race
    // number, shows the course alone.
    for (std::size_t r = 0; r < g.rowCount(); ++r) order.push_back(g.text(r, 0) + " " + g.text(r, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"06/08 10:00 東京2R", "06/08 09:00 東京4R", "06/08 08:15 東京3R",
                                               "08:00 東京"}));
    EXPECT_EQ(g.text(2, 2), "03 HORSE");
    EXPECT_EQ(g.text(0, 3), "発走時刻変更 10:35→10:45");
    // Sorted latest first, the fresh post change is row 0 and the only bold row.
    for (std::size_t r = 0; r < g.rowCount(); ++r) EXPECT_EQ(g.cell(r, 0).bold, r == 0) << r;
    // A fresh notice shows even with no known list, and one notice given twice makes one row.
    EXPECT_EQ(ChangeListGrid({}, {jockey, jockey}).rowCount(), 1u);
}

TEST(RaceDayNoticesTest, NewChangesAreTheOnesNotKnownBefore) {
    DownloadHarness h;
    const std::string day = "2024/20240608/";
    // No day folder yet gives an empty set, and `none` then stands for the state before any change
    // file.
    EXPECT_TRUE(ReadKnownChanges(h.folders, "20240608").empty());  // no folder yet
    const KnownChanges none = ReadKnownChanges(h.folders, "20240608");
    h.writeFile(h.odds(day + "AV20240608050303.txt"), join({av("03", "06080815", "03", "HORSE")}));
    h.writeFile(h.odds(day + "JC20240608050405.txt"), join({jc("04", "06080900")}));
    h.writeFile(h.odds(day + "TC202406080502.txt"), join({tc("02", "06081000", "1045", "1035")}));
    h.writeFile(h.odds(day + "CC202406080507.txt"), join({cc("07", "06080845")}));
    // Two weather records in one file give two notices, one per announcement.
    h.writeFile(h.odds(day + "WE2024060805.txt"), join({we("06080800"), we("06081230")}));
    h.writeFile(h.odds(day + "WH202406080501.txt"), "WH\r\n");  // body weights: no notice
    h.writeFile(h.odds(day + "AV20240608050909.txt"), "AV1");   // cut short: nothing to tell
    const KnownChanges first = ReadKnownChanges(h.folders, "20240608");
    // Everything in `first` is new against `none`, and it comes out in race-key order, the
    // course-only weather key first.
    const std::vector<ChangeNotice> notices = NewChanges(none, first);
    std::vector<std::string> kinds;
    for (const auto& n : notices) kinds.push_back(n.kind + n.raceKey);
    EXPECT_EQ(kinds, (std::vector<std::string>{"WE2024060805", "WE2024060805", "TC202406080502", "AV202406080503",
                                               "JC202406080504", "CC202406080507"}));
    EXPECT_EQ(notices[3].horse, "03 HORSE");
    EXPECT_EQ(notices[3].when, "06/08 08:15");
    EXPECT_EQ(notices[4].horse, "05");
    EXPECT_EQ(notices[4].what.rfind("騎手変更", 0), 0u);
    EXPECT_EQ(notices[5].what.rfind("コース変更", 0), 0u);
    EXPECT_EQ(notices[0].what.rfind("天候・馬場", 0), 0u);
    // The weather record holds the time of day only; the notice carries the day as the others do.
    EXPECT_EQ(notices[0].when, "06/08 08:00");
    EXPECT_EQ(notices[1].when, "06/08 12:30");
    // ChangeNoticeText joins time, course and race, horse and change with single spaces.
    EXPECT_EQ(ChangeNoticeText(notices[3]), "06/08 08:15 東京3R 03 HORSE 出走取消");

    // Read again unchanged: nothing new. A newer record in a file is news; the rest is not.
    EXPECT_TRUE(NewChanges(first, ReadKnownChanges(h.folders, "20240608")).empty());
    // Rewriting the TC file with a record announced at 11:00 makes only that record new; the
    // unchanged files add nothing.
    h.writeFile(h.odds(day + "TC202406080502.txt"), join({tc("02", "06081100", "1055", "1045")}));
    const std::vector<ChangeNotice> later = NewChanges(first, ReadKnownChanges(h.folders, "20240608"));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].what, "発走時刻変更 10:45→10:55");
    // A seven-digit date gives an empty set though the day's folder holds change files.
    EXPECT_TRUE(ReadKnownChanges(h.folders, "2024060").empty());  // not a date
}

}  // namespace
}  // namespace velbrook
