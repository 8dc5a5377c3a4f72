/*
 * Tests the race window snapshot that ShowRace builds from a race loaded with LoadRace, together
 * with the free text and grid helpers it uses. The fixture writes race, runner, odds, payout,
 * data-mining, horse master, past-run and owner records into a RaceStore. show() then loads the
 * race into the session and builds the window from the session's state. Each test checks grid
 * cells, captions, per-horse SyussoUma fields or the error text. Tests of ZensoTextA/B,
 * RecordText, CircledNumber and WidenToText need no store. The last test checks that building
 * leaves the loaded state unchanged and gives the same result when repeated.
 */
#include "core/race/show_race.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/race/horse_history.h"
#include "core/race/load_race.h"
#include "core/race/news_view.h"
#include "core/race/race_card.h"
#include "core/race/race_store_fixture.h"
#include "core/records/bracket.h"

namespace velbrook {
namespace {

using testing::RaceStore;

// These must agree: show() passes kDayDir and kKey to LoadRace, and the store calls use kKey and
// kRace.key() for the same race. kKey starts with kDate, and kDayDir is the year folder followed
// by the date folder. Changing one alone would load nothing.
constexpr const char* kDate = "20240526";
constexpr const char* kKey = "202405260511";
constexpr const char* kDayDir = "2024/20240526/";
// Background colours the tests expect for ranks 1, 2, 3 and 5. Rank 4's colour is written inline
// in the data-mining test.
constexpr Rgb kRank1 = 0xFFC0C0, kRank2 = 0x80FFFF, kRank3 = 0xFFFF80, kRank5 = 0xE0E0E0;

// The viewed race: venue "05", race 11 on kDate. The caption tests expect it to open with "東京 11R
// ".
const demo::RaceKeyData kRace = RaceStore::key(kDate, "05", 11);

// Expected RecordText for no runs: 18 blanks where the three shares go, then a zero count, 24
// characters in all.
const std::string kNoRuns = std::string(18, ' ') + "(   0)";

// The size check comes first so compare is never given a start position past the end. An empty
// tail always matches.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A store with one race; runners, past runs, masters and owners added per test.
class ShowRaceTest : public ::testing::Test {
  protected:
    // gtest builds a fresh fixture for each TEST_F, so every test starts from an empty store.
    RaceStore store;
    // Runner count shared by putRace, runner and putRunners. Tests that change it do so before
    // putRace, so the race record and the runner files agree on the field size.
    int tosu = 10;

    // In these tests data kind '7' is a final result and '2' comes before the result. Track "54"
    // is used as the jump-race case in the master test.
    void putRace(char dataKubun = '2', const std::string& trackCd = "11", const demo::RaceKeyData& k = kRace) {
        demo::RaData d = RaceStore::race(k, tosu, "1535", dataKubun);
        d.trackCd = trackCd;
        store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(d));
    }
    // Builds the fixture's default entry for horse n. Tests change fields on the copy before
    // handing it to putRunner.
    demo::SeData runner(int n, char dataKubun = '2', const demo::RaceKeyData& k = kRace) const {
        return RaceStore::runner(k, n, tosu, dataKubun);
    }
    // Each runner is stored under the race key with its two-digit horse number as the sub-key, so
    // every horse has its own record.
    void putRunner(const demo::SeData& d) {
        store.put(RaceArea::Race, "SE", d.key.key(), demo::buildSE(d), RaceStore::twoDigit(d.umaban));
    }
    // Horses listed in skip get no runner file. The race card test relies on this to check that
    // the missing horse's rows stay empty.
    void putRunners(char dataKubun = '2', std::vector<int> skip = {}) {
        for (int n = 1; n <= tosu; ++n) {
            if (std::find(skip.begin(), skip.end(), n) == skip.end()) putRunner(runner(n, dataKubun));
        }
    }

    // One stored past run of a horse in its master folder, with the race record of that race.
    void putPast(const std::string& ketto, const std::string& date, int race, int kakutei, int nyusen = -1,
                 char ijo = '0', char dataKubun = '7', bool withRace = true) {
        // Every past run is filed at venue "06" as horse 3 of 14. nyusen below zero means the same
        // as kakutei, and a kakutei of 0 also clears the popularity. The fixed values feed the
        // texts checked later: haronL3 345 gives "34.5", corner {0,0,5,4} gives "05-04", timeDiff
        // 3 gives "+0.3" and batai 480 gives "480kg".
        const demo::RaceKeyData k = RaceStore::key(date, "06", race);
        demo::SeData d = RaceStore::runner(k, 3, 14, dataKubun);
        d.ketto = ketto;
        d.kakutei = kakutei;
        d.nyusen = nyusen < 0 ? kakutei : nyusen;
        d.ijo = ijo;
        d.ninki = kakutei == 0 ? 0 : 4;
        d.odds = 123;
        d.time = 1352;
        d.timeDiff = 3;
        d.haronL3 = 345;
        d.corner = {0, 0, 5, 4};
        d.kyakusitu = '2';
        d.batai = 480;
        d.dmRank = 2;
        d.dmTime = 13520;
        d.chakuName[0] = "ウイナーホース";
        // The file path is derived from the built SE record itself. ASSERT_TRUE here ends only
        // this helper, not the calling test.
        StorePath p = HorseRunRecordPath(store.folders(), demo::buildSE(d));
        ASSERT_TRUE(p) << p.error;
        RaceStore::write(p.path, demo::buildSE(d));
        // With withRace false the past race has no RA record, so its race fields come out empty
        // (see the past-run fields test).
        if (withRace) {
            // A 14-runner race record is what lets the past run show its field size and a circled
            // placing. ryakusyo3 is expected back padded as "過去  ", and this siba value is
            // expected to read as "稍".
            demo::RaData ra = RaceStore::race(k, 14, "1500", '7');
            ra.ryakusyo3 = "過去";
            ra.siba = '2';
            store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(ra));
        }
    }
    // Writes the master to the path HorseMasterPath derives from d.ketto. The mismatch case in the
    // master test writes to that path directly instead.
    void putMaster(demo::UmData d) {
        StorePath p = HorseMasterPath(store.folders(), d.ketto);
        ASSERT_TRUE(p) << p.error;
        RaceStore::write(p.path, demo::buildUM(d));
    }
    // Fills all 14 ancestor names "祖先1" to "祖先14", so tests can check both ends of KettoBamei and
    // of the pedigree grid.
    static demo::UmData master(const std::string& ketto) {
        demo::UmData d;
        d.ketto = ketto;
        d.makeDate = "20240520";
        d.birthDate = "20200401";
        d.bamei = "マスター";
        for (int i = 0; i < 14; ++i) d.ancestorName[static_cast<std::size_t>(i)] = "祖先" + std::to_string(i + 1);
        return d;
    }

    // The state is loaded into the session first and ShowRace reads it from there. Tests can then
    // compare cells with race.CurWak, CurPay and CurDen, and check that the state was left
    // unchanged.
    RaceWindowData show() {
        store.session().setRace(LoadRace(store.folders(), store.settings(), kDayDir, kKey));
        return ShowRace(store.folders(), store.settings(), store.session().race());
    }
    // Horse numbers are 1-based and grid rows 0-based, so horse n is row n-1. This also holds for
    // a horse with no runner file, whose row still exists.
    static const Cell& at(const Grid& g, int horse, int col) {
        return g.cell(static_cast<std::size_t>(horse - 1), static_cast<std::size_t>(col));
    }
};

// ---- layouts and the window without a race ------------------------------------------------

