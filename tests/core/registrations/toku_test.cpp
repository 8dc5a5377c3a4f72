/*
 * Checks the special-race registration views: ShowTokuRace for one race's nominees, their newest
 * past runs and prize ranks, LoadTokuDay for every nominee of a day, ListTokuDays for the days of
 * a year, and the click rules that sort and mark grids. The TokuTest fixture writes TK records,
 * horse masters and past-run records into a fresh RaceStore through the demo builders, so each
 * test first puts its data and then calls a loader on store.folders(). A nominee, its master and
 * its runs are tied together only by the pedigree from ketto(n). The TokuRules tests need no
 * store: they start from the layout grids and call the sort and mark functions directly.
 */
#include "core/registrations/toku.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "core/store/store_layout.h"
#include "demo/demo_records.h"

namespace velbrook {
namespace {

using testing::RaceStore;

constexpr const char* kDay = "20240609";

// Reads one column top to bottom so a whole column can be compared with one vector; rowCount()
// bounds the loop, so an empty grid gives an empty vector.
std::vector<std::string> column(const Grid& g, std::size_t c) {
    std::vector<std::string> v;
    for (std::size_t r = 0; r < g.rowCount(); ++r) v.push_back(g.text(r, c));
    return v;
}

// Gives each horse number its own pedigree, the key that links a nominee in the TK record to its
// master and its past-run files.
std::string ketto(int n) { return "20200" + RaceStore::twoDigit(n) + "000"; }

class TokuTest : public ::testing::Test {
  protected:
    // A special race of kDay at course 05, race 11, with nominees 1..count.
    demo::TkData tk(int count, int race = 11, const std::string& baba = "05") {
        demo::TkData d;
        // The key comes from kDay, the course and the race number, so tk() with its defaults
        // matches the key "202406090511" that the tests pass to ShowTokuRace.
        d.key = RaceStore::key(kDay, baba, race);
        d.makeDate = "20240603";
        d.hondai = "テスト記念";
        d.ryakusyo10 = "テスト記念";
        d.ryakusyo6 = "テスト";
        d.kyori = 2000;
        d.trackCd = "11";
        for (int n = 1; n <= count; ++n) {
            demo::TkEntry e;
            e.no = n;
            e.ketto = ketto(n);
            e.bamei = "ノミニー" + std::to_string(n);
            // Odd and even nominees get two different trainers, so a trainer lookup picks every
            // other nominee and the trainer combo alternates.
            e.chokCode = n % 2 ? "01111" : "02222";
            e.chokRyaku = n % 2 ? "奇数師" : "偶数師";
            // Weight grows with the number: nominee 1 carries 560, nominee 4 carries 590.
            e.futan = 550 + 10 * n;
            d.entries.push_back(e);
        }
        return d;
    }
    // Stores the built TK record in the race area under its race key, which is where ShowTokuRace
    // and LoadTokuDay look.
    void putTk(const demo::TkData& d) { store.put(RaceArea::Race, "TK", d.key.key(), demo::buildTK(d)); }

    // A master of horse n: runs starts with `wins` wins, main prize `prize`, born in 2020.
    void putMaster(int n, int runs, long long prize) {
        demo::UmData d;
        d.ketto = ketto(n);
        d.makeDate = "20240601";
        d.birthDate = "20200401";
        d.bamei = "ノミニー" + std::to_string(n);
        // One win, and runs minus one in the last count, so the six counts add up to runs: runs 10
        // gives {1,0,0,0,0,9}.
        d.chakuSogo = {1, 0, 0, 0, 0, runs - 1};
        d.honsyoHeichi = prize;
        d.ancestorName[0] = "チチ";
        d.ancestorName[1] = "ハハ";
        // Written at HorseMasterPath for the pedigree, the same place the loader looks for a
        // nominee's master.
        RaceStore::write(HorseMasterPath(store.folders(), ketto(n)).path, demo::buildUM(d));
    }
    // A past run of horse n on date at course 06, race 01 (placing 0: no placing, scratched).
    void putRun(int n, const std::string& date, int placing, char dataKubun = '7') {
        // Every run is race 1 at course 06 with 16 runners; only the date varies, and dataKubun
        // '7' is the default that the tests treat as a final result.
        demo::SeData d = RaceStore::runner(RaceStore::key(date, "06", 1), n, 16, dataKubun);
        d.ketto = ketto(n);
        d.kakutei = placing;
        d.nyusen = placing;
        // Placing 0 also sets the abnormality code, which makes the run show as scratched rather
        // than as an empty placing.
        if (placing == 0) d.ijo = '1';
        // The path includes the run's race key and horse number, so runs on different dates land
        // in different files of the horse's folder.
        const StorePath p = HorseRunPath(store.folders(), ketto(n), d.key.key(), RaceStore::twoDigit(n));
        RaceStore::write(p.path, demo::buildSE(d));
    }

