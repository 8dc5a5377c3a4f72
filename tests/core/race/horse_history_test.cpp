/*
 * Tests for the per-horse record grids of a race window and for the grids built from a horse's
 * stored run files. FillHorseGrids reads only the SyussoUma fields already set on a window. From
 * them it fills tab grids for summaries, prize index and rank, and the last five runs. FillAllRuns
 * and FillGroupRuns read SE run files and look up the matching RA race records in the store.
 * FillSlopeTraining reads HC training files from the horse folder.
 */
#include "core/race/horse_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/race/load_race.h"
#include "core/race/race_card.h"
#include "core/race/race_store_fixture.h"
#include "core/race/show_race.h"

namespace velbrook {
namespace {

using testing::RaceStore;

// Background colours for placings 1, 3 and 4.
constexpr Rgb kRank1 = 0xFFC0C0, kRank3 = 0xFFFF80, kRank4 = 0xC0FFC0;
// Record text shown for a horse that has a master file but zero starts.
const std::string kNoRuns = std::string(18, ' ') + "(   0)";
// The horse id that HorseRunsTest files its runs under.
const std::string kKetto = "2020000100";

// Collects the text of one column from top to bottom.
std::vector<std::string> column(const Grid& g, std::size_t col) {
    std::vector<std::string> v;
    for (std::size_t r = 0; r < g.rowCount(); ++r) v.push_back(g.text(r, col));
    return v;
}

// ---- the summaries -------------------------------------------------------------------------

// A window of runners filled by hand: the summaries only read the completed runners.
RaceWindowData windowOf(int tosu) {
    // Starts from an empty window; only the fields set below and by each test are read by
    // FillHorseGrids.
    RaceWindowData d = EmptyRaceWindow();
    d.RaceTosu = static_cast<std::int16_t>(tosu);
    // RaceUma is indexed by horse number from 1, so slot 0 stays unused.
    d.RaceUma.resize(static_cast<std::size_t>(tosu) + 1);
    for (int n = 1; n <= tosu; ++n) {
        SyussoUma& u = d.RaceUma[static_cast<std::size_t>(n)];
        u.present = true;
        u.Wak = static_cast<std::int16_t>(n);
        // One bracket colour for every runner, so the tests can check that column 0 takes its
        // background from WakColor.
        u.WakColor = 0x123456;
        u.Bamei = "馬" + std::to_string(n);
    }
    return d;
}

// Each tab reorders the record texts. Turf/dirt shows BabaText 2, 3, 5, 6, 1, 4, while BabaText 7
// goes to the jumps tab with JotaiText 9 to 12. Distance interleaves K1..K3 with K4..K6.
TEST(HorseGrids, EachSummaryColumnShowsItsRecordText) {
    RaceWindowData d = windowOf(1);
    SyussoUma& u = d.RaceUma[1];
    for (std::size_t k = 1; k <= 7; ++k) u.BabaText[k] = "B" + std::to_string(k);
    for (std::size_t k = 1; k <= 12; ++k) u.JotaiText[k] = "J" + std::to_string(k);
    for (std::size_t k = 1; k <= 6; ++k) u.KyoriText[k] = "K" + std::to_string(k);
    u.SogoText = "S";
    u.KyakusituText = "   1-   2-   0-   0";
    // Earned prize under "本賞金", the main prize total under "総賞金": two different amounts, so a
    // swap of the columns shows.
    u.SyutokuRuikei = "0001234";
    // The leading zeros go and the digits are grouped, so "0056789" shows as "56,789".
    u.HonsyoRuikei = "0056789";
    FillHorseGrids(d);
    // Each tab's grid has one rank column followed by the listed cells.
    const struct {
        int tab;
        std::vector<std::string> cells;  // columns 1..
    } cases[] = {
        // Without starts the prize gives no index and no rank.
        {kTabTotal, {"S", "   1-   2-   0-   0", "1,234", "56,789", "", ""}},
        // Turf right, turf left, dirt right, dirt left, turf straight, dirt straight; jumps empty.
        {kTabTurfDirt, {"B2", "B3", "B5", "B6", "B1", "B4", ""}},
        {kTabGoing, {"J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8"}},
        {kTabDistance, {"K1", "K4", "K2", "K5", "K3", "K6"}},
        {kTabJumps, {"B7", "J9", "J10", "J11", "J12"}},
    };
    for (const auto& c : cases) {
        const Grid& g = d.horseRecords[static_cast<std::size_t>(c.tab)];
        ASSERT_EQ(g.rowCount(), 1u) << c.tab;
        // The column count checks that no tab has extra or missing columns.
        ASSERT_EQ(g.columnCount(), c.cells.size() + 1) << c.tab;
        EXPECT_EQ(g.text(0, 0), "1");
        EXPECT_EQ(g.cell(0, 0).back, Rgb{0x123456});
        for (std::size_t col = 1; col <= c.cells.size(); ++col)
            EXPECT_EQ(g.text(0, col), c.cells[col - 1]) << c.tab << "/" << col;
    }
    EXPECT_EQ(d.horseRecords[kTabTurfDirt].columns()[7].header, "障害　単連複率（出走数）");
    const std::vector<Column>& total = d.horseRecords[kTabTotal].columns();
    EXPECT_EQ(total[3].header, "本賞金");
    EXPECT_EQ(total[4].header, "総賞金");
}

// The index is the prize divided by starts and rounded. 1000/10 = 100, 2469/2 = 1234.5 → "1,235",
// and 500/5 = 100.
TEST(HorseGrids, EqualPrizeIndexesShareARankAndTheNextComesAfterBoth) {
    RaceWindowData d = windowOf(5);
    const struct {
        const char* honsyo;
        std::int16_t starts;
    } runners[] = {{"0001000", 10}, {"0002469", 2}, {"0000500", 5}, {"0002469", 2}, {"0000000", 0}};
    for (std::size_t n = 1; n <= 5; ++n) {
        d.RaceUma[n].HonsyoRuikei = runners[n - 1].honsyo;
        d.RaceUma[n].SogoCount = runners[n - 1].starts;
    }
    // Prize without starts (a master of another horse) gives no index either.
    d.RaceUma[5].HonsyoRuikei = "0000300";
    FillHorseGrids(d);
    const Grid& total = d.horseRecords[kTabTotal];
    // Horse 5 has zero starts and gets no index.
    EXPECT_EQ(column(total, 5), (std::vector<std::string>{"100", "1,235", "100", "1,235", ""}));
    // The tied pair at 1,235 both rank 1. The pair at 100 rank 3, not 2, because the two horses
    // above are counted.
    EXPECT_EQ(column(total, 6), (std::vector<std::string>{"3", "1", "3", "1", ""}));
    // The prize column still shows horse 5's 300 even without starts.
    EXPECT_EQ(column(total, 4), (std::vector<std::string>{"1,000", "2,469", "500", "2,469", "300"}));
}

// Only horse 2 has runs; columns 3 to 7 hold runs 1 to 5 in slot order.
TEST(HorseGrids, LastFiveRunsSideBySideMarkedByTheirPlacing) {
    RaceWindowData d = windowOf(2);
    SyussoUma& u = d.RaceUma[2];
    const char* placings[5] = {"1", "3", "4", "", "2"};
    for (std::size_t j = 1; j <= 5; ++j) {
        u.Zenso[j].Baba = j == 4 ? "" : "東京";  // slot 4 holds no run
        u.Zenso[j].TextB = "run" + std::to_string(j);
        u.Zenso[j].Chaku = placings[j - 1];
    }
    FillHorseGrids(d);
    const Grid& g = d.horseRecords[kTabLast5];
    // The grid uses taller rows (480 twips) and font size 10 for the run texts.
    EXPECT_EQ(g.rowHeightTwips(), 480);
    EXPECT_EQ(g.fontSize(), 10);
    EXPECT_EQ(g.text(1, 0), "2");  // the bracket
    EXPECT_EQ(g.text(1, 1), "2");
    EXPECT_EQ(g.text(1, 2), "馬2");
    EXPECT_EQ(column(g, 3)[1], "run1");
    EXPECT_EQ(g.cell(1, 3).back, Rgb{kRank1});
    EXPECT_EQ(g.cell(1, 4).back, Rgb{kRank3});
    EXPECT_EQ(g.cell(1, 5).back, std::nullopt);  // 4th: rank colours 1 to 3 only
    EXPECT_EQ(g.text(1, 6), "");
    EXPECT_EQ(g.text(1, 7), "run5");
    // Horse 1 has no runs, so its run cells are empty.
    EXPECT_EQ(g.text(0, 3), "");
}

// ---- stored runs of one horse -------------------------------------------------------------

class HorseRunsTest : public ::testing::Test {
  protected:
    // Run files and race records written here are what FillAllRuns and FillGroupRuns read back.
    RaceStore store;

