/*
 * Feeds hand-built inputs to each prediction method (prize, 本紙, 穴党, ＣＬ, ＤＭ, ＤＲ) and compares the
 * ranks, marks and bet-line texts that come back. The line formatters are checked first, because
 * every expected list below is written in their format. 本紙 and ＤＲ look their patterns up in the
 * tables that shipped() loads once; the other methods take everything from their input structs.
 * Many cases pin down edge rules: shared ranks on ties, capped key fields, scratched horses, keys
 * the tables do not hold, and indices out of range.
 */
#include "core/prediction/methods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prediction/stat_tables.h"

namespace velbrook {
namespace {

using Lines = std::vector<std::string>;

// The tables a program ships, read from this tree.
const StatTables& shipped() {
    // A function-local static: the tables are read from disk on the first call only and then
    // shared, read-only, by every test that needs them.
    static const StatTables tables = LoadStatTables({}, ShippedTableFolders({}));
    return tables;
}

TEST(BetLines, TextsAndShortenedMarks) {
    // PairLine puts the smaller number first whatever the argument order, each in a two-character
    // field, while OrderedLine keeps the given order and joins with ">".
    EXPECT_EQ(PairLine(5, 2), " 2- 5");
    EXPECT_EQ(OrderedLine(5, 2), " 5> 2");
    // TrioLine sorts its three horses ascending, so 8, 1, 2 becomes " 1- 2- 8"; OrderedLine3 keeps
    // the order given.
    EXPECT_EQ(TrioLine(8, 1, 2), " 1- 2- 8");
    EXPECT_EQ(OrderedLine3(6, 1, 3), " 6> 1> 3");
    EXPECT_EQ(BracketPair(6, 3), "3-6");
    // Positions count from 1 over two-character fields: " 6", "12", " 3", so position 2 reads 12.
    EXPECT_EQ(LineHorse(" 6>12> 3", 2), 12);
    EXPECT_EQ(MarkAt(kMarks, 6), "※");
    EXPECT_EQ(MarkAt(kMarks, 7), "*");
    // A position past the end of the mark string gives an empty text rather than failing.
    EXPECT_EQ(MarkAt(kMarks, 9), "");
    EXPECT_EQ(MarkAt(MarkStringFor(2), 2), "○");
    EXPECT_EQ(MarkAt(MarkStringFor(2), 3), "");  // an ideographic space
    EXPECT_EQ(MarkAt(MarkStringFor(7), 5), "△");
}

// ---- 賞金 ----------------------------------------------------------------------------------

TEST(YosouPrize, ThreeHorsesWithPointsMarkRanksOneToThreeAndFailTheCheck) {
    // Fields are runner count, prize per horse and starts per horse; each point is prize over
    // starts: 300/3 = 100, 200/4 = 50, 100/10 = 10, 0/5 = 0, and 50 with zero starts gives 0
    // instead of dividing.
    YosouInput in{5, {300, 200, 100, 0, 50}, {3, 4, 10, 5, 0}};
    YosouResult r = RunYosou(in);
    // Only three horses have a nonzero point here, which is too few for the check.
    EXPECT_FALSE(r.Syokin_Check);
    // Points are right-aligned in six characters.
    EXPECT_EQ(r.Point, (Lines{"   100", "    50", "    10", "     0", "     0"}));
    EXPECT_EQ(r.Ninki, (Lines{"1", "2", "3", "0", "0"}));
    EXPECT_EQ(r.Mark, (Lines{"◎", "○", "▲", "", ""}));
    EXPECT_EQ(r.UmaRen, (Lines{" 1- 2", " 1- 3", " 2- 3"}));
    EXPECT_EQ(r.UmaTan, (Lines{" 1> 2", " 1> 3", " 2> 3", " 2> 1", " 3> 1"}));
    EXPECT_EQ(r.UmaFuk3, (Lines{" 1- 2- 3"}));
    // A fourth horse with a point passes the check.
    in.starts[3] = 1;
    in.prize[3] = 5;
    EXPECT_TRUE(RunYosou(in).Syokin_Check);
}

TEST(YosouPrize, EqualPointsShareRankAndMarkAndListsFillToTheirCounts) {
    // Two horses tie on 100 and share rank 1; the next horse is ranked 3, not 2, and takes rank
    // 3's mark ▲.
    YosouResult r = RunYosou({7, {100, 100, 50, 40, 30, 20, 10}, {1, 1, 1, 1, 1, 1, 1}});
    EXPECT_TRUE(r.Syokin_Check);
    EXPECT_EQ(r.Ninki, (Lines{"1", "1", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(r.Mark, (Lines{"◎", "◎", "▲", "☆", "△", "※", "*"}));
    // The quinella, exacta and trio lists each stop at eight lines even though more combinations
    // exist.
    EXPECT_EQ(r.UmaRen, (Lines{" 1- 2", " 1- 3", " 1- 4", " 1- 5", " 1- 6", " 2- 3", " 2- 4", " 2- 5"}));
    EXPECT_EQ(r.UmaTan, (Lines{" 1> 2", " 1> 3", " 1> 4", " 1> 5", " 1> 6", " 2> 3", " 2> 1", " 3> 1"}));
    EXPECT_EQ(r.UmaFuk3,
              (Lines{" 1- 2- 3", " 1- 2- 4", " 1- 2- 5", " 1- 2- 6", " 1- 3- 4", " 1- 3- 5", " 1- 3- 6", " 1- 3- 7"}));
}

// The sort is a selection sort: horse 1 (20) is carried behind horse 3 (20) by an exchange, so
// the second pick is horse 3 although a stable sort would give horse 1.
TEST(YosouPrize, TheUnstableSortChoosesTheSecondPick) {
    // Points are 20, 10, 20, 30: the first pass picks horse 4 and exchanges it with horse 1, which
    // then sits after horse 3.
    YosouResult r = RunYosou({4, {20, 10, 20, 30}, {1, 1, 1, 1}});
    EXPECT_EQ(r.UmaRen, (Lines{" 3- 4", " 1- 4", " 2- 4", " 1- 3", " 2- 3"}));
    EXPECT_EQ(r.UmaTan, (Lines{" 4> 3", " 4> 1", " 4> 2", " 3> 1", " 3> 2", " 3> 4", " 1> 4", " 2> 4"}));
    EXPECT_EQ(r.UmaFuk3, (Lines{" 1- 3- 4", " 2- 3- 4", " 1- 2- 4"}));
    // Marks go by horse number: horses 1 and 3 tie for rank 2 and both get ○, horse 2 is rank 4
    // (☆), horse 4 is ◎.
    EXPECT_EQ(r.Mark, (Lines{"○", "☆", "○", "◎"}));
}

// ---- 本紙 ----------------------------------------------------------------------------------

TEST(YosouHon, StrengthsOfTwoFourEightAndAKeyOfEightRunners) {
    // Fields are runner count, win-odds texts and popularity order. Each strength is the lowest
    // odds over the horse's own odds: 2/2 = 1, 2/4 = 0.5, 2/8 = 0.25.
    YosouHonResult r = RunYosouHon({3, {"  2.0", "  4.0", "  8.0"}, {1, 2, 3}}, shipped());
    EXPECT_EQ(r.strength, (std::vector<double>{1.0, 0.5, 0.25}));
    EXPECT_EQ(r.Tan, (Lines{"1.000", "0.500", "0.250"}));
    // 0.3118 is the population standard deviation of 1, 0.5 and 0.25 (mean 0.5833, variance
    // 0.0972), rounded to four places; HensachiTan shows it to two.
    EXPECT_DOUBLE_EQ(r.sigma, 0.3118);
    EXPECT_DOUBLE_EQ(r.spacing, 0.375);
    EXPECT_EQ(r.HensachiTan, "0.31");
    // Three runners still look up the eight-runner band " 8", followed by the two-digit above and
    // spaced counts, 02 and 02.
    EXPECT_EQ(r.key, " 80202");
    EXPECT_TRUE(r.odzFile);
}

TEST(YosouHon, KeyFieldsAreCappedAndAScratchedHorseHasNoStrength) {
    // Twelve horses at 2.0 and two at 50.0: A = 12 is written "09", B = 12 is written "10".
    std::vector<std::string> odds(12, "  2.0");
    odds.push_back(" 50.0");
    odds.push_back(" 50.0");
    // The popularity order may be empty; the key is built from the odds alone.
    YosouHonResult r = RunYosouHon({14, odds, {}}, shipped());
    EXPECT_EQ(r.above, 12);
    EXPECT_EQ(r.spaced, 12);
    EXPECT_EQ(r.key, "140910");
    // "ﾄﾘｹｼ" and blanks count as no odds.
    YosouHonResult s = RunYosouHon({3, {"  2.0", "ﾄﾘｹｼ", "    "}, {1, 2, 3}}, shipped());
    // Scratched and blank odds give strength 0, and they add nothing to the counts in the key.
    EXPECT_EQ(s.Tan, (Lines{"1.000", "0.000", "0.000"}));
    EXPECT_EQ(s.key, " 80101");
}

// Six runners with one strong favourite look up " 80101"; the shipped rows give three patterns.
TEST(YosouHon, SixRunnersLookUpTheEightRunnerRowAndBuildThePatterns) {
    // Horse 3 is the favourite, then 1, 6, 2, 5, 4.
    YosouHonInput in{6, {" 20.0", " 40.0", "  1.5", " 60.0", " 50.0", " 30.0"}, {3, 1, 6, 2, 5, 4}};
    YosouHonResult r = RunYosouHon(in, shipped());
    ASSERT_EQ(r.key, " 80101");
    const HonPattern& p = r.patterns[0];
    // UmaNo lists the horses in popularity order; MarkByHorse below is indexed by horse number, so
    // horse 3 holds ◎.
    EXPECT_EQ(p.UmaNo, (std::vector<int>{3, 1, 6, 2, 5, 4}));
    EXPECT_EQ(p.Hyoka, "順当     D");
    EXPECT_EQ(p.HyokaText, "順当     D   3- 90.9%   1- 27.3%");
    EXPECT_EQ(r.Caption, "順当     D 3番 90.9%  1番 27.3%");
    EXPECT_EQ(p.MarkByHorse, (Lines{"○", "☆", "◎", "※", "△", "▲"}));
    // Three of the winners' first usable horses are among the second places: c = 3.
    EXPECT_EQ(p.UmaRen, (Lines{" 1- 3", " 3- 6", " 2- 3", " 3- 5", " 3- 4", " 1- 6", " 1- 2", " 2- 6"}));
    EXPECT_EQ(p.UmaTan, (Lines{" 3> 1", " 3> 6", " 3> 2", " 3> 5", " 3> 4", " 1> 6", " 1> 2", " 6> 2"}));
    EXPECT_EQ(p.WakRen, (Lines{"1-3", "3-6", "2-3", "3-5", "3-4", "1-6", "1-2", "2-6"}));
    // The trio and trifecta lists keep repeated lines: " 1- 2- 3" and " 1- 3- 6" appear twice.
    EXPECT_EQ(p.UmaFuk3, (Lines{" 1- 3- 6", " 1- 2- 3", " 1- 3- 4", " 1- 3- 5", " 2- 3- 6", " 3- 4- 6", " 3- 5- 6",
                                " 1- 2- 3", " 1- 3- 6"}));
    EXPECT_EQ(p.UmaTan3, (Lines{" 3> 1> 6", " 3> 1> 2", " 3> 1> 4", " 3> 1> 5", " 3> 6> 2", " 3> 6> 4", " 3> 6> 5",
                                " 3> 2> 1", " 3> 1> 6"}));
    // Pattern 2 takes its axis from the second places (rank 02, horse 1) and its partners from the
    // winners; it marks its axis "○" and puts the later pick first in its exactas.
    const HonPattern& q = r.patterns[1];
    // The axis (horse 1) comes first, and then the winners' picks follow.
    EXPECT_EQ(q.UmaNo, (std::vector<int>{1, 3, 6, 4}));
    EXPECT_EQ(q.Mark, (Lines{"○", "◎", "▲", "☆"}));
    EXPECT_EQ(q.UmaTan.front(), " 3> 1");
}

TEST(YosouHon, AKeyNotHeldGivesTheDefaultRowsOfGradeG) {
    std::vector<std::string> odds;
    for (int h = 1; h <= 16; ++h) odds.push_back(std::to_string(h + 1) + ".0");
    std::vector<int> order;
    for (int h = 1; h <= 16; ++h) order.push_back(h);
    YosouHonResult r = RunYosouHon({16, odds, order}, shipped());
    // The key is absent from the table, yet OddsPattern still returns a row, the default one,
    // ending in grade G.
    ASSERT_FALSE(shipped().holdsOddsPattern(1, r.key));
    EXPECT_EQ(shipped().OddsPattern(1, r.key).back(), 'G');
    // Winners default to ranks 1, 2, 3; second places 3, 4, 5; third places 5, 6, 7.
    EXPECT_EQ(r.patterns[0].UmaNo, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(r.patterns[0].Hyoka, "見送り   G");
    EXPECT_EQ(r.patterns[1].UmaNo, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(r.patterns[2].UmaNo, (std::vector<int>{5, 1, 2, 3}));
}

TEST(YosouHon, VerdictsByGradeAndPercentage) {
    struct Case {
        const char* grade;
        double percent;
        const char* verdict;
    };
    // The verdict depends on grade and percent together: C switches from 波乱 to 伏兵注意 at exactly 11,
    // a percent above 100 gives no verdict, and so does an unknown grade.
    for (const Case& c : {Case{"A", 50, "軸固"}, Case{"B", 49.9, "順当"}, Case{"C", 10.9, "波乱"},
                          Case{"C", 11, "伏兵注意"}, Case{"D", 30, "波乱含み"}, Case{"E", 20, "波乱含み"},
                          Case{"G", 21, "順当"}, Case{"F", 0, "見送り"}, Case{"A", 100.1, ""}, Case{"H", 50, ""}}) {
        EXPECT_EQ(Hyoka_Text(c.grade, c.percent), c.verdict) << c.grade << " " << c.percent;
    }
}

// ---- 穴党 ----------------------------------------------------------------------------------

YosouAnaInput anaCase() {
    YosouAnaInput in;
    // With quinellaSold set, the second score comes from umaNinki; wakNinki is set to 9 throughout
    // so that it plays no part.
    in.quinellaSold = true;
    in.tosu = 6;
    in.tanOdds = {"  2.0", "  3.0", "  4.0", "  5.0", "  6.0", "  7.0"};
    in.tanNinki = {1, 2, 3, 4, 5, 6};
    in.fukNinki = {1, 4, 2, 4, 6, 5};
    in.umaNinki = {1, 3, 3, 2, 5, 6};
    in.wakNinki = {9, 9, 9, 9, 9, 9};
    return in;
}

TEST(YosouAna, ScoresRanksAndLines) {
    YosouAnaResult r = RunYosouAna(anaCase());
    // In both 穴党 cases each Point equals NinkiFuk plus NinkiRen for the same horse, e.g. horse 2:
    // 2 + 1 = 3.
    EXPECT_EQ(r.Point, (std::vector<int>{0, 3, 1, 2, 1, 1}));
    EXPECT_EQ(r.NinkiFuk, (std::vector<int>{0, 2, 1, 0, 1, 1}));
    EXPECT_EQ(r.NinkiRen, (std::vector<int>{0, 1, 0, 2, 0, 0}));
    EXPECT_EQ(r.UmaNo, (std::vector<int>{1, 3, 2, 4, 5, 6}));
    EXPECT_EQ(r.MarkByHorse, (Lines{"◎", "▲", "○", "☆", "△", "※"}));
    EXPECT_EQ(r.UmaRen, (Lines{" 1- 3", " 1- 2", " 1- 4", " 2- 3", " 3- 4", " 2- 4", " 1- 5", " 1- 6"}));
    EXPECT_EQ(r.UmaTan, (Lines{" 1> 3", " 1> 2", " 1> 4", " 1> 5", " 3> 1", " 3> 2", " 3> 4", " 3> 5"}));
    EXPECT_EQ(r.UmaFuk3, (Lines{" 1- 2- 3", " 1- 3- 4", " 1- 3- 5", " 1- 3- 6", " 1- 2- 4", " 1- 2- 5"}));
    EXPECT_EQ(r.WakRen.front(), "1-3");
    // This input leads to no evaluation text.
    EXPECT_EQ(r.Hyoka, "");
}

TEST(YosouAna, BracketPopularityWithoutQuinellaAndScratchedHorsesLeftOut) {
    YosouAnaInput in = anaCase();
    in.quinellaSold = false;
    in.wakNinki = {1, 2, 3, 4, 5, 6};  // P2 is then 0 for everyone
    in.tanOdds[5] = "ﾄﾘｹｼ";
    YosouAnaResult r = RunYosouAna(in);
    // Without quinella sales the bracket popularities are used; with these values every NinkiRen
    // is 0.
    EXPECT_EQ(r.NinkiRen, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.Point, (std::vector<int>{0, 2, 1, 0, 1, 0}));
    // The scratched horse 6 is dropped from the ranking, gets no mark and appears in no line.
    EXPECT_EQ(r.UmaNo.size(), 5u);
    EXPECT_EQ(r.MarkByHorse[5], "");
    for (const std::string& l : r.UmaRen) EXPECT_EQ(l.find(" 6"), std::string::npos) << l;
}

// ---- ＣＬ ---------------------------------------------------------------------------------

YosouClsInput clsCase(const std::string& age, int youngHorses) {
    YosouClsInput in;
    in.tosu = 6;
    in.todayClass = "未勝利";
    in.ageCondition = age;
    for (int h = 1; h <= 6; ++h) {
        std::array<ClsRun, 5> runs{};
        const bool young = h <= youngHorses;
        // A young horse gets two past runs, the others five; every run has position, popularity
        // and third field equal to h, in a field of 10.
        for (int k = 0; k < (young ? 2 : 5); ++k) runs[static_cast<std::size_t>(k)] = {h, h, h, 10, "未勝利", "中山"};
        in.past.push_back(runs);
        in.runs.push_back(young ? 2 : 5);
        in.interval.push_back("2週");
    }
    return in;
}

// Horse 3 runs 3rd of 10 at 3rd favourite, five times; each counted run adds 2T - pos - pop = 14
// and each of the first three T - pos = 7.
TEST(YosouCls, TwoYearOldFieldsCountThreeRunsWhenAThirdHaveRunLittle) {
    struct Case {
        const char* age;
        int young;
        int point;
    };
    // Horse 3 scores 5 × 14 + 3 × 7 = 91 with all five runs counted. When two of six runners are
    // young in a two-year-old race, only three runs count: 3 × 14 + 3 × 7 = 63. With a single
    // young horse, or in an older race, the full 91 is given.
    for (const Case& c : {Case{"サラ系２歳", 2, 63}, Case{"サラ系２歳", 1, 91}, Case{"サラ系３歳上", 2, 91}}) {
        YosouClsResult r = RunYosouCls(clsCase(c.age, c.young));
        EXPECT_EQ(r.Point[2], c.point) << c.age << " " << c.young;
    }
}

TEST(YosouCls, ClassFactorsRoundingTiesAndMarks) {
    // The first argument is today's class, the second a past run's class: a lower past class gives
    // 1.5, a higher one 0.5, and 2000 against 1600 gives 0.
    EXPECT_EQ(ClassFactor("未勝利", "1000"), 1.5);
    EXPECT_EQ(ClassFactor("1600", "500"), 0.5);
    EXPECT_EQ(ClassFactor(" G1 ", "J2"), 1);
    EXPECT_EQ(ClassFactor("１億", "OP"), 1);  // the race record's "１億" is the table's "１億円"
    // An empty past class is scored like the lower class 500.
    EXPECT_EQ(ClassFactor("1600", ""), 0.5);
    EXPECT_EQ(ClassFactor("2000", "1600"), 0);

    // 8 - 2 + (16 - 2 - 1) x 0.5 = 12.5 rounds to the even 12.
    YosouClsInput in;
    in.tosu = 8;
    in.todayClass = "500";
    in.ageCondition = "サラ系３歳上";
    in.runs.assign(8, 1);
    in.past.resize(8);
    in.past[0][0] = {2, 2, 1, 8, "", "東京"};
    // Horses 2..4 share one score (tie count 3) and get no mark and no line.
    for (int h = 2; h <= 4; ++h) in.past[static_cast<std::size_t>(h - 1)][0] = {5, 5, 5, 8, "500", "東京"};
    for (int h = 5; h <= 8; ++h) in.past[static_cast<std::size_t>(h - 1)][0] = {h, h, h, 16, "500", "東京"};
    YosouClsResult r = RunYosouCls(in);
    // Horses 5 to 8 score 33, 30, 27, 24; the three-way tie at 9 is recorded in ties.
    EXPECT_EQ(r.Point, (std::vector<int>{12, 9, 9, 9, 33, 30, 27, 24}));
    EXPECT_EQ(r.ties[1], 3);
    EXPECT_EQ(r.Mark, (Lines{"△", "", "", "", "◎", "○", "▲", "△"}));
    // Lines pair the top horses and skip the tied horses 2 to 4, so the fourth quinella reaches
    // horse 1.
    EXPECT_EQ(r.UmaRen, (Lines{" 5- 6", " 5- 7", " 5- 8", " 1- 6"}));
    EXPECT_EQ(r.UmaTan, (Lines{" 5> 6", " 5> 7", " 5> 8", " 6> 1"}));
    EXPECT_EQ(r.UmaFuk3, (Lines{" 5- 6- 7", " 5- 6- 8", " 1- 5- 6"}));
}

// ---- ＤＭ ---------------------------------------------------------------------------------

TEST(YosouDm, NothingWithoutAForecastAndTheFastestTimeAsAxis) {
    // Fields are runner count, the forecast flag, the horses' texts and their times; horse 5's
    // time is blank.
    YosouDmInput in{6, false, {"1", "2", "3", "4", "5", "6"}, {"1.35.2", "1.34.9", "1.35.0", "1.36.1", "", "1.35.5"}};
    YosouDmResult none = RunYosouDm(in);
    // With the flag off there is no axis (0), no lines, and an empty mark for every runner.
    EXPECT_EQ(none.Axis, 0);
    EXPECT_TRUE(none.UmaRen.empty());
    EXPECT_EQ(none.Mark, Lines(6, ""));
    in.flag = true;
    YosouDmResult r = RunYosouDm(in);
    // Sorted by time: 2, 3, 1, 6, 4; horse 5 has no time and takes no part.
    EXPECT_EQ(r.Axis, 2);
    EXPECT_EQ(r.Mark, (Lines{"◎", "○", "▲", "☆", "△", "※"}));
    // The axis 2 is paired with 3, 1, 6, 4, then the second pick 3 with 1, 6, 4, giving seven
    // quinellas.
    EXPECT_EQ(r.UmaRen, (Lines{" 2- 3", " 1- 2", " 2- 6", " 2- 4", " 1- 3", " 3- 6", " 3- 4"}));
    // The first exactas put the axis first; the later ones put the other horse first onto the
    // axis.
    EXPECT_EQ(r.UmaTan, (Lines{" 2> 3", " 2> 1", " 2> 6", " 3> 2", " 1> 2", " 6> 2", " 4> 2"}));
    EXPECT_EQ(r.UmaFuk3, (Lines{" 1- 2- 3", " 2- 3- 6", " 2- 3- 4", " 1- 2- 6", " 1- 2- 4"}));
}

// ---- ＤＲ ---------------------------------------------------------------------------------

TEST(YosouDr, AxisZeroIsHorseOneAndThePatternsComeFromTheirTables) {
    YosouDrResult r = RunYosouDr({1, 8, 0}, shipped());
    // The key is the first field, a two-digit runner count and a two-digit axis, with axis 0
    // written as 01.
    ASSERT_EQ(r.key, "10801");
    const DrPattern& p = r.patterns[0];
    EXPECT_EQ(p.UmaJk, 1);
    EXPECT_EQ(p.UmaNo, (std::vector<int>{1, 8, 5, 2, 6, 3}));
    EXPECT_EQ(p.HyokaText, " 1- 19.6%   8- 19.6%");
    EXPECT_EQ(p.UmaRen, (Lines{" 1- 8", " 1- 5", " 1- 2", " 1- 6", " 1- 3"}));
    EXPECT_EQ(p.UmaTan, (Lines{" 1> 8", " 1> 5", " 1> 2", " 1> 6", " 1> 3"}));
    EXPECT_EQ(p.WakRen, (Lines{"1-8", "1-5", "1-2", "1-6", "1-3"}));
    EXPECT_EQ(p.UmaTan3,
              (Lines{" 1> 8> 2", " 1> 8> 5", " 1> 8> 7", " 1> 8> 6", " 1> 5> 8", " 1> 5> 2", " 1> 5> 7", " 1> 5> 6"}));
    EXPECT_EQ(p.UmaFuk3.front(), " 1- 2- 8");
    // Pattern 2: the axis second, partners first in the exactas, its own marks.
    const DrPattern& q = r.patterns[1];
    EXPECT_EQ(q.UmaTan.front(), " 6> 1");
    EXPECT_EQ(q.UmaTan3.front(), " 6> 1> 3");
    EXPECT_EQ(q.MarkByHorse[0], "○");
    EXPECT_EQ(q.MarkByHorse[5], "◎");
    // Pattern 3: partners of table 2, third horses of table 5.
    EXPECT_EQ(r.patterns[2].UmaRen, p.UmaRen);
    EXPECT_EQ(r.patterns[2].UmaTan3.front(), " 1> 8> 3");
    // A held key: the windows show the evaluation text itself.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.patterns[static_cast<std::size_t>(i)].held) << i;
        EXPECT_EQ(DrEvaluation(r, i), r.patterns[static_cast<std::size_t>(i)].HyokaText) << i;
    }
}

TEST(YosouDr, AKeyNotHeldGivesNoRowsAndNoLines) {
    // Neither 25 runners nor a first field of 2 is held in the tables.
    for (const YosouDrInput& in : {YosouDrInput{1, 25, 1}, YosouDrInput{2, 8, 1}}) {
        YosouDrResult r = RunYosouDr(in, shipped());
        for (int i = 0; i < 3; ++i) {
            const DrPattern& p = r.patterns[static_cast<std::size_t>(i)];
            EXPECT_TRUE(p.UmaNo.empty());
            EXPECT_TRUE(p.UmaRen.empty());
            EXPECT_EQ(p.HyokaText, "");
            // The axis stays horse 1 even when nothing is held.
            EXPECT_EQ(p.UmaJk, 1);
            // The windows say why instead of showing an empty evaluation.
            EXPECT_FALSE(p.held);
            EXPECT_EQ(DrEvaluation(r, i), "表にない組合せ（" + r.key + "）");
        }
    }
    // DateNumber gives an empty text for a key it does not hold.
    EXPECT_EQ(shipped().DateNumber(2, "12501"), "");
}

TEST(YosouDr, EachPatternTellsWhetherItsTableHoldsTheKey) {
    // The shipped tables hold "81601" for the partners of patterns 1 and 3 (DateNumber2), not for
    // those of pattern 2 (DateNumber4).
    const YosouDrResult r = RunYosouDr({8, 16, 1}, shipped());
    ASSERT_EQ(r.key, "81601");
    EXPECT_TRUE(r.patterns[0].held);
    EXPECT_FALSE(r.patterns[1].held);
    EXPECT_TRUE(r.patterns[2].held);
    // Each pattern reports held or not held on its own: the same key fills pattern 1 and leaves
    // pattern 2 empty.
    EXPECT_EQ(DrEvaluation(r, 0), " 1- 12.5%   7- 12.5%");
    EXPECT_EQ(DrEvaluation(r, 1), "表にない組合せ（81601）");
    EXPECT_FALSE(r.patterns[0].UmaRen.empty());
    EXPECT_TRUE(r.patterns[1].UmaRen.empty());
    // Outside the patterns: nothing.
    EXPECT_EQ(DrEvaluation(r, 3), "");
    EXPECT_EQ(DrEvaluation(r, -1), "");
}

}  // namespace
}  // namespace velbrook
