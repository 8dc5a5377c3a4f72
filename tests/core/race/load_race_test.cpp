/*
 * Tests loading one race from a store of record files. RaceStore writes the race, runner, odds,
 * payout and announcement records into a temporary store. LoadRace then builds a RaceState, which
 * is handed to the session through setRace and read back from it. The first test pins down how the
 * odds time settings become a snapshot key, and the later tests check which record wins when
 * several describe the same horse, and how each outcome shows in the runner grid. The last tests
 * cover the odds viewer messages and the rank colour palette.
 */
#include "core/race/load_race.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "core/records/bracket.h"

namespace velbrook {
namespace {

using testing::RaceStore;

// Every race in these tests runs on this day, and kKey and kDayDir are built from it.
constexpr const char* kDate = "20240526";
constexpr const char* kKey = "202405260511";  // Tokyo, race 11
constexpr const char* kDayDir = "2024/20240526/";

// The first three entries of the rank palette, checked one by one in the RankPalette test.
constexpr Rgb kRank1 = 0xFFC0C0, kRank2 = 0x80FFFF, kRank3 = 0xFFFF80;

// The race key description behind kKey. Course "05", race 11 on kDate.
const demo::RaceKeyData kRace = RaceStore::key(kDate, "05", 11);

// ---- odds snapshot key -------------------------------------------------------------------

struct KeyCase {
    // The fields feed Settings::OdzTime, OdzHour, OdzMinute and OdzStart in that order.
    int mode, hour, minute, start;
    const char* startTime;
    const char* expected;
};

TEST(OddsSnapshotKey, FollowsTheOddsTimeSettings) {
    // Mode 2 counts back start × 5 minutes from the start time: 3 gives 15, 13 gives 65, and at
    // most 24 gives 120. Mode 1 picks a clock time: hour 7 + hour index and minute index × 5, so
    // indexes 9 and 11 give 16:55. Modes 0 and 3, and a start time without a colon, give the empty
    // key.
    const KeyCase cases[] = {
        {2, 0, 0, 3, "15:35", "202405261520"},   // 15 minutes before 15:35
        {2, 0, 0, 0, "15:35", "202405261535"},   // at the start
        {2, 0, 0, 12, "15:35", "202405261435"},  // one hour: the "01:" offset
        {2, 0, 0, 13, "15:35", "202405261430"},  // 65 minutes
        {2, 0, 0, 24, "15:35", "202405261335"},  // the two-hour offset
        {2, 0, 0, 40, "15:35", "202405261335"},  // beyond it: held to two hours
        {2, 0, 0, 3, "00:10", "202405260000"},   // no earlier than the race's midnight
        {2, 0, 0, 3, "", ""},                    // no start time: latest
        {2, 0, 0, 3, "1535", ""},
        {1, 0, 0, 0, "15:35", "202405260700"},  // hour index 0 is 07 o'clock
        {1, 9, 11, 0, "15:35", "202405261655"},
        {1, 3, 6, 0, "", "202405261030"},    // the clock time needs no start time
        {1, 20, 40, 0, "", "202405261655"},  // indexes beyond the choices are held to them
        {0, 3, 6, 3, "15:35", ""},           // latest
        {3, 3, 6, 3, "15:35", ""},
    };
    // A fresh Settings for each case, so no field carries over from the case before.
    for (const KeyCase& c : cases) {
        Settings s;
        s.OdzTime = static_cast<std::int16_t>(c.mode);
        s.OdzHour = static_cast<std::int16_t>(c.hour);
        s.OdzMinute = static_cast<std::int16_t>(c.minute);
        s.OdzStart = static_cast<std::int16_t>(c.start);
        EXPECT_EQ(OddsSnapshotKey(s, kDate, c.startTime), c.expected)
            << "mode " << c.mode << " hour " << c.hour << " minute " << c.minute << " start " << c.start << " at "
            << c.startTime;
    }
    Settings s;
    s.OdzTime = 1;
    // A date shorter than eight characters yields no key, even in clock mode, which needs no start
    // time.
    EXPECT_EQ(OddsSnapshotKey(s, "2024052", "15:35"), "");
    EXPECT_EQ(OddsSnapshotKey(s, "", "15:35"), "");
}

// ---- loading a race ----------------------------------------------------------------------

class LoadRaceTest : public ::testing::Test {
  protected:
    // A new temporary store for each test, so no files from one test reach another.
    RaceStore store;
    static constexpr int kTosu = 10;