    // One run of horse ketto stored in its folder, with its race record unless told otherwise.
    demo::SeData run(const std::string& date, const std::string& baba, int race, int kakutei,
                     const std::string& ketto = kKetto, int uma = 3) {
        // A final ('7') run in a field of 14, with the horse at number 3 unless a test gives
        // another.
        demo::SeData d = RaceStore::runner(RaceStore::key(date, baba, race), uma, 14, '7');
        d.ketto = ketto;
        d.bamei = "ホース" + ketto.substr(6);
        d.kakutei = kakutei;
        d.nyusen = kakutei;
        d.ninki = 2;
        d.honsyokin = 15000;
        d.chakuName[0] = "勝ち馬";
        return d;
    }
    // The file path comes from HorseRunRecordPath applied to the record's own text. The race
    // record is written unless withRace is false, with trackCd and a short name of "本題" plus the
    // race number. The path is returned so a test can overwrite the file or pass it on.
    std::string put(const demo::SeData& d, bool withRace = true, const std::string& trackCd = "12") {
        StorePath p = HorseRunRecordPath(store.folders(), demo::buildSE(d));
        EXPECT_TRUE(p) << p.error;
        RaceStore::write(p.path, demo::buildSE(d));
        if (withRace) {
            demo::RaData ra = RaceStore::race(d.key, 14, "1500", '7');
            ra.trackCd = trackCd;
            ra.ryakusyo10 = "本題" + std::to_string(d.key.race);
            store.put(RaceArea::Race, "RA", d.key.key(), demo::buildRA(ra));
        }
        return p.path;
    }
};

// Of six stored runs only four are shown: the provisional one is left out, and so is the file
// whose content names another horse.
TEST_F(HorseRunsTest, AllRunsNewestFirstWithRestToTheLaterRun) {
    put(run("20240505", "05", 11, 1));
    put(run("20240519", "05", 10, 4));
    put(run("20240526", "05", 9, 2));  // on the shown race's date
    demo::SeData provisional = run("20240428", "05", 8, 1);
    provisional.dataKubun = '2';  // not final: left out
    put(provisional);
    demo::SeData stranger = run("20240421", "05", 7, 1);
    const std::string strangerPath = put(stranger);
    // A file of another horse filed in this horse's folder is left out.
    stranger.ketto = "2020000199";
    // The stranger file stays at this horse's path while its content now names horse 2020000199.
    RaceStore::write(strangerPath, demo::buildSE(stranger));
    put(run("20240414", "05", 6, 1), false);  // its race record is missing

    // The later date is the shown race's date, and the newest run is measured to it.
    const Grid g = FillAllRuns(store.folders(), kKetto, "2024/05/26");
    ASSERT_EQ(g.rowCount(), 4u);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
    // Rows go newest first. In the rest column a gap of 7 or 14 days shows "1週" and 21 days shows
    // "2週": 05/19→05/26, 05/05→05/19, 04/14→05/05.
    EXPECT_EQ(column(g, 1), (std::vector<std::string>{"2024/05/26", "2024/05/19", "2024/05/05", "2024/04/14"}));
    // Same date as the later date: no rest; then each run to the one after it.
    EXPECT_EQ(column(g, 2), (std::vector<std::string>{"", "1週", "1週", "2週"}));
    EXPECT_EQ(column(g, 4), (std::vector<std::string>{"9", "10", "11", "6"}));
    EXPECT_EQ(column(g, 13), (std::vector<std::string>{"2", "4", "1", "1"}));
    // Column 10 shows the field size from the race record.
    EXPECT_EQ(g.text(0, 10), "14");
    EXPECT_EQ(g.text(0, 29), "本題9");
    // A prize of 15000 shows as 150, right-aligned to eight characters.
    EXPECT_EQ(g.text(0, 31), "     150");
    EXPECT_EQ(g.text(0, 30), "勝ち馬");
    // Race record missing: no going, class, name, distance, field size.
    for (std::size_t c : {5u, 6u, 7u, 8u, 9u, 10u, 29u}) EXPECT_EQ(g.text(3, c), "") << c;
    // The course name comes from the run's own key, so it shows even without a race record.
    EXPECT_EQ(g.text(3, 3), "東京");
    // Marks: 7, 25, 29 to rank 3; 13, 31, 32 to rank 5.
    EXPECT_EQ(g.cell(2, 7).back, Rgb{kRank1});
    // Row 1 placed 4th, and column 7 colours only placings 1 to 3.
    EXPECT_EQ(g.cell(1, 7).back, std::nullopt);
    EXPECT_EQ(g.cell(1, 13).back, Rgb{kRank4});
    EXPECT_EQ(g.cell(1, 32).back, Rgb{kRank4});

    // Without a later date the newest run has no rest either.
    EXPECT_EQ(FillAllRuns(store.folders(), kKetto, "").text(0, 2), "");
    // A later date of 06/09 is 14 days after the 05/26 run.
    EXPECT_EQ(FillAllRuns(store.folders(), kKetto, "2024/06/09").text(0, 2), "1週");
}

// Three runners: horse 1 has a master with prize money and no starts, horse 2 has two starts (one
// win, one out of the top five), and horse 3 has no master.
TEST_F(HorseRunsTest, ZeroStartsWithAMasterShowBlankRecordsAndNoPrizeIndex) {
    const demo::RaceKeyData k = RaceStore::key("20240526", "05", 11);
    store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, 3)));
    for (int n = 1; n <= 3; ++n)
        store.put(RaceArea::Race, "SE", k.key(), demo::buildSE(RaceStore::runner(k, n, 3)), RaceStore::twoDigit(n));
    // The earned prize is set to a quarter of the flat total, so the two prize columns show
    // different amounts.
    auto putMaster = [&](int n, long long honsyo, std::array<int, 6> sogo) {
        demo::UmData m;
        m.ketto = RaceStore::runner(k, n, 3).ketto;
        m.makeDate = "20240520";
        m.birthDate = "20210401";
        m.honsyoHeichi = honsyo;
        m.syutokuHeichi = honsyo / 4;
        m.honsyoSyogai = 990000;  // a flat race reads the flat totals
        m.syutokuSyogai = 880000;
        m.chakuSogo = sogo;
        RaceStore::write(HorseMasterPath(store.folders(), m.ketto).path, demo::buildUM(m));
    };
    // 20000 shows as "200" in the total column and 5000 as "50" in the earned column.
    putMaster(1, 20000, {});  // a prize but no starts
    putMaster(2, 40000, {1, 0, 0, 0, 0, 1});
    // Horse 3 has no master.
    store.session().setRace(LoadRace(store.folders(), store.settings(), "2024/20240526/", k.key()));
    const RaceWindowData w = ShowRace(store.folders(), store.settings(), store.session().race());
    for (int tab = kTabTotal; tab <= kTabJumps; ++tab) {
        const Grid& g = w.horseRecords[static_cast<std::size_t>(tab)];
        ASSERT_EQ(g.rowCount(), 3u);
        // Up to this column each row-0 cell shows kNoRuns and each row-2 cell is blank.
        const std::size_t last = tab == kTabTurfDirt ? 6 : tab == kTabTotal ? 1 : g.columnCount() - 1;
        for (std::size_t c = 1; c <= last; ++c) {
            EXPECT_EQ(g.text(0, c), kNoRuns) << tab << "/" << c;
            EXPECT_EQ(g.text(2, c), "") << tab << "/" << c;
        }
    }
    const Grid& total = w.horseRecords[kTabTotal];
    // 20000 / 4 = 5000 → "50"; 20000 → "200".
    EXPECT_EQ(total.text(0, 3), "50");
    EXPECT_EQ(total.text(0, 4), "200");
    EXPECT_EQ(total.text(1, 3), "100");
    EXPECT_EQ(total.text(1, 4), "400");
    // A horse without a master shows neither prize amount.
    EXPECT_EQ(total.text(2, 3), "");  // no master
    EXPECT_EQ(total.text(0, 5), "");
    EXPECT_EQ(total.text(0, 6), "");
    // Horse 2's index is 400 / 2 starts = 200; as the only horse with an index it ranks 1.
    EXPECT_EQ(total.text(1, 5), "200");
    EXPECT_EQ(total.text(1, 6), "1");
    EXPECT_EQ(w.horseRecords[kTabTurfDirt].text(1, 7), "");
}

