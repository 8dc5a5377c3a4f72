/*
 * Tests for loading one race day's runners from the store and the views built on them. The fixture
 * writes runner records through the store, and LoadDayRunners reads them into a DayUma. A DayUma
 * holds one row per runner plus jockey and trainer grids. ShowJockey and ShowTrainer take that
 * DayUma together with person master files and return a grid of rides and a profile text. Other
 * tests cover the progress callback, staleness by date, handing the lists to a race window, and
 * the watched-horse search.
 */
#include "core/race/day_runners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "core/race/show_race.h"
#include "core/race/watch_list.h"

namespace velbrook {
namespace {

using testing::RaceStore;

// Every race key and the staleness checks use this date, so the loaded table belongs to this day.
constexpr const char* kDate = "20240526";
// Background colour expected on the horse name and placing cells of a ride that finished first.
constexpr Rgb kRank1 = 0xFFC0C0;

// Collects the text of one column from top to bottom so a whole column can be compared at once.
std::vector<std::string> column(const Grid& g, std::size_t col) {
    std::vector<std::string> v;
    for (std::size_t r = 0; r < g.rowCount(); ++r) v.push_back(g.text(r, col));
    return v;
}

// A race day at two courses: course 08 (京都) races 1 and 2, course 05 (東京) races 1 to 5, each
// with three runners. Jockey 01001 rides horse 1 of every Tokyo race; the others ride one each.
class DayRunnersTest : public ::testing::Test {
  protected:
    // Holds the folders that both the writing helpers and the loading and showing calls read.
    RaceStore store;