    // Data kind '2' is the default for a race before its result. The results test passes '7'.
    void putRace(char dataKubun = '2', const std::string& hasso = "1535") {
        store.put(RaceArea::Race, "RA", kKey, demo::buildRA(RaceStore::race(kRace, kTosu, hasso, dataKubun)));
    }
    void putRunner(const demo::SeData& d) {
        // Each runner gets its own file, named by its two-digit horse number.
        store.put(RaceArea::Race, "SE", kKey, demo::buildSE(d), RaceStore::twoDigit(d.umaban));
    }
    void putRunners(char dataKubun = '2', std::vector<int> skip = {}) {
        for (int n = 1; n <= kTosu; ++n) {
            // A horse in skip gets no file at all, which stands for a missing runner record.
            if (std::find(skip.begin(), skip.end(), n) != skip.end()) continue;
            putRunner(RaceStore::runner(kRace, n, kTosu, dataKubun));
        }
    }
    const RaceState& load() {
        // Goes through the session, just as the application does, so the returned state is the one
        // the session holds.
        store.session().setRace(LoadRace(store.session().folders(), store.session().settings(), kDayDir, kKey));
        return store.session().race();
    }
    // Horse numbers are 1-based and grid rows are 0-based, so horse 10 is row 9.
    static const Cell& at(const RaceState& st, int horse, int col) {
        return st.mainGrid.cell(static_cast<std::size_t>(horse - 1), static_cast<std::size_t>(col));
    }
};

TEST_F(LoadRaceTest, OddsOfTheChosenSnapshotFillTheRunnersAndMarkByPopularity) {
    putRace();
    putRunners('2', {4});  // runner 4's file is missing
    // Three snapshots: favourites 1..10, then reversed at 15:15, then 1..10 again at 15:30.
    demo::OddsData early = RaceStore::winOdds(kRace, kTosu, "05261500");
    // Base 50 makes this snapshot's win odds differ from the other two, so the test can tell which
    // one was read.
    demo::OddsData mid = RaceStore::winOdds(kRace, kTosu, "05261515", 50);
    // Reverses the popularity ranks: horse h gets rank 11 − h, so horse 1 is rank 10 and horse 10
    // is the favourite.
    for (int h = 1; h <= kTosu; ++h) mid.tanNinki[static_cast<std::size_t>(h - 1)] = kTosu + 1 - h;
    mid.tanNinki[4] = -1;  // horse 5 has no popularity in that snapshot
    demo::OddsData late = RaceStore::winOdds(kRace, kTosu, "05261530");
    for (const auto* d : {&early, &mid, &late}) store.addSnapshot("O1", kKey, demo::buildO1(*d));
    // Mode 2 with start index 3 asks for 15 minutes before 15:35, so the key is 15:20. The
    // snapshot read is 15:15, the latest one not after that key.
    store.settings().OdzTime = 2;
    store.settings().OdzStart = 3;

    const RaceState& st = load();
    EXPECT_EQ(st.oddsKey, "202405261520");
    ASSERT_TRUE(st.hasOdds());
    EXPECT_EQ(st.CurWak.OddsTime(), "15:15");
    ASSERT_EQ(st.RaceTosu, kTosu);
    ASSERT_EQ(st.mainGrid.rowCount(), 10u);

    // RaceUma is indexed by horse number. Slot 0 is unused.
    const SyussoUma& one = st.RaceUma[1];
    EXPECT_TRUE(one.present);
    EXPECT_EQ(one.TanNinki, "10");
    // The runner's win odds text is taken straight from the chosen snapshot's win odds for that
    // horse.
    EXPECT_EQ(one.TanOdds, st.CurWak.Tan(1));
    EXPECT_FALSE(one.TanOdds.empty());
    EXPECT_EQ(st.RaceUma[10].TanNinki, "1");

    // Favourite (horse 10): columns 3..8 in rank colour 1, columns 0..2 not by rank.
    for (int c = kColNinki; c <= kColChok; ++c) EXPECT_EQ(at(st, 10, c).back, kRank1) << c;
    EXPECT_EQ(at(st, 10, kColChaku).back, std::nullopt);
    EXPECT_EQ(at(st, 10, kColUma).back, std::nullopt);
    EXPECT_EQ(at(st, 9, kColBamei).back, kRank2);
    // Horse 6 has rank 11 − 6 = 5, the last rank the palette marks by default.
    EXPECT_EQ(at(st, 6, kColBamei).back, 0xE0E0E0u);     // rank 5
    EXPECT_EQ(at(st, 3, kColBamei).back, std::nullopt);  // rank 8: no mark
    EXPECT_EQ(at(st, 10, kColNinki).text, "1");
    EXPECT_EQ(at(st, 10, kColUma).text, "10");
    // Horse 5 has no popularity: the column falls back to the abnormality mark (none).
    EXPECT_EQ(at(st, 5, kColNinki).text, "");

    // The bracket cell of each runner carries its bracket colours.
    const Cell& w = at(st, 10, kColWak);
    // In a 10-runner field, horse 10 is in bracket 8 by bracketOf.
    EXPECT_EQ(w.text, std::to_string(RaceStore::bracketOf(10, kTosu)));
    EXPECT_EQ(w.back, WakColor(RaceStore::bracketOf(10, kTosu)));
    EXPECT_EQ(w.fore, Wkcfont(RaceStore::bracketOf(10, kTosu)));

    // The runner whose file is missing keeps an empty record and row.
    EXPECT_FALSE(st.RaceUma[4].present);
    EXPECT_EQ(st.RaceUma[4].Bamei, "");
    // The row of a missing runner stays in the grid, so row indexes still follow horse numbers.
    for (const Cell& c : st.mainGrid.row(3)) EXPECT_EQ(c, Cell{});

    EXPECT_EQ(at(st, 2, kColBamei).text, "テストホース2");
    // The horse name column uses font size 9, while other columns leave the size at 0.
    EXPECT_EQ(at(st, 2, kColBamei).fontSize, 9);
    EXPECT_EQ(at(st, 2, kColKisi).text, "騎手2");
    // The fixture gives runner 2 a weight of 550 + (2 % 3) × 10 = 570, which shows as "57.0".
    EXPECT_EQ(at(st, 2, kColFutan).text, "57.0");
    EXPECT_EQ(at(st, 2, kColChok).text, "調教2");
    EXPECT_EQ(at(st, 2, kColFutan).fontSize, 0);
}

TEST_F(LoadRaceTest, LatestSnapshotWhenTheSettingSaysSo) {
    putRace();
    putRunners();
    store.addSnapshot("O1", kKey, demo::buildO1(RaceStore::winOdds(kRace, kTosu, "05261500")));
    store.addSnapshot("O1", kKey, demo::buildO1(RaceStore::winOdds(kRace, kTosu, "05261530")));
    // Mode 0 leaves the key empty and reads the newest snapshot, the one at 15:30.
    store.settings().OdzTime = 0;
    const RaceState& st = load();
    EXPECT_EQ(st.oddsKey, "");
    EXPECT_EQ(st.CurWak.OddsTime(), "15:30");
}

TEST_F(LoadRaceTest, ScratchJockeyChangeWeightsAndDataMiningBeforeTheResult) {
    putRace();
    putRunners();
    demo::OddsData odds = RaceStore::winOdds(kRace, kTosu, "05261500");
    // The scratch also shows in the odds: horse 5 has no popularity in the snapshot.
    odds.tanNinki[4] = -1;  // horse 5 was scratched: no popularity
    store.addSnapshot("O1", kKey, demo::buildO1(odds));

    demo::AvData av;
    av.key = kRace;
    av.dataKubun = '1';
    av.makeDate = kDate;
    av.happyo = "05260930";
    av.umaban = 5;
    av.bamei = "テストホース5";
    // The scratch announcement goes to the odds area, keyed by the horse number "05".
    store.put(RaceArea::Odds, "AV", kKey, demo::buildAV(av), "05");

    demo::JcData jc;
    jc.key = kRace;
    jc.makeDate = kDate;
    jc.happyo = "05261000";
    jc.umaban = 2;
    // Weights are in tenths of a kilogram: 540 shows as "54.0", replacing the 560 given as the
    // weight before.
    jc.futan = 540;
    jc.futanBefore = 560;
    jc.kisiCode = "09999";
    jc.kisi = "代打騎手";
    jc.kisiCodeBefore = "01020";
    jc.kisiBefore = "騎手2";
    store.put(RaceArea::Odds, "JC", kKey, demo::buildJC(jc), "02");

    demo::WhData wh;
    wh.key = kRace;
    wh.makeDate = kDate;
    wh.happyo = "05261400";
    // Horse h is announced at 460 + h kg, up by h, so horse 3 reads "463" and "+3".
    for (int h = 1; h <= kTosu; ++h) wh.entries.push_back({h, "", 460 + h, '+', h});
    store.put(RaceArea::Odds, "WH", kKey, demo::buildWH(wh));

    demo::DmData dm;
    dm.key = kRace;
    dm.makeDate = kDate;
    dm.makeTime = "1400";
    // Predicted times are 13500 + 100 × ((h + 6) % 10). Horse 4 gets the smallest, 13500, and so
    // data-mining rank 1.
    for (int h = 1; h <= kTosu; ++h) dm.entries.push_back({h, 13500 + 100 * ((h + 6) % kTosu), 50, 50});
    store.put(RaceArea::Odds, "DM", kKey, demo::buildDM(dm));

    // The runner fixture gives horse n owner code "0001" plus two digits, so "000101" is horse 1's
    // owner alone.
    store.putColours("000101");  // horse 1's owner only

    const RaceState& st = load();
    // Scratch: the abnormality from the scratching record, the name struck through, its mark
    // in the popularity column.
    EXPECT_EQ(st.RaceUma[5].Ijo, "出走取消");
    EXPECT_EQ(st.RaceUma[5].IjoRyaku, "取");
    EXPECT_TRUE(at(st, 5, kColBamei).strike);
    EXPECT_FALSE(at(st, 5, kColBamei).underline);
    // For a runner before its result, the popularity column shows the short abnormality text in
    // place of the rank.
    EXPECT_EQ(at(st, 5, kColNinki).text, "取");
    EXPECT_FALSE(at(st, 6, kColBamei).strike);

    // Jockey change: the new jockey and weight, flagged with "* ".
    const SyussoUma& two = st.RaceUma[2];
    EXPECT_EQ(two.KisiChange, 1);
    EXPECT_EQ(two.Kisi, "代打騎手");
    EXPECT_EQ(two.KisiCode, "09999");
    EXPECT_EQ(two.Futan, "54.0");
    // A jockey change prefixes "* " to the new jockey's short name. Unchanged jockeys show their
    // name alone.
    EXPECT_EQ(at(st, 2, kColKisi).text, "* 代打騎手");
    EXPECT_EQ(at(st, 2, kColFutan).text, "54.0");
    EXPECT_EQ(at(st, 3, kColKisi).text, "騎手3");

    // Announced weights and the live data-mining ranks.
    EXPECT_EQ(st.RaceUma[3].Batai, "463");
    EXPECT_EQ(st.RaceUma[3].Zogen, "+3");
    ASSERT_EQ(st.CurDmt.File(), kTrue);
    EXPECT_EQ(st.RaceUma[4].DmRank, "1");  // (4 + 6) % 10 = 0: the fastest predicted time
    EXPECT_EQ(st.RaceUma[4].DmTime, st.CurDmt.DataMiningTime(4));
    EXPECT_EQ(st.DmTopUma, 0);  // the race window works it out

    // The owner's colours picture, where it exists.
    EXPECT_EQ(at(st, 1, kColFuku).picture, store.folders().master + "BN/BN000101.bmp");
    // Horse 3's owner has no picture file, so the cell names none.
    EXPECT_EQ(at(st, 3, kColFuku).picture, "");
}

TEST_F(LoadRaceTest, ResultsMarkByPlacingUnderlineDemotionAndFlagAJockeyChange) {
    // Data kind '7' marks the race and runner records as carrying the result.
    putRace('7');
    for (int n = 1; n <= kTosu; ++n) {
        demo::SeData d = RaceStore::runner(kRace, n, kTosu, '7');
        d.kakutei = n;
        d.nyusen = n;
        // Odds in tenths: horse 1's 25 reads as "  2.5", padded to five characters.
        d.odds = 25 * n;
        d.ninki = kTosu + 1 - n;
        d.batai = 480;
        d.zogenFugo = '-';
        d.zogenSa = 2;
        d.time = 1335 + n;
        // Abnormality code '7' is read as a demotion: the name is underlined, not struck through.
        if (n == 3) d.ijo = '7';  // demoted
        if (n == 6) {
            d.ijo = '4';  // did not finish
            // A runner that did not finish has no confirmed placing, so its placing column shows
            // the short abnormality text.
            d.kakutei = 0;
        }
        if (n == 2) {
            // A former jockey code in the result record alone is enough to flag a jockey change.
            // The cell then shows the current jockey, runner 2's own.
            d.kisiCodeBefore = "01111";
            d.kisiRyakuBefore = "前騎手";
        }
        putRunner(d);
    }
    // Live odds say otherwise; the confirmed result wins.
    store.addSnapshot("O1", kKey, demo::buildO1(RaceStore::winOdds(kRace, kTosu, "05261530")));

    const RaceState& st = load();
    const SyussoUma& one = st.RaceUma[1];
    EXPECT_TRUE(one.hasResult);
    EXPECT_EQ(one.Chaku, "1");
    // The snapshot would make horse 1 the favourite. The result's own rank 10 is shown instead.
    EXPECT_EQ(one.TanNinki, "10");
    EXPECT_EQ(one.TanOdds, "  2.5");  // the result's own odds, as the reader shows them
    EXPECT_EQ(one.Batai, "480");
    EXPECT_EQ(one.Zogen, "-2");

    // Placings 1..3 mark columns 1..8; the bracket cell keeps its bracket colour.
    for (int c = kColUma; c <= kColChok; ++c) EXPECT_EQ(at(st, 1, c).back, kRank1) << c;
    EXPECT_EQ(at(st, 1, kColWak).back, WakColor(1));
    EXPECT_EQ(at(st, 2, kColUma).back, kRank2);
    EXPECT_EQ(at(st, 3, kColUma).back, kRank3);
    // Placings colour only ranks 1 to 3, while popularity colours ranks up to 5.
    EXPECT_EQ(at(st, 4, kColUma).back, std::nullopt);  // rank 4: only three ranks for placings
    EXPECT_EQ(at(st, 1, kColChaku).text, "1");
    EXPECT_EQ(at(st, 1, kColNinki).text, "10");

    EXPECT_EQ(st.RaceUma[3].Ijo, "降着");
    EXPECT_TRUE(at(st, 3, kColBamei).underline);
    EXPECT_FALSE(at(st, 3, kColBamei).strike);
    EXPECT_EQ(st.RaceUma[6].Ijo, "中止");
    EXPECT_TRUE(at(st, 6, kColBamei).strike);
    EXPECT_FALSE(at(st, 6, kColBamei).underline);
    EXPECT_EQ(at(st, 6, kColChaku).text, st.RaceUma[6].IjoRyaku);

    EXPECT_EQ(st.RaceUma[2].KisiChange, 1);
    EXPECT_EQ(at(st, 2, kColKisi).text, "* 騎手2");
    EXPECT_EQ(at(st, 4, kColKisi).text, "騎手4");
}

TEST_F(LoadRaceTest, PayoutsWithoutResultsGiveProvisionalPlacings) {
    putRace();
    putRunners();
    // Place payouts for 7, 2, 9, and a garbled entry naming horse 15 of a 10-runner race.
    demo::HrData hr = RaceStore::payouts(kRace, kTosu, {7, 2, 9, 15});
    store.put(RaceArea::Race, "HR", kKey, demo::buildHR(hr));

    const RaceState& st = load();
    ASSERT_EQ(st.CurPay.File(), kTrue);
    EXPECT_EQ(st.RaceUma[7].Chaku, "1");
    EXPECT_EQ(st.RaceUma[2].Chaku, "2");
    EXPECT_EQ(st.RaceUma[9].Chaku, "3");
    EXPECT_EQ(at(st, 7, kColChaku).text, "1");
    for (int c = kColUma; c <= kColChok; ++c) EXPECT_EQ(at(st, 7, c).back, kRank1) << c;
    EXPECT_EQ(at(st, 2, kColBamei).back, kRank2);
    EXPECT_EQ(at(st, 9, kColBamei).back, kRank3);
    EXPECT_EQ(at(st, 1, kColBamei).back, std::nullopt);
    // Horse 15 does not grow RaceUma: it stays at kTosu + 1 slots.
    EXPECT_EQ(st.RaceUma.size(), static_cast<std::size_t>(kTosu + 1));
}

TEST_F(LoadRaceTest, StatusPanelsAndPrintTitleBeforeTheResult) {
    putRace();
    putRunners();
    demo::WeData we;
    we.key = kRace;
    we.makeDate = kDate;
    we.happyo = "05260800";
    we.tenko = '1';
    we.siba = '2';
    we.dirt = '3';
    // Weather is kept per day and course in the odds area, not per race.
    store.write(WeatherFilePath(store.folders(), RaceArea::Odds, kDate, "05").path, demo::buildWE(we));
    demo::TcData tc;
    tc.key = kRace;
    tc.makeDate = kDate;
    tc.happyo = "05261200";
    // Announces a start-time change from 15:35 to 15:45. The CC record below changes distance 1600
    // to 1400 and track code 11 to 23.
    tc.hassoTime = "1545";
    tc.hassoTimeBefore = "1535";
    store.put(RaceArea::Odds, "TC", kKey, demo::buildTC(tc));
    demo::CcData cc;
    cc.key = kRace;
    cc.makeDate = kDate;
    cc.happyo = "05261200";
    cc.kyori = 1400;
    cc.kyoriBefore = 1600;
    cc.trackCd = "23";
    cc.trackCdBefore = "11";
    store.put(RaceArea::Odds, "CC", kKey, demo::buildCC(cc));

    const RaceState& st = load();
    const JvDen& den = st.CurDen;
    // The first panel keeps the distance of the race record, 1600, while the second shows the
    // announced changes.
    EXPECT_EQ(st.panel1, "2024/05/26　東京 11R　" + den.Sara() + " " + den.Kigo() + " " + den.Joken(5) + "　" +
                             den.TrackRyaku() + "1600　テスト特別");
    // The second panel lists weather, turf and dirt going, the changed start time, the changed
    // track text and the changed distance.
    EXPECT_EQ(st.panel2, "晴 芝：稍 ダ：重 15:45 ダート 左1400");
    // Loading also sets the print title in the session's settings, a side effect that outlives the
    // RaceState.
    EXPECT_EQ(store.settings().PrintTitle, "東京 11R テスト特別 " + den.JokenRyaku());
}

TEST_F(LoadRaceTest, TrackTextOfAResultComesFromTheRaceRecord) {
    demo::RaData ra = RaceStore::race(kRace, kTosu, "1535", '7');
    ra.tenko = '2';
    ra.siba = '1';
    ra.dirt = '4';
    store.put(RaceArea::Race, "RA", kKey, demo::buildRA(ra));
    const RaceState& st = load();
    // For a result, weather and going come from the race record itself, with no start time or
    // track text after them.
    EXPECT_EQ(st.panel2, "曇 芝：良 ダ：不");
}

TEST_F(LoadRaceTest, MissingFilesLeaveEmptyState) {
    // With the race record alone, all ten rows exist but every cell is empty, and the panel with
    // no weather file is empty.
    putRace();  // the race record only
    const RaceState& st = load();
    EXPECT_TRUE(st.loaded());
    EXPECT_EQ(st.CurDen.File(), kTrue);
    EXPECT_EQ(st.CurPay.File(), kFalse);
    EXPECT_FALSE(st.hasOdds());
    EXPECT_EQ(st.CurTan3.File(), kFalse);
    EXPECT_EQ(st.CurRec.File(), kFalse);
    ASSERT_EQ(st.mainGrid.rowCount(), 10u);
    for (std::size_t r = 0; r < st.mainGrid.rowCount(); ++r) {
        for (const Cell& c : st.mainGrid.row(r)) EXPECT_EQ(c, Cell{});
    }
    EXPECT_EQ(st.mainGrid.columns(), MainRunnerGridLayout().columns());
    EXPECT_EQ(st.panel2, "");
}

TEST_F(LoadRaceTest, NoRaceRecordLoadsNoRunners) {
    // Runner files count for nothing without the race record. No rows are built and the runner
    // count stays 0.
    putRunners();  // runner files without their race record
    const RaceState& st = load();
    EXPECT_TRUE(st.loaded());
    EXPECT_EQ(st.CurDen.File(), kFalse);
    EXPECT_EQ(st.RaceTosu, 0);
    EXPECT_EQ(st.mainGrid.rowCount(), 0u);
    EXPECT_EQ(st.panel1, "");
    EXPECT_EQ(st.panel2, "");
}

TEST_F(LoadRaceTest, KeysThatNameNoRaceLoadNothing) {
    putRace();
    putRunners();
    // Each pair fails: a folder that climbs out of the store, another day's folder, a key too
    // short for a race, and empty strings.
    for (auto [dir, key] :
         std::vector<std::pair<std::string, std::string>>{{"../../", "../../etc/pw"},
                                                          {"2024/20240527/", kKey},  // folder of another day
                                                          {kDayDir, "2024052605"},
                                                          {"", ""}}) {
        store.session().setRace(LoadRace(store.session().folders(), store.session().settings(), dir, key));
        const RaceState& st = store.session().race();
        EXPECT_FALSE(st.loaded()) << dir << " " << key;
        EXPECT_EQ(st.CurDen.File(), kFalse);
        EXPECT_EQ(st.mainGrid.rowCount(), 0u);
        // A state that failed to load still keeps the nine grid columns.
        EXPECT_EQ(st.mainGrid.columnCount(), 9u);
    }
    // A '\' separator is the same folder.
    store.session().setRace(LoadRace(store.session().folders(), store.session().settings(), "2024\\20240526\\", kKey));
    EXPECT_EQ(store.session().race().RaceTosu, kTosu);
}

TEST_F(LoadRaceTest, APickReplacesThePreviousRaceWhole) {
    putRace();
    putRunners();
    store.addSnapshot("O1", kKey, demo::buildO1(RaceStore::winOdds(kRace, kTosu, "05261500")));
    // Odds and payouts exist for the first race only, so the second load must not keep them.
    store.put(RaceArea::Race, "HR", kKey, demo::buildHR(RaceStore::payouts(kRace, kTosu, {1, 2, 3})));
    ASSERT_TRUE(load().hasOdds());

    const demo::RaceKeyData other = RaceStore::key(kDate, "05", 1);
    const std::string otherKey = other.key();
    store.put(RaceArea::Race, "RA", otherKey, demo::buildRA(RaceStore::race(other, 6)));
    for (int n = 1; n <= 6; ++n) {
        store.put(RaceArea::Race, "SE", otherKey, demo::buildSE(RaceStore::runner(other, n, 6)),
                  RaceStore::twoDigit(n));
    }
    store.session().setRace(LoadRace(store.session().folders(), store.session().settings(), kDayDir, otherKey));
    const RaceState& st = store.session().race();
    EXPECT_EQ(st.raceKey, otherKey);
    EXPECT_FALSE(st.hasOdds());
    EXPECT_EQ(st.CurPay.File(), kFalse);
    EXPECT_EQ(st.RaceTosu, 6);
    EXPECT_EQ(st.RaceUma[1].TanNinki, "");
    EXPECT_EQ(st.RaceUma[1].Chaku, "");
    EXPECT_EQ(st.mainGrid.rowCount(), 6u);

    // An empty RaceState clears the pick.
    store.session().setRace(RaceState{});
    EXPECT_FALSE(store.session().race().loaded());
}

// ---- the odds viewer button --------------------------------------------------------------

TEST(OddsViewer, MessagesForARaceWithoutOdds) {
    RaceStore store;
    struct Case {
        const char* date;
        bool withRaceRecord;
        const char* message;
    };
    // The two-line text is for race days before June 1993, and the one-line text, padded with
    // full-width spaces, is for any later day.
    const std::string twoLines = "オッズの提供は１９９３年６月からです\nオッズが見つかりません";
    const std::string oneLine = "オッズが見つかりません　　　　　";
    const Case cases[] = {
        {"19930502", true, twoLines.c_str()}, {"19930605", true, oneLine.c_str()},
        {"20050605", true, oneLine.c_str()},  {"19930502", false, twoLines.c_str()},
        {"20050605", false, oneLine.c_str()},
    };
    for (const Case& c : cases) {
        // Race 5 gets a race record and race 6 does not. Without a race record, the message still
        // follows the date in the key.
        const demo::RaceKeyData k = RaceStore::key(c.date, "06", c.withRaceRecord ? 5 : 6);
        if (c.withRaceRecord) store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, 8)));
        store.session().setRace(
            LoadRace(store.session().folders(), store.session().settings(), RaceDayDir(k.key()), k.key()));
        OddsViewerAction a = OddsViewerFor(store.session().race());
        EXPECT_FALSE(a.open) << c.date;
        EXPECT_EQ(a.message, c.message) << c.date << " " << c.withRaceRecord;
    }
    // Nothing picked yet: no talk of 1993.
    store.session().setRace(RaceState{});
    // With no race picked there is no date, so the one-line message is used.
    EXPECT_EQ(OddsViewerFor(store.session().race()).message, oneLine);

    // With odds the window opens.
    const demo::RaceKeyData k = RaceStore::key("20050605", "06", 5);
    // A single win snapshot is enough for the viewer to open.
    store.addSnapshot("O1", k.key(), demo::buildO1(RaceStore::winOdds(k, 8, "06051500")));
    store.session().setRace(
        LoadRace(store.session().folders(), store.session().settings(), RaceDayDir(k.key()), k.key()));
    OddsViewerAction a = OddsViewerFor(store.session().race());
    EXPECT_TRUE(a.open);
    EXPECT_EQ(a.message, "");
}