// Four runs with track code "12": courses 04 and 08 get "外", and courses 05 and 09 stay blank.
TEST_F(HorseRunsTest, CourseSideOnlyForTheCoursesWithTwoLoops) {
    const struct {
        const char* baba;
        const char* side;
    } cases[] = {{"04", "外"}, {"05", ""}, {"08", "外"}, {"09", ""}};
    int race = 1;
    for (const auto& c : cases) {
        // Dates 20240511 to 20240514, each on its own course.
        put(run("202405" + std::to_string(10 + race), c.baba, race, 5), true, "12");
        ++race;
    }
    const Grid g = FillAllRuns(store.folders(), kKetto, "");
    ASSERT_EQ(g.rowCount(), 4u);
    // Newest first: courses 09, 08, 05, 04.
    EXPECT_EQ(column(g, 5), (std::vector<std::string>{"", "外", "", "外"}));
    // Row 1 is the course-08 run.
    EXPECT_EQ(g.text(1, 9), "芝1600");
}

// Ids that are all zeros, unknown, path-like or empty give no rows in either grid.
TEST_F(HorseRunsTest, NoHorseOrNoFolderGivesTheHeaderOnly) {
    for (const char* ketto : {"0000000000", "2020000777", "../../etc00", ""}) {
        EXPECT_EQ(FillAllRuns(store.folders(), ketto, "2024/05/26").rowCount(), 0u) << ketto;
        EXPECT_EQ(FillSlopeTraining(store.folders(), ketto).rowCount(), 0u) << ketto;
    }
    // An empty run grid still has its 33 columns.
    EXPECT_EQ(FillAllRuns(store.folders(), kKetto, "").columnCount(), 33u);
}

