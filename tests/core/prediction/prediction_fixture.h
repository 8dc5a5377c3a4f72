#pragma once

// Stored races with results, odds and payouts for the prediction tests.

#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"

namespace velbrook::testing {

// One runner's result: final odds (tenths), popularity, official place, forecast.
struct Finish {
    int odds = 0;
    int ninki = 0;
    int kakutei = 0;
    int dmRank = 0;
    int dmTime = 0;           // stored digits, e.g. 13456 for 1.34.56
    long long honsyokin = 0;  // units of 100 yen
};

// Writes the race record and one runner record per finish, as a result (data kind 7).
inline void putResult(RaceStore& store, const demo::RaceKeyData& k, const std::vector<Finish>& finishes,
                      const std::string& ketto = "") {
    const int n = static_cast<int>(finishes.size());
    store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(RaceStore::race(k, n, "1535", '7')));
    for (int h = 1; h <= n; ++h) {
        const Finish& f = finishes[static_cast<std::size_t>(h - 1)];
        demo::SeData d = RaceStore::runner(k, h, n, '7');
        if (!ketto.empty()) d.ketto = ketto + RaceStore::twoDigit(h);
        d.odds = f.odds;
        d.ninki = f.ninki;
        d.kakutei = f.kakutei;
        d.nyusen = f.kakutei;
        d.dmRank = f.dmRank;
        d.dmTime = f.dmTime;
        d.honsyokin = f.honsyokin;
        store.put(RaceArea::Race, "SE", k.key(), demo::buildSE(d), RaceStore::twoDigit(h));
    }
}

inline demo::PayEntry pay(const std::string& kumi, long long amount) { return {kumi, amount, 1}; }

}  // namespace velbrook::testing
