/*
 * Turns market weights into win chances, and from them fills one race's chance tables for every
 * pair and triple bet type, then prices place and wide bets from shared split pools. The
 * constructor builds exacta and quinella from Harville pairs that use flattened second-place
 * chances. When at least three horses are live, it also builds trifecta, trio, wide and the
 * place-3 chances from Harville triples. The band and pays methods only read those tables and hand
 * the resulting stakes to splitPoolOdds. Index 0 of every table is left at 0.
 */
#include "demo/demo_market.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace velbrook::demo {

std::vector<double> winChances(const std::vector<double>& weights) {
    double total = 0;
    int live = 0;
    for (double w : weights) {
        if (w > 0) {
            total += w;
            ++live;
        }
    }
    std::vector<double> p(weights.size(), 0.0);
    // With no live weight the total is 0; return all zeros instead of dividing by it.
    if (live == 0) return p;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0) p[i] = (1 - kLongshotFloor) * weights[i] / total + kLongshotFloor / live;
    }
    return p;
}

namespace {

// Raises each positive chance to power and renormalises so the live entries again sum to 1. A
// power below 1 lifts small chances against large ones. Non-positive entries stay 0, and all zeros
// come back when nothing is live.
std::vector<double> flattened(const std::vector<double>& win, double power) {
    std::vector<double> out(win.size(), 0.0);
    double total = 0;
    for (std::size_t i = 0; i < win.size(); ++i) {
        if (win[i] > 0) {
            out[i] = std::pow(win[i], power);
            total += out[i];
        }
    }
    for (double& v : out) v = total > 0 ? v / total : 0;
    return out;
}

}  // namespace

RaceMarket::RaceMarket(std::vector<double> win) : m_win(std::move(win)) {
    // An empty input still gets slot 0, which is then cleared so it never counts as a live horse.
    if (m_win.empty()) m_win.push_back(0);
    m_win[0] = 0;
    m_n = static_cast<int>(m_win.size()) - 1;
    // Stride of the flattened tables: pair (i, j) sits at i*s+j and triple (i, j, k) at
    // (i*s+j)*s+k.
    m_size = m_win.size();
    for (double p : m_win) m_live += p > 0;
    const std::vector<double> second = flattened(m_win, kSecondPower);
    const std::vector<double> third = flattened(m_win, kThirdPower);
    const double m = m_live;
    // Counts of ordered pairs and triples of live horses, so each even share, kComboFloor/pairs,
    // totals kComboFloor over all of them; 4 live horses give 12 and 24.
    const double pairs = m * (m - 1), triples = m * (m - 1) * (m - 2);
    const std::size_t s = m_size;
    m_exacta.assign(s * s, 0.0);
    m_quinella.assign(s * s, 0.0);
    m_wide.assign(s * s, 0.0);
    m_trifecta.assign(s * s * s, 0.0);
    m_trio.assign(s * s * s, 0.0);
    m_placed2.assign(s, 0.0);
    m_placed3.assign(s, 0.0);
    auto live = [&](std::size_t i) { return m_win[i] > 0; };
    // ordered: the pure chances first, then the blend with an even share
    std::vector<double> harville2(s * s, 0.0);
    for (std::size_t i = 1; i < s; ++i) {
        for (std::size_t j = 1; j < s; ++j) {
            if (i == j || !live(i) || !live(j)) continue;
            // i wins with its true chance; j then takes second with its flattened chance among
            // what is left once i's flattened share is removed. Summed over j this gives back
            // m_win[i].
            harville2[i * s + j] = m_win[i] * second[j] / (1 - second[i]);
            m_exacta[i * s + j] = (1 - kComboFloor) * harville2[i * s + j] + kComboFloor / pairs;
        }
    }
    // Unordered pairs add both orders and are stored symmetrically. Each pair's chance is added to
    // both horses, so placed2 is the chance of finishing in the first two and sums to 2 over the
    // field.
    for (std::size_t i = 1; i < s; ++i) {
        for (std::size_t j = i + 1; j < s; ++j) {
            if (!live(i) || !live(j)) continue;
            const double q =
                (1 - kComboFloor) * (harville2[i * s + j] + harville2[j * s + i]) + kComboFloor / (pairs / 2);
            m_quinella[i * s + j] = m_quinella[j * s + i] = q;
            m_placed2[i] += q;
            m_placed2[j] += q;
        }
    }
    // Below three live horses no triple exists and triples would be 0, so trifecta, trio, wide and
    // placed3 stay all zero.
    if (m_live < 3) return;
    std::vector<double> harville3(s * s * s, 0.0);
    for (std::size_t i = 1; i < s; ++i) {
        for (std::size_t j = 1; j < s; ++j) {
            if (i == j || !live(i) || !live(j)) continue;
            // The flattened share left once i and j are gone; a non-positive remainder gives 0
            // instead of a division by it.
            const double rest = 1 - third[i] - third[j];
            for (std::size_t k = 1; k < s; ++k) {
                if (k == i || k == j || !live(k)) continue;
                const double h = rest > 0 ? harville2[i * s + j] * third[k] / rest : 0;
                harville3[(i * s + j) * s + k] = h;
                m_trifecta[(i * s + j) * s + k] = (1 - kComboFloor) * h + kComboFloor / triples;
            }
        }
    }
    auto h3 = [&](std::size_t i, std::size_t j, std::size_t k) { return harville3[(i * s + j) * s + k]; };
    for (std::size_t i = 1; i < s; ++i) {
        for (std::size_t j = i + 1; j < s; ++j) {
            for (std::size_t k = j + 1; k < s; ++k) {
                if (!live(i) || !live(j) || !live(k)) continue;
                // All six finishing orders sum to the unordered chance, and every order stores the
                // same value, so trio reads alike for any argument order.
                const double h = h3(i, j, k) + h3(i, k, j) + h3(j, i, k) + h3(j, k, i) + h3(k, i, j) + h3(k, j, i);
                const double t = (1 - kComboFloor) * h + kComboFloor / (triples / 6);
                for (auto [a, b, c] :
                     {std::array<std::size_t, 3>{i, j, k}, {i, k, j}, {j, i, k}, {j, k, i}, {k, i, j}, {k, j, i}})
                    m_trio[(a * s + b) * s + c] = t;
                // All three pairs of a first three are winning wide pairs. wide therefore sums
                // over every third horse and totals 3 across all pairs.
                for (auto [a, b] : {std::pair{i, j}, {i, k}, {j, k}}) {
                    m_wide[a * s + b] += t;
                    m_wide[b * s + a] += t;
                }
                m_placed3[i] += t;
                m_placed3[j] += t;
                m_placed3[k] += t;
            }
        }
    }
}