TEST(RaceWindowLayout, GridsCarryTheirHeadersAndTheEmptyWindowItsTitles) {
    // A window with no race: every named grid is laid out with its headers but has no rows.
    const RaceWindowData d = EmptyRaceWindow();
    EXPECT_EQ(d.caption, "ＪＶビュア");
    const std::vector<std::pair<std::string, std::vector<std::string>>> headers = {
        {"runners", {"馬", "馬名", "騎手", "調教師", "属"}},
        {"racecard",
         {"枠", "馬", "着", "馬名", "単勝", "複勝L", "複勝H", "単勝", "複勝", "馬連", "ワ", "馬単", "馬体", "増減",
          "騎手", "見習", "斤量", "調教師"}},
        {"results", {"馬", "馬名", "着順", "タイム", "着差", "着差", "脚質", "入線", "異常"}},
        {"payouts", {"式別", "馬番", "人気", "配当"}},
        {"datamining", {"馬", "ＤＭ", "タイム", "誤差＋", "誤差－", "人気"}},
        {"owners",
         {"馬", "馬名", "勝負服", "馬主", "本年本賞金", "付加賞金", "着回数", "累計本賞金", "付加賞金", "着回数",
          "服色表示", "CODE"}},
    };
    // All grids are expected to share one font name and size.
    for (const auto& [name, expected] : headers) {
        const Grid* g = d.grid(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->rowCount(), 0u) << name;
        std::vector<std::string> got;
        for (const Column& c : g->columns()) got.push_back(c.header);
        EXPECT_EQ(got, expected) << name;
        EXPECT_EQ(g->fontName(), "ＭＳ ゴシック");
        EXPECT_EQ(g->fontSize(), 10.5);
    }
    // 15 pedigree columns: the horse number in column 0 and the 14 ancestors in columns 1 to 14,
    // as the master test reads them.
    EXPECT_EQ(d.grid("pedigree")->columnCount(), 15u);
    // The bets grid exists as a member but is not reachable through grid(). Unknown names also
    // give nullptr.
    EXPECT_EQ(d.grid("bets"), nullptr);
    EXPECT_EQ(d.grid("nonsense"), nullptr);
    // Every name RaceGridNames lists must resolve, so adding a name without a grid fails here.
    for (std::string_view n : RaceGridNames()) EXPECT_NE(d.grid(n), nullptr) << n;
    EXPECT_EQ(d.bets.columnCount(), 4u);
    EXPECT_EQ(d.racecard.columns()[kCardTanOdds].widthTwips, 800);
    EXPECT_EQ(d.racecard.columns()[kCardTanOdds].align, Align::Right);
    EXPECT_EQ(d.results.columns()[5].align, Align::Right);
    EXPECT_EQ(d.owners.rowHeightTwips(), 800);
    // Each combo starts with only its title item. Horse items are appended after it, which is why
    // item n is horse n later.
    EXPECT_EQ(d.combos[static_cast<std::size_t>(RaceCombo::Pedigree)].items, std::vector<std::string>{"血統"});
    EXPECT_EQ(d.combos[static_cast<std::size_t>(RaceCombo::Axis)].items, std::vector<std::string>{"DetaRame"});
}

// A day folder and key that do not exist load an empty state. ShowRace still lays out the 18 race
// card columns, but with no caption and no runners.
TEST_F(ShowRaceTest, ARaceThatLoadedNothingGivesTheEmptyWindow) {
    RaceState none = LoadRace(store.folders(), store.settings(), "x/", "bad");
    const RaceWindowData d = ShowRace(store.folders(), store.settings(), none);
    EXPECT_EQ(d.caption, "");
    EXPECT_EQ(d.RaceTosu, 0);
    EXPECT_EQ(d.racecard.rowCount(), 0u);
    EXPECT_EQ(d.racecard.columnCount(), 18u);
}

// ---- caption and the data-mining pick ------------------------------------------------------

struct PickCase {
    std::vector<int> rankOne;  // horses with data-mining rank 1
    int popularityOfFirst;     // win popularity of the lowest of them
    const char* expectedTail;  // what the caption ends with
};

// Each case rewrites all runners and calls show() again, so every case reloads its own field. The
// cases show the pick's label by the win popularity of the lowest rank-one horse: 2 gives 本命, 5
// and 7 give 上位, 8 and 12 give 穴党. With no rank-one horse the caption ends at the start time and
// DmTopUma is 0.
TEST_F(ShowRaceTest, CaptionEndsWithTheDataMiningPickOrTheStartTime) {
    tosu = 14;
    const PickCase cases[] = {
        {{5}, 12, " （ＤＭ：穴党　05 テストホース5）"},
        {{5}, 5, " （ＤＭ：上位　05 テストホース5）"},
        {{9}, 2, " （ＤＭ：本命　09 テストホース9）"},
        {{9}, 8, " （ＤＭ：穴党　09 テストホース9）"},
        {{11, 4}, 7, " （ＤＭ：上位　04 テストホース4）"},  // the lower horse number wins the tie
        {{}, 1, "m　発走 15:35"},
    };
    // The race record is written once with the final-result kind. Only the runners change between
    // cases.
    putRace('7');
    for (const PickCase& c : cases) {
        // The lowest-numbered rank-one horse is the one the caption and DmTopUma are expected to
        // name. For {11, 4} that is horse 4.
        const int first = c.rankOne.empty() ? 0 : *std::min_element(c.rankOne.begin(), c.rankOne.end());
        for (int n = 1; n <= tosu; ++n) {
            demo::SeData d = runner(n, '7');
            const bool one = std::find(c.rankOne.begin(), c.rankOne.end(), n) != c.rankOne.end();
            // Horses without rank 1 get 2 + n % 5, which is 2 to 6, so none of them ties for rank
            // 1.
            d.dmRank = one ? 1 : 2 + n % 5;
            d.dmTime = 13500 + n;
            // Swaps popularities so they stay a permutation: in case {5}, 12, horse 5 gets
            // popularity 12, horse 12 gets 5, and the rest keep their own number.
            d.ninki = n == first ? c.popularityOfFirst : (n == c.popularityOfFirst ? first : n);
            d.kakutei = n;
            putRunner(d);
        }
        const RaceWindowData w = show();
        EXPECT_TRUE(endsWith(w.caption, c.expectedTail)) << w.caption;
        EXPECT_EQ(w.DmTopUma, first);
        EXPECT_EQ(w.caption.rfind("東京 11R ", 0), 0u) << w.caption;
        EXPECT_NE(w.caption.find("テスト特別"), std::string::npos);
        EXPECT_NE(w.caption.find(" 1600m　発走 15:35"), std::string::npos) << w.caption;
    }
}

// ---- the race card -------------------------------------------------------------------------

TEST_F(ShowRaceTest, RaceCardShowsOddsPopularityAndMarksRanks) {
    // Horse 4 gets no runner file. The O1 to O4 snapshots carry win, place, bracket and
    // combination odds filled by fillCombos.
    putRace();
    putRunners('2', {4});
    demo::OddsData odds = RaceStore::winOdds(kRace, tosu, "05261500");
    RaceStore::fillCombos(odds);
    store.addSnapshot("O1", kKey, demo::buildO1(odds));
    store.addSnapshot("O2", kKey, demo::buildO2(odds));
    store.addSnapshot("O3", kKey, demo::buildO3(odds));
    store.addSnapshot("O4", kKey, demo::buildO4(odds));
    const RaceWindowData w = show();
    const RaceState& race = store.session().race();
    // Rows follow horse numbers 1 to tosu, so the missing horse 4 still has a row.
    ASSERT_EQ(w.racecard.rowCount(), 10u);

    const Grid& g = w.racecard;
    EXPECT_EQ(at(g, 1, kCardWak).text, "1");
    EXPECT_EQ(at(g, 1, kCardWak).back, WakColor(1));
    EXPECT_EQ(at(g, 1, kCardUma).text, "1");
    EXPECT_EQ(at(g, 2, kCardBamei).text, "テストホース2");
    EXPECT_EQ(at(g, 2, kCardBamei).fontSize, 9);
    // Odds cells are compared with the loaded state's own texts, so this checks only that the grid
    // copies them, not any formatting.
    EXPECT_EQ(at(g, 2, kCardTanOdds).text, race.CurWak.Tan(2));
    EXPECT_FALSE(at(g, 2, kCardTanOdds).text.empty());
    EXPECT_EQ(at(g, 2, kCardFukL).text, race.CurWak.FukL(2));
    EXPECT_EQ(at(g, 2, kCardFukH).text, race.CurWak.FukH(2));
    // Horse 2 has popularity 2. Both popularity columns get the rank-2 colour, while rank 6 is
    // left unmarked.
    EXPECT_EQ(at(g, 2, kCardTanNinki).text, "2");
    EXPECT_EQ(at(g, 2, kCardTanNinki).back, kRank2);
    EXPECT_EQ(at(g, 2, kCardFukNinki).back, kRank2);
    EXPECT_EQ(at(g, 6, kCardTanNinki).back, std::nullopt);  // rank 6
    EXPECT_EQ(at(g, 2, kCardKisi).text, "騎手2");
    EXPECT_EQ(at(g, 2, kCardFutan).text, "57.0");
    EXPECT_EQ(at(g, 2, kCardChok).text, "調教2");
    // No placing yet: the entry columns keep their colour.
    EXPECT_EQ(at(g, 1, kCardBamei).back, std::nullopt);

    // The combination popularity of each horse, marked to rank 5.
    for (int n : {1, 2, 3, 5, 10}) {
        // Each horse's combination columns show that horse's rank from the matching odds table.
        EXPECT_EQ(at(g, n, kCardUmaren).text, std::to_string(race.CurUma.Rank(n))) << n;
        EXPECT_EQ(at(g, n, kCardWide).text, std::to_string(race.CurWide.Rank(n))) << n;
        EXPECT_EQ(at(g, n, kCardUmatan).text, std::to_string(race.CurTan.Rank(n))) << n;
        // RaceUma is indexed by horse number and keeps the same quinella rank text as the grid.
        EXPECT_EQ(w.RaceUma[static_cast<std::size_t>(n)].UmarenRank, at(g, n, kCardUmaren).text);
    }
    EXPECT_EQ(at(g, 1, kCardUmaren).text, "1");
    EXPECT_EQ(at(g, 1, kCardUmaren).back, kRank1);

    // The runner without a file has an empty row in every grid.
    for (const Grid* grid : {&w.racecard, &w.results, &w.datamining, &w.runners, &w.owners, &w.pedigree}) {
        // Row 3 is horse 4. Every cell equals a default Cell, so no text, colour or picture leaks
        // into the missing horse's row.
        for (const Cell& c : grid->row(3)) EXPECT_EQ(c, Cell{});
    }
    EXPECT_FALSE(w.RaceUma[4].present);
    EXPECT_EQ(w.RaceUma[4].KettoText, "");
    // Combo item 4 is horse 4, after the title item at 0. Without a runner file only the number
    // and a blank remain.
    EXPECT_EQ(w.combos[0].items[4], "04 ");
}

