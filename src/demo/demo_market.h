#pragma once

#include <utility>
#include <vector>

namespace velbrook::demo {

// The betting market of one race, as a pari-mutuel pool sees it.
//
// Win: each live horse's share of the win pool is its market weight's share, blended with an even
// share (kLongshotFloor): bettors always back the outsiders a little, so no horse drifts beyond a
// few hundred to one. A weight of 0 is a horse that does not run.
//
// Pairs and triples: the chance that i wins, j is second and k third is i's win chance times j's
// chance among the rest and k's among the rest after that (Harville), but second and third places
// go by flattened chances (the win chances raised to kSecondPower and kThirdPower): the favourite
// of a race is less sure to be placed second than to win it. Every pair and triple pool is then
// blended with an even share (kComboFloor), which keeps the longest combinations within the
// prices real pools show. Quinella, wide, trio and the place chances all follow from these, so
// every bet type prices the same race.
//
// Prices: the pool after the takeout divided by the stakes on the combination, cut down to the
// tenth, never below 1.0. Takeouts: win and place 20%, bracket quinella, quinella and wide 22.5%,
// exacta and trio 25%, trifecta 27.5%.
//
// Place and wide pay from one pool for several winning horses (pairs): the pool after the takeout,
// less the winning stakes, is split evenly among the three (two with seven starters or fewer), so
// a horse's place price depends on which others are placed with it. The band a price board shows
// is the lowest (placed with the two most backed) to the highest (with the two least backed).
// Stakes on each pair are in proportion to its chance of being placed; on each horse in proportion
// to that chance raised to kPlaceBacking, since place bettors pile onto the favourites: a short
// favourite's place price stays below its win price.

constexpr double kReturnWin = 0.80;
constexpr double kReturnPlace = 0.80;
constexpr double kReturnBracket = 0.775;
constexpr double kReturnQuinella = 0.775;
constexpr double kReturnWide = 0.775;
constexpr double kReturnExacta = 0.75;
constexpr double kReturnTrio = 0.75;
constexpr double kReturnTrifecta = 0.725;

constexpr double kLongshotFloor = 0.05;
constexpr double kSecondPower = 0.81;
constexpr double kThirdPower = 0.65;
constexpr double kComboFloor = 0.0125;
constexpr double kPlaceBacking = 1.25;

// Win chances (same indexes) from market weights; 0 where the weight is 0.
std::vector<double> winChances(const std::vector<double>& weights);

class RaceMarket {
  public:
    // win[1..n]: win chances by horse number (index 0 unused), summing to 1 over the live horses.
    explicit RaceMarket(std::vector<double> win);

    int runners() const { return m_n; }
    int live() const { return m_live; }
    double win(int i) const { return m_win[at(i)]; }
    double exacta(int i, int j) const { return m_exacta[at(i) * m_size + at(j)]; }
    double quinella(int i, int j) const { return m_quinella[at(i) * m_size + at(j)]; }
    double trifecta(int i, int j, int k) const { return m_trifecta[(at(i) * m_size + at(j)) * m_size + at(k)]; }
    double trio(int i, int j, int k) const { return m_trio[(at(i) * m_size + at(j)) * m_size + at(k)]; }
    double wide(int i, int j) const { return m_wide[at(i) * m_size + at(j)]; }
    // The chance of finishing in the first `places` (2 or 3).
    double placed(int i, int places) const { return places == 2 ? m_placed2[at(i)] : m_placed3[at(i)]; }

    // Place price band in tenths (low, high); (0, 0) for a horse that does not run.
    std::pair<int, int> placeBand(int i, int places) const;
    // Wide price band in tenths (low, high); (0, 0) when either horse does not run.
    std::pair<int, int> wideBand(int i, int j) const;
    // What the place pool pays on i when it is placed with `others` (the rest of the placed), and
    // the wide pool on the pair i-j when k is the third of the first three; tenths.
    int placePays(int i, const std::vector<int>& others, int places) const;
    int widePays(int i, int j, int k) const;

  private:
    std::size_t at(int i) const { return static_cast<std::size_t>(i); }

    // Each live horse's share of the place pool.
    double placeStake(int i, int places) const;

    int m_n = 0;
    int m_live = 0;
    std::size_t m_size = 1;
    std::vector<double> m_win, m_placed2, m_placed3;
    std::vector<double> m_exacta, m_quinella, m_wide;
    std::vector<double> m_trifecta, m_trio;
};

// Odds in tenths for a chance p and a payout ratio (0.8 = 80% returned): cut down to the tenth,
// never below 1.0; 0 when p is 0 (a cancelled combination).
int oddsFromProb(double ratio, double p);

// The price of a share of a split pool in tenths: 1 + (pool - winning stakes) / (ways x stake),
// cut down to the tenth, never below 1.0.
int splitPoolOdds(double pool, double winningStakes, int ways, double stake);

}  // namespace velbrook::demo
