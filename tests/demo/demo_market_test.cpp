#include "demo/demo_market.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/records/odds_index.h"
#include "demo/demo_world.h"

// The demo's prices against what real pools show: every bet type priced from the same race with
// its own takeout, pairs and triples in line with the win prices, place bands around the win
// prices' shape, and no combination at a price no pool pays.

namespace velbrook::demo {
namespace {

DemoOptions weekOptions() {
    DemoOptions o;
    o.date = "20261212";
    o.seed = 5;
    o.weeks = 1;
    return o;
}

class DemoMarketTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { s_world = new DemoWorld(buildDemoWorld(weekOptions())); }
    static void TearDownTestSuite() {
        delete s_world;
        s_world = nullptr;
    }
    static const DemoWorld& world() { return *s_world; }

    static std::vector<const Race*> thisWeek() {
        std::vector<const Race*> out;
        for (const Race& r : s_world->races) {
            if (r.week == 0) out.push_back(&r);
        }
        return out;
    }

    static int postMinute(const Race& r) {
        return std::stoi(r.post.substr(0, 2)) * 60 + std::stoi(r.post.substr(2, 2));
    }

    // The settled prices at the off and a snapshot of the morning: both must hold together.
    static std::vector<OddsData> boards(const Race& r) {
        return {oddsData(world(), r, postMinute(r), '3', r.key.date),
                oddsData(world(), r, postMinute(r) - 150, '1', r.key.date)};
    }

