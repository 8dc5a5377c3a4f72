#include "core/odds/odds_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/odds/odds_race_fixture.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

using testing::OddsRace;

std::vector<int> numbers(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

std::vector<int> dataKeys(const OddsMatrix& m) { return {m.columnKey.begin() + 1, m.columnKey.end()}; }

// Ten runners whose win order (10 first) and quinella order differ from the numbers.
class OddsMatrixTest : public ::testing::Test {
  protected:
    static constexpr int kTosu = 10;
    OddsRace race{kTosu};

    void SetUp() override {
        demo::OddsData d = race.odds("05261530");
        for (int h = 1; h <= kTosu; ++h) d.tan[static_cast<std::size_t>(h - 1)] = 20 + 10 * (kTosu + 1 - h);
        // Quinella odds f(a) + f(b), f a permutation: the quinella order is 10, 7, 4, 1, 8, 5, 2, 9, 6, 3
        // but for the cancelled pair 2-5, whose zero odds count as a long shot and put 5 and 2 last.
        auto f = [](int h) { return 10 * ((h * 3) % kTosu + 1); };
        for (int a = 1; a <= kTosu; ++a)
            for (int b = 1; b <= kTosu; ++b)
                if (a != b) d.uma[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = f(a) + f(b);
        d.uma[2][5] = d.uma[5][2] = 0;  // cancelled
        for (int a = 1; a <= 8; ++a)
            for (int b = a; b <= 8; ++b)
                d.wak[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 1000 - 100 * a - 10 * b;
        race.add(d);
        state = race.load();
    }
    RaceState state;
};

TEST_F(OddsMatrixTest, CellsFollowTheOrientationOfEachBetType) {
    // Exacta, mode 0: row 2, column 7 is 7 first, 2 second (5*7 + 4*2 = 43.0, not 38.0).
    auto exacta = MatrixUma(state, 0, BetType::Umatan, 0);
    ASSERT_TRUE(exacta);
    EXPECT_EQ(Trim(exacta->grid.text(1, 7)), "43.0");
    EXPECT_EQ(exacta->combination(1, 7), (std::vector<int>{7, 2}));
    EXPECT_EQ(exacta->grid.text(1, 2), "");  // the diagonal

    // Trifecta with axis 4: row 9, column 2 is 4, 2, 9 (10*4 + 6*2 + 3*9 = 79.0, not 4-9-2's 100.0).
    auto trifecta = MatrixUma(state, 0, BetType::Sanrentan, 4);
    ASSERT_TRUE(trifecta);
    EXPECT_EQ(Trim(trifecta->grid.text(8, 2)), "79.0");
    EXPECT_EQ(trifecta->combination(8, 2), (std::vector<int>{4, 2, 9}));
    for (std::size_t k = 1; k <= kTosu; ++k) {
        EXPECT_EQ(trifecta->grid.text(3, k), "") << "row 4, column " << k;
        EXPECT_EQ(trifecta->grid.text(k - 1, 4), "") << "row " << k << ", column 4";
    }
    EXPECT_TRUE(trifecta->combination(3, 2).empty());
    // Trio: the same cell is the unordered 2-4-9 (4 * 15).
    auto trio = MatrixUma(state, 0, BetType::Sanrenpuku, 4);
    ASSERT_TRUE(trio);
    EXPECT_EQ(Trim(trio->grid.text(8, 2)), "60.0");

    // A cancelled quinella passes into its cells both ways.
    auto quinella = MatrixUma(state, 0, BetType::Umaren, 0);
    ASSERT_TRUE(quinella);
    EXPECT_EQ(Trim(quinella->grid.text(4, 2)), "ﾄﾘｹｼ");
    EXPECT_EQ(Trim(quinella->grid.text(1, 5)), "ﾄﾘｹｼ");
    // Wide shows the lower end of the range.
    auto wide = MatrixUma(state, 0, BetType::Wide, 0);
    ASSERT_TRUE(wide);
    EXPECT_EQ(Trim(wide->grid.text(2, 6)), "9.0");
}

TEST_F(OddsMatrixTest, ModesOrderRowsAndColumnsByNumberWinOddsOrTheTypesPopularity) {
    const std::vector<int> plain = numbers(kTosu);
    const std::vector<int> win{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const std::vector<int> quinella{10, 7, 4, 1, 8, 9, 6, 3, 5, 2};
    struct Case {
        int mode;
        const std::vector<int>* rows;
        const std::vector<int>* cols;
        const char* corner;
    };
    const Case cases[] = {{0, &plain, &plain, "標準"},     {1, &plain, &win, "U-T"},    {2, &plain, &quinella, "U-O"},
                          {3, &win, &quinella, "O-T"},     {4, &quinella, &win, "T-O"}, {5, &win, &win, "T-T"},
                          {6, &quinella, &quinella, "O-O"}};
    for (const Case& c : cases) {
        auto m = MatrixUma(state, c.mode, BetType::Umaren, 0);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->rowKey, *c.rows) << "mode " << c.mode;
        EXPECT_EQ(dataKeys(*m), *c.cols) << "mode " << c.mode;
        EXPECT_EQ(m->grid.columns()[0].header, c.corner);
        ASSERT_EQ(m->grid.rowCount(), static_cast<std::size_t>(kTosu));
        ASSERT_EQ(m->grid.columnCount(), static_cast<std::size_t>(kTosu + 1));
        for (std::size_t i = 0; i < m->rowKey.size(); ++i) {
            EXPECT_EQ(m->grid.text(i, 0), std::to_string(m->rowKey[i]));
            EXPECT_EQ(m->grid.cell(i, 0).back, state.CurWak.WakColor(m->rowKey[i]));
            for (std::size_t j = 1; j < m->columnKey.size(); ++j) {
                const int r = m->rowKey[i], col = m->columnKey[j];
                EXPECT_EQ(m->grid.text(i, j), r == col ? "" : state.CurUma.Odds(r, col)) << r << "-" << col;
            }
        }
        for (std::size_t j = 1; j < m->columnKey.size(); ++j) {
            EXPECT_EQ(m->grid.columns()[j].header, std::to_string(m->columnKey[j]));
            EXPECT_EQ(m->header[j].back, state.CurWak.WakColor(m->columnKey[j]));
        }
    }
}

TEST_F(OddsMatrixTest, TripleMatricesRankAroundTheAxisWithoutChangingTheRace) {
    auto m = MatrixUma(state, 2, BetType::Sanrentan, 4);
    ASSERT_TRUE(m);
    // Around axis 4 the trifectas 4-h-j are cheapest for small h: the axis first, then 1, 2, ...
    EXPECT_EQ(dataKeys(*m), (std::vector<int>{4, 1, 2, 3, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m->axis, 4);
    // The race's own trifecta reader was never ranked, and stays so.
    EXPECT_EQ(state.CurTan3.RankUma(1), 0);
    EXPECT_EQ(state.CurFuk.RankUma(1), 0);
}

TEST_F(OddsMatrixTest, BracketMatrixInBothModesKeepsHeaderOddsAndBetTogether) {
    OddsMatrix plain = MatrixWak(state, 0);
    EXPECT_EQ(plain.grid.columns()[0].header, "標準");
    ASSERT_EQ(plain.grid.rowCount(), 8u);
    ASSERT_EQ(plain.grid.columnCount(), 9u);
    EXPECT_EQ(Trim(plain.grid.text(2, 5)), "65.0");  // brackets 3 and 5
    EXPECT_EQ(Trim(plain.grid.text(4, 3)), "65.0");
    EXPECT_EQ(plain.combination(2, 5), (std::vector<int>{5, 3}));
    EXPECT_EQ(plain.combination(3, 4), (std::vector<int>{4, 4}));  // the same bracket twice is a bet

    OddsMatrix popular = MatrixWak(state, 1);
    EXPECT_EQ(popular.grid.columns()[0].header, "人気");
    std::vector<int> byRank;
    for (int r = 1; r <= 8; ++r)
        for (int w = 1; w <= 8; ++w)
            if (state.CurWak.WakNinki(w) == std::to_string(r)) byRank.push_back(w);
    // Higher brackets are cheaper here: the columns run from bracket 8 down.
    ASSERT_EQ(byRank, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(dataKeys(popular), byRank);
    for (std::size_t j = 1; j <= 8; ++j) {
        const int w = popular.columnKey[j];
        EXPECT_EQ(popular.grid.columns()[j].header, std::to_string(w));
        EXPECT_EQ(popular.header[j].back, state.CurWak.WkRenColor(w));
        EXPECT_EQ(popular.grid.text(2, j), state.CurWak.Odds(w, 3));
        EXPECT_EQ(popular.combination(2, j), (std::vector<int>{w, 3}));
    }
}

TEST(OddsMatrixMissing, WithoutOddsTheMatricesAreEmptyOrLeftAsShown) {
    OddsRace race(8);
    const RaceState none = race.load();
    OddsMatrix wak = MatrixWak(none, 0);
    EXPECT_EQ(wak.grid.rowCount(), 1u);
    EXPECT_EQ(wak.grid.columnCount(), 1u);
    EXPECT_EQ(wak.grid.text(0, 0), "");
    auto uma = MatrixUma(none, 0, BetType::Umaren, 0);
    ASSERT_TRUE(uma);
    EXPECT_EQ(uma->grid.rowCount(), 1u);

    // Win odds only: the pair and triple matrices keep what they show.
    race.store().addSnapshot("O1", race.key(), demo::buildO1(race.odds("05261500")));
    const RaceState winOnly = race.load();
    EXPECT_FALSE(MatrixUma(winOnly, 0, BetType::Umaren, 0));
    EXPECT_FALSE(MatrixUma(winOnly, 0, BetType::Sanrentan, 1));

    race.add(race.odds("05261510"));
    const RaceState all = race.load();
    EXPECT_FALSE(MatrixUma(all, 0, BetType::Sanrentan, 0));   // no axis
    EXPECT_FALSE(MatrixUma(all, 0, BetType::Sanrenpuku, 9));  // no such runner
    EXPECT_TRUE(MatrixUma(all, 9, BetType::Umaren, 0));       // a bad mode is taken as mode 6
}

}  // namespace
}  // namespace velbrook