// With no quinella odds in the O1 snapshot, UmaOdds() is false. Each horse's quinella column then
// shows the popularity of its bracket.
TEST_F(ShowRaceTest, BeforeQuinellaOddsTheBracketPopularityOfTheRunnersBracketIsShown) {
    // Before 2005 a race of more than nine runners has bracket quinella odds only.
    const demo::RaceKeyData old = RaceStore::key("20040530", "05", 11);
    putRace('2', "11", old);
    for (int n = 1; n <= tosu; ++n) putRunner(runner(n, '2', old));
    demo::OddsData odds = RaceStore::winOdds(old, tosu, "05301500");
    // Only pairs with a <= b are filled: odds 10*(a+b) and popularity a+b, so every bracket pair
    // has a non-empty value.
    for (int a = 1; a <= 8; ++a) {
        for (int b = a; b <= 8; ++b) {
            odds.wak[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 10 * (a + b);
            odds.wakNinki[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = a + b;
        }
    }
    store.addSnapshot("O1", old.key(), demo::buildO1(odds));
    store.session().setRace(LoadRace(store.folders(), store.settings(), "2004/20040530/", old.key()));
    const RaceState& race = store.session().race();
    ASSERT_FALSE(race.CurWak.UmaOdds());
    const RaceWindowData w = ShowRace(store.folders(), store.settings(), race);
    for (int n = 1; n <= tosu; ++n) {
        const int bracket = RaceStore::bracketOf(n, tosu);
        EXPECT_EQ(at(w.racecard, n, kCardUmaren).text, race.CurWak.WakNinki(bracket)) << n;
        EXPECT_FALSE(at(w.racecard, n, kCardUmaren).text.empty()) << n;
    }
    // Horses 9 and 10 are expected to share a bracket in a 10-runner field, so their cells match.
    EXPECT_EQ(at(w.racecard, 9, kCardUmaren).text, at(w.racecard, 10, kCardUmaren).text);
}

TEST_F(ShowRaceTest, ScratchedDemotedAndPlacedRunnersAfterTheResult) {
    // Horse 3 is scratched, horse 4 has no popularity and no abnormality code, and horse 2 is
    // demoted from first past the post to second. Times are 1340+n, so horse 2's time reads
    // "1342".
    putRace('7');
    for (int n = 1; n <= tosu; ++n) {
        demo::SeData d = runner(n, '7');
        d.kakutei = n;
        d.nyusen = n;
        d.ninki = n;
        d.odds = 25 * n;
        d.time = 1340 + n;
        if (n == 3) {  // scratched
            d.ijo = '1';
            d.kakutei = 0;
            d.nyusen = 0;
            d.ninki = 0;
            d.odds = 0;
        }
        if (n == 4) {  // no popularity and no abnormality: shown as read
            d.ninki = 0;
            d.kakutei = 0;
            d.nyusen = 0;
        }
        if (n == 2) {  // demoted from first to second
            d.ijo = '7';
            d.nyusen = 1;
        }
        putRunner(d);
    }
    const RaceWindowData w = show();
    const Grid& g = w.racecard;
    EXPECT_EQ(w.RaceUma[3].Ijo, "取消");
    EXPECT_EQ(at(g, 3, kCardTanOdds).text, "取消");
    EXPECT_EQ(at(g, 3, kCardFukL).text, "ﾄﾘｹｼ");
    EXPECT_EQ(at(g, 3, kCardFukH).text, "ﾄﾘｹｼ");
    // The loop relies on the columns from kCardTanNinki to kCardUmatan being contiguous. The
    // scratched horse shows "消" in each of them.
    for (int c = kCardTanNinki; c <= kCardUmatan; ++c) EXPECT_EQ(at(g, 3, c).text, "消") << c;
    EXPECT_EQ(at(g, 3, kCardBatai).text, w.RaceUma[3].Batai);
    EXPECT_EQ(at(g, 3, kCardKisi).text, "騎手3");
    // Popularity "ﾄﾘｹｼ" without an abnormality keeps the odds columns.
    EXPECT_EQ(at(g, 4, kCardTanNinki).text, "ﾄﾘｹｼ");
    EXPECT_EQ(at(g, 4, kCardTanOdds).text, w.RaceUma[4].TanOdds);
    EXPECT_EQ(at(g, 4, kCardFukL).text, "");

    // Placings mark the entry columns to rank 3 and the results to rank 5.
    for (int c = kCardUma; c <= kCardBamei; ++c) {
        EXPECT_EQ(at(g, 1, c).back, kRank1) << c;
        EXPECT_EQ(at(g, 2, c).back, kRank2) << c;
    }
    EXPECT_EQ(at(g, 5, kCardBamei).back, std::nullopt);
    EXPECT_EQ(at(g, 5, kCardTanNinki).back, kRank5);
    EXPECT_EQ(at(g, 5, kCardWak).back, WakColor(5));

    // Results columns used here: 1 name, 2 placing, 3 time, 5, 7 first past the post and 8
    // abnormality. Font size 9 is set on columns 1, 5 and 8; column 2 keeps 0, the grid default.
    const Grid& r = w.results;
    EXPECT_EQ(at(r, 2, 1).text, "テストホース2");
    EXPECT_EQ(at(r, 2, 2).text, "2");
    EXPECT_EQ(at(r, 2, 7).text, "1");  // first past the post
    EXPECT_EQ(at(r, 2, 8).text, "降着");
    EXPECT_EQ(at(r, 2, 3).text, "1342");
    EXPECT_EQ(at(r, 5, 8).back, kRank5);
    EXPECT_EQ(at(r, 6, 1).back, std::nullopt);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(at(r, 1, c).back, kRank1) << c;
    EXPECT_EQ(at(r, 1, 1).fontSize, 9);
    EXPECT_EQ(at(r, 1, 5).fontSize, 9);
    EXPECT_EQ(at(r, 1, 8).fontSize, 9);
    EXPECT_EQ(at(r, 1, 2).fontSize, 0);
    EXPECT_EQ(at(r, 3, 8).text, "出走取消");
    EXPECT_EQ(at(r, 3, 2).text, "消");
    EXPECT_EQ(at(r, 3, 1).back, std::nullopt);  // "消" is no rank
}

// Before the result, the place payout record (horses 7, 2, 9 in that order) gives provisional
// placings 1 to 3. These colour the entry columns and the results row the same way a final result
// does.
TEST_F(ShowRaceTest, PlacePayoutsGiveProvisionalPlacingsBeforeTheResult) {
    putRace();
    putRunners();
    store.put(RaceArea::Race, "HR", kKey, demo::buildHR(RaceStore::payouts(kRace, tosu, {7, 2, 9})));
    const RaceWindowData w = show();
    const std::pair<int, Rgb> placed[] = {{7, kRank1}, {2, kRank2}, {9, kRank3}};
    for (const auto& [horse, colour] : placed) {
        EXPECT_EQ(at(w.racecard, horse, kCardChaku).text, w.RaceUma[static_cast<std::size_t>(horse)].Chaku);
        for (int c = kCardUma; c <= kCardBamei; ++c) EXPECT_EQ(at(w.racecard, horse, c).back, colour) << horse;
        for (int c = 1; c <= 8; ++c) EXPECT_EQ(at(w.results, horse, c).back, colour) << horse;
    }
    EXPECT_EQ(at(w.racecard, 7, kCardChaku).text, "1");
    EXPECT_EQ(at(w.racecard, 2, kCardChaku).text, "2");
    EXPECT_EQ(at(w.racecard, 9, kCardChaku).text, "3");
    // A horse not in the place payouts gets no placing text and no colour.
    EXPECT_EQ(at(w.results, 1, 2).text, "");
    EXPECT_EQ(at(w.results, 1, 1).back, std::nullopt);
}

TEST_F(ShowRaceTest, DataMiningGridMarksByForecastBeforeAndByPlacingAfterTheResult) {
    // Runs twice on the same store: first before the result, then as a final result. Each pass
    // rewrites the race and its runners with that data kind.
    for (char kubun : {'2', '7'}) {
        putRace(kubun);
        for (int n = 1; n <= tosu; ++n) {
            demo::SeData d = runner(n, kubun);
            // Forecast rank tosu+1-n puts horse 10 at rank 1 and horse 7 at rank 4. Placing n puts
            // horse 1 first and horse 4 fourth.
            d.dmRank = tosu + 1 - n;
            d.dmTime = 13500 + n;
            d.ninki = n;
            d.kakutei = n;
            putRunner(d);
        }
        demo::DmData dm;
        dm.key = kRace;
        dm.makeDate = kDate;
        dm.makeTime = "1400";
        // The DM record gives horse h the time 13500+100*(10-h), so horse 10 has the lowest time,
        // which matches its forecast rank 1.
        for (int h = 1; h <= tosu; ++h) dm.entries.push_back({h, 13500 + 100 * (tosu - h), 50, 50});
        store.put(RaceArea::Odds, "DM", kKey, demo::buildDM(dm));
        const RaceWindowData w = show();
        const Grid& g = w.datamining;
        ASSERT_EQ(g.rowCount(), 10u);
        // Horse 10 is the forecast's first; horse 1 placed first.
        EXPECT_EQ(at(g, 10, 1).text, "1") << kubun;
        EXPECT_EQ(at(g, 10, 0).text, "10");
        EXPECT_EQ(at(g, 10, 0).back, WakColor(RaceStore::bracketOf(10, tosu)));
        EXPECT_FALSE(at(g, 10, 2).text.empty());
        const bool final = kubun == '7';
        for (int c = 1; c <= 4; ++c) {
            // Before the result, columns 1 to 4 are coloured by forecast rank (horse 10). After it
            // they are coloured by placing (horse 1), with placing 4 marked in 0xC0FFC0.
            EXPECT_EQ(at(g, 10, c).back, final ? std::nullopt : std::optional<Rgb>(kRank1)) << kubun << c;
            EXPECT_EQ(at(g, 1, c).back, final ? std::optional<Rgb>(kRank1) : std::nullopt) << kubun << c;
            // Rank 4 of the forecast is not marked; placing 4 is.
            EXPECT_EQ(at(g, 7, c).back, std::nullopt) << kubun << c;
            EXPECT_EQ(at(g, 4, c).back, final ? std::optional<Rgb>(0xC0FFC0) : std::nullopt) << kubun << c;
        }
        EXPECT_EQ(at(g, 1, 5).text, w.RaceUma[1].TanNinki);
    }
}

// ---- past runs -----------------------------------------------------------------------------

TEST_F(ShowRaceTest, TwelveUnplacedPastRacesFillExactlyEightSlots) {
    // Twelve scratched past runs, one on the tenth of each month of 2023. None is placed, so
    // ZensoCount stays 0 and collection runs until all eight slots are filled.
    putRace();
    putRunners();
    const std::string ketto = RaceStore::runner(kRace, 1, tosu).ketto;
    for (int m = 1; m <= 12; ++m) {
        // twoDigit pads the month, giving dates 20230110 to 20231210.
        putPast(ketto, "2023" + RaceStore::twoDigit(m) + "10", 5, 0, 0, '1');  // scratched each time
    }
    const RaceWindowData w = show();
    const SyussoUma& u = w.RaceUma[1];
    EXPECT_EQ(u.ZensoCount, 0);
    // Slots are 1-based. Eight filled slots newest first means December back to May, while all 12
    // files are still listed in ZensoFiles.
    for (int s = 1; s <= 8; ++s) EXPECT_FALSE(u.Zenso[static_cast<std::size_t>(s)].Baba.empty()) << s;
    // Newest first: December down to May.
    EXPECT_EQ(u.Zenso[1].JvDate, "2023/12/10");
    EXPECT_EQ(u.Zenso[8].JvDate, "2023/05/10");
    EXPECT_EQ(u.Zenso[1].Chaku, "");
    EXPECT_EQ(w.ZensoFiles.size(), 12u);
}

TEST_F(ShowRaceTest, FivePlacedRunsEndTheCollection) {
    putRace();
    putRunners();
    const std::string ketto = RaceStore::runner(kRace, 2, tosu).ketto;
    // Newest first: unplaced, placed x5, then more that are never reached.
    putPast(ketto, "20240428", 5, 0, 0, '1');
    for (int i = 0; i < 7; ++i) putPast(ketto, "2024030" + std::to_string(i + 1), 5, i + 1);
    // A truncated copy of a newer run and a stray file are no runs.
    StorePath cut = HorseRunPath(store.folders(), ketto, "202405190501", "03");
    // Cut to 200 bytes, this copy is no run, but it still counts among the files: 8 runs plus this
    // one give 9. The notes.txt file does not count.
    RaceStore::write(cut.path,
                     demo::buildSE(RaceStore::runner(RaceStore::key("20240519", "05", 1), 3, 14, '7')).substr(0, 200));
    RaceStore::write(HorseFolder(store.folders(), ketto).path + "notes.txt", "x");
    const RaceWindowData w = show();
    const SyussoUma& u = w.RaceUma[2];
    EXPECT_EQ(u.ZensoCount, 5);
    EXPECT_EQ(u.Zenso[1].JvDate, "2024/04/28");
    EXPECT_EQ(u.Zenso[6].JvDate, "2024/03/03");
    EXPECT_EQ(u.Zenso[7].Baba, "");
    // Slot 2 is the 7 March run, which has placing 7.
    EXPECT_EQ(u.Zenso[2].Chaku, "7");
    EXPECT_EQ(w.ZensoFiles.size(), 9u);
}

TEST_F(ShowRaceTest, RunsOnOrAfterTheRaceDateAreNeverCollected) {
    // An older race is viewed: the horse's later runs are in the store already.
    const demo::RaceKeyData older = RaceStore::key("20231105", "05", 11);
    putRace('7', "11", older);
    for (int n = 1; n <= tosu; ++n) putRunner(runner(n, '7', older));
    const std::string ketto = RaceStore::runner(older, 1, tosu).ketto;
    putPast(ketto, "20240101", 5, 1);
    putPast(ketto, "20231105", 11, 2);  // the viewed race itself, filed as a past run
    putPast(ketto, "20231022", 5, 3);
    putPast(ketto, "20230910", 5, 4);
    putPast(ketto, "20230903", 5, 0, 0, '0', '2');  // not a final result
    store.session().setRace(LoadRace(store.folders(), store.settings(), "2023/20231105/", older.key()));
    const RaceWindowData w = ShowRace(store.folders(), store.settings(), store.session().race());
    const SyussoUma& u = w.RaceUma[1];
    EXPECT_EQ(u.Zenso[1].JvDate, "2023/10/22");
    EXPECT_EQ(u.Zenso[2].JvDate, "2023/09/10");
    EXPECT_EQ(u.Zenso[3].Baba, "");
    EXPECT_EQ(u.ZensoCount, 2);
    // Intervals: to the viewed race, then to the run after.
    EXPECT_EQ(u.Zenso[1].Interval, "1週");
    EXPECT_EQ(u.Zenso[2].Interval, "1ヶ月");  // six weeks
    // Every file was found, whether collected or not.
    EXPECT_EQ(w.ZensoFiles.size(), 5u);
}

// Horse 5 has a 3rd place on 20240505 in race 9 at venue "06" with its race record, and a 12th
// place on 20240414 without one.
TEST_F(ShowRaceTest, PastRunFieldsTextsAndTheRaceRecordOfThePastRace) {
    putRace();
    putRunners();
    const std::string ketto = RaceStore::runner(kRace, 5, tosu).ketto;
    putPast(ketto, "20240505", 9, 3);
    putPast(ketto, "20240414", 7, 12, 12, '0', '7', false);  // its race record is missing
    const RaceWindowData w = show();
    const SyussoUma& u = w.RaceUma[5];
    const ZensoRec& z = u.Zenso[1];
    // Venue "06" is expected to read "中山", and its code is also kept as BabaNo.
    EXPECT_EQ(z.Baba, "中山");
    EXPECT_EQ(z.JvDate, "2024/05/05");
    EXPECT_EQ(z.Chaku, "3");
    EXPECT_EQ(z.ChakuNyusen, "3");
    EXPECT_EQ(z.Ninki, "4");
    EXPECT_EQ(z.Corner34, "05-04");
    EXPECT_EQ(z.HaronTimeL3, "34.5");
    EXPECT_EQ(z.Kyakusitu, "先");
    EXPECT_EQ(z.DmRank, "2");
    // The winner's name comes back in half-width kana followed by six blanks.
    EXPECT_EQ(z.WinName, "ｳｲﾅｰﾎｰｽ" + std::string(6, ' '));
    EXPECT_EQ(z.Interval, "2週");
    EXPECT_EQ(z.Ryakusyo3, "過去  ");  // as the race record holds it
    EXPECT_EQ(z.Class, "1600");
    EXPECT_EQ(z.Tosu, "14");
    EXPECT_EQ(z.Jotai, "稍");
    EXPECT_EQ(z.TrackKyori, "芝1600");
    EXPECT_EQ(z.BabaNo, "06");
    EXPECT_EQ(z.TimeDiff, "+0.3");
    // Because the race record gives 14 runners, the placing 3 appears circled as "③". Futan is
    // taken from the record rather than fixed.
    EXPECT_EQ(z.TextA, " 中山5,5過去  1600万 14ﾄ 4人③\n 芝1600<稍>1352 騎手3 " + z.Futan +
                           "\n 480kg 3F34.5 05-04 先 DM2\n +0.3 ｳｲﾅｰﾎｰｽ        2週");
    EXPECT_EQ(z.TextB, "中山 5,5 1600万 芝1600 稍 先\n14ﾄ 4ﾆ 3ﾁ 1352 +0.3 3F 34.5");
    // Without its race record the run has no race fields: no runners, so no circled placing.
    const ZensoRec& y = u.Zenso[2];
    EXPECT_EQ(y.Tosu, "");
    EXPECT_EQ(y.Class, "");
    // Without the race record, the field size, class, popularity suffix and circled placing drop
    // out of the first line of TextA.
    EXPECT_EQ(y.TextA.substr(0, y.TextA.find('\n')), " 中山4,14 ﾄ 人 ");
    EXPECT_EQ(y.Interval, "2週");
    // The oldest run shown has no later run, so its TextA ends without an interval.
    EXPECT_TRUE(endsWith(y.TextA, "\n +0.3 ｳｲﾅｰﾎｰｽ")) << y.TextA;  // the oldest shown: no rest after it
    // The jockey text stacks the jockey, the weight with sex and age, and the interval to the last
    // run in full-width digits.
    EXPECT_EQ(u.KisiText, "騎手5\n" + u.Futan + " (牡3)\n２週");
}

// Checks text assembly alone on a hand-filled record. Placing "21" with a field of 18 is printed
// as plain digits.
TEST(ZensoText, MarksClassAndFieldTexts) {
    ZensoRec z;
    z.Baba = "東京";
    z.JvDate = "2024/11/03";
    z.Ryakusyo3 = "天皇";
    z.Tosu = "18";
    z.Ninki = "12";
    z.Chaku = "21";
    z.TrackKyori = "ダ1400";
    z.Time = "1234";
    z.Kisi = "騎手";
    z.Futan = "57.0";
    z.Batai = "500";
    z.HaronTimeL3 = "36.1";
    z.Corner34 = "-";
    z.IjoRyaku = "降";
    z.ChakuNyusen = "2";
    z.TimeDiff = "+0.3";
    z.WinName = "ﾎｰｽ";
    z.Kyakusitu = "差";
    // The going of the run's own track marks the distance; the race record may give the turf's and
    // the dirt's going together, and without any a blank keeps distance and time apart.
    const struct {
        const char* jotai;
        const char* track;
        const char* cls;
        const char* mark;
        const char* classText;
    } cases[] = {
        {"良", "ダ1400", "1000", "(良)", "1000万"},
        {"稍", "ダ1400", "500", "<稍>", "500万"},
        {"重", "ダ1400", "OP", "[重]", "OP"},
        {"不", "ダ1400", "未勝利", "{不}", "未勝利"},
        {"", "ダ1400", "G1", " ", "G1"},
        {"良稍", "ダ1400", "100", "<稍>", "100万"},
        {"良稍", "芝1400", "100", "(良)", "100万"},
        {"重不", "障1400", "OP", "[重]", "OP"},
        {"良良", "芝1400", "OP", "(良)", "OP"},
        {"??", "芝1400", "OP", " ", "OP"},
    };
    for (const auto& c : cases) {
        z.Jotai = c.jotai;
        z.TrackKyori = c.track;
        z.Class = c.cls;
        EXPECT_EQ(ZensoTextA(z, "3ヶ月"), std::string(" 東京11,3天皇") + c.classText + " 18ﾄ12人21\n " + c.track +
                                              c.mark + "1234 騎手 57.0\n 500kg 3F36.1 - 差 DM\n +0.3 ﾎｰｽ 降 2 3ヶ月")
            << c.jotai << " " << c.track;
        EXPECT_EQ(ZensoTextB(z), std::string("東京 11,3 ") + c.classText + " " + c.track + " " + c.jotai +
                                     " 差\n18ﾄ 12ﾆ 21ﾁ 1234 +0.3 3F 36.1")
            << c.cls;
    }
    z.TrackKyori = "ダ1400";
    z.Class = "100";
    // Placing 37 is outside the placing table, so field size, popularity and placing all drop to
    // bare suffixes.
    z.Chaku = "37";  // no entry of the placing table
    EXPECT_NE(ZensoTextA(z, "").find("天皇100万 ﾄ 人 \n"), std::string::npos) << ZensoTextA(z, "");
    // A field size of "00" empties the same three fields even with a valid placing.
    z.Tosu = "00";
    z.Chaku = "1";
    EXPECT_NE(ZensoTextA(z, "").find(" ﾄ 人 \n"), std::string::npos);
    // The table as checked: 0 is a full-width blank, 1 to 20 are circled, values up to 36 are
    // plain digits, and 37 is empty.
    EXPECT_EQ(CircledNumber(0), "　");
    EXPECT_EQ(CircledNumber(1), "①");
    EXPECT_EQ(CircledNumber(20), "⑳");
    EXPECT_EQ(CircledNumber(36), "36");
    EXPECT_EQ(CircledNumber(37), "");
}

// ---- record texts and the horse master -----------------------------------------------------

TEST(RecordText, SharesOfFirstsSecondsAndThirdsIn24Characters) {
    // The six counts give the total; the first three give the shares. For {1,2,0,0,0,5} the total
    // is 8, giving 12.5, 25.0 and 0.0. Widths are 5, a dash, 5, a dash, 6, then "(%4d)", for 24
    // characters.
    const struct {
        std::array<std::string, 6> counts;
        const char* expected;
    } cases[] = {
        {{"001", "001", "001", "000", "000", "000"}, " 33.3- 33.3-  33.3(   3)"},
        {{"3", "0", "0", "0", "0", "0"}, "100.0-  0.0-   0.0(   3)"},
        {{"1", "2", "0", "0", "0", "5"}, " 12.5- 25.0-   0.0(   8)"},
        {{"0", "0", "1", "0", "0", "2"}, "  0.0-  0.0-  33.3(   3)"},
        {{"0", "0", "0", "0", "0", "0"}, "                  (   0)"},
        {{"", "", "", "", "", ""}, "                  (   0)"},
        {{"1", "0", "0", "0", "0", "-4"}, "                  (   0)"},     // garbled: no runs
        {{"0", "0", "0", "0", "0", "12345"}, "  0.0-  0.0-   0.0(1234)"},  // cut to its width
    };
    // Each text must be exactly 24 characters, including the no-runs forms.
    for (const auto& c : cases) {
        const std::string t = RecordText(c.counts);
        EXPECT_EQ(t, c.expected) << c.counts[0] << "," << c.counts[5];
        EXPECT_EQ(t.size(), 24u);
    }
    EXPECT_EQ(RecordText({"0", "0", "0", "0", "0", "0"}), kNoRuns);
    EXPECT_EQ(kNoRuns.size(), 24u);
}

TEST_F(ShowRaceTest, MasterTextsPrizeTotalsAndPedigree) {
    // Runs once on flat turf and once on a jump track on the same store. The totals show which
    // prize fields each track uses: flat 5,000,000 reads "0050000" and jump 3,000,000 reads
    // "0030000".
    for (const char* track : {"11", "54"}) {  // flat turf, then a jump race
        putRace('2', track);
        putRunners();
        demo::UmData m = master(RaceStore::runner(kRace, 1, tosu).ketto);
        m.honsyoHeichi = 5000000;
        m.honsyoSyogai = 3000000;
        m.syutokuHeichi = 7000000;
        m.syutokuSyogai = 4000000;
        // Counts 2, 1, 0, 0, 0, 1 give a total of 4 and shares of 50.0, 25.0 and 0.0.
        m.chakuSogo = {2, 1, 0, 0, 0, 1};
        // The first venue entry of the master shows up as BabaText[1], so the text arrays are
        // 1-based.
        m.chakuBaba[0] = {2, 0, 0, 0, 0, 0};
        m.kyakusitu = {1, 2, 0, 12};
        putMaster(m);
        // A debutant with a master and no starts.
        putMaster(master(RaceStore::runner(kRace, 2, tosu).ketto));
        // A master filed under the horse's number that names another horse.
        demo::UmData other = master("2019999999");
        StorePath p = HorseMasterPath(store.folders(), RaceStore::runner(kRace, 3, tosu).ketto);
        RaceStore::write(p.path, demo::buildUM(other));

        const RaceWindowData w = show();
        const bool jump = std::string(track) == "54";
        const SyussoUma& u = w.RaceUma[1];
        EXPECT_EQ(u.SogoText, " 50.0- 25.0-   0.0(   4)");
        EXPECT_EQ(u.SogoCount, 4);
        EXPECT_EQ(u.BabaText[1], "100.0-  0.0-   0.0(   2)");
        EXPECT_EQ(u.BabaText[2], kNoRuns);
        EXPECT_EQ(u.JotaiText[12], kNoRuns);
        EXPECT_EQ(u.KyoriText[6], kNoRuns);
        EXPECT_EQ(u.KyakusituText, "   1-   2-   0-  12");
        EXPECT_EQ(u.HonsyoRuikei, jump ? "0030000" : "0050000") << track;
        EXPECT_EQ(u.SyutokuRuikei, jump ? "0040000" : "0070000") << track;
        EXPECT_EQ(u.KettoBamei[1], "祖先1");
        EXPECT_EQ(u.KettoBamei[14], "祖先14");
        // The pedigree text stacks ancestor 1, the horse's name, and ancestors 2 and 5, each
        // ancestor behind a full-width indent.
        EXPECT_EQ(u.KettoText, "　　祖先1\nテストホース1\n　　祖先2\n　　祖先5");

        const SyussoUma& debutant = w.RaceUma[2];
        EXPECT_EQ(debutant.SogoText, kNoRuns);
        EXPECT_EQ(debutant.SogoCount, 0);
        EXPECT_EQ(debutant.BabaText[1], kNoRuns);
        EXPECT_EQ(debutant.KyakusituText, "   0-   0-   0-   0");
        EXPECT_EQ(debutant.KettoBamei[3], "祖先3");

        const SyussoUma& mismatch = w.RaceUma[3];
        EXPECT_EQ(mismatch.SogoText, "");
        EXPECT_EQ(mismatch.HonsyoRuikei, "");
        EXPECT_EQ(mismatch.KettoBamei[1], "");
        EXPECT_EQ(mismatch.KettoText, "　　\nテストホース3\n　　\n　　");

        // The pedigree grid and labels.
        EXPECT_EQ(at(w.pedigree, 1, 0).text, "1");
        EXPECT_EQ(at(w.pedigree, 1, 1).text, "祖先1");
        EXPECT_EQ(at(w.pedigree, 1, 14).text, "祖先14");
        // Labels append a full-width blank to each ancestor. The mismatched master gives a lone
        // blank, and horse numbers 0 and 11 (outside 1 to tosu) give empty labels.
        const auto labels = PedigreeLabels(w, 1);
        EXPECT_EQ(labels[0], "祖先1　");
        EXPECT_EQ(labels[13], "祖先14　");
        EXPECT_EQ(PedigreeLabels(w, 3)[0], "　");
        EXPECT_EQ(PedigreeLabels(w, 0)[0], "");
        EXPECT_EQ(PedigreeLabels(w, 11)[0], "");
    }
}

TEST_F(ShowRaceTest, NoPedigreeNumberMeansNoPastRunsAndNoRecordTexts) {
    putRace();
    for (int n = 1; n <= tosu; ++n) {
        demo::SeData d = runner(n);
        // An all-zero pedigree number counts as none: no past runs are looked up and no record
        // texts are built.
        if (n == 6) d.ketto = "0000000000";
        putRunner(d);
    }
    // Files that would match the empty pedigree are never looked for.
    RaceStore::write(store.folders().master + "UM/0000/0000000000/SE0000000000202405050609" + "03.txt",
                     demo::buildSE(RaceStore::runner(RaceStore::key("20240505", "06", 9), 3, 14, '7')));
    const RaceWindowData w = show();
    const SyussoUma& u = w.RaceUma[6];
    EXPECT_EQ(u.KettoNo, "0000000000");
    EXPECT_EQ(u.Zenso[1].Baba, "");
    EXPECT_EQ(u.ZensoCount, 0);
    EXPECT_EQ(u.SogoText, "");
    EXPECT_EQ(u.BabaText[1], "");
    EXPECT_TRUE(w.ZensoFiles.empty());
    EXPECT_EQ(w.error, "");
}

// Each failure is expected to stop only that horse's past-run step. The error keeps only the first
// failure, so it names horse 2 but not horse 4.
TEST_F(ShowRaceTest, AFailingStepIsReportedOnceAndTheLaterStepsStillRun) {
    putRace('7');
    for (int n = 1; n <= tosu; ++n) {
        demo::SeData d = runner(n, '7');
        d.kakutei = n;
        putRunner(d);
    }
    // Horses 2 and 4 have a file where their folder belongs: their past runs cannot be listed.
    for (int n : {2, 4}) {
        StorePath folder = HorseFolder(store.folders(), RaceStore::runner(kRace, n, tosu).ketto);
        // folder.path ends with a separator, so the first parent_path only strips it. The second
        // gives the directory that holds the horse folder.
        std::filesystem::create_directories(std::filesystem::path(folder.path).parent_path().parent_path());
        std::string path = folder.path;
        // Dropping the trailing separator lets the plain file take the horse folder's own name, so
        // listing the folder fails.
        path.pop_back();
        RaceStore::write(path, "not a folder");
    }
    const std::string ketto5 = RaceStore::runner(kRace, 5, tosu).ketto;
    putPast(ketto5, "20240505", 9, 3);
    const RaceWindowData w = show();
    // The error text is expected to start with this prefix and to name horse 2's pedigree number.
    EXPECT_EQ(w.error.rfind("RACE READ ERR 75 ", 0), 0u) << w.error;
    EXPECT_NE(w.error.find(RaceStore::runner(kRace, 2, tosu).ketto), std::string::npos) << w.error;
    EXPECT_EQ(w.error.find(RaceStore::runner(kRace, 4, tosu).ketto), std::string::npos) << w.error;
    // The failed runners still get their texts; later runners, results and data mining are built.
    EXPECT_EQ(w.RaceUma[2].KettoText, "　　\nテストホース2\n　　\n　　");
    EXPECT_EQ(w.RaceUma[5].Zenso[1].Chaku, "3");
    EXPECT_EQ(at(w.results, 10, 2).text, "10");
    EXPECT_EQ(at(w.datamining, 10, 0).text, "10");
    EXPECT_EQ(at(w.owners, 10, 1).text, w.RaceUma[10].KettoText);
    EXPECT_FALSE(w.caption.empty());
}

// ---- owners, payouts, runner list, combos and panels ---------------------------------------

// Long owners' names and colours descriptions widen their columns instead of being cut.
TEST(RaceCardGrid, WidenToTextFitsTheLongestLineAndNeverNarrows) {
    // Widths are in twips: a byte is 105 twips at 10.5 pt and 90 at 9 pt, plus a 120 margin. A
    // full-width character counts as two bytes.
    Grid g({{"馬名", 2500, Align::Left}, {"服色表示", 3000, Align::Center}, {"CODE", 800, Align::Center}});
    g.setFontSize(10.5);
    g.addRow({"", "青，白星", "000101"});
    // 21 full-width characters: 42 bytes at 10.5 pt (105 twips a byte), and a margin.
    g.addRow({"", "青，白一本輪，袖青白縦縞，帽白青山形一文字", ""});
    // Lines are measured one by one; a 9-point cell's bytes are narrower.
    g.addRow({"ﾃｽﾄﾊﾞﾇｼ\r\n\r\nアイウエオカキクケコサシスセソタチツテト", "", ""});
    g.cell(2, 0).fontSize = 9;
    WidenToText(g, 0);
    WidenToText(g, 1);
    WidenToText(g, 2);
    WidenToText(g, 9);  // no such column: nothing
    EXPECT_EQ(g.columns()[0].widthTwips, 40 * 90 + 120);
    EXPECT_EQ(g.columns()[1].widthTwips, 42 * 105 + 120);
    // "000101" is 6 bytes, and 6*105+120 = 750, which is under 800, so the column keeps its width.
    EXPECT_EQ(g.columns()[2].widthTwips, 800);  // six digits fit already
    // A header wider than its cells counts too; an empty grid keeps the widths it was laid out with.
    Grid empty({{"とても長い見出しの列です", 400, Align::Left}, {"x", 3000, Align::Left}});
    empty.setFontSize(10);
    WidenToText(empty, 0);
    WidenToText(empty, 1);
    // The 12 full-width characters of the header give 24 bytes at 10 pt, so 2520 even with no
    // rows. The one-byte header "x" leaves 3000 as it is.
    EXPECT_EQ(empty.columns()[0].widthTwips, 24 * 100 + 120);
    EXPECT_EQ(empty.columns()[1].widthTwips, 3000);
}

TEST_F(ShowRaceTest, OwnersGridShowsPrizesPlacingsAndColours) {
    // Only horse 1 gets an owner record. Horses 1 and 2 get colours pictures, and horse 3 gets
    // neither.
    putRace();
    putRunners();
    demo::BnData bn;
    bn.code = "000101";
    bn.makeDate = "20240520";
    bn.name = "テスト馬主";
    bn.kana = "ﾃｽﾄﾊﾞﾇｼ";
    bn.fukusyoku = "青，白星";
    // Prize amounts show divided by 100 with "万": 12345600 reads "123456万" and 1200 reads "12万".
    bn.honsyokin = {12345600, 98765400};
    bn.fukasyokin = {0, 1200};
    bn.chaku = {{{1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 50, 60}}};
    StorePath p = OwnerPath(store.folders(), bn.code);
    RaceStore::write(p.path, demo::buildBN(bn));
    store.putColours("000101");
    store.putColours("000102");
    const RaceWindowData w = show();
    const Grid& g = w.owners;
    ASSERT_EQ(g.rowCount(), 10u);
    EXPECT_EQ(at(g, 1, 0).text, "1");
    EXPECT_EQ(at(g, 1, 0).back, WakColor(1));
    EXPECT_EQ(at(g, 1, 1).text, w.RaceUma[1].KettoText);
    EXPECT_EQ(at(g, 1, 1).fontSize, 9);
    EXPECT_EQ(at(g, 1, 3).text, "ﾃｽﾄﾊﾞﾇｼ\r\n\r\nテスト馬主");
    EXPECT_EQ(at(g, 1, 4).text, "123456万");
    EXPECT_EQ(at(g, 1, 5).text, "0万");
    EXPECT_EQ(at(g, 1, 7).text, "987654万");
    EXPECT_EQ(at(g, 1, 8).text, "12万");
    const std::string year = at(g, 1, 6).text;
    const std::string total = at(g, 1, 9).text;
    // Placing counts pair 1st with 4th, 2nd with 5th and 3rd with the sixth count, shown as
    // six-digit numbers. The year column and the total column differ in the blanks before "外".
    EXPECT_EQ(year.substr(0, year.rfind("\r\n")),
              "1着 4着　" + std::string("000001-000004") + "\r\n2着 5着　000002-000005");
    EXPECT_TRUE(endsWith(year, "\r\n3着　外　000003-000006")) << year;
    EXPECT_TRUE(endsWith(total, "\r\n3着  外　000030-000060")) << total;
    EXPECT_EQ(at(g, 1, 9).fontSize, 10);
    EXPECT_EQ(at(g, 1, 10).text, w.RaceUma[1].Fukusyoku);
    EXPECT_EQ(at(g, 1, 11).text, "000101");
    // Every name and description shows whole: each column at least as wide as its longest line.
    for (std::size_t c : {1u, 3u, 10u}) {
        Grid fitted = g;
        WidenToText(fitted, c);
        EXPECT_EQ(fitted.columns()[c].widthTwips, g.columns()[c].widthTwips) << c;
    }
    // The colours picture lives under the master folder as BN/BN<code>.bmp.
    EXPECT_EQ(at(g, 1, 2).picture, store.folders().master + "BN/BN000101.bmp");
    // No owner record: number, pedigree text, colours and code, and the picture when there is one.
    EXPECT_EQ(at(g, 2, 3).text, "");
    EXPECT_EQ(at(g, 2, 4).text, "");
    EXPECT_EQ(at(g, 2, 6).text, "");
    EXPECT_EQ(at(g, 2, 11).text, "000102");
    EXPECT_EQ(at(g, 2, 2).picture, store.folders().master + "BN/BN000102.bmp");
    EXPECT_EQ(at(g, 3, 2).picture, "");
    EXPECT_EQ(at(g, 3, 1).text, w.RaceUma[3].KettoText);
}

// ---- the young-horse view -------------------------------------------------------------------

TEST_F(ShowRaceTest, NewsGridOneTallRowPerHorseNumberWithItsLastFiveRunsMarkedToThird) {
    putRace();
    // Horse 6 has no runner file. Horse 2's six runs are dated 28, 24, 20, 16, 12 and 8 April with
    // placings 1, 4, 2, 12, 3 and 5. A seventh run is dated after the race.
    putRunners('2', {6});  // horse 6 has no runner file
    const std::string ketto = RaceStore::runner(kRace, 2, tosu).ketto;
    // Newest first: 1st, 4th, 2nd, 12th, 3rd, then one more than the five shown.
    const int placings[] = {1, 4, 2, 12, 3, 5};
    for (int i = 0; i < 6; ++i) putPast(ketto, "202404" + RaceStore::twoDigit(28 - 4 * i), 5, placings[i]);
    putPast(ketto, "20240601", 5, 1);  // after the race: never shown
    store.putColours("000102");
    const RaceWindowData w = show();
    const Grid& g = w.news.grid;

    ASSERT_EQ(g.rowCount(), 10u);
    EXPECT_EQ(g.columnCount(), 10u);
    EXPECT_EQ(g.rowHeightTwips(), 850);
    EXPECT_EQ(g.headerHeightTwips(), 1000);
    // The young-horse grid is reachable by the name "news" and is the same object as w.news.grid.
    EXPECT_EQ(w.grid("news"), &w.news.grid);
    for (int n = 1; n <= tosu; ++n) {
        EXPECT_EQ(at(g, n, 1).text, std::to_string(n));
        EXPECT_EQ(at(g, n, 1).fontSize, 10.5);
    }
    // Bracket in its colours and the horse's texts.
    const SyussoUma& u = w.RaceUma[2];
    EXPECT_EQ(at(g, 2, 0).text, std::to_string(u.Wak));
    EXPECT_EQ(at(g, 2, 0).back, u.WakColor);
    EXPECT_EQ(at(g, 2, 0).fore, u.WakFontColor);
    EXPECT_EQ(at(g, 9, 0).text, std::to_string(w.RaceUma[9].Wak));
    EXPECT_EQ(at(g, 9, 0).back, WakColor(w.RaceUma[9].Wak));
    EXPECT_EQ(at(g, 2, 2).text, u.KettoText);
    EXPECT_EQ(at(g, 2, 4).text, u.KisiText);
    EXPECT_EQ(at(g, 2, 3).picture, store.folders().master + "BN/BN000102.bmp");
    EXPECT_EQ(at(g, 3, 3).picture, "");  // no picture file
    // The five newest runs before the race, marked 1st to 3rd only.
    const std::optional<Rgb> marks[] = {kRank1, std::nullopt, kRank2, std::nullopt, kRank3};
    for (int j = 1; j <= 5; ++j) {
        const Cell& c = at(g, 2, 4 + j);
        EXPECT_EQ(c.text, u.Zenso[static_cast<std::size_t>(j)].TextA) << j;
        EXPECT_EQ(c.back, marks[j - 1]) << j;
    }
    EXPECT_NE(at(g, 2, 5).text.find("4,28"), std::string::npos) << at(g, 2, 5).text;
    // No past runs, no runner file: empty cells, the horse number stays.
    EXPECT_EQ(at(g, 3, 5).text, "");
    // Horse 6 keeps its number cell, but its bracket and texts are empty.
    EXPECT_EQ(at(g, 6, 0).text, "");
    EXPECT_EQ(at(g, 6, 2).text, "");

    // The all-runs tab: every run before the race's date, newest first.
    const Grid all = FillGroupRuns(store.folders(), w.ZensoFiles, store.session().race().CurDen.JvDate());
    ASSERT_EQ(all.rowCount(), 6u);
    for (std::size_t r = 0; r < all.rowCount(); ++r) {
        EXPECT_LT(all.text(r, 1), "20240526");
        if (r > 0) {
            EXPECT_GT(all.text(r - 1, 1), all.text(r, 1));
        }
    }
}

TEST_F(ShowRaceTest, NewsHeaderTextAndThePrizesOfTheFirstFivePlaces) {
    demo::RaData ra = RaceStore::race(kRace, tosu);
    // Prizes are in 100-yen units: 5,000,000 gives 500,000,000 yen, shown as "50,000万円".
    ra.honsyokin = {5000000, 2000000, 1250000, 750000, 500000, 0, 0};  // 100 yen units
    store.put(RaceArea::Race, "RA", kRace.key(), demo::buildRA(ra));
    putRunners();
    const RaceWindowData w = show();
    const JvDen& den = store.session().race().CurDen;
    // The header's first line joins the venue, the race number with "R", the meeting, the title
    // and the class from the loaded race record.
    const std::string a = den.Baba() + " " + den.Race() + "R " + den.Kai() + " " + den.Hondai() + " " + den.Class();
    EXPECT_EQ(w.news.header.substr(0, w.news.header.find('\n')), a);
    EXPECT_NE(w.news.header.find("1600m　発走 15:35\n"), std::string::npos) << w.news.header;
    // No course record: its fields are empty, the separators stay.
    EXPECT_TRUE(endsWith(w.news.header, "\n :      ")) << w.news.header;

    const Grid& g = w.news.grid;
    const std::string prizes = g.columns()[9].header;
    EXPECT_EQ(prizes.rfind("５走前　１着 ", 0), 0u) << prizes;
    std::vector<std::string> lines;
    // Splits on '\n'. The loop condition b <= size also keeps a final segment after the last
    // newline; e is clamped to size when no newline remains.
    for (std::size_t b = 0, e; b <= prizes.size(); b = e + 1) {
        e = std::min(prizes.find('\n', b), prizes.size());
        lines.push_back(prizes.substr(b, e - b));
    }
    ASSERT_EQ(lines.size(), 5u);
    // Each prize right-aligned in 14 bytes (a full-width character counts two).
    EXPECT_EQ(lines, (std::vector<std::string>{"５走前　１着     50,000万円", "２着     20,000万円",
                                               "３着     12,500万円", "４着      7,500万円", "５着      5,000万円"}));
    // Header alignment is set per column, separately from the cell alignment checked below.
    EXPECT_EQ(g.headerAlign(2), Align::Left);
    EXPECT_EQ(g.headerAlign(9), Align::Right);
    EXPECT_EQ(g.headerAlign(4), Align::Center);
    EXPECT_EQ(g.columns()[4].header, "騎手\n斤量 性年\nローテ");
    EXPECT_EQ(g.columns()[4].align, Align::Center);
    EXPECT_EQ(g.columns()[5].align, Align::Left);
    EXPECT_EQ(g.fontSize(), 10);
}

TEST_F(ShowRaceTest, PayoutsInBetTypeOrderWithTheRefundRow) {
    // A 14-runner field makes the refunded horse 7 fall in bracket 5.
    tosu = 14;
    putRace('7');
    putRunners('7');
    demo::HrData hr = RaceStore::payouts(kRace, tosu, {3, 1, 12});
    hr.tan = {{"03", 1250, 4}};
    hr.wak = {{"23", 3400, 9}};
    hr.uma = {{"0103", 12340, 15}};
    // Three quinella-place rows appear in the order stored, not sorted by amount.
    hr.wide = {{"0103", 450, 5}, {"0312", 1020, 11}, {"0112", 870, 8}};
    hr.tan2 = {{"0301", 25670, 30}};
    hr.fuk3 = {{"010312", 45600, 70}};
    hr.tan3 = {{"030112", 1234560, 400}};
    // henkanUma is 0-based, so index 6 refunds horse 7.
    hr.henkanUma[6] = '1';  // horse 7
    store.put(RaceArea::Race, "HR", kKey, demo::buildHR(hr));
    const RaceWindowData w = show();
    const Grid& g = w.payouts;
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < g.rowCount(); ++r) {
        rows.push_back({g.text(r, 0), g.text(r, 1), g.text(r, 2), g.text(r, 3)});
    }
    // Combination texts are copied from the grid itself, so this checks only bet order, popularity
    // and amounts with comma grouping. The three place rows use amounts that RaceStore::payouts
    // writes for horses 3, 1 and 12. Single horse numbers are right-aligned in two characters.
    const std::vector<std::vector<std::string>> expected = {
        {"単勝", " 3", "4", "1,250"},
        {"複勝", " 3", "1", "150"},
        {"複勝", " 1", "2", "160"},
        {"複勝", "12", "3", "170"},
        {"枠連", w.payouts.text(4, 1), "9", "3,400"},
        {"馬連", w.payouts.text(5, 1), "15", "12,340"},
        {"ワイド", w.payouts.text(6, 1), "5", "450"},
        {"ワイド", w.payouts.text(7, 1), "11", "1,020"},
        {"ワイド", w.payouts.text(8, 1), "8", "870"},
        {"馬単", w.payouts.text(9, 1), "30", "25,670"},
        {"３連複", w.payouts.text(10, 1), "70", "45,600"},
        {"３連単", w.payouts.text(11, 1), "400", "1,234,560"},
        {"返還", "5枠 7番", "", ""},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(g.text(5, 1), store.session().race().CurPay.Uma(1));
    EXPECT_FALSE(g.text(11, 1).empty());
    // The bet-type cell is coloured by type: win, place, bracket quinella and quinella-place each
    // have their own colour. The horse cells and the refund row get none.
    EXPECT_EQ(g.cell(0, 0).back, 0xFFC0C0u);
    EXPECT_EQ(g.cell(1, 0).back, 0xC0FFFFu);
    EXPECT_EQ(g.cell(4, 0).back, 0xFFFFC0u);
    EXPECT_EQ(g.cell(6, 0).back, 0xE0E0E0u);
    EXPECT_EQ(g.cell(0, 0).fontSize, 9);
    EXPECT_EQ(g.cell(0, 1).back, std::nullopt);
    EXPECT_EQ(g.cell(12, 0).fontSize, 9);
    EXPECT_EQ(g.cell(12, 0).back, std::nullopt);
}

TEST_F(ShowRaceTest, NoPayoutRecordLeavesThePayoutsEmpty) {
    putRace();
    putRunners();
    // Without an HR record the payouts grid has no rows, not even the refund row.
    EXPECT_EQ(show().payouts.rowCount(), 0u);
}

TEST_F(ShowRaceTest, RunnerListCombosAndOddsPanels) {
    putRace();
    putRunners();
    const char* kinds[] = {"O1", "O2", "O3", "O4", "O5", "O6"};
    demo::OddsData live = RaceStore::winOdds(kRace, tosu, "05261520");
    RaceStore::fillCombos(live);
    demo::OddsData final = live;
    final.happyo = "00000000";
    // O1 to O3 use live odds announced at 15:20. O4 to O6 use the all-zero announcement time,
    // which the panels show as "確定". The seventh panel stays empty.
    for (int i = 0; i < 6; ++i) {
        const demo::OddsData& d = i < 3 ? live : final;
        std::string rec = i == 0   ? demo::buildO1(d)
                          : i == 1 ? demo::buildO2(d)
                          : i == 2 ? demo::buildO3(d)
                          : i == 3 ? demo::buildO4(d)
                          : i == 4 ? demo::buildO5(d)
                                   : demo::buildO6(d);
        store.addSnapshot(kinds[i], kKey, rec);
    }
    const RaceWindowData w = show();
    const std::array<std::string, 7> panels = {
        "単複枠　15:20", "馬連　　15:20", "ワイド　15:20", "馬単　　確定", "３連複　確定", "３連単　確定", ""};
    EXPECT_EQ(w.panels, panels);

    ASSERT_EQ(w.runners.rowCount(), 10u);
    EXPECT_EQ(at(w.runners, 3, 0).text, "3");
    EXPECT_EQ(at(w.runners, 3, 0).back, WakColor(RaceStore::bracketOf(3, tosu)));
    EXPECT_EQ(at(w.runners, 3, 1).text, "テストホース3");
    EXPECT_EQ(at(w.runners, 3, 2).text, "騎手3");
    EXPECT_EQ(at(w.runners, 3, 3).text, "調教3");
    EXPECT_EQ(at(w.runners, 3, 4).text, w.RaceUma[3].Syozoku);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(at(w.runners, 3, c).fontSize, 9);

    // Combo item 0 is the title and item n is horse n, with the number padded to two digits.
    auto items = [&](RaceCombo c) { return w.combos[static_cast<std::size_t>(c)].items; };
    ASSERT_EQ(items(RaceCombo::Pedigree).size(), 11u);
    EXPECT_EQ(items(RaceCombo::Pedigree)[0], "血統");
    EXPECT_EQ(items(RaceCombo::Pedigree)[10], "10 テストホース10");
    EXPECT_EQ(items(RaceCombo::Runs)[0], "四季報および坂路調教");
    EXPECT_EQ(items(RaceCombo::Runs)[2], "02 テストホース2");
    EXPECT_EQ(items(RaceCombo::Jockey)[0], "騎手");
    EXPECT_EQ(items(RaceCombo::Jockey)[2], "02 騎手2");
    EXPECT_EQ(items(RaceCombo::Trainer)[0], "調教師");
    EXPECT_EQ(items(RaceCombo::Trainer)[2], "02 調教2");
    EXPECT_EQ(items(RaceCombo::Axis)[0], "DetaRame");
    EXPECT_EQ(items(RaceCombo::Axis)[2], "DR 02 テストホース2");
    for (const ComboItems& c : w.combos) EXPECT_EQ(c.selected, 0);

    EXPECT_EQ(w.printTitle, "東京 11R テスト特別 " + store.session().race().CurDen.JokenRyaku());
    EXPECT_EQ(w.raceNumber, 11);
    EXPECT_EQ(w.betPlace, "東京(日)");
    EXPECT_TRUE(w.hasOdds);
    EXPECT_EQ(w.raceKey, kKey);
}

// ShowRace works on a const RaceState. The past runs it reads go only into the returned snapshot;
// the session's state keeps empty Zenso slots and ZensoFiles.
TEST_F(ShowRaceTest, TheSnapshotLeavesTheLoadedRaceUntouched) {
    putRace();
    putRunners();
    putPast(RaceStore::runner(kRace, 1, tosu).ketto, "20240505", 9, 3);
    const RaceWindowData first = show();
    const RaceState& race = store.session().race();
    EXPECT_EQ(race.RaceUma[1].Zenso[1].Baba, "");
    EXPECT_TRUE(race.ZensoFiles.empty());
    EXPECT_EQ(first.RaceUma[1].Zenso[1].Baba, "中山");
    // Building again gives the same snapshot.
    const RaceWindowData again = ShowRace(store.folders(), store.settings(), race);
    EXPECT_EQ(again.racecard, first.racecard);
    EXPECT_EQ(again.owners, first.owners);
    EXPECT_EQ(again.ZensoFiles, first.ZensoFiles);
}

}  // namespace
}  // namespace velbrook