    // gtest makes a new fixture for every test, so each test starts with an empty store.
    RaceStore store;
};

TEST_F(TokuTest, PastRunsStrictlyBeforeTheRaceNewestFiveScratchedIncluded) {
    putTk(tk(1));
    const std::vector<std::string> before = {"20240105", "20240203", "20240302", "20240406",
                                             "20240504", "20240518", "20240601"};
    // Index 5 makes the second-newest run before the race the scratched one, which is why Zenso[2]
    // is checked below.
    for (std::size_t i = 0; i < before.size(); ++i) putRun(1, before[i], i == 5 ? 0 : 3);
    putRun(1, kDay, 1);             // the special race's own day: not before it
    putRun(1, "20240615", 1);       // after it
    putRun(1, "20240525", 2, '2');  // not a final result
    const TokuRace race = ShowTokuRace(store.folders(), "202406090511", 2024);
    ASSERT_EQ(race.TokuTosu, 1);
    const SyussoUma& u = race.TokuUma[1];
    std::vector<std::string> dates;
    // Zenso is read from slot 1: slots 1 to 5 hold the runs newest first, and slot 6 must stay
    // empty even though seven earlier runs exist.
    for (std::size_t j = 1; j <= 5; ++j) dates.push_back(u.Zenso[j].JvDate);
    EXPECT_EQ(dates, (std::vector<std::string>{"2024/06/01", "2024/05/18", "2024/05/04", "2024/04/06", "2024/03/02"}));
    EXPECT_TRUE(u.Zenso[6].JvDate.empty());
    // The scratched run keeps its slot, without a placing, its abnormality named in full.
    EXPECT_EQ(u.Zenso[2].Chaku, "");
    EXPECT_FALSE(u.Zenso[2].IjoRyaku.empty());
    // Every file of the horse is listed for "過去全走"; the five runs fill the foal grid.
    EXPECT_EQ(race.TokuZensoFiles.size(), 10u);
    const Grid& foal = race.nominees[kTokuFoal];
    // Columns 4 to 8 of the first row hold the five runs, newest in column 4.
    for (std::size_t c = 4; c <= 8; ++c) EXPECT_FALSE(foal.text(0, c).empty()) << c;
    // The newest run placed 3rd, so its cell takes palette entry 2, one below the placing.
    EXPECT_EQ(foal.cell(0, 4).back, kRankPalette[2]);
    EXPECT_EQ(u.Zenso[1].Interval, "1週");
}

TEST_F(TokuTest, PrizeIndexRanksOnlyAmongNomineesWithOneEqualIndexesShareARank) {
    putTk(tk(4));
    // Horse 1 earns 1000 in 10 runs, horse 3 earns 3000 in 10, horse 4 earns 2000 in 20, and horse
    // 2 has no master; the expectations below rank horse 3 first and give horses 1 and 4 the same
    // index and rank 2.
    putMaster(1, 10, 1000);
    putMaster(3, 10, 3000);
    putMaster(4, 20, 2000);
    const TokuRace race = ShowTokuRace(store.folders(), "202406090511", 2024);
    const Grid& total = race.nominees[kTokuTotal];
    ASSERT_EQ(total.rowCount(), 4u);
    // Ranks are given per row in nominee order; the nominee without a master gets an empty rank
    // rather than a last place.
    EXPECT_EQ(column(total, 7), (std::vector<std::string>{"2", "", "1", "2"}));
    EXPECT_EQ(total.text(1, 6), "");
    EXPECT_EQ(total.text(0, 6), total.text(3, 6));
    // The index and rank columns 5 to 7 take the rank colour: entry 0 for rank 1, entry 1 for rank
    // 2, and no background at all for the unranked row.
    for (std::size_t c = 5; c <= 7; ++c) {
        EXPECT_EQ(total.cell(2, c).back, kRankPalette[0]);
        EXPECT_EQ(total.cell(0, c).back, kRankPalette[1]);
        EXPECT_FALSE(total.cell(1, c).back.has_value());
    }
    // The trainer text: trainer, weight, sex and age from the master's birth year (0 without one).
    // The trainer's name as stored: eight bytes, blanks included.
    EXPECT_EQ(race.TokuUma[1].KisiText.substr(0, race.TokuUma[1].KisiText.find('\n')), "奇数師  ");
    // Horse 1's master was born in 2020 and the year passed in is 2024, giving age 4; horse 2 has
    // no master and shows 0.
    EXPECT_NE(race.TokuUma[1].KisiText.find("(牡4)"), std::string::npos);
    EXPECT_NE(race.TokuUma[2].KisiText.find("(牡0)"), std::string::npos);
    // The first pedigree label of nominee 1 is the sire name from ancestorName[0], followed by a
    // full-width blank.
    EXPECT_EQ(race.PedigreeLabels(1)[1], "チチ　");
    // The trainer combo starts with its header and then lists every nominee as a two-digit number
    // and the stored trainer name.
    EXPECT_EQ(race.combos[2],
              (std::vector<std::string>{"調教師", "01 奇数師  ", "02 偶数師  ", "03 奇数師  ", "04 偶数師  "}));
}

TEST_F(TokuTest, AMissingRaceOrOneWithoutNomineesLeavesTheGridsEmpty) {
    putTk(tk(0));
    // The first key has a race with no nominees, the second has no TK file, and the third is not a
    // race key at all; all three must give the same empty result.
    for (const char* key : {"202406090511", "202406090512", "../../../etc"}) {
        const TokuRace race = ShowTokuRace(store.folders(), key, 2024);
        EXPECT_EQ(race.TokuTosu, 0) << key;
        for (const Grid& g : race.nominees) EXPECT_EQ(g.rowCount(), 0u) << key;
        // The combos keep their header entry even when there is nothing to list.
        EXPECT_EQ(race.combos[0], std::vector<std::string>{"血統"});
    }
}

TEST_F(TokuTest, TheDayTableHoldsEveryNomineeOfEveryRaceInFileOrder) {
    // Course 08 is put first, yet course 05's three nominees come first in the rows below.
    putTk(tk(2, 11, "08"));
    putTk(tk(3, 11, "05"));
    // This TK file has extra digits after the race key in its name; the counts below (2 + 3 = 5
    // rows, 2 races) show it is not read.
    store.write(store.folders().race + "2024/20240609/TK20240609051200.txt", demo::buildTK(tk(5, 12)));
    const TokuDay day = LoadTokuDay(store.folders(), kDay);
    ASSERT_EQ(day.rows.size(), 5u);
    // Column 0 numbers the nominees across the whole day, not within each race.
    EXPECT_EQ(column(day.registered, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(day.registered, 1), (std::vector<std::string>{"東京", "東京", "東京", "京都", "京都"}));
    // Column 11 holds the ryakusyo6 title of the race.
    EXPECT_EQ(day.registered.text(0, 11), "テスト");
    EXPECT_EQ(day.races.rowCount(), 2u);
    EXPECT_EQ(day.races.text(0, 8), "202406090511");
    // The print title follows the second race row, course 08, shown as 京都, plus that row's class.
    EXPECT_EQ(day.printTitle, "京都 11R テスト記念 " + day.raceRows[1].Class);

    // A trainer's nominees of the day; a code of nobody gives an empty list and header.
    const std::optional<Grid> even = ShowTokuTrainer(day.rows, "02222");
    ASSERT_TRUE(even.has_value());
    EXPECT_EQ(column(*even, 3), (std::vector<std::string>{"ノミニー2", "ノミニー2"}));
    // The column header carries the trainer's stored name, blanks included.
    EXPECT_EQ(even->columns()[3].header, "偶数師  ");
    const std::optional<Grid> nobody = ShowTokuTrainer(day.rows, "99999");
    ASSERT_TRUE(nobody.has_value());
    EXPECT_EQ(nobody->rowCount(), 0u);
    EXPECT_EQ(nobody->columns()[3].header, "");
    // With no rows at all there is no grid, unlike a code that matches nobody.
    EXPECT_FALSE(ShowTokuTrainer({}, "02222").has_value());
}

TEST_F(TokuTest, DaysOfTheYearWithRegistrationsFrom1985On) {
    putTk(tk(1));
    // A file whose folder and name are not a store date must not be listed as a day.
    store.write(store.folders().race + "2024/0101/TK0101.txt", "x");
    EXPECT_EQ(*ListTokuDays(store.folders(), "2024"), std::vector<std::string>{kDay});
    // A year before 1985 gives no list at all, while 1985 gives an empty one.
    EXPECT_FALSE(ListTokuDays(store.folders(), "1984").has_value());
    EXPECT_TRUE(ListTokuDays(store.folders(), "1985")->empty());
}

// ---- clicks ------------------------------------------------------------------------------------

TEST(TokuRules, WeightSortsDescendingInTheSpecialGridAndAscendingElsewhere) {
    // The grids start as copies of the layouts, so their columns match what the race view uses.
    const std::array<Grid, kTokuNomineeGrids> layouts = TokuNomineeLayouts();
    Grid special = layouts[kTokuSpecial];
    Grid total = layouts[kTokuTotal];
    for (const char* w : {"55.0", "57.0", "54.0"}) {
        special.addRow({"1", "A", w, "T"});
        total.addRow({"1", "A", w});
    }
    // The special grid sorts weights from heavy to light, the total grid from light to heavy; both
    // return true when rows were sorted.
    ASSERT_TRUE(SortTokuNominees(special, kTokuSpecial, 2));
    EXPECT_EQ(column(special, 2), (std::vector<std::string>{"57.0", "55.0", "54.0"}));
    ASSERT_TRUE(SortTokuNominees(total, kTokuTotal, 2));
    EXPECT_EQ(column(total, 2), (std::vector<std::string>{"54.0", "55.0", "57.0"}));
    // Again: the nominee grids keep their direction.
    SortTokuNominees(special, kTokuSpecial, 2);
    EXPECT_EQ(column(special, 2), (std::vector<std::string>{"57.0", "55.0", "54.0"}));
    Grid empty = layouts[kTokuSpecial];
    // A grid with no rows is not sorted and returns false.
    EXPECT_FALSE(SortTokuNominees(empty, kTokuSpecial, 2));
}

TEST(TokuRules, ASecondClickOnALowerGridColumnReverses) {
    Grid g = TokuRegisteredLayout();
    for (const char* n : {"2", "10", "1"}) g.addRow({n});
    // flags starts empty and is kept between calls: it remembers each column's last direction,
    // which is what turns the second click into a reverse sort.
    std::vector<bool> flags;
    SortTokuLower(g, 0, flags);
    // The numbers compare as numbers, so 10 sorts after 2.
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"1", "2", "10"}));
    SortTokuLower(g, 0, flags);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"10", "2", "1"}));
    SortTokuLower(g, 0, flags);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"1", "2", "10"}));
}