TEST_F(HorseRunsTest, ProgressCanStopALongHistory) {
    for (int i = 1; i <= 5; ++i) put(run("2024050" + std::to_string(i), "05", i, 3));
    int calls = 0;
    // The callback gets the count done so far and the total of five files.
    const Grid g = FillAllRuns(store.folders(), kKetto, "", [&](int done, int total) {
        EXPECT_EQ(total, 5);
        EXPECT_EQ(done, calls);
        // It returns false on the third call, so the grid keeps the two runs read before it.
        return ++calls <= 2;
    });
    EXPECT_EQ(g.rowCount(), 2u);
}

// 31 training files are written straight into the horse folder, one per day of the month.
TEST_F(HorseRunsTest, SlopeTrainingListsTheNewest30) {
    StorePath folder = HorseFolder(store.folders(), kKetto);
    ASSERT_TRUE(folder);
    for (int day = 1; day <= 31; ++day) {
        demo::HcData h;
        h.makeDate = "20240601";
        // Odd days and even days alternate the training centre code.
        h.tresen = day % 2 ? '0' : '1';
        h.date = "202405" + RaceStore::twoDigit(day);
        h.time = "0715";
        h.ketto = kKetto;
        h.haron4 = 520 + day;
        h.haron3 = 380;
        h.haron2 = 250;
        h.lap4 = 140;
        h.lap3 = 130;
        h.lap2 = 125;
        h.lap1 = 125;
        // Each file name joins "HC", the horse id, the date and the time.
        RaceStore::write(folder.path + "HC" + kKetto + h.date + h.time + ".txt", demo::buildHC(h));
    }
    const Grid g = FillSlopeTraining(store.folders(), kKetto);
    // Only the newest 30 are kept; 05/01 is dropped.
    ASSERT_EQ(g.rowCount(), 30u);
    EXPECT_EQ(g.text(0, 0), "1");
    EXPECT_EQ(g.text(29, 0), "30");
    EXPECT_EQ(g.text(0, 2).substr(0, 10), "2024/05/31");
    // Rows run from 05/31 down to 05/02.
    EXPECT_EQ(g.text(29, 2).substr(0, 10), "2024/05/02");
    EXPECT_FALSE(g.text(0, 1).empty());
    EXPECT_EQ(g.cell(0, 1).fontSize, 9);
    EXPECT_FALSE(g.text(0, 3).empty());
    EXPECT_EQ(g.columns()[4].header, "Lap 800m-600m-400m-200m-0m");
}