    // Jockey and trainer codes are built from course, race and horse number. For example, course
    // "05", race 2, horse 3 gives kisiCode "09523" and chokCode "05203". Popularity is 4 - n, so
    // horse 1 is third favourite and horse 3 is favourite.
    static demo::SeData runner(const std::string& baba, int race, int n, char dataKubun = '7') {
        demo::SeData d = RaceStore::runner(RaceStore::key(kDate, baba, race), n, 3, dataKubun);
        d.bamei = "ホース" + baba + RaceStore::twoDigit(race) + std::to_string(n);
        // substr(1) drops the leading digit of the course code, so each course's rides get their
        // own codes, such as "09811" for course 08, race 1, horse 1.
        d.kisiCode = "09" + baba.substr(1) + std::to_string(race) + std::to_string(n);
        d.kisiRyaku = "K" + d.kisiCode;  // names are 8 bytes at most
        // The course is not part of this code, so race 1 horse 1 has trainer "05101" at both
        // courses. That gives six trainers with two runners, nine with one, and fifteen trainer
        // rows in all.
        d.chokCode = "05" + std::to_string(race) + "0" + std::to_string(n);
        d.chokRyaku = "T" + d.chokCode;
        d.kakutei = n;
        d.nyusen = n;
        d.ninki = 4 - n;
        return d;
    }
    // Each runner is stored under its race key, with the two-digit horse number naming the file.
    void put(const demo::SeData& d) {
        store.put(RaceArea::Race, "SE", d.key.key(), demo::buildSE(d), RaceStore::twoDigit(d.umaban));
    }
    // This writes 2 + 5 races of three runners each, 21 in all. The adjust hook runs after the
    // Tokyo jockey override, so a test can change any field, including the jockey.
    void putDay(const std::function<void(demo::SeData&)>& adjust = {}) {
        // 京都 is written before 東京, so the expected 東京-first order has to come from the loader's
        // sort and not from the order the files were written.
        for (const auto& [baba, races] : {std::pair{"08", 2}, std::pair{"05", 5}}) {
            for (int race = 1; race <= races; ++race) {
                for (int n = 1; n <= 3; ++n) {
                    demo::SeData d = runner(baba, race, n);
                    if (std::string(baba) == "05" && n == 1) {
                        d.kisiCode = "01001";
                        d.kisiRyaku = "試験太";
                    }
                    if (adjust) adjust(d);
                    put(d);
                }
            }
        }
    }
    // Writes a jockey master file at the path JockeyPath gives for the code; ShowJockey reads the
    // profile from this file.
    void putJockey(const std::string& code, const std::string& birth) {
        demo::PersonData p;
        p.code = code;
        p.makeDate = "20240520";
        p.birthDate = birth;
        p.name = "試験　太郎";
        p.kanaMyoji = "ﾀｹ";
        p.kanaName = "ﾕﾀｶ";
        p.ryaku = "試験太";
        p.syotai = "フリー";
        p.chokRyaku = "所属厩";
        p.jusyo = {{"20240505", "天皇賞春", "テストウイナー"}};
        // Three blocks of six placing counts; the profile prints each block on its own line.
        p.chaku = {{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {100, 90, 80, 70, 60, 500}}};
        RaceStore::write(JockeyPath(store.folders(), code).path, demo::buildKS(p));
    }
    // Loads the day with no progress callback.
    DayUma load() { return LoadDayRunners(store.folders(), kDate); }
};

TEST_F(DayRunnersTest, AJockeyWithFiveRidesHasOneRowAndTheTableIsInCourseAndRaceOrder) {
    putDay();
    const DayUma day = load();
    // 21 = 2 Kyoto races × 3 + 5 Tokyo races × 3.
    ASSERT_EQ(day.count(), 21);
    // Course code then race: 東京 (05) before 京都 (08); races as numbers.
    std::vector<std::string> keys;
    // Each race has three runners, so stepping by three picks the first row of each race.
    for (std::size_t i = 0; i < day.rows.size(); i += 3) keys.push_back(day.at(i, kDayBaba) + day.at(i, kDayRace));
    EXPECT_EQ(keys, (std::vector<std::string>{"東京1", "東京2", "東京3", "東京4", "東京5", "京都1", "京都2"}));
    // The sort key is the course code followed by the two-digit race number.
    EXPECT_EQ(day.at(0, kDaySortKey), "0501");

    const Grid& j = day.jockeys;
    // 01001 takes the five Tokyo horse-1 rides, which leaves 21 - 5 = 16 rides, each with its own
    // code.
    ASSERT_EQ(j.rowCount(), 17u);  // 01001 and the 16 others
    EXPECT_EQ(j.row(0).size(), 5u);
    EXPECT_EQ(j.text(0, 0), "1");
    EXPECT_EQ(j.text(0, 1), "試験太");
    EXPECT_EQ(j.text(0, 2), "5");
    EXPECT_EQ(j.text(0, 4), "01001");
    // Column 0 holds the rank, 1 the short name at font size 9, 2 the ride count and 4 the code.
    EXPECT_EQ(j.cell(0, 1).fontSize, 9);
    EXPECT_EQ(column(j, 0).back(), "17");
    // Trainers 0510x .. 0550x: one row per code, each with 出走 = its runners at both courses.
    const Grid& t = day.trainers;
    ASSERT_EQ(t.rowCount(), 15u);
    EXPECT_EQ(t.text(0, 4), "05101");
    // 05101 runs race-1 horse 1 at both courses.
    EXPECT_EQ(t.text(0, 2), "2");  // 東京1 and 京都1
    EXPECT_EQ(t.text(14, 4), "05503");
    EXPECT_EQ(t.text(14, 2), "1");
}

// The two codes differ only in the last digit (horses 1 and 2 of Kyoto race 1), so they sit next
// to each other in code order.
TEST_F(DayRunnersTest, SameNamedJockeysNextToEachOtherCountAsOneRow) {
    putDay([](demo::SeData& d) {
        // Two different codes, one name, adjacent in code order.
        if (d.kisiCode == "09811") d.kisiRyaku = "同名";
        if (d.kisiCode == "09812") d.kisiRyaku = "同名";
    });
    const DayUma day = load();
    const std::vector<std::string> names = column(day.jockeys, 1);
    ASSERT_EQ(std::count(names.begin(), names.end(), "同名"), 1);
    const auto it = std::find(names.begin(), names.end(), "同名");
    const std::size_t r = static_cast<std::size_t>(it - names.begin());
    // The merged row keeps the first code and adds up both rides, which brings the table from 17
    // to 16 rows.
    EXPECT_EQ(day.jockeys.text(r, 2), "2");
    EXPECT_EQ(day.jockeys.text(r, 4), "09811");
    EXPECT_EQ(day.jockeys.rowCount(), 16u);
}

// Kyoto race 2 has entries only. A change record moves its horse 1 from 09821 to 01001, while the
// same change for Kyoto race 1, which already has a result, must not count again.
TEST_F(DayRunnersTest, AJockeyChangeBeforeTheRaceMovesTheRide) {
    putDay([](demo::SeData& d) {
        if (d.key.baba == "08" && d.key.race == 2) {
            d.dataKubun = '2';  // entries only: no result yet
            d.kakutei = 0;
            d.nyusen = 0;
            d.ninki = -1;
        }
    });
    auto change = [&](int race, int n, const std::string& code) {
        demo::JcData jc;
        jc.key = RaceStore::key(kDate, "08", race);
        jc.makeDate = kDate;
        jc.happyo = "05260900";
        jc.umaban = n;
        jc.bamei = "ホース";
        // The changed weight is 570; the ride view shows it as "57.0".
        jc.futan = 570;
        jc.futanBefore = 550;
        jc.kisiCode = code;
        jc.kisi = "試験太";
        jc.kisiCodeBefore = "09821";
        jc.minarai = '0';
        store.put(RaceArea::Odds, "JC", jc.key.key(), demo::buildJC(jc), RaceStore::twoDigit(n));
    };
    change(2, 1, "01001");
    change(1, 1, "01001");  // race 1 has its result: the change is history, not applied again
    const DayUma day = load();
    const Grid& j = day.jockeys;
    EXPECT_EQ(j.text(0, 4), "01001");
    // 01001 has five Tokyo rides plus the moved Kyoto race-2 ride, 6 in all; 09821 loses its only
    // ride and drops out of the table.
    EXPECT_EQ(j.text(0, 2), "6");
    const std::vector<std::string> codes = column(j, 4);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "09821"), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "09811"), 1);

    // A fixed clock, so any age worked out from it stays the same on every run.
    FixedClock clock(LocalDateTime{2024, 5, 26, 12, 0, 0});
    const StaffView v = ShowJockey(store.folders(), day, "01001", clock);
    ASSERT_EQ(v.grid.rowCount(), 6u);
    // The changed ride is last (京都 after 東京); its weight is the changed one; no result yet.
    EXPECT_EQ(v.grid.text(5, 0), "京都");
    EXPECT_EQ(v.grid.text(5, 1), "2");
    // Columns 12 to 19 hold result fields, and they stay empty while the race has no result.
    EXPECT_EQ(v.grid.text(5, 5), "57.0");
    for (std::size_t c = 12; c <= 19; ++c) EXPECT_EQ(v.grid.text(5, c), "") << c;
    EXPECT_EQ(v.grid.cell(5, 4).back, std::nullopt);
    // A ride with a result: placing 1 marks the horse name and the placing.
    EXPECT_EQ(v.grid.text(0, 15), "1");
    // Tokyo race 1 horse 1 has kakutei 1, so both its horse name and placing cells get the rank-1
    // colour.
    EXPECT_EQ(v.grid.cell(0, 4).back, Rgb{kRank1});
    EXPECT_EQ(v.grid.cell(0, 15).back, Rgb{kRank1});
    EXPECT_EQ(v.grid.columns()[4].header, "試験太");
    EXPECT_EQ(v.grid.columns()[6].header, "調教師");
    EXPECT_EQ(v.grid.text(0, 6), "T05101");
}