// The horse's placed chance raised to kPlaceBacking, over the same sum for every live horse. The
// power above 1 gives favourites more than their chance alone.
double RaceMarket::placeStake(int i, int places) const {
    if (win(i) <= 0) return 0;
    double total = 0;
    for (int x = 1; x <= m_n; ++x) {
        if (win(x) > 0) total += std::pow(placed(x, places), kPlaceBacking);
    }
    return std::pow(placed(i, places), kPlaceBacking) / total;
}

// The low price comes from i placed with the places-1 most backed others (largest winning stakes),
// and the high price from the places-1 least backed.
std::pair<int, int> RaceMarket::placeBand(int i, int places) const {
    if (win(i) <= 0) return {0, 0};
    std::vector<double> others;
    for (int x = 1; x <= m_n; ++x) {
        if (x != i && win(x) > 0) others.push_back(placeStake(x, places));
    }
    std::sort(others.begin(), others.end(), std::greater<>());
    const double mine = placeStake(i, places);
    // In a field with fewer others than places-1, as many as there are are used.
    const std::size_t with = std::min(others.size(), static_cast<std::size_t>(places - 1));
    double most = mine, least = mine;
    for (std::size_t k = 0; k < with; ++k) {
        most += others[k];
        least += others[others.size() - 1 - k];
    }
    return {splitPoolOdds(kReturnPlace, most, places, mine), splitPoolOdds(kReturnPlace, least, places, mine)};
}

std::pair<int, int> RaceMarket::wideBand(int i, int j) const {
    if (win(i) <= 0 || win(j) <= 0 || i == j) return {0, 0};
    // wide sums to 3 over all pairs, so a third of it is the pair's share of stakes in a pool that
    // sums to 1.
    const double mine = wide(i, j) / 3;
    double most = -1, least = -1;
    // Each possible third horse k makes i-k and j-k the other winning pairs. The largest and
    // smallest total stake over k give the low and high price.
    for (int k = 1; k <= m_n; ++k) {
        if (k == i || k == j || win(k) <= 0) continue;
        const double stakes = mine + (wide(i, k) + wide(j, k)) / 3;
        if (most < 0 || stakes > most) most = stakes;
        if (least < 0 || stakes < least) least = stakes;
    }
    // No live third horse means there is no three-pair outcome to price.
    if (most < 0) return {0, 0};
    return {splitPoolOdds(kReturnWide, most, 3, mine), splitPoolOdds(kReturnWide, least, 3, mine)};
}

int RaceMarket::placePays(int i, const std::vector<int>& others, int places) const {
    if (win(i) <= 0) return 0;
    const double mine = placeStake(i, places);
    double stakes = mine;
    for (int x : others) stakes += placeStake(x, places);
    return splitPoolOdds(kReturnPlace, stakes, places, mine);
}

int RaceMarket::widePays(int i, int j, int k) const {
    if (win(i) <= 0 || win(j) <= 0) return 0;
    const double mine = wide(i, j) / 3;
    // The winning stakes are the three pairs among i, j and k.
    return splitPoolOdds(kReturnWide, mine + (wide(i, k) + wide(j, k)) / 3, 3, mine);
}

int oddsFromProb(double ratio, double p) {
    if (p <= 0) return 0;
    // Example: ratio 0.8 and p 0.25 give 0.8*10/0.25 = 32 tenths (3.2). The 1e-9 stops a quotient
    // landing a hair under a whole tenth from being cut one lower.
    double tenths = std::floor(ratio * 10.0 / p + 1e-9);
    return static_cast<int>(std::clamp(tenths, 10.0, 9999999.0));
}

int splitPoolOdds(double pool, double winningStakes, int ways, double stake) {
    if (stake <= 0 || ways <= 0) return 0;
    // Example: pool 0.8, winning stakes 0.5, 3 ways, stake 0.1 gives 1 + 0.3/0.3 = 2.0, that is 20
    // tenths. Winning stakes above the pool would fall under 1.0 and are clamped up to 10.
    const double price = 1 + (pool - winningStakes) / (ways * stake);
    return static_cast<int>(std::clamp(std::floor(price * 10.0 + 1e-9), 10.0, 9999999.0));
}

}  // namespace velbrook::demo
