/*
 * Tests the odds panel: toggling mark cells on the odds list, and OddsShow building the list,
 * popularity grid, panels, caption and payouts. It also covers RefreshOdds reopening an earlier
 * snapshot without touching the race it starts from, and BuildOddsWindow assembling every matrix
 * and popularity list. OddsShowTest stores an AV record for horse 7 in SetUp. addLatest then adds
 * the 15:30 snapshot with horse 7's win odds and rank zeroed, and must run before load when a test
 * wants it.
 */
#include "core/odds/odds_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "core/odds/odds_race_fixture.h"
#include "core/odds/odds_refresh.h"
#include "core/odds/odds_window.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

using testing::OddsRace;
using testing::RaceStore;

TEST(OddsMarks, MarkingACellTwiceRestoresTheMarks) {
    Grid list = OddsListLayout();
    // Rows hold only horse numbers. Row r is horse r + 1.
    for (int h = 1; h <= 4; ++h) list.addRow({std::to_string(h)});
    UmaMark marks;
    // Row 1 is horse 2. Row 3 (horse 4) gets both "◎" and "△" below.
    ASSERT_TRUE(ToggleMarkCell(list, marks, 1, kOddsColMark1));
    ASSERT_TRUE(ToggleMarkCell(list, marks, 3, kOddsColMark1));
    ASSERT_TRUE(ToggleMarkCell(list, marks, 3, kOddsColMark3));
    EXPECT_EQ(list.text(1, kOddsColMark1), "◎");
    EXPECT_EQ(list.text(3, kOddsColMark3), "△");
    EXPECT_EQ(marks.count(0), 2);
    // Horse 4 carries kinds 0 and 2 but not kind 1.
    EXPECT_TRUE(marks.has(0, 4) && marks.has(2, 4) && !marks.has(1, 4));
    const UmaMark before = marks;

    // Toggling "○" on and off must restore both the cell text and the marks.
    ASSERT_TRUE(ToggleMarkCell(list, marks, 2, kOddsColMark2));
    EXPECT_EQ(list.text(2, kOddsColMark2), "○");
    EXPECT_EQ(marks.count(1), 1);
    ASSERT_TRUE(ToggleMarkCell(list, marks, 2, kOddsColMark2));
    EXPECT_EQ(list.text(2, kOddsColMark2), "");
    EXPECT_EQ(marks, before);

    // Other columns and rows are no mark cells.
    EXPECT_FALSE(ToggleMarkCell(list, marks, 2, kOddsColTan));
    // Row 9 is past the four rows.
    EXPECT_FALSE(ToggleMarkCell(list, marks, 9, kOddsColMark1));
    EXPECT_EQ(marks, before);

    // ClearMarks empties the marks and all three mark columns of every row.
    ClearMarks(list, marks);
    EXPECT_EQ(marks, UmaMark{});
    for (std::size_t r = 0; r < list.rowCount(); ++r)
        for (std::size_t c = kOddsColMark1; c <= kOddsColMark3; ++c) EXPECT_EQ(list.text(r, c), "");
}

class OddsShowTest : public ::testing::Test {
  protected:
    OddsRace race{10};
    // The 15:30 snapshot, horse 7 scratched.
    void addLatest() {
        demo::OddsData d = race.odds("05261530");
        // Index 6 is horse 7; its win odds and win rank are both zeroed.
        d.tan[6] = 0;
        d.tanNinki[6] = 0;
        race.add(d);
    }
    void SetUp() override {
        demo::AvData av;
        // Same date, course "05" and race 11 as the fixture, so the record lands on this race.
        av.key = RaceStore::key(OddsRace::kDate, "05", 11);
        av.dataKubun = '1';
        av.makeDate = OddsRace::kDate;
        av.happyo = "05260930";
        av.umaban = 7;
        av.bamei = "テストホース7";
        race.store().put(RaceArea::Odds, "AV", race.key(), demo::buildAV(av), "07");
    }
};