// Code 01999 has a master file but rides in no race.
TEST_F(DayRunnersTest, ACodeWithoutRidesShowsTheProfileOnly) {
    putDay();
    putJockey("01999", "19690318");
    const DayUma day = load();
    FixedClock clock(LocalDateTime{2024, 5, 26, 12, 0, 0});
    const StaffView v = ShowJockey(store.folders(), day, "01999", clock);
    EXPECT_EQ(v.grid.rowCount(), 0u);
    EXPECT_EQ(v.grid.columns()[4].header, "");
    // The age is 2024 - 1969 = 55, because the age goes by calendar year. The six counts of each
    // block are right-aligned to six characters. The footer date comes from makeDate.
    EXPECT_EQ(v.profile,
              "試験太　ﾀｹ ﾕﾀｶ　1969/03/18　55才　東　所属厩\r\n"
              "天皇賞春　テストウイナー\r\n"
              "1着     1回　2着     2回　3着     3回　4着     4回　5着     5回　着外     6回　\r\n"
              "1着     7回　2着     8回　3着     9回　4着    10回　5着    11回　着外    12回　\r\n"
              "1着   100回　2着    90回　3着    80回　4着    70回　5着    60回　着外   500回　\r\n"
              "フリー\r\n"
              "成績：本年－前年－通算　2024/05/20現在");
    // No master: an empty profile, the rides still shown.
    const StaffView none = ShowJockey(store.folders(), day, "01001", clock);
    // 01001 has rides but no master file.
    EXPECT_EQ(none.profile, "");
    EXPECT_EQ(none.grid.rowCount(), 5u);
    // A code that cannot name a file gives no profile.
    EXPECT_EQ(ShowJockey(store.folders(), day, "../KS", clock).profile, "");
}