// Runs of three horses are passed by file path. The 05/26 and 06/01 runs fall on or after the
// cut-off and are left out.
TEST_F(HorseRunsTest, GroupRunsBeforeTheCutOffByDateCourseRaceAndPlacing) {
    const std::string a = "2020000101", b = "2020000102", c = "2020000103";
    std::vector<std::string> files{
        put(run("20240519", "05", 10, 2, a)),
        put(run("20240519", "05", 2, 10, a, 4)),  // same day and course as the next: race 2 before 10
        put(run("20240519", "05", 2, 2, b, 5)),   // same race: placing 2 before 10
        put(run("20240519", "08", 1, 1, c)),      // 京都 after 東京 by name
        put(run("20240505", "05", 11, 1, a)),
        put(run("20240526", "05", 11, 3, b)),  // on the cut-off date: left out
        put(run("20240601", "05", 11, 3, c)),  // after it: left out
        put(run("20240428", "05", 11, 7, c)),
    };
    // Eight files are passed; six runs fall before the cut-off.
    const Grid g = FillGroupRuns(store.folders(), files, "2024/05/26");
    ASSERT_EQ(g.rowCount(), 6u);
    // Dates run newest first.
    EXPECT_EQ(column(g, 1),
              (std::vector<std::string>{"20240519", "20240519", "20240519", "20240519", "20240505", "20240428"}));
    // Within 05/19 the 京都 run comes first, then the 東京 runs.
    EXPECT_EQ(column(g, 3), (std::vector<std::string>{"京都", "東京", "東京", "東京", "東京", "東京"}));
    // In the same course the race numbers go up, so race 2 comes before race 10, and within race 2
    // placing 2 comes before placing 10.
    EXPECT_EQ(column(g, 4), (std::vector<std::string>{"1", "2", "2", "10", "11", "11"}));
    // The 05/19 race-2 runs show placing 2 for horse b before placing 10 for horse a.
    EXPECT_EQ(column(g, 13), (std::vector<std::string>{"1", "2", "10", "2", "1", "7"}));
    // The name column shows "ホース" followed by the last four digits of the horse id.
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"ホース0103", "ホース0102", "ホース0101", "ホース0101",
                                                      "ホース0101", "ホース0103"}));
    // A horse's newest run is measured to the cut-off, its older runs to its next later run.
    EXPECT_EQ(column(g, 2), (std::vector<std::string>{"1週", "1週", "", "1週", "1週", "2週"}));
    // The group grid puts the horse name in column 0, at font size 9.
    EXPECT_EQ(g.columns()[0].header, "馬名");
    EXPECT_EQ(g.cell(0, 0).fontSize, 9);
    EXPECT_EQ(g.text(1, 29), "本題2");
    // The caller's list is left as it was.
    EXPECT_EQ(files.size(), 8u);
}

}  // namespace
}  // namespace velbrook