TEST_F(OddsShowTest, GridsPanelsAndCaptionOfTheRace) {
    addLatest();
    const RaceState st = race.load();
    UmaMark marks;
    marks.set(1, 4, true);
    // The "○" on horse 4 must appear in row 3's second mark column.
    const OddsShowData d = OddsShow(st, marks);

    // The caption opens with the CurDen.Baba() text up to its first space.
    EXPECT_EQ(d.caption.substr(0, d.caption.find(' ')), st.CurDen.Baba());
    EXPECT_NE(d.caption.find("1600m　発走 15:35"), std::string::npos) << d.caption;
    // Panels 0 to 5 carry each bet type's snapshot time, and panel 6 the print title.
    EXPECT_EQ(d.panels[0], "単複枠　15:30");
    EXPECT_EQ(d.panels[5], "３連単　15:30");
    EXPECT_EQ(d.panels[6], st.printTitle);

    ASSERT_EQ(d.oddsList.rowCount(), 10u);
    EXPECT_EQ(d.oddsList.text(3, kOddsColMark2), "○");
    EXPECT_EQ(d.oddsList.text(0, kOddsColTan), st.RaceUma[1].TanOdds);
    // Row 0's name cell takes palette entry 0 and its number cell the horse's bracket colour.
    EXPECT_EQ(d.oddsList.cell(0, kOddsColName).back, kRankPalette[0]);
    EXPECT_EQ(d.oddsList.cell(0, kOddsColUma).back, st.RaceUma[1].WakColor);

    ASSERT_EQ(d.popularity.rowCount(), 10u);
    // Column 3 holds the rank text, coloured by the palette entry for that rank.
    EXPECT_EQ(d.popularity.text(1, 3), "2");
    EXPECT_EQ(d.popularity.cell(1, 3).back, kRankPalette[1]);
    EXPECT_EQ(d.popularity.text(0, 5), std::to_string(st.CurUma.Rank(1)));
    // umarenRank is indexed by horse and matches popularity column 5.
    EXPECT_EQ(d.umarenRank[1], d.popularity.text(0, 5));
    EXPECT_EQ(d.popularity.text(0, 7), std::to_string(st.CurTan.Rank(1)));
    // The scratched horse shows its status in place of every rank.
    ASSERT_FALSE(st.RaceUma[7].IjoRyaku.empty());
    // Every rank column, 3 to 7, shows horse 7's IjoRyaku text instead.
    for (std::size_t c = 3; c <= 7; ++c) EXPECT_EQ(d.popularity.text(6, c), st.RaceUma[7].IjoRyaku) << c;

    // No HR record was stored, so there are no payout rows, though the columns exist.
    EXPECT_EQ(d.payouts.rowCount(), 0u);
    EXPECT_EQ(d.payouts.columns()[3].header, "配当");
}

TEST_F(OddsShowTest, RefreshOpensTheChosenSnapshotAndLeavesTheRaceAsItWas) {
    demo::OddsData early = race.odds("05261500");
    // Win odds 201 to 210 tenths, so horse 1 reads "20.1".
    for (int h = 1; h <= 10; ++h) early.tan[static_cast<std::size_t>(h - 1)] = 200 + h;
    // 777 tenths shows as "77.7" once the 15:00 snapshot is open.
    early.uma[1][2] = early.uma[2][1] = 777;
    race.add(early);
    addLatest();
    // OdzTime 0 loads the latest snapshot.
    race.store().settings().OdzTime = 0;
    const RaceState latest = race.load();
    ASSERT_EQ(latest.CurWak.OddsTime(), "15:30");

    Settings choice = race.store().settings();
    choice.OdzTime = 1;
    choice.OdzHour = 8;    // 15 o'clock
    choice.OdzMinute = 2;  // 10 past
    // 15:10 is asked for and the 15:00 snapshot is opened. oddsKey keeps the chosen time.
    const RaceState at1510 = RefreshOdds(race.folders(), choice, latest);
    EXPECT_EQ(at1510.oddsKey, "202405261510");
    for (const OddsRecord* r :
         {static_cast<const OddsRecord*>(&at1510.CurWak), static_cast<const OddsRecord*>(&at1510.CurUma),
          static_cast<const OddsRecord*>(&at1510.CurWide), static_cast<const OddsRecord*>(&at1510.CurTan),
          static_cast<const OddsRecord*>(&at1510.CurFuk), static_cast<const OddsRecord*>(&at1510.CurTan3)}) {
        EXPECT_EQ(r->OddsTime(), "15:00");
    }
    EXPECT_EQ(Trim(at1510.CurUma.Odds(1, 2)), "77.7");
    EXPECT_EQ(Trim(at1510.RaceUma[1].TanOdds), "20.1");
    EXPECT_NE(at1510.CurUma.RankUma(1), 0);  // ranked as a loaded race
    const OddsShowData shown = OddsShow(at1510, UmaMark{});
    EXPECT_EQ(Trim(shown.oddsList.text(0, kOddsColTan)), "20.1");
    EXPECT_EQ(shown.panels[1], "馬連　　15:00");

    // The race it was refreshed from is untouched.
    EXPECT_EQ(latest.CurWak.OddsTime(), "15:30");
    EXPECT_NE(Trim(latest.RaceUma[1].TanOdds), "20.1");
    // Before the first snapshot the first one is shown; the latest again with OdzTime 0.
    choice.OdzHour = 0;
    EXPECT_EQ(RefreshOdds(race.folders(), choice, latest).CurTan3.OddsTime(), "15:00");
    choice.OdzTime = 0;
    EXPECT_EQ(RefreshOdds(race.folders(), choice, at1510).CurTan3.OddsTime(), "15:30");
}