// Birth 1969-03-18: the age moves from 55 to 56 at the start of 2025, and on 2025-03-17, before
// the birthday, it is still 56.
TEST_F(DayRunnersTest, TheProfileAgeChangesOnTheFirstOfJanuary) {
    putJockey("01999", "19690318");
    // An empty day, so only the profile is looked at.
    const DayUma day;
    const struct {
        LocalDateTime now;
        const char* age;
    } cases[] = {
        {{2024, 12, 31, 23, 59, 59}, "55才"}, {{2025, 1, 1, 0, 0, 0}, "56才"}, {{2025, 3, 17, 0, 0, 0}, "56才"}};
    for (const auto& c : cases) {
        FixedClock clock(c.now);
        const std::string profile = ShowJockey(store.folders(), day, "01999", clock).profile;
        // The age is matched between the full-width spaces that separate profile fields.
        EXPECT_NE(profile.find(std::string("　") + c.age + "　"), std::string::npos) << profile;
    }
}

// 05101 trains race-1 horse 1 at both courses, and its master sets tozai '2', which the profile
// shows as 西.
TEST_F(DayRunnersTest, TrainerRunnersAndProfile) {
    putDay();
    demo::PersonData p;
    p.code = "05101";
    p.makeDate = "20240520";
    p.birthDate = "19700101";
    p.kanaMyoji = "ﾁｮｳ";
    p.kanaName = "ｷｮｳ";
    p.ryaku = "T05101";
    p.tozai = '2';
    RaceStore::write(TrainerPath(store.folders(), "05101").path, demo::buildCH(p));
    const DayUma day = load();
    FixedClock clock(LocalDateTime{2024, 5, 26, 12, 0, 0});
    const StaffView v = ShowTrainer(store.folders(), day, "05101", clock);
    // Two runners, listed in the day's course order.
    ASSERT_EQ(v.grid.rowCount(), 2u);
    EXPECT_EQ(column(v.grid, 0), (std::vector<std::string>{"東京", "京都"}));
    EXPECT_EQ(v.grid.columns()[4].header, "T05101");
    EXPECT_EQ(v.grid.columns()[6].header, "騎手");
    EXPECT_EQ(v.grid.text(0, 6), "試験太");
    // The age is 2024 - 1970 = 54.
    EXPECT_EQ(v.profile.substr(0, v.profile.find("\r\n")), "T05101　ﾁｮｳ ｷｮｳ　1970/01/01　54才　西");
}

// The callback gets one "i / 21" message per runner file, then one per sorting stage, and finally
// an empty string: 21 + 4 = 25 calls.
TEST_F(DayRunnersTest, ProgressShowsEachFileThenTheSortsAndCanStop) {
    putDay();
    std::vector<std::string> panels;
    const DayUma day = LoadDayRunners(store.folders(), kDate, [&](const std::string& p) {
        panels.push_back(p);
        return true;
    });
    EXPECT_TRUE(day.built());
    // Returning true from the callback lets loading continue.
    ASSERT_EQ(panels.size(), 25u);
    EXPECT_EQ(panels[0], "1 / 21");
    EXPECT_EQ(panels[20], "21 / 21");
    EXPECT_EQ((std::vector<std::string>(panels.begin() + 21, panels.end())),
              (std::vector<std::string>{"騎手。。。", "調教師。。。", "並び替え。。。", ""}));

    int calls = 0;
    // The callback returns false on its fifth call, which stops loading during the file messages.
    const DayUma stopped = LoadDayRunners(store.folders(), kDate, [&](const std::string&) { return ++calls < 5; });
    EXPECT_FALSE(stopped.built());
    EXPECT_EQ(stopped.jockeys.rowCount(), 0u);
    // After the false return no further progress call is made, and the table stays unbuilt with no
    // jockey rows.
    EXPECT_EQ(calls, 5);
}

