#pragma once

// The race module: the methods run over the race the race window shows, the window's prediction
// grid (right tab "予想") and its six bet-line grids with their totals (left tabs "本紙".."ＤＲ").

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/odds/odds_bets.h"
#include "core/prediction/methods.h"
#include "core/prediction/payouts.h"
#include "core/race/race_state.h"
#include "core/race/show_race.h"

namespace velbrook {

class StatTables;

// The methods in the order of the race window's tabs and the prediction grid's columns.
enum class PredictionMethod : int { Hon = 0, Ana, Prize, Cls, Dm, Dr };
inline constexpr int kPredictionMethodCount = 6;
inline constexpr std::array<const char*, kPredictionMethodCount> kPredictionCaptions{"本紙", "穴党", "賞金",
                                                                                     "ＣＬ", "ＤＭ", "ＤＲ"};
// "YosouHon", "YosouAna", "Yosou", "YosouCls", "YosouDm", "YosouDr".
std::string_view PredictionMethodName(PredictionMethod m);
// The names above, or the captions' short names "hon", "ana", "prize", "cls", "dm", "dr".
std::optional<PredictionMethod> ParsePredictionMethod(std::string_view name);

// Everything the methods take for one race.
struct RaceInputs {
    int tosu = 0;
    int dateDigit = 0;
    bool hasWinOdds = false;    // "本紙" and "穴党" run only with win odds
    bool hasAnaInputs = false;  // and "穴党" only with place popularity too
    int favourite = 0;          // the horse of the lowest win odds; 0 without win odds
    YosouInput prize;
    YosouHonInput hon;
    YosouAnaInput ana;
    YosouClsInput cls;
    YosouDmInput dm;
};

struct MethodResults {
    YosouResult prize;
    std::optional<YosouHonResult> hon;
    std::optional<YosouAnaResult> ana;
    YosouClsResult cls;
    YosouDmResult dm;
    YosouDrResult dr;
    int drAxis = 0;
    // "Yosou Err " + number + " " + description of the first step that failed; the others ran.
    std::string error;
};

// Runs every method. drAxis 0 takes the data-mining axis, else the favourite, else horse 1.
MethodResults RunMethods(const RaceInputs& in, const StatTables& tables, int drAxis = 0);

// The inputs of a loaded race: odds from the race's win odds reader, the data-mining forecast
// and the career and past-run data from raceUma (the runners the race card completed).
RaceInputs RaceInputsFrom(const RaceState& race, const std::vector<SyussoUma>& raceUma);

// The suggested lines of one method (pattern 1..3 of "本紙" and "ＤＲ"; ignored by the others).
struct MethodLines {
    SuggestedLines UmaRen, UmaTan, UmaFuk3, UmaTan3;
    int axis = 0;
    std::string evaluation;  // the method's evaluation text, where it has one
};
MethodLines LinesOf(const MethodResults& results, PredictionMethod method, int pattern = 1);

// Grids with their header rows only.
Grid PredictionGridLayout();
// A bet-line grid: "式別", "買目", "オッズ", "ワイド", "枠連" (odds), "枠連" (the bracket pair);
// the race window's "買目追加" reads bets from these columns.
Grid PredictionLinesLayout();
// A totals grid: one row per bet type "枠連" .. "３連単", stake, return, profit.
Grid PredictionTotalsLayout();

struct RacePrediction {
    Grid prediction;                   // right tab "予想"
    std::array<Grid, 12> predictions;  // left tabs "本紙".."ＤＲ", lines then totals
    MethodResults results;
    std::string note;  // DrNote of the race, shown beside the prediction grids
    std::string error;
};

// The bet-line grid and totals grid of one method for a race.
std::array<Grid, 2> BuildMethodGrids(const RaceState& race, const MethodResults& results, PredictionMethod method,
                                     int pattern = 1);

// The whole module for a race the race window shows (data is ShowRace's snapshot of race).
// drAxis is the "ＤＲ" axis the user picked (Combo5), 0 for the automatic one.
RacePrediction BuildRacePrediction(const RaceState& race, const RaceWindowData& data, const StatTables& tables,
                                   int drAxis = 0);
// The same written into the snapshot's prediction grids.
void FillRacePredictions(RaceWindowData& data, const RaceState& race, const StatTables& tables, int drAxis = 0);

// Why the "ＤＲ" column and lines stay empty, when the date-number tables do not hold the race's
// key: "ＤＲ：表にない組合せ（日付の数 8・12頭・軸 1番）"; empty when they hold it.
std::string DrNote(const YosouDrResult& dr);

// The race window's "買目追加" over one bet-line grid: the bet of each highlighted data cell
// (column 1 on). The bet type is column 0's text for columns 1 and 2, else the column's header;
// a "３連" type takes its three horses from the line (column 1) and the odds from column 2; the
// bracket columns 4 and 5 take the two brackets from column 5 and the odds from column 4; the
// others take the line's two horses and the odds of column 2 (columns 1, 2) or of the cell. An
// empty cell stands for no bet (the triple rows have no wide or bracket odds).
std::vector<BetPick> CollectPredictionBets(const Grid& lines, const std::vector<CellRef>& cells, const BetRace& at);

}  // namespace velbrook