TEST(TokuRules, MarksSetAndClearButRanksAndStrongMarksStay) {
    const struct {
        std::optional<Rgb> before;
        std::size_t row;
        bool changed;
        Rgb after;
    } cases[] = {
        {std::nullopt, 0, true, 0xFFFF80}, {std::nullopt, 1, true, 0xFFC0C0}, {kWhite, 2, true, 0xFFFF80},
        {0xFFFF80, 0, true, kWhite},       {0xFFC0C0, 1, true, kWhite},       {0x80FFFF, 0, false, 0x80FFFF},
        {0x00FFFF, 0, false, 0x00FFFF},    {0xE0E0E0, 1, false, 0xE0E0E0},    {0x123456, 1, true, 0xFFC0C0},
    };
    // Rows 0 and 2 receive one mark colour and row 1 another; a marked cell goes back to white,
    // the three colours that return false are left as they are, and an unknown colour is replaced
    // by the row's mark.
    for (const auto& c : cases) {
        Grid g({{"a", 100, Align::Left}});
        for (int r = 0; r < 3; ++r) g.addRow({"x"});
        g.cell(c.row, 0).back = c.before;
        EXPECT_EQ(ToggleTokuMark(g, c.row, 0), c.changed) << c.row;
        // No background counts as white here.
        EXPECT_EQ(g.cell(c.row, 0).back.value_or(kWhite), c.after) << c.row;
    }
}

}  // namespace
}  // namespace velbrook
