/*
 * Builds the demo's race, runner, odds, payout, horse, person and owner records from a DemoWorld,
 * with what each record shows depending on its data stage character. Stage '2' and later add
 * numbers and starters; result stages ('3' and up, except '9') add finishes and report distance,
 * track, post time and jockey after any change, and earlier stages show the "before" values.
 * oddsData prices every pool from one RaceMarket over per-horse win chances, which wander with the
 * minute for kubun '1' and are settled otherwise. payoutData reads its prices back from a settled
 * oddsData so that payouts match the odds. The master records total placings per period through
 * PeriodTotals, which adds stored runs and extrapolates the part of a career before the stored
 * history.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "core/records/odds_index.h"
#include "core/text/dates.h"
#include "demo/demo_market.h"
#include "demo/demo_world.h"

namespace velbrook::demo {
namespace {

// Pair matrices are sized kMaxHorses + 1 so horse numbers 1..18 index them directly.
constexpr int kMaxHorses = 18;

const Horse& horseOf(const DemoWorld& w, const Runner& r) { return w.horses[static_cast<std::size_t>(r.horse)]; }
const Race& raceOf(const DemoWorld& w, const Runner& r) { return w.races[static_cast<std::size_t>(r.race)]; }

bool isResult(char stage) { return stage >= '3' && stage != '9'; }

int starters(const DemoWorld& w, const Race& r) {
    int n = 0;
    // Counts every runner whose ijo is not '1'.
    for (int idx : r.runners) n += w.runs[static_cast<std::size_t>(idx)].ijo != '1';
    return n;
}

// Win chances by horse number (index 1..n) at a minute of the race day: the market wanders in
// the morning and settles on the final prices at the off.
std::vector<double> marketAt(const DemoWorld& w, const Race& r, int minute) {
    const int n = static_cast<int>(r.runners.size());
    std::vector<double> weights(static_cast<std::size_t>(n + 1), 0.0);
    int post = std::stoi(r.post.substr(0, 2)) * 60 + std::stoi(r.post.substr(2, 2));
    // Spread of 0.45 at 300 or more minutes before the post, falling linearly to 0 at the off and
    // after; 150 minutes before gives 0.225.
    double sigma = std::clamp((post - minute) / 300.0, 0.0, 1.0) * 0.45;
    // Seeded from the race's first runner index and the minute, so the same race at the same
    // minute always gives the same market.
    Rng rng(static_cast<std::uint64_t>(r.runners.empty() ? 0 : r.runners.front()) * 7919ULL +
            static_cast<std::uint64_t>(minute));
    for (int i = 1; i <= n; ++i) {
        const Runner& run = w.runs[static_cast<std::size_t>(r.runners[static_cast<std::size_t>(i - 1)])];
        double z = rng.normal();
        // Log-normal noise on each runner's marketWeight; index 0 stays 0.
        weights[static_cast<std::size_t>(i)] = run.marketWeight * std::exp(sigma * z);
    }
    return winChances(weights);
}

// The settled market at the off: the runners' final win chances by horse number.
std::vector<double> finalChances(const DemoWorld& w, const Race& r) {
    // Slot 0 stays 0 so chances are indexed by horse number.
    std::vector<double> p(r.runners.size() + 1, 0.0);
    for (std::size_t i = 0; i < r.runners.size(); ++i)
        p[i + 1] = w.runs[static_cast<std::size_t>(r.runners[i])].winProb;
    return p;
}

template <typename T>
std::vector<int> ranksOf(const std::vector<T>& odds) {
    // popularity: 1 for the shortest price; cancelled (0) and blank (-1) entries get none
    std::vector<int> idx;
    for (std::size_t i = 0; i < odds.size(); ++i) {
        if (odds[i] > 0) idx.push_back(static_cast<int>(i));
    }
    // A stable sort, so equal prices rank by position, earlier first.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        return odds[static_cast<std::size_t>(a)] < odds[static_cast<std::size_t>(b)];
    });
    std::vector<int> rank(odds.size(), -1);
    for (std::size_t i = 0; i < odds.size(); ++i) {
        if (odds[i] == 0) rank[i] = 0;
    }
    // For example, {35, 0, 12, -1} gives ranks {2, 0, 1, -1}.
    for (std::size_t k = 0; k < idx.size(); ++k) rank[static_cast<std::size_t>(idx[k])] = static_cast<int>(k) + 1;
    return rank;
}

std::string kumi2(int a, int b) {
    char buf[16];
    // Two-digit horse numbers, e.g. kumi2(3, 12) is "0312"; payoutData takes the first two
    // characters of kumi2(h, 0) for a single horse.
    std::snprintf(buf, sizeof buf, "%02d%02d", a, b);
    return buf;
}

std::string kumi3(int a, int b, int c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", a, b, c);
    return buf;
}

}  // namespace

RaData raceData(const DemoWorld& w, const Race& r, char stage, const std::string& makeDate) {
    RaData d;
    d.key = r.key;
    d.dataKubun = stage;
    d.makeDate = makeDate;
    auto date = parseDate(r.key.date);
    // "2" only when the parsed date's weekday number is 0; an unparsable date gives "1".
    d.youbi = date && weekdayOf(*date) == 0 ? "2" : "1";
    d.hondai = r.hondai;
    d.ryakusyo10 = r.ryakusyo10;
    d.ryakusyo6 = r.ryakusyo6;
    d.ryakusyo3 = r.ryakusyo3;
    d.kai = r.kai;
    d.grade = r.grade;
    d.syubetu = r.syubetu;
    d.kigo = r.kigo;
    d.jyuryo = r.jyuryo;
    const bool young = r.syubetu == "11" || r.syubetu == "12";
    for (int i = 0; i < 5; ++i) {
        // Which of the five condition slots carry r.joken: slot 4 always; syubetu "11" also slot
        // 0, "12" slot 1, "13" slots 1..3, any other syubetu slots 2..3.
        bool group = i == 4 || (young ? (r.syubetu == "11" ? i == 0 : i == 1) : (r.syubetu == "13" ? i >= 1 : i >= 2));
        d.joken[static_cast<std::size_t>(i)] = group ? r.joken : 0;
    }
    // Results show the distance after any change; earlier stages show kyoriBefore when one is set.
    d.kyori = isResult(stage) || r.kyoriBefore == 0 ? r.kyori : r.kyoriBefore;
    d.trackCd = isResult(stage) || r.trackCdBefore.empty() ? r.trackCd : r.trackCdBefore;
    d.honsyokin = r.honsyokin;
    d.hassoTime = isResult(stage) || r.postBefore.empty() ? r.post : r.postBefore;
    d.torokuTosu = static_cast<int>(r.runners.size());
    // Starters appear from stage '2', finishers only at results.
    d.syussoTosu = stage >= '2' ? starters(w, r) : 0;
    d.nyusenTosu = isResult(stage) ? starters(w, r) : 0;
    if (isResult(stage)) {
        d.tenko = r.tenko;
        d.siba = r.siba;
        d.dirt = r.dirt;
    }
    return d;
}

SeData runnerData(const DemoWorld& w, const Runner& run, char stage, const std::string& makeDate) {
    const Race& r = raceOf(w, run);
    const Horse& h = horseOf(w, run);
    SeData d;
    d.key = r.key;
    d.dataKubun = stage;
    d.makeDate = makeDate;
    if (stage >= '2') {
        d.wak = run.wak;
        d.umaban = run.umaban;
    }
    d.ketto = h.ketto;
    d.bamei = h.name;
    d.sex = h.sex;
    d.keiro = h.keiro;
    // Difference of the race year and birth year only; month and day are ignored.
    d.age = std::stoi(r.key.date.substr(0, 4)) - std::stoi(h.birthDate.substr(0, 4));
    const Person& trainer = w.trainers[static_cast<std::size_t>(h.trainer)];
    d.tozai = trainer.tozai;
    d.chokCode = trainer.code;
    d.chokRyaku = trainer.ryaku;
    const Owner& owner = w.owners[static_cast<std::size_t>(h.owner)];
    d.banusiCode = owner.code;
    d.banusiName = owner.name;
    d.fukusyoku = owner.fukusyoku;
    d.futan = run.futan;
    // The before-fields are filled only at results; earlier stages show the originally named
    // jockey as the current one.
    bool changed = run.jockeyBefore >= 0 && isResult(stage);
    const Person& jockey =
        w.jockeys[static_cast<std::size_t>(run.jockeyBefore >= 0 && !isResult(stage) ? run.jockeyBefore : run.jockey)];
    d.kisiCode = jockey.code;
    d.kisiRyaku = jockey.ryaku;
    d.minarai = jockey.minarai;
    if (changed) {
        const Person& before = w.jockeys[static_cast<std::size_t>(run.jockeyBefore)];
        d.kisiCodeBefore = before.code;
        d.kisiRyakuBefore = before.ryaku;
        d.minaraiBefore = before.minarai;
        d.futanBefore = run.futan;
    }
    d.ijo = run.ijo;
    if (isResult(stage)) {
        if (run.ijo != '1') {
            d.batai = run.batai;
            if (run.firstRun) {
                // A first run has no weight change: blank sign and a difference of -1.
                d.zogenFugo = ' ';
                d.zogenSa = -1;
            } else {
                // Sign and magnitude kept apart, e.g. zogen -6 gives '-' and 6.
                d.zogenFugo = run.zogen > 0 ? '+' : (run.zogen < 0 ? '-' : ' ');
                d.zogenSa = std::abs(run.zogen);
            }
        }
        d.nyusen = run.nyusen;
        d.kakutei = run.kakutei;
        d.time = run.ijo == '0' ? run.time : 0;
        d.chakusa = run.chakusa;
        d.corner = run.corner;
        d.odds = run.oddsTenths;
        d.ninki = run.ninki;
        d.honsyokin = run.prize;
        d.haronL3 = run.ijo == '0' ? run.haronL3 : 0;
        // opponents: the winner, or for the winner the runner-up
        int want = run.kakutei == 1 ? 2 : 1;
        for (int other : r.runners) {
            const Runner& o = w.runs[static_cast<std::size_t>(other)];
            if (o.kakutei == want) {
                d.chakuKetto[0] = horseOf(w, o).ketto;
                d.chakuName[0] = horseOf(w, o).name;
            }
        }
        if (run.ijo == '0') {
            int winnerTenths = 0;
            for (int other : r.runners) {
                const Runner& o = w.runs[static_cast<std::size_t>(other)];
                // Times are packed as minutes × 1000 plus tenths of seconds, e.g. 1345 (1:34.5) →
                // 600 + 345 = 945 tenths.
                if (o.kakutei == want) winnerTenths = (o.time / 1000) * 600 + o.time % 1000;
            }
            int mine = (run.time / 1000) * 600 + run.time % 1000;
            // For the winner this is measured against the runner-up, so it comes out zero or
            // negative.
            d.timeDiff = mine - winnerTenths;
        }
        d.kyakusitu = run.style;
    }
    if (stage >= '2' && run.dmTime > 0 && run.ijo != '1') {
        d.dmTime = run.dmTime;
        // Derived from the horse number, e.g. horse 3 gives 35 + 21 = 56 and 30 + 33 = 63.
        d.dmGosaP = 35 + (run.umaban * 7) % 40;
        d.dmGosaM = 30 + (run.umaban * 11) % 40;
        int rank = 1;
        for (int other : r.runners) {
            const Runner& o = w.runs[static_cast<std::size_t>(other)];
            // One plus the count of active runners with a shorter dmTime, so equal times share a
            // rank.
            if (o.ijo != '1' && o.dmTime > 0 && o.dmTime < run.dmTime) ++rank;
        }
        d.dmRank = rank;
    }
    return d;
}

OddsData oddsData(const DemoWorld& w, const Race& r, int minute, char dataKubun, const std::string& makeDate) {
    OddsData d;
    d.key = r.key;
    d.dataKubun = dataKubun;
    d.makeDate = makeDate;
    char buf[16];
    // Month and day of the race, then the minute as HHMM, e.g. minute 940 adds "1540".
    std::snprintf(buf, sizeof buf, "%s%02d%02d", r.key.date.substr(4, 4).c_str(), minute / 60, minute % 60);
    d.happyo = buf;
    const int n = std::min(kMaxHorses, static_cast<int>(r.runners.size()));
    d.torokuTosu = n;
    d.syussoTosu = starters(w, r);
    // Every kubun other than '1' uses the settled chances, so kubun '4' gives the prices at the
    // off.
    const bool final = dataKubun != '1';
    std::vector<double> p = final ? finalChances(w, r) : marketAt(w, r, minute);
    // Trims or pads the chances to horses 1..n so the market never sees more than 18 horses.
    p.resize(static_cast<std::size_t>(n + 1));
    const RaceMarket market(p);
    // Two places pay with seven or fewer starters, three otherwise.
    const int places = d.syussoTosu <= 7 ? 2 : 3;
    auto u = [](int v) { return static_cast<std::size_t>(v); };

    // win and place
    d.tan.assign(u(n), -1);
    d.fukLow.assign(u(n), -1);
    d.fukHigh.assign(u(n), -1);
    for (int i = 1; i <= n; ++i) {
        d.tan[u(i - 1)] = oddsFromProb(kReturnWin, market.win(i));
        const auto [low, high] = market.placeBand(i, places);
        d.fukLow[u(i - 1)] = low;
        d.fukHigh[u(i - 1)] = high;
    }
    if (final) {
        // the settled win prices are the ones the runner records carry
        for (int i = 1; i <= n; ++i) d.tan[u(i - 1)] = w.runs[u(r.runners[u(i - 1)])].oddsTenths;
    }
    d.tanNinki = ranksOf(d.tan);
    d.fukNinki = ranksOf(d.fukLow);

    // pairs and triples
    const std::size_t sz = kMaxHorses + 1;
    // 19×19 matrices indexed by horse numbers, -1 where nothing is sold; uma and wide fill only a
    // < b, tan2 every a ≠ b.
    d.uma.assign(sz, std::vector<int>(sz, -1));
    d.wideLow = d.uma;
    d.wideHigh = d.uma;
    d.tan2 = d.uma;
    d.fuk3.assign(817, -1);
    d.tan3.assign(4897, -1);
    for (int a = 1; a <= n; ++a) {
        for (int b = 1; b <= n; ++b) {
            if (a == b) continue;
            d.tan2[u(a)][u(b)] = oddsFromProb(kReturnExacta, market.exacta(a, b));
            if (a < b) {
                d.uma[u(a)][u(b)] = oddsFromProb(kReturnQuinella, market.quinella(a, b));
                const auto [low, high] = market.wideBand(a, b);
                d.wideLow[u(a)][u(b)] = low;
                d.wideHigh[u(a)][u(b)] = high;
            }
            for (int c = 1; c <= n; ++c) {
                if (c == a || c == b) continue;
                d.tan3[u(TrifectaIndex(a, b, c))] = oddsFromProb(kReturnTrifecta, market.trifecta(a, b, c));
                // Trio prices go only at the ascending triple, once per combination.
                if (a < b && b < c) d.fuk3[u(TrioIndex(a, b, c))] = oddsFromProb(kReturnTrio, market.trio(a, b, c));
            }
        }
    }
    // Ranks the sold cells of a matrix together, over a < b only or over both orders when ordered.
    auto rankMatrix = [&](const std::vector<std::vector<int>>& m, bool ordered) {
        std::vector<int> flat;
        std::vector<std::pair<int, int>> where;
        for (int a = 1; a <= n; ++a) {
            for (int b = ordered ? 1 : a + 1; b <= n; ++b) {
                if (a == b) continue;
                flat.push_back(m[u(a)][u(b)]);
                where.push_back({a, b});
            }
        }
        auto ranks = ranksOf(flat);
        std::vector<std::vector<int>> out(sz, std::vector<int>(sz, -1));
        for (std::size_t k = 0; k < where.size(); ++k) out[u(where[k].first)][u(where[k].second)] = ranks[k];
        return out;
    };
    d.umaNinki = rankMatrix(d.uma, false);
    d.wideNinki = rankMatrix(d.wideLow, false);
    d.tan2Ninki = rankMatrix(d.tan2, true);
    d.fuk3Ninki = ranksOf(d.fuk3);
    d.tan3Ninki = ranksOf(d.tan3);

    // bracket quinella, sold from nine runners: the quinellas of the horses in the two brackets
    for (auto& row : d.wak) row.fill(-1);
    for (auto& row : d.wakNinki) row.fill(-1);
    // Brackets 1..8 paired with themselves and each later bracket; a pair's price comes from the
    // summed quinella chances of all horse pairs split across those brackets, and a pair with no
    // such horses stays -1.
    if (n >= 9) {
        std::vector<int> flat;
        std::vector<std::pair<int, int>> where;
        for (int a = 1; a <= 8; ++a) {
            for (int b = a; b <= 8; ++b) {
                double sum = 0;
                int pairs = 0;
                for (int i = 1; i <= n; ++i) {
                    for (int j = i + 1; j <= n; ++j) {
                        const Runner& x = w.runs[u(r.runners[u(i - 1)])];
                        const Runner& y = w.runs[u(r.runners[u(j - 1)])];
                        if ((x.wak == a && y.wak == b) || (x.wak == b && y.wak == a)) {
                            sum += market.quinella(i, j);
                            ++pairs;
                        }
                    }
                }
                if (!pairs) continue;
                int v = oddsFromProb(kReturnBracket, sum);
                d.wak[u(a)][u(b)] = v;
                flat.push_back(v);
                where.push_back({a, b});
            }
        }
        auto ranks = ranksOf(flat);
        for (std::size_t k = 0; k < where.size(); ++k) d.wakNinki[u(where[k].first)][u(where[k].second)] = ranks[k];
    }
    // votes grow through the morning
    long long scale = 1000 + (minute % 97) * 37 + (final ? 5000 : 0);
    d.votesTan = scale * 131;
    d.votesFuk = scale * 97;
    d.votesWak = n >= 9 ? scale * 41 : 0;
    d.votesUma = scale * 211;
    d.votesWide = scale * 113;
    d.votesTan2 = scale * 157;
    d.votesFuk3 = scale * 263;
    d.votesTan3 = scale * 691;
    return d;
}

HrData payoutData(const DemoWorld& w, const Race& r, char stage, const std::string& makeDate) {
    HrData d;
    d.key = r.key;
    d.dataKubun = stage;
    d.makeDate = makeDate;
    d.torokuTosu = static_cast<int>(r.runners.size());
    d.syussoTosu = starters(w, r);
    // Post time in minutes, so the prices below are those at the off.
    int post = std::stoi(r.post.substr(0, 2)) * 60 + std::stoi(r.post.substr(2, 2));
    OddsData fin = oddsData(w, r, post, '4', makeDate);
    int first = 0, second = 0, third = 0;
    for (int idx : r.runners) {
        const Runner& run = w.runs[static_cast<std::size_t>(idx)];
        if (run.kakutei == 1) first = run.umaban;
        if (run.kakutei == 2) second = run.umaban;
        if (run.kakutei == 3) third = run.umaban;
        // A scratched runner sets its own refund flag and fills every entry of henkan.
        if (run.ijo == '1' && run.umaban <= 28) {
            d.henkanUma[static_cast<std::size_t>(run.umaban - 1)] = '1';
            d.henkan.fill('1');
        }
    }
    // Without a first and second no pool pays.
    if (!first || !second) return d;
    auto u = [](int v) { return static_cast<std::size_t>(v); };
    // Odds in tenths times ten, so 3.5 (35) pays 350.
    d.tan.push_back({kumi2(first, 0).substr(0, 2), fin.tan[u(first - 1)] * 10LL, fin.tanNinki[u(first - 1)]});
    std::vector<int> placed{first, second};
    // A third place pays only with eight or more starters.
    if (d.syussoTosu >= 8 && third) placed.push_back(third);
    // place and wide pay from the stakes on the horses (pairs) actually placed
    const RaceMarket market(finalChances(w, r));
    // Place pays only with five or more starters; each horse's payout depends on which others
    // placed with it.
    if (d.syussoTosu >= 5) {
        for (int h : placed) {
            std::vector<int> others;
            for (int o : placed) {
                if (o != h) others.push_back(o);
            }
            const int places = static_cast<int>(placed.size());
            d.fuk.push_back(
                {kumi2(h, 0).substr(0, 2), market.placePays(h, others, places) * 10LL, fin.fukNinki[u(h - 1)]});
        }
    }
    // The bracket pool pays only when nine or more were entered, matching where oddsData priced
    // it.
    if (fin.torokuTosu >= 9) {
        int wa = 0, wb = 0;
        for (int idx : r.runners) {
            const Runner& run = w.runs[u(idx)];
            if (run.umaban == first) wa = run.wak;
            if (run.umaban == second) wb = run.wak;
        }
        // Ordered low then high, since wak is filled only with a ≤ b.
        int a = std::min(wa, wb), b = std::max(wa, wb);
        d.wak.push_back({std::to_string(a) + std::to_string(b), fin.wak[u(a)][u(b)] * 10LL, fin.wakNinki[u(a)][u(b)]});
    }
    int a = std::min(first, second), b = std::max(first, second);
    d.uma.push_back({kumi2(a, b), fin.uma[u(a)][u(b)] * 10LL, fin.umaNinki[u(a)][u(b)]});
    d.tan2.push_back({kumi2(first, second), fin.tan2[u(first)][u(second)] * 10LL, fin.tan2Ninki[u(first)][u(second)]});
    if (third && d.syussoTosu >= 3) {
        int t[3] = {first, second, third};
        std::sort(t, t + 3);
        // The three pairs of the first three in ascending order, each paid with the remaining
        // horse as z.
        for (auto [x, y, z] :
             {std::array{t[0], t[1], t[2]}, std::array{t[0], t[2], t[1]}, std::array{t[1], t[2], t[0]}}) {
            d.wide.push_back({kumi2(x, y), market.widePays(x, y, z) * 10LL, fin.wideNinki[u(x)][u(y)]});
        }
        // The sorted triple gives the trio index; the trifecta index below keeps finishing order.
        int ti = TrioIndex(t[0], t[1], t[2]);
        d.fuk3.push_back({kumi3(t[0], t[1], t[2]), fin.fuk3[u(ti)] * 10LL, fin.fuk3Ninki[u(ti)]});
        int fi = TrifectaIndex(first, second, third);
        d.tan3.push_back({kumi3(first, second, third), fin.tan3[u(fi)] * 10LL, fin.tan3Ninki[u(fi)]});
    }
    return d;
}

namespace {

// Placing slot 0..5: 1st to 5th, then out of the first five.
int placingSlot(const Runner& run) { return run.kakutei >= 1 && run.kakutei <= 5 ? run.kakutei - 1 : 5; }

// The master's distance classes: turf short (under 1600), middle (to 2200), long, then dirt the same.
int distanceClass(int kyori, bool dirt) { return (dirt ? 3 : 0) + (kyori < 1600 ? 0 : kyori <= 2200 ? 1 : 2); }

// Going codes '1'..'4' map to 0..3; any other code counts as 0.
int goingIndex(char going) { return going >= '1' && going <= '4' ? going - '1' : 0; }

}  // namespace

// Totals only runs before asOfDate and skips ijo '1'.
UmData horseData(const DemoWorld& w, int horse, const std::string& asOfDate) {
    const Horse& h = w.horses[static_cast<std::size_t>(horse)];
    UmData d;
    d.ketto = h.ketto;
    d.makeDate = asOfDate;
    d.birthDate = h.birthDate;
    d.bamei = h.name;
    d.bameiKana = h.kana;
    d.sex = h.sex;
    d.keiro = h.keiro;
    d.ancestorNo = h.ancestorNo;
    d.ancestorName = h.ancestorName;
    const Person& trainer = w.trainers[static_cast<std::size_t>(h.trainer)];
    d.tozai = trainer.tozai;
    d.chokCode = trainer.code;
    d.chokRyaku = trainer.ryaku;
    d.breederCode = h.breederCode;
    d.breeder = h.breeder;
    d.sanchi = h.sanchi;
    const Owner& owner = w.owners[static_cast<std::size_t>(h.owner)];
    d.banusiCode = owner.code;
    d.banusi = owner.name;
    for (int idx : h.runs) {
        const Runner& run = w.runs[static_cast<std::size_t>(idx)];
        const Race& r = w.races[static_cast<std::size_t>(run.race)];
        if (r.key.date >= asOfDate || run.ijo == '1') continue;
        int slot = placingSlot(run);
        auto s = static_cast<std::size_t>(slot);
        d.chakuSogo[s]++;
        bool dirt = r.isDirt();
        bool left = r.trackCd == "11" || r.trackCd == "23";
        // Turf slots 1 and 2, dirt 4 and 5; track codes "11" and "23" take the higher slot of each
        // surface.
        int t = (dirt ? 3 : 0) + (left ? 2 : 1);
        d.chakuBaba[static_cast<std::size_t>(t)][s]++;
        // Turf going slots 0..3, dirt 4..7.
        d.chakuJotai[static_cast<std::size_t>((dirt ? 4 : 0) + goingIndex(dirt ? r.dirt : r.siba))][s]++;
        d.chakuKyori[static_cast<std::size_t>(distanceClass(r.kyori, dirt))][s]++;
        if (run.style >= '1' && run.style <= '4') d.kyakusitu[static_cast<std::size_t>(run.style - '1')]++;
        d.honsyoHeichi += run.prize;
        // Only wins add half their prize to syutokuHeichi.
        if (slot == 0) d.syutokuHeichi += run.prize / 2;
    }
    return d;
}

namespace {

long long dayNumber(const std::string& yyyymmdd8) {
    const auto d = parseDate(yyyymmdd8);
    // An unparsable date counts as day 0.
    return d ? daysFromCivil(*d) : 0;
}

long long newYearsDay(int year) { return daysFromCivil(CivilDate{year, 1, 1}); }

struct Tally {
    std::array<int, 6> chaku{};
    long long prize = 0;                 // units of 100 yen
    std::array<long long, 6> byPlace{};  // the prize by placing
};

// A placing's prize where the stored runs have none: a maiden-winner race's shares.
constexpr long long kTypicalPrize[6] = {55000, 22000, 13750, 8250, 5500, 0};

// Placings and prize of one person's (or owner's) runs in this year, last year and the whole
// career, as of a day. The stored runs count as they are; the part of a period before the stored
// history began is carried on at the rate per racing day of the stored runs, from the start of the
// career (two racing days a week), in placing shares that lean on a field's even shares while the
// stored runs are few. Each period's carried part is its own, so the career always
// holds this year and last year.
class PeriodTotals {
  public:
    PeriodTotals(const DemoWorld& w, const std::string& asOfDate, long long careerStart, long long activeFrom,
                 long long activeTo)
        : m_asOf(asOfDate), m_careerStart(careerStart) {
        const int year = std::stoi(asOfDate.substr(0, 4));
        m_year = std::to_string(year);
        m_lastYear = std::to_string(year - 1);
        m_historyStart = w.days.empty() ? dayNumber(asOfDate) : dayNumber(w.days.front().date);
        for (const RaceDay& day : w.days) {
            const long long n = dayNumber(day.date);
            // Stored racing days before the as-of day that fall inside the active span and after
            // the career start; this is the rate base of carried().
            if (day.date < asOfDate && n >= activeFrom && n <= activeTo && n >= careerStart) ++m_storedDays;
        }
        m_thisYearStart = newYearsDay(year);
        m_lastYearStart = newYearsDay(year - 1);
        m_asOfDay = dayNumber(asOfDate);
    }

    // A run before the day (scratched runs are none).
    bool counts(const Race& r, const Runner& run) const { return r.key.date < m_asOf && run.ijo != '1'; }

    void add(const Race& r, const Runner& run) {
        const auto s = static_cast<std::size_t>(placingSlot(run));
        // Each counted run goes into the career tally and, by the year's first four characters,
        // also into this year's or last year's.
        for (Tally* t : {&m_stored[0], r.key.date.compare(0, 4, m_year) == 0       ? &m_stored[1]
                                       : r.key.date.compare(0, 4, m_lastYear) == 0 ? &m_stored[2]
                                                                                   : nullptr}) {
            if (!t) continue;
            t->chaku[s]++;
            t->prize += run.prize;
            t->byPlace[s] += run.prize;
        }
    }

    Tally thisYear() const { return plus(m_stored[1], carried(m_thisYearStart, m_asOfDay)); }
    Tally lastYear() const { return plus(m_stored[2], carried(m_lastYearStart, m_thisYearStart)); }
    Tally career() const {
        Tally t = plus(m_stored[0], carried(m_thisYearStart, m_asOfDay));
        t = plus(t, carried(m_lastYearStart, m_thisYearStart));
        // -(1LL << 40) stands in for no lower bound; carried() clips it to the career start.
        return plus(t, carried(-(1LL << 40), m_lastYearStart));
    }

  private:
    // The stored rate carried over the days [from, to) before the stored history.
    Tally carried(long long from, long long to) const {
        Tally t;
        from = std::max(from, m_careerStart);
        to = std::min(to, m_historyStart);
        // Nothing is carried when the period starts at or after the stored history's first day, or
        // when no stored day counts.
        if (to <= from || m_storedDays == 0) return t;
        // Two racing days a week: 700 calendar days give 200 racing days, and with 50 stored days
        // a scale of 4.
        const double racingDays = static_cast<double>(to - from) * 2.0 / 7.0;
        const double scale = racingDays / m_storedDays;
        // The placings' shares of a short history are rough: they lean on a field's even shares
        // (one each of the first five in fourteen, the rest unplaced) as much as ten runs would.
        constexpr double kEven[6] = {1 / 14.0, 1 / 14.0, 1 / 14.0, 1 / 14.0, 1 / 14.0, 9 / 14.0};
        constexpr double kPrior = 10;
        int runs = 0;
        for (int c : m_stored[0].chaku) runs += c;
        for (std::size_t s = 0; s < 6; ++s) {
            // With 10 stored runs and 3 wins: (3 + 10/14) / 20 ≈ 0.186, times 10 × 4 ≈ 7.4, so 7
            // carried wins.
            const double share = (m_stored[0].chaku[s] + kPrior * kEven[s]) / (runs + kPrior);
            t.chaku[s] = static_cast<int>(std::lround(runs * share * scale));
        }
        // the prize of the carried placings, at the stored runs' mean of each placing
        for (std::size_t s = 0; s < 6; ++s) {
            const int n = m_stored[0].chaku[s];
            // Mean stored prize of the placing, else the typical share when the placing was never
            // reached.
            t.prize += n > 0 ? t.chaku[s] * m_stored[0].byPlace[s] / n : t.chaku[s] * kTypicalPrize[s];
        }
        return t;
    }

    // byPlace is not added; the sums keep placings and prize only.
    static Tally plus(Tally a, const Tally& b) {
        for (std::size_t s = 0; s < 6; ++s) a.chaku[s] += b.chaku[s];
        a.prize += b.prize;
        return a;
    }

    std::string m_asOf, m_year, m_lastYear;
    long long m_careerStart = 0, m_historyStart = 0, m_thisYearStart = 0, m_lastYearStart = 0, m_asOfDay = 0;
    int m_storedDays = 0;
    std::array<Tally, 3> m_stored{};  // career, this year, last year: stored runs only
};

// When a person began: the licence of the long history, else at eighteen (jockeys) or
// thirty-eight (trainers), never after the stored history's first day.
long long careerStartOf(const DemoWorld& w, const Person& p, bool jockey) {
    // An activeFrom above -(1LL << 39) counts as a known start.
    if (p.activeFrom > -(1LL << 39)) return p.activeFrom;
    const int born = std::stoi(p.birthDate.substr(0, 4));
    // The first of March in the year the person turns 18 or 38.
    const long long start = daysFromCivil(CivilDate{born + (jockey ? 18 : 38), 3, 1});
    return w.days.empty() ? start : std::min(start, dayNumber(w.days.front().date));
}

PersonData personData(const DemoWorld& w, int person, const std::string& asOfDate, bool jockey) {
    const Person& p =
        jockey ? w.jockeys[static_cast<std::size_t>(person)] : w.trainers[static_cast<std::size_t>(person)];
    PersonData d;
    d.code = p.code;
    d.makeDate = asOfDate;
    d.birthDate = p.birthDate;
    d.name = p.name;
    d.kanaMyoji = p.kanaMyoji;
    d.kanaName = p.kanaName;
    d.ryaku = p.ryaku;
    d.tozai = p.tozai;
    if (jockey && p.trainer >= 0) {
        d.chokCode = w.trainers[static_cast<std::size_t>(p.trainer)].code;
        d.chokRyaku = w.trainers[static_cast<std::size_t>(p.trainer)].ryaku;
    }
    PeriodTotals totals(w, asOfDate, careerStartOf(w, p, jockey), p.activeFrom, p.activeTo);
    // Walks runs from the back, so the three graded wins kept are the last ones in w.runs.
    for (auto it = w.runs.rbegin(); it != w.runs.rend(); ++it) {
        const Runner& run = *it;
        const Race& r = w.races[static_cast<std::size_t>(run.race)];
        if (!totals.counts(r, run)) continue;
        int who = jockey ? run.jockey : w.horses[static_cast<std::size_t>(run.horse)].trainer;
        if (who != person) continue;
        totals.add(r, run);
        // Graded races are those of grade A, B or C.
        if (run.kakutei == 1 && (r.grade == 'A' || r.grade == 'B' || r.grade == 'C') && d.jusyo.size() < 3) {
            d.jusyo.push_back({r.key.date, r.ryakusyo10, w.horses[static_cast<std::size_t>(run.horse)].name});
        }
    }
    d.chaku[0] = totals.thisYear().chaku;
    d.chaku[1] = totals.lastYear().chaku;
    d.chaku[2] = totals.career().chaku;
    return d;
}

// When an owner registered: owners of the long history's later years joined in them (forty a
// year after the first 160); the others some years before the stored history.
long long ownerSince(const DemoWorld& w, int owner) {
    const long long first = w.days.empty() ? 0 : dayNumber(w.days.front().date);
    // Owners 160 and up join 365 days a step later for every forty: owner 245 gives (85 / 40) = 2,
    // so 730 days after the first stored day.
    if (w.options.longHistory && owner >= 160) return first + 365LL * ((owner - 160) / 40);
    // Every other owner joined 2 to 29 years of 365 days before the first stored day, by (owner ×
    // 7) % 28.
    return first - 365LL * (2 + (owner * 7) % 28);
}

}  // namespace

PersonData jockeyData(const DemoWorld& w, int jockey, const std::string& asOfDate) {
    return personData(w, jockey, asOfDate, true);
}

PersonData trainerData(const DemoWorld& w, int trainer, const std::string& asOfDate) {
    return personData(w, trainer, asOfDate, false);
}

BnData ownerData(const DemoWorld& w, int owner, const std::string& asOfDate) {
    const Owner& o = w.owners[static_cast<std::size_t>(owner)];
    BnData d;
    d.code = o.code;
    d.makeDate = asOfDate;
    d.name = o.name;
    d.kana = o.kana;
    d.fukusyoku = o.fukusyoku;
    int year = std::stoi(asOfDate.substr(0, 4));
    d.setYear = {year, 0};
    // An owner has no active span, so every stored day counts toward the rate.
    PeriodTotals totals(w, asOfDate, ownerSince(w, owner), -(1LL << 40), 1LL << 40);
    // By the owner's horses rather than every run: a long history has hundreds of thousands.
    for (const Horse& h : w.horses) {
        if (h.owner != owner) continue;
        for (int idx : h.runs) {
            const Runner& run = w.runs[static_cast<std::size_t>(idx)];
            const Race& r = w.races[static_cast<std::size_t>(run.race)];
            if (totals.counts(r, run)) totals.add(r, run);
        }
    }
    const Tally now = totals.thisYear(), all = totals.career();
    d.chaku[0] = now.chaku;
    d.honsyokin[0] = now.prize;
    d.chaku[1] = all.chaku;
    d.honsyokin[1] = all.prize;
    return d;
}

}  // namespace velbrook::demo