// The store is empty, and the dates include malformed and path-like ones. Each gives an unbuilt
// table that still has its five jockey columns.
TEST_F(DayRunnersTest, NoRunnersGivesAnEmptyTableThatCountsAsNotBuilt) {
    for (const char* date : {"20240526", "20241301", "../../x", ""}) {
        const DayUma day = LoadDayRunners(store.folders(), date);
        EXPECT_FALSE(day.built()) << date;
        EXPECT_EQ(day.jockeys.columnCount(), 5u);
        EXPECT_EQ(FindWatchedHorse(day, "ホース"), "出走していません。");
    }
    // An unbuilt table counts as stale even for the date it was loaded for.
    EXPECT_TRUE(DayRunnersStale(LoadDayRunners(store.folders(), kDate), kDate));
    // Whole-race files (horse number 00) are not runners.
    demo::SeData d = runner("05", 1, 1);
    store.put(RaceArea::Race, "SE", d.key.key(), demo::buildSE(d), "00");
    // The only stored file has horse number 00, so no runner rows come of it.
    EXPECT_FALSE(load().built());
}

TEST_F(DayRunnersTest, ATruncatedRunnerFileIsLeftOutAndTheTableKeepsItsDay) {
    putDay();
    const std::string good = demo::buildSE(runner("05", 1, 2));
    // The first 100 bytes of Tokyo race 1 horse 2's record replace the full file.
    store.put(RaceArea::Race, "SE", RaceStore::key(kDate, "05", 1).key(), good.substr(0, 100), "02");
    // An unreadable file in a race that has no other runners.
    store.put(RaceArea::Race, "SE", RaceStore::key(kDate, "05", 6).key(), "\xFF\xFE garbage", "01");
    const DayUma day = load();
    EXPECT_EQ(day.count(), 20);
    // The two bad files leave 20 rows, and the table still counts as current for kDate and as
    // stale for any other day.
    EXPECT_FALSE(DayRunnersStale(day, kDate));
    EXPECT_TRUE(DayRunnersStale(day, "20240525"));
}

// SetDayRunners copies the day's jockey and trainer lists into the window's grids, which are also
// reachable by name.
TEST_F(DayRunnersTest, TheDayListsGoWithTheRace) {
    putDay();
    RaceWindowData w = EmptyRaceWindow();
    EXPECT_EQ(w.dayJockeys.rowCount(), 0u);
    SetDayRunners(w, load());
    EXPECT_EQ(w.dayJockeys.rowCount(), 17u);
    EXPECT_EQ(w.grid("jockeys")->rowCount(), 17u);
    EXPECT_EQ(w.grid("trainers")->rowCount(), 15u);
    // An empty DayUma clears the rows but keeps the five-column layout.
    SetDayRunners(w, DayUma{});
    EXPECT_EQ(w.dayJockeys.rowCount(), 0u);
    EXPECT_EQ(w.dayJockeys.columnCount(), 5u);
}

// Horse 2 of race 2 has the same name at both courses; the search returns the Tokyo run because
// Tokyo comes first in the table.
TEST_F(DayRunnersTest, WatchedHorseSearchFindsTheFirstRunInCourseAndRaceOrder) {
    putDay([](demo::SeData& d) {
        // The same name at both courses: Tokyo comes first in the table.
        if (d.umaban == 2 && d.key.race == 2) d.bamei = "サクラ";
    });
    const DayUma day = load();
    // The search matches half-width kana against the stored full-width name. The result gives the
    // jockey short name, then placing 2 and popularity 2 (ninki = 4 - 2).
    EXPECT_EQ(FindWatchedHorse(day, "ｻｸﾗ"), "東京2R 2枠 2番 K09522 牡 3 （2着2人）");
    // Full- and half-width spaces around the query are ignored.
    EXPECT_EQ(FindWatchedHorse(day, "　サクラ "), "東京2R 2枠 2番 K09522 牡 3 （2着2人）");
    // The whole name must match, so a longer query finds nothing, and a blank query is treated as
    // not running.
    EXPECT_EQ(FindWatchedHorse(day, "サクラン"), "出走していません。");
    EXPECT_EQ(FindWatchedHorse(day, "  "), "出走していません。");
}

}  // namespace
}  // namespace velbrook
