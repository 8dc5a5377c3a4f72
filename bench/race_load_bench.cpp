#include <benchmark/benchmark.h>

#include <string>

#include "core/race/load_race.h"
#include "core/race/race_store_fixture.h"

// Picking a race in the main window: LoadRace of an 18-runner race with everything a race day has.

namespace {

using velbrook::RaceArea;
using velbrook::testing::RaceStore;
namespace demo = velbrook::demo;

constexpr int kTosu = 18;

std::string hhmm(int minutes) { return RaceStore::twoDigit(minutes / 60) + RaceStore::twoDigit(minutes % 60); }

// The race, its runners, payouts, body weights and data mining; odds as `snapshots` live snapshots
// of all six kinds (every 5 minutes up to the start) or, with 0, as the one stored record of each.
void fillStore(RaceStore& store, const demo::RaceKeyData& k, int snapshots, bool result) {
    const std::string key = k.key();
    store.put(RaceArea::Race, "RA", key, demo::buildRA(RaceStore::race(k, kTosu, "1535", result ? '7' : '2')));
    for (int n = 1; n <= kTosu; ++n) {
        demo::SeData d = RaceStore::runner(k, n, kTosu, result ? '7' : '2');
        if (result) {
            d.kakutei = n;
            d.odds = 30 * n;
            d.ninki = n;
            d.batai = 470;
            d.time = 1340 + n;
        }
        store.put(RaceArea::Race, "SE", key, demo::buildSE(d), RaceStore::twoDigit(n));
        store.putColours("0001" + RaceStore::twoDigit(n));
    }
    if (result) store.put(RaceArea::Race, "HR", key, demo::buildHR(RaceStore::payouts(k, kTosu, {1, 2, 3})));

    const char* kinds[6] = {"O1", "O2", "O3", "O4", "O5", "O6"};
    auto build = [](int i, const demo::OddsData& d) {
        switch (i) {
            case 0:
                return demo::buildO1(d);
            case 1:
                return demo::buildO2(d);
            case 2:
                return demo::buildO3(d);
            case 3:
                return demo::buildO4(d);
            case 4:
                return demo::buildO5(d);
            default:
                return demo::buildO6(d);
        }
    };
    const int count = snapshots > 0 ? snapshots : 1;
    for (int s = 0; s < count; ++s) {
        const int at = 15 * 60 + 35 - 5 * (count - s);
        demo::OddsData d = RaceStore::winOdds(k, kTosu, k.date.substr(4, 4) + hhmm(at), 20 + s);
        RaceStore::fillCombos(d);
        for (int i = 0; i < 6; ++i) {
            if (snapshots > 0) {
                store.addSnapshot(kinds[i], key, build(i, d));
            } else {
                store.put(RaceArea::Race, kinds[i], key, build(i, d));
            }
        }
    }

    demo::WhData wh;
    wh.key = k;
    wh.makeDate = k.date;
    wh.happyo = k.date.substr(4, 4) + "1420";
    for (int h = 1; h <= kTosu; ++h) wh.entries.push_back({h, "", 460 + h, '+', 2});
    store.put(RaceArea::Odds, "WH", key, demo::buildWH(wh));
    demo::DmData dm;
    dm.key = k;
    dm.makeDate = k.date;
    dm.makeTime = "1400";
    for (int h = 1; h <= kTosu; ++h) dm.entries.push_back({h, 13400 + 37 * ((h * 7) % kTosu), 40, 40});
    store.put(RaceArea::Odds, "DM", key, demo::buildDM(dm));
}

// Race day: 24 snapshots of each odds kind (two hours of 5-minute updates), odds 15 minutes
// before the start.
void BM_LoadRace_RaceDay18(benchmark::State& state) {
    RaceStore store;
    const demo::RaceKeyData k = RaceStore::key("20240526", "05", 11);
    fillStore(store, k, static_cast<int>(state.range(0)), false);
    store.settings().OdzTime = 2;
    store.settings().OdzStart = 3;
    const std::string key = k.key();
    const std::string dayDir = velbrook::RaceDayDir(key);
    for (auto _ : state) {
        store.session().setRace(velbrook::LoadRace(store.session().folders(), store.session().settings(), dayDir, key));
        benchmark::DoNotOptimize(store.session().race().mainGrid.rowCount());
    }
    if (!store.session().race().hasOdds() || store.session().race().RaceTosu != kTosu) {
        state.SkipWithError("the race did not load");
    }
}
BENCHMARK(BM_LoadRace_RaceDay18)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

// A past race: the result with one stored record of each odds kind, latest odds.
void BM_LoadRace_Result18(benchmark::State& state) {
    RaceStore store;
    const demo::RaceKeyData k = RaceStore::key("20240519", "05", 11);
    fillStore(store, k, 0, true);
    const std::string key = k.key();
    const std::string dayDir = velbrook::RaceDayDir(key);
    for (auto _ : state) {
        store.session().setRace(velbrook::LoadRace(store.session().folders(), store.session().settings(), dayDir, key));
        benchmark::DoNotOptimize(store.session().race().mainGrid.rowCount());
    }
    if (!store.session().race().hasOdds() || store.session().race().CurPay.File() != velbrook::kTrue) {
        state.SkipWithError("the race did not load");
    }
}
BENCHMARK(BM_LoadRace_Result18)->Unit(benchmark::kMillisecond);

}  // namespace