TEST(RankPalette, MarksOnlyRankTextsUpToTheLimit) {
    // Only the exact texts "1" to "5" have colours. A second argument lowers the limit, so "4"
    // with limit 3 has none.
    EXPECT_EQ(RankColor("1"), 0xFFC0C0u);
    EXPECT_EQ(RankColor("2"), 0x80FFFFu);
    EXPECT_EQ(RankColor("3"), 0xFFFF80u);
    EXPECT_EQ(RankColor("4"), 0xC0FFC0u);
    EXPECT_EQ(RankColor("5"), 0xE0E0E0u);
    EXPECT_EQ(RankColor("4", 3), std::nullopt);
    // Leading zeros, spaces, decimals, two-digit ranks and non-digit marks all give no colour.
    for (const char* t : {"", "0", "6", "01", " 1", "1.0", "10", "取"}) EXPECT_EQ(RankColor(t), std::nullopt) << t;
    Cell c;
    c.back = 0x123456;
    // Rank 7 is beyond limit 5, so MarkRank leaves the existing background as it was.
    MarkRank(c, "7", 5);
    EXPECT_EQ(c.back, 0x123456u);
    MarkRank(c, "2", 3);
    EXPECT_EQ(c.back, 0x80FFFFu);
}

}  // namespace
}  // namespace velbrook
