#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/prediction/day_prediction.h"
#include "core/prediction/race_prediction.h"
#include "core/prediction/stat_tables.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"
#include "core/store/store_layout.h"
#include "demo/demo_store.h"
#include "support/temp_dir.h"

// "予想" of the prediction window over the busiest day of a demo store (every race of the day:
// three readers, three methods and the scoring per race), and the race window's prediction of one
// race of that day.

namespace {

namespace demo = velbrook::demo;
using velbrook::Folders;

struct DemoDay {
    velbrook::test::TempDir home;
    Folders folders;
    velbrook::StatTables tables;
    std::string busiest;  // yyyymmdd
    std::string lastKey;  // its last race
    int races = 0;
    bool ok = false;

    DemoDay() {
        demo::DemoStoreOptions options;
        options.home = home.path().string();
        options.now = velbrook::LocalDateTime{2024, 5, 27, 0, 0, 0};
        options.world.weeks = 0;
        const demo::DemoStoreResult made = demo::CreateDemoStore(options);
        if (!made.ok()) return;
        folders = made.folders;
        tables = velbrook::LoadStatTables(home.path(), velbrook::ShippedTableFolders({}));
        // The day with the most races with win odds (a race may have a final and a live file).
        std::map<std::string, std::set<std::string>> perDay;
        for (const std::string& root : {folders.race, folders.odds}) {
            std::error_code ec;
            for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (name.rfind("ZO", 0) == 0 && name.size() >= 14) perDay[name.substr(2, 8)].insert(name.substr(2, 12));
            }
        }
        for (const auto& [day, keys] : perDay) {
            if (static_cast<int>(keys.size()) > races) {
                races = static_cast<int>(keys.size());
                busiest = day;
                lastKey = *keys.rbegin();
            }
        }
        ok = races > 0;
    }
};

DemoDay& demoDay() {
    static DemoDay d;
    return d;
}

void BM_DayPrediction(benchmark::State& state) {
    DemoDay& d = demoDay();
    if (!d.ok) {
        state.SkipWithError("no demo store");
        return;
    }
    for (auto _ : state) {
        velbrook::DayPrediction day = velbrook::BuildDayPrediction(d.folders, d.tables, d.busiest.substr(0, 4),
                                                                   d.busiest.substr(4, 2), d.busiest.substr(6, 2));
        benchmark::DoNotOptimize(day);
    }
    state.counters["races"] = d.races;
    state.SetItemsProcessed(state.iterations() * d.races);
}
BENCHMARK(BM_DayPrediction)->Unit(benchmark::kMillisecond);

// The methods and grids of one race, given the race window's snapshot (loading excluded).
void BM_RacePrediction(benchmark::State& state) {
    DemoDay& d = demoDay();
    if (!d.ok) {
        state.SkipWithError("no demo store");
        return;
    }
    const std::string& key = d.lastKey;
    velbrook::Settings settings;
    const velbrook::RaceState race = velbrook::LoadRace(d.folders, settings, velbrook::RaceDayDir(key), key);
    const velbrook::RaceWindowData data = velbrook::ShowRace(d.folders, settings, race);
    for (auto _ : state) {
        velbrook::RacePrediction p = velbrook::BuildRacePrediction(race, data, d.tables);
        benchmark::DoNotOptimize(p);
    }
    state.counters["runners"] = race.RaceTosu;
}
BENCHMARK(BM_RacePrediction)->Unit(benchmark::kMicrosecond);

}  // namespace
