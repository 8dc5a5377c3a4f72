#pragma once

// The six prediction methods. Each is a pure function of its inputs: the caller fills them from
// the readers (or a test, or a JSON case) and reads the results; nothing here opens a file.
//
// Per-horse inputs and results are vectors whose element h - 1 is horse h (1..tosu); a list by
// position (picks, lines) has element k - 1 for position k.

#include <array>
#include <string>
#include <vector>

#include "core/prediction/bet_lines.h"

namespace velbrook {

class StatTables;

// ---- "賞金": career prize money per start ---------------------------------------------------

struct YosouInput {
    int tosu = 0;
    std::vector<double> prize;  // cumulative main prize, units of 10,000 yen
    std::vector<int> starts;    // career starts
};

struct YosouResult {
    bool Syokin_Check = false;       // more than three horses have a point
    std::vector<std::string> UmaNo;  // the horse number
    std::vector<std::string> Point;  // the point right-aligned in six characters
    std::vector<std::string> Ninki;  // the rank ("0": no point, no rank)
    std::vector<std::string> Mark;
    std::vector<long long> points;  // the points as numbers
    std::vector<int> ranks;
    SuggestedLines UmaRen, UmaTan, UmaFuk3;
};

YosouResult RunYosou(const YosouInput& in);

// ---- "本紙": the shape of the win odds against the odds-pattern tables ---------------------

struct YosouHonInput {
    int tosu = 0;
    std::vector<std::string> tanOdds;  // win odds texts as the reader gives them ("  2.0", "ﾄﾘｹｼ")
    std::vector<int> srtTanUma;        // element k - 1: the horse with the k-th lowest win odds
};

// One of the three patterns: the axis and its partners, their marks and lines.
struct HonPattern {
    std::string Hyoka;                     // verdict padded to 8, " ", grade letter
    std::string HyokaText;                 // Hyoka, the axis and the first partner with their percentages
    std::vector<int> UmaNo;                // axis, then the partners
    std::vector<std::string> Percent;      // their slots' percentages, trimmed
    std::vector<std::string> Mark;         // by position in UmaNo
    std::vector<std::string> MarkByHorse;  // by horse: the mark of its position in UmaNo
    SuggestedLines UmaRen, WakRen, UmaTan, UmaFuk3, UmaTan3;
    int axis() const { return UmaNo.empty() ? 0 : UmaNo.front(); }
};

struct YosouHonResult {
    std::vector<std::string> Tan;  // strength, "0.##0"
    std::string HensachiTan;       // standard deviation, "0.#0"
    std::string Caption;
    bool odzFile = true;
    std::string key;  // the odds-pattern key looked up
    std::array<HonPattern, 3> patterns;
    // The figures behind the key.
    std::vector<double> strength;
    double sigma = 0, spacing = 0;
    int above = 0, spaced = 0;  // A and B
};

YosouHonResult RunYosouHon(const YosouHonInput& in, const StatTables& tables);

// The odds-pattern key of a race: runner count, A and B as the key writes them, from the win
// odds texts (element h - 1 for horse h). The strengths and figures go to `out` when given.
std::string OddsShapeKey(int tosu, const std::vector<std::string>& tanOdds, YosouHonResult* out = nullptr);

// The verdict of a grade letter and an axis percentage; empty beyond 100 or for another grade.
std::string Hyoka_Text(std::string_view grade, double percent);

// ---- "穴党": win popularity against place and quinella (or bracket) popularity --------------

struct YosouAnaInput {
    bool quinellaSold = false;
    int tosu = 0;
    std::vector<std::string> tanOdds;
    std::vector<int> tanNinki, fukNinki, umaNinki, wakNinki;  // 0: none
};

struct YosouAnaResult {
    std::vector<int> UmaNo;                      // picks by position (0: the position has no horse)
    std::vector<std::string> Mark;               // by position
    std::vector<std::string> MarkByHorse;        // by horse
    std::vector<int> Point, NinkiFuk, NinkiRen;  // by horse: score, P1, P2 (0 when scratched)
    std::vector<bool> scratched;
    std::string Hyoka;  // always empty
    SuggestedLines UmaRen, WakRen, UmaTan, UmaFuk3;
};

YosouAnaResult RunYosouAna(const YosouAnaInput& in);

// ---- "ＣＬ": recent placings weighted by class -------------------------------------------------

struct ClsRun {
    int placing = 0;
    int arrival = 0;
    int popularity = 0;
    int fieldSize = 0;
    std::string runClass;
    std::string course;
};

struct YosouClsInput {
    int tosu = 0;
    std::string todayClass;
    std::string ageCondition;
    std::vector<int> runs;                    // counted past runs per horse
    std::vector<std::array<ClsRun, 5>> past;  // per horse, newest run first
    std::vector<std::string> interval;        // per horse: the rest before today
};

struct YosouClsResult {
    std::vector<std::string> Ninki;  // rank by score
    std::vector<int> Point;          // score
    std::vector<std::string> Mark;   // Mark(i, tosu)
    std::vector<int> UmaNo;          // the horses by score, highest first
    std::vector<int> ties;           // horses sharing the score, itself included
    SuggestedLines UmaRen, UmaTan, UmaFuk3, WakRen;
};

YosouClsResult RunYosouCls(const YosouClsInput& in);

// The class factor of today's class against a run's class (texts trimmed first).
double ClassFactor(std::string_view today, std::string_view run);

// ---- "ＤＭ": the data service's data-mining forecast ------------------------------------------

struct YosouDmInput {
    int tosu = 0;
    bool flag = false;              // a forecast exists
    std::vector<std::string> rank;  // forecast rank texts
    std::vector<std::string> time;  // forecast time texts
};

struct YosouDmResult {
    int Axis = 0;
    std::vector<std::string> Mark;
    std::vector<std::string> Ninki;
    SuggestedLines UmaRen, UmaTan, UmaFuk3;
};

YosouDmResult RunYosouDm(const YosouDmInput& in);

// ---- "ＤＲ": the date's digit, the runner count and an axis against the date-number tables -----

struct YosouDrInput {
    int dateDigit = 0;
    int tosu = 0;
    int axis = 0;  // 0: horse 1
};

struct DrPattern {
    std::string HyokaText;
    std::vector<int> UmaNo;  // axis, then the partners (empty when the key is not held)
    std::vector<std::string> Percent;
    std::vector<std::string> Mark;
    std::vector<std::string> MarkByHorse;
    SuggestedLines UmaRen, WakRen, UmaTan, UmaFuk3, UmaTan3;
    int UmaJk = 0;      // the axis, held or not
    bool held = false;  // the tables hold the key's row of the pattern's partners
};

struct YosouDrResult {
    std::string key;
    std::array<DrPattern, 3> patterns;
};

YosouDrResult RunYosouDr(const YosouDrInput& in, const StatTables& tables);

// What the windows show for a pattern whose key the tables do not hold: the method then has no
// marks and no lines, and the user is told why rather than left with empty columns.
inline constexpr std::string_view kDrKeyNotHeld = "表にない組合せ";
// The evaluation text of pattern p (0..2): HyokaText, or for a key not held kDrKeyNotHeld and the
// key ("表にない組合せ（81201）").
std::string DrEvaluation(const YosouDrResult& r, int p);

}  // namespace velbrook