    static DemoWorld* s_world;
};

DemoWorld* DemoMarketTest::s_world = nullptr;

std::size_t u(int v) { return static_cast<std::size_t>(v); }

// Every live combination's price of one bet type, by a visitor over the board.
using Visit = std::function<void(const OddsData&, const std::function<void(int)>&)>;

struct Pool {
    const char* name;
    double takeout;
    Visit prices;
};

const std::vector<Pool>& pools() {
    static const std::vector<Pool> k{
        {"win", 0.20,
         [](const OddsData& d, const std::function<void(int)>& f) {
             for (int v : d.tan) f(v);
         }},
        {"quinella", 0.225,
         [](const OddsData& d, const std::function<void(int)>& f) {
             for (int a = 1; a <= d.torokuTosu; ++a) {
                 for (int b = a + 1; b <= d.torokuTosu; ++b) f(d.uma[u(a)][u(b)]);
             }
         }},
        {"bracket quinella", 0.225,
         [](const OddsData& d, const std::function<void(int)>& f) {
             for (const auto& row : d.wak) {
                 for (int v : row) f(v);
             }
         }},
        {"exacta", 0.25,
         [](const OddsData& d, const std::function<void(int)>& f) {
             for (int a = 1; a <= d.torokuTosu; ++a) {
                 for (int b = 1; b <= d.torokuTosu; ++b) {
                     if (a != b) f(d.tan2[u(a)][u(b)]);
                 }
             }
         }},
        {"trio", 0.25,
         [](const OddsData& d, const std::function<void(int)>& f) {
             for (int v : d.fuk3) f(v);
         }},
        {"trifecta", 0.275,
         [](const OddsData& d, const std::function<void(int)>& f) {
             for (int v : d.tan3) f(v);
         }},
    };
    return k;
}

TEST_F(DemoMarketTest, EveryPoolReturnsItsTakeoutsShare) {
    int boardsChecked = 0;
    for (const Race* r : thisWeek()) {
        for (const OddsData& d : boards(*r)) {
            for (const Pool& pool : pools()) {
                double implied = 0;
                int live = 0;
                pool.prices(d, [&](int tenths) {
                    if (tenths > 0) {
                        implied += 10.0 / tenths;
                        ++live;
                    }
                });
                if (live == 0) continue;  // no bracket quinella below nine runners
                // Prices are cut down to the tenth, so the implied chances add up to a little more.
                const double fair = 1 / (1 - pool.takeout);
                EXPECT_GE(implied, fair * 0.995) << r->key.key() << " " << pool.name;
                EXPECT_LE(implied, fair * 1.06) << r->key.key() << " " << pool.name;
            }
            ++boardsChecked;
        }
    }
    EXPECT_GT(boardsChecked, 100);
}

TEST_F(DemoMarketTest, PairsAndTriplesFollowTheWinPricesAndStayWithinRealPrices) {
    double widestBand = 0;
    for (const Race* r : thisWeek()) {
        for (const OddsData& d : boards(*r)) {
            const int n = d.torokuTosu;
            const int live = d.syussoTosu;
            for (int a = 1; a <= n; ++a) {
                for (int b = a + 1; b <= n; ++b) {
                    const int q = d.uma[u(a)][u(b)];
                    const int wa = d.tan[u(a - 1)], wb = d.tan[u(b - 1)];
                    if (wa <= 0 || wb <= 0) {
                        EXPECT_EQ(q, 0) << r->key.key() << " " << a << "-" << b << " with a horse not running";
                        continue;
                    }
                    // a quinella pays a fraction of backing the two to win, never more
                    const double ratio = (q / 10.0) / ((wa / 10.0) * (wb / 10.0));
                    widestBand = std::max(widestBand, ratio);
                    EXPECT_GE(ratio, 0.03) << r->key.key() << " " << a << "-" << b;
                    EXPECT_LE(ratio, 0.9) << r->key.key() << " " << a << "-" << b;
                    // either order of finish pays more than the quinella; the wide at worst as much
                    EXPECT_LE(q, d.tan2[u(a)][u(b)]) << r->key.key();
                    EXPECT_LE(q, d.tan2[u(b)][u(a)]) << r->key.key();
                    EXPECT_LE(d.wideLow[u(a)][u(b)], q) << r->key.key() << " " << a << "-" << b;
                    EXPECT_LE(d.wideLow[u(a)][u(b)], d.wideHigh[u(a)][u(b)]) << r->key.key();
                    EXPECT_LE(q, 100 * live * (live - 1) / 2 * 10) << r->key.key() << " " << a << "-" << b;
                    for (int c = b + 1; c <= n; ++c) {
                        const int trio = d.fuk3[u(TrioIndex(a, b, c))];
                        if (trio <= 0) continue;
                        for (auto [x, y, z] : {std::array{a, b, c}, std::array{a, c, b}, std::array{b, a, c},
                                               std::array{b, c, a}, std::array{c, a, b}, std::array{c, b, a}}) {
                            const int t = d.tan3[u(TrifectaIndex(x, y, z))];
                            EXPECT_LE(trio, t) << r->key.key() << " " << x << "-" << y << "-" << z;
                            EXPECT_LE(t, 60 * live * (live - 1) * (live - 2) * 10)
                                << r->key.key() << " " << x << "-" << y << "-" << z;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(widestBand, 0.3) << "the band is reached by the longer prices";
}

TEST_F(DemoMarketTest, PlaceBandsFollowTheWinPrices) {
    int checked = 0;
    for (const Race* r : thisWeek()) {
        for (const OddsData& d : boards(*r)) {
            const int n = d.torokuTosu;
            for (int i = 1; i <= n; ++i) {
                const int win = d.tan[u(i - 1)], low = d.fukLow[u(i - 1)], high = d.fukHigh[u(i - 1)];
                if (win <= 0) {
                    EXPECT_EQ(low, 0) << r->key.key() << " " << i;
                    continue;
                }
                EXPECT_GE(low, 10) << r->key.key() << " " << i;
                EXPECT_LE(low, win) << r->key.key() << " " << i;
                EXPECT_LE(low, high) << r->key.key() << " " << i;
                // the minimum price only for a short-priced favourite
                if (low == 10) {
                    EXPECT_LE(win, 20) << r->key.key() << " " << i;
                }
                // a shorter win price never has a longer place band
                for (int j = 1; j <= n; ++j) {
                    const int other = d.tan[u(j - 1)];
                    if (other <= 0 || win >= other) continue;
                    EXPECT_LE(low, d.fukLow[u(j - 1)]) << r->key.key() << " " << i << " vs " << j;
                    EXPECT_LE(high, d.fukHigh[u(j - 1)]) << r->key.key() << " " << i << " vs " << j;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(DemoMarketTest, PlaceAndWidePayoutsLieInTheirBands) {
    int checked = 0;
    for (const Race* r : thisWeek()) {
        const OddsData d = oddsData(world(), *r, postMinute(*r), '4', r->key.date);
        const HrData hr = payoutData(world(), *r, '2', r->key.date);
        for (const PayEntry& e : hr.fuk) {
            const int h = std::stoi(e.kumi);
            EXPECT_GE(e.pay, d.fukLow[u(h - 1)] * 10LL) << r->key.key() << " " << e.kumi;
            EXPECT_LE(e.pay, d.fukHigh[u(h - 1)] * 10LL) << r->key.key() << " " << e.kumi;
            ++checked;
        }
        for (const PayEntry& e : hr.wide) {
            const int a = std::stoi(e.kumi.substr(0, 2)), b = std::stoi(e.kumi.substr(2, 2));
            EXPECT_GE(e.pay, d.wideLow[u(a)][u(b)] * 10LL) << r->key.key() << " " << e.kumi;
            EXPECT_LE(e.pay, d.wideHigh[u(a)][u(b)] * 10LL) << r->key.key() << " " << e.kumi;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

// The pool arithmetic on a small field whose answers can be worked out by hand.
TEST(RaceMarket, SplitPoolsPayTheRestOfThePoolOverTheWinningStakes) {
    // pool 0.8 after the takeout, winning stakes 0.5 of it split three ways: 1 + 0.3 / (3 x 0.1)
    EXPECT_EQ(splitPoolOdds(0.8, 0.5, 3, 0.1), 20);
    // stakes beyond the pool still pay the stake back
    EXPECT_EQ(splitPoolOdds(0.8, 0.9, 3, 0.4), 10);
    EXPECT_EQ(oddsFromProb(0.8, 0.25), 32);
    EXPECT_EQ(oddsFromProb(0.8, 0.9), 10);
    EXPECT_EQ(oddsFromProb(0.8, 0), 0);

    // Four runners, one of them out: the combinations with it are cancelled, the others share out
    // every chance between them.
    const RaceMarket m({0, 0.5, 0.3, 0, 0.2});
    EXPECT_EQ(m.live(), 3);
    EXPECT_EQ(m.quinella(1, 3), 0);
    double pairs = 0, triples = 0, placed = 0;
    for (int a = 1; a <= 4; ++a) {
        placed += m.placed(a, 2);
        for (int b = 1; b <= 4; ++b) {
            if (a == b) continue;
            pairs += m.exacta(a, b);
            for (int c = 1; c <= 4; ++c) {
                if (c != a && c != b) triples += m.trifecta(a, b, c);
            }
        }
    }
    EXPECT_NEAR(pairs, 1.0, 1e-12);
    EXPECT_NEAR(triples, 1.0, 1e-12);
    EXPECT_NEAR(placed, 2.0, 1e-12);
    // the favourite wins as often as the market says, but is less sure to be second than to win
    EXPECT_NEAR(m.exacta(1, 2) + m.exacta(1, 4), 0.5, 0.005);
    EXPECT_LT(m.exacta(2, 1) + m.exacta(4, 1), 0.5);
    EXPECT_EQ(m.placeBand(3, 2), std::make_pair(0, 0));
    const auto [low, high] = m.placeBand(4, 2);
    EXPECT_LT(low, high);
    EXPECT_EQ(m.placePays(4, {1}, 2), low);
    EXPECT_EQ(m.placePays(4, {2}, 2), high);
}

}  // namespace
}  // namespace velbrook::demo