TEST_F(OddsShowTest, TheWholeWindowAtOnceAroundTheFavourite) {
    addLatest();
    const RaceState st = race.load();
    OddsWindowOptions options;
    // One mode per bet type, indexed like matrices.
    options.modes = {1, 2, 0, 3, 6, 5};
    // trioAxis sets the axis of matrix 4; matrix 5 takes the favourite instead.
    options.trioAxis = 5;
    const OddsWindowData d = BuildOddsWindow(st, options);
    EXPECT_EQ(d.favourite, 1);
    for (int t = 0; t < kBetTypeCount; ++t) {
        ASSERT_TRUE(d.matrices[static_cast<std::size_t>(t)]) << t;
        EXPECT_EQ(d.matrices[static_cast<std::size_t>(t)]->mode, options.modes[static_cast<std::size_t>(t)]);
    }
    EXPECT_EQ(d.matrices[4]->axis, 5);
    EXPECT_EQ(d.matrices[5]->axis, 1);  // the favourite
    ASSERT_TRUE(d.popularPairs && d.popularTriples);
    // 45 = C(10,2) and 120 = C(10,3) with the default order.
    EXPECT_EQ(d.popularPairs->rowCount(), 45u);
    EXPECT_EQ(d.popularTriples->rowCount(), 120u);
    EXPECT_EQ(d.show.oddsList.rowCount(), 10u);

    options.popularOrder = 1;
    const OddsWindowData ordered = BuildOddsWindow(st, options);
    // Order 1 gives the ordered types: 10 * 9 = 90 and 10 * 9 * 8 = 720.
    EXPECT_EQ(ordered.popularPairs->rowCount(), 90u);
    EXPECT_EQ(ordered.popularTriples->rowCount(), 720u);
    options.popularOrder.reset();
    // Without popularOrder no popularity triples are built.
    EXPECT_FALSE(BuildOddsWindow(st, options).popularTriples);
}

TEST(PayoutGrid, PaidCombinationsThenRefunds) {
    RaceStore store;
    const demo::RaceKeyData k = RaceStore::key("20240526", "05", 11);
    store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, 10)));
    // Payout data for a 3, 1, 8 finish among ten runners.
    demo::HrData hr = RaceStore::payouts(k, 10, {3, 1, 8});
    // Index 6 marks horse 7 as refunded.
    hr.henkanUma[6] = '1';  // horse 7 (bracket 7 of ten) refunded
    // An extra quinella 01-03 paying 123450, with popularity 4.
    hr.uma.push_back({"0103", 123450, 4});
    store.put(RaceArea::Race, "HR", k.key(), demo::buildHR(hr));
    const RaceState st = LoadRace(store.folders(), store.settings(), "2024/20240526/", k.key());
    const OddsShowData d = OddsShow(st, UmaMark{});
    const Grid& g = d.payouts;
    // Win, place, bracket and quinella payout rows (rows 0 to 4), then one refund row.
    ASSERT_EQ(g.rowCount(), 6u);
    EXPECT_EQ(g.row(0)[0].text, "単勝");
    EXPECT_EQ(g.cell(0, 0).back, Rgb{0xFFC0C0});
    EXPECT_EQ(g.cell(0, 0).fontSize, 9);
    EXPECT_EQ(Trim(g.text(0, 1)), "3");
    EXPECT_EQ(g.text(0, 3), "420");
    EXPECT_EQ(g.text(1, 0), "複勝");
    EXPECT_EQ(g.text(4, 0), "馬連");
    // Payouts are printed with thousands separators.
    EXPECT_EQ(g.text(4, 3), "123,450");
    EXPECT_EQ(g.text(4, 2), "4");
    EXPECT_EQ(g.text(5, 0), "返還");
    EXPECT_EQ(g.text(5, 1), "7枠 7番");
    // The refund row's head cell has no background colour.
    EXPECT_EQ(g.cell(5, 0).back, std::nullopt);
}

}  // namespace
}  // namespace velbrook
