#include "core/prediction/race_prediction.h"

#include <gtest/gtest.h>

#include "core/odds/odds_race_fixture.h"
#include "core/prediction/race_window_bets.h"
#include "core/prediction/stat_tables.h"
#include "core/race/race_window_rules.h"
#include "core/race/show_race.h"
#include "prediction_fixture.h"

namespace velbrook {
namespace {

using testing::OddsRace;
using testing::pay;
using testing::RaceStore;

constexpr Rgb kPink = 0xFFC0C0;

// An 8-runner race (horse n the n-th favourite at n + 2.0) with every odds kind and payouts of
// the first three home in order 1, 2, 3.
struct PaidRace {
    OddsRace race{8};
    RaceState state;
    RaceWindowData data;
    StatTables tables;

    explicit PaidRace(bool paid = true) {
        race.add(race.odds("05261530"));
        if (paid) {
            demo::HrData hr = RaceStore::payouts(RaceStore::key(OddsRace::kDate, "05", 11), 8, {1, 2, 3});
            hr.wak = {pay("12", 450)};
            hr.uma = {pay("0102", 500)};
            hr.wide = {pay("0102", 200), pay("0103", 300), pay("0203", 400)};
            hr.tan2 = {pay("0102", 900)};
            hr.fuk3 = {pay("010203", 1500)};
            hr.tan3 = {pay("010203", 5000)};
            race.store().put(RaceArea::Race, "HR", race.key(), demo::buildHR(hr));
        }
        state = race.load();
        data = ShowRace(race.folders(), race.store().settings(), state);
        // Winners by win-odds rank 1, 2, 3; second places 2, 1, 3; third places 3, 4, 5.
        const std::string key = OddsShapeKey(8, testing_odds());
        tables.setOddsPattern(1, key,
                              " 01 02 03" + std::string(15, ' ') + "  50.0  30.0  20.0" + std::string(30, ' ') + " C");
        tables.setOddsPattern(2, key,
                              " 02 01 03" + std::string(15, ' ') + "  40.0  35.0  25.0" + std::string(30, ' ') + " C");
        tables.setOddsPattern(3, key,
                              " 03 04 05" + std::string(15, ' ') + "  30.0  30.0  20.0" + std::string(30, ' ') + " C");
    }
    std::vector<std::string> testing_odds() const {
        std::vector<std::string> odds;
        for (int h = 1; h <= 8; ++h) odds.push_back(state.CurWak.Tan(h));
        return odds;
    }
};

std::vector<std::string> column(const Grid& g, std::size_t c) {
    std::vector<std::string> v;
    for (std::size_t r = 0; r < g.rowCount(); ++r) v.push_back(g.text(r, c));
    return v;
}

TEST(RacePrediction, BetLinesWithOddsPinkHitsAndTotals) {
    PaidRace p;
    const RacePrediction r = BuildRacePrediction(p.state, p.data, p.tables);
    ASSERT_EQ(r.error, "");
    const Grid& lines = r.predictions[0];  // "本紙"
    const Grid& totals = r.predictions[1];
    ASSERT_EQ(lines.columnCount(), 6u);
    EXPECT_EQ(column(lines, 1),
              (std::vector<std::string>{" 1- 2",    " 1- 3",    " 2- 3",    " 1> 2",    " 1> 3",    " 2> 3",
                                        " 1- 2- 3", " 1- 2- 4", " 1- 2- 5", " 1- 3- 4", " 1- 3- 5", " 1- 2- 3",
                                        " 2- 3- 4", " 2- 3- 5", " 1> 2> 3", " 1> 2> 4", " 1> 2> 5", " 1> 3> 4",
                                        " 1> 3> 5", " 1> 2> 3", " 2> 3> 4", " 2> 3> 5"}));
    // A quinella row: its odds (3(a+b) in tenths), the lower wide odds, the bracket odds (not
    // offered) and the bracket pair.
    EXPECT_EQ(lines.row(0)[0].text, "馬連");
    EXPECT_EQ(lines.text(0, 2), "9.0");
    EXPECT_EQ(lines.text(0, 3), "3.0");
    EXPECT_EQ(lines.text(0, 4), "");
    EXPECT_EQ(lines.text(0, 5), "1-2");
    EXPECT_EQ(lines.text(3, 0), "馬単");
    EXPECT_EQ(lines.text(3, 2), "13.0");  // exacta 5a + 4b
    // Hits are pink: the paid quinella, each paid wide, the paid bracket, exacta, trio, trifecta.
    EXPECT_EQ(lines.cell(0, 1).back, kPink);
    EXPECT_FALSE(lines.cell(1, 1).back);
    EXPECT_EQ(lines.cell(1, 3).back, kPink);
    EXPECT_EQ(lines.cell(0, 5).back, kPink);
    EXPECT_FALSE(lines.cell(1, 5).back);
    EXPECT_EQ(lines.cell(3, 1).back, kPink);
    EXPECT_EQ(lines.cell(6, 1).back, kPink);
    EXPECT_EQ(lines.cell(14, 1).back, kPink);
    EXPECT_EQ(column(totals, 0), (std::vector<std::string>{"枠連", "馬連", "ワイド", "馬単", "３連複", "３連単"}));
    EXPECT_EQ(column(totals, 1), (std::vector<std::string>{"300", "300", "300", "300", "800", "800"}));
    EXPECT_EQ(column(totals, 2), (std::vector<std::string>{"450", "500", "900", "900", "3,000", "10,000"}));
    EXPECT_EQ(column(totals, 3), (std::vector<std::string>{"150", "200", "600", "600", "2,200", "9,200"}));
}

TEST(RacePrediction, WithoutPayoutsOnlyTheStakeIsShown) {
    PaidRace p(false);
    const RacePrediction r = BuildRacePrediction(p.state, p.data, p.tables);
    const Grid& totals = r.predictions[1];
    EXPECT_EQ(totals.text(1, 1), "300");
    EXPECT_EQ(totals.text(1, 2), "");
    EXPECT_EQ(totals.text(1, 3), "");
    // No bracket quinella is priced: no bracket stake either.
    EXPECT_EQ(totals.text(0, 1), "0");
    for (std::size_t row = 0; row < r.predictions[0].rowCount(); ++row)
        EXPECT_FALSE(r.predictions[0].cell(row, 1).back);
}

TEST(RacePrediction, ThePredictionGridMarksEachHorseInItsRow) {
    PaidRace p;
    const RacePrediction r = BuildRacePrediction(p.state, p.data, p.tables);
    const Grid& g = r.prediction;
    ASSERT_EQ(g.columnCount(), 18u);
    EXPECT_EQ(g.columns()[8].header, "馬名");
    EXPECT_EQ(g.columns()[8].align, Align::Left);
    EXPECT_EQ(g.columns()[8].widthTwips, 1800);
    ASSERT_EQ(g.rowCount(), 8u);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(column(g, 1), (std::vector<std::string>{"◎", "○", "▲", "", "", "", "", ""}));
    EXPECT_EQ(g.text(0, 9), "1.000");
    EXPECT_EQ(g.text(1, 9), "0.750");  // 3.0 / 4.0
    EXPECT_EQ(g.text(0, 10), "1");
    EXPECT_EQ(g.cell(0, 10).back, kPink);  // rank colour 1
    EXPECT_EQ(g.text(0, 7), "1");
    EXPECT_EQ(g.cell(0, 7).back, Rgb{0xFF0000});
    EXPECT_EQ(g.cell(1, 7).back, Rgb{0x00FF00});
    EXPECT_EQ(g.cell(2, 7).back, Rgb{0xFFFF00});
    EXPECT_EQ(g.cell(0, 8).fontSize, 9);
}

// The ＤＲ axis: the favourite without a forecast, or the horse picked in the axis list.
TEST(RacePrediction, TheDateNumberAxisIsTheFavouriteOrThePickedHorse) {
    PaidRace p;
    // 2024-05-26: date digit 3; eight runners; axis 5.
    p.tables.setDateNumber(2, "30805", " 03 07" + std::string(9, ' ') + "  40.0  30.0" + std::string(18, ' ') + " E");
    const RacePrediction automatic = BuildRacePrediction(p.state, p.data, p.tables);
    EXPECT_EQ(automatic.results.drAxis, 1);
    EXPECT_EQ(column(automatic.prediction, 6), std::vector<std::string>(8, ""));
    // The empty column is explained: the tables do not hold "30801".
    EXPECT_EQ(automatic.note, "ＤＲ：表にない組合せ（日付の数 3・8頭・軸 1番）");
    EXPECT_EQ(automatic.predictions[10].rowCount(), 0u);
    const RacePrediction picked = BuildRacePrediction(p.state, p.data, p.tables, 5);
    EXPECT_EQ(picked.results.drAxis, 5);
    EXPECT_EQ(picked.note, "");
    EXPECT_EQ(column(picked.prediction, 6), (std::vector<std::string>{"", "", "○", "", "◎", "", "▲", ""}));
    EXPECT_EQ(column(picked.predictions[10], 1), (std::vector<std::string>{" 3- 5", " 5- 7", " 5> 3", " 5> 7"}));
    // Written into the race window's snapshot.
    RaceWindowData data = p.data;
    FillRacePredictions(data, p.state, p.tables);
    EXPECT_EQ(data.predictionNote, automatic.note);
    FillRacePredictions(data, p.state, p.tables, 5);
    EXPECT_EQ(data.prediction, picked.prediction);
    EXPECT_EQ(data.predictions[10], picked.predictions[10]);
    EXPECT_EQ(data.predictionNote, "");
}

// "買目追加" over a bet-line grid: each highlighted cell stands for the bet of its column.
TEST(RacePrediction, HighlightedLineCellsBecomeBets) {
    PaidRace p;
    const RacePrediction r = BuildRacePrediction(p.state, p.data, p.tables);
    const Grid& lines = r.predictions[0];
    const BetRace at{"東京(日)", "11", "2024/05/26"};
    const std::vector<BetPick> bets =
        CollectPredictionBets(lines, {{0, 1}, {0, 3}, {0, 5}, {3, 2}, {14, 1}, {14, 3}, {99, 1}}, at);
    ASSERT_EQ(bets.size(), 5u);
    EXPECT_EQ(bets[0], (BetPick{"東京(日)", "11", "馬連", "1", "2", "", "9.0", "2024/05/26"}));
    EXPECT_EQ(bets[1], (BetPick{"東京(日)", "11", "ワイド", "1", "2", "", "3.0", "2024/05/26"}));
    EXPECT_EQ(bets[2], (BetPick{"東京(日)", "11", "枠連", "1", "2", "", "", "2024/05/26"}));
    EXPECT_EQ(bets[3], (BetPick{"東京(日)", "11", "馬単", "1", "2", "", "13.0", "2024/05/26"}));
    EXPECT_EQ(bets[4].type, "３連単");
    EXPECT_EQ(bets[4].h3, "3");
}

// The race window's "買目追加" over everything marked: the race card's odds columns in column
// order, then each method's lines row by row; other colours and columns give nothing.
TEST(RacePrediction, MarkedRaceCardAndLineCellsBecomeBetsInWindowOrder) {
    PaidRace p;
    // "ＤＲ" lines around horse 5, as in the axis test above.
    p.tables.setDateNumber(2, "30805", " 03 07" + std::string(9, ' ') + "  40.0  30.0" + std::string(18, ' ') + " E");
    const RacePrediction r = BuildRacePrediction(p.state, p.data, p.tables, 5);
    Grid card = p.data.racecard;
    ASSERT_EQ(card.rowCount(), 8u);
    ASSERT_EQ(card.columns()[5].header, "複勝L");
    auto mark = [](Grid& g, std::size_t row, std::size_t col, Rgb colour = kOddsMark) {
        g.cell(row, col).back = colour;
    };
    mark(card, 6, 4);               // "単勝" of the 7th row
    mark(card, 1, 6);               // "複勝H": the place bet, found after column 5
    mark(card, 4, 5);               // "複勝L"
    mark(card, 2, 4, kOddRowMark);  // a row mark is no odds mark
    mark(card, 3, 3);               // the horse name column holds no odds
    mark(card, 0, 7);               // nor the popularity columns
    Grid hon = r.predictions[0];
    Grid dr = r.predictions[10];
    ASSERT_GE(dr.rowCount(), 1u);
    mark(hon, 3, 2);  // "馬単" by its odds column
    mark(hon, 0, 3);  // the wide odds of the first quinella
    mark(dr, 0, 1);
    mark(hon, 0, 0);  // the type column names no bet

    EXPECT_EQ(MarkedRaceCardCells(card), (std::vector<CellRef>{{6, 4}, {4, 5}, {1, 6}}));
    EXPECT_EQ(MarkedLineCells(hon), (std::vector<CellRef>{{0, 3}, {3, 2}}));

    std::array<const Grid*, kPredictionMethodCount> lines{};
    lines[0] = &hon;
    lines[5] = &dr;
    const RaceWindowMarks marks = MarkedRaceWindowCells(&card, lines);
    const BetRace at{"東京(日)", "11", "2024/05/26"};
    const std::vector<BetPick> bets = CollectRaceWindowBets(marks, at);
    ASSERT_EQ(bets.size(), 6u);
    EXPECT_EQ(bets[0], (BetPick{"東京(日)", "11", "単勝", card.text(6, 1), "", "", card.text(6, 4), "2024/05/26"}));
    EXPECT_EQ(bets[1], (BetPick{"東京(日)", "11", "複勝", card.text(4, 1), "", "", card.text(4, 5), "2024/05/26"}));
    EXPECT_EQ(bets[2], (BetPick{"東京(日)", "11", "複勝", card.text(1, 1), "", "", card.text(1, 6), "2024/05/26"}));
    EXPECT_EQ(bets[3], (BetPick{"東京(日)", "11", "ワイド", "1", "2", "", "3.0", "2024/05/26"}));
    EXPECT_EQ(bets[4], (BetPick{"東京(日)", "11", "馬単", "1", "2", "", "13.0", "2024/05/26"}));
    EXPECT_EQ(bets[5], (BetPick{"東京(日)", "11", dr.text(0, 0), "3", "5", "", dr.text(0, 2), "2024/05/26"}));
    // The race card's horses are its rows' numbers, the odds what the cells show.
    EXPECT_EQ(std::stoi(bets[0].h1), 7);
    EXPECT_FALSE(bets[0].odds.empty());

    // Nothing marked, or no grids: no bets.
    EXPECT_TRUE(CollectRaceWindowBets(MarkedRaceWindowCells(&p.data.racecard, {}), at).empty());
    EXPECT_TRUE(CollectRaceWindowBets(MarkedRaceWindowCells(nullptr, {}), at).empty());
}

TEST(RacePrediction, NoRaceGivesHeaderRowsOnly) {
    const RaceState none;
    const RacePrediction r = BuildRacePrediction(none, EmptyRaceWindow(), StatTables());
    EXPECT_EQ(r.prediction.rowCount(), 0u);
    EXPECT_EQ(r.prediction.columnCount(), 18u);
    for (const Grid& g : r.predictions) EXPECT_EQ(g.rowCount(), 0u);
    EXPECT_EQ(r.error, "");
}

}  // namespace
}  // namespace velbrook
