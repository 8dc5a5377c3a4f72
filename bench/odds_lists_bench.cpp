/*
 * Times three odds builders over one shared 18-runner race: the ranked three-runner list, the
 * per-runner matrix and the movement view. Two odds records are added and loaded once through a
 * function-local static, so each timed loop measures only the builder.
 */
#include <benchmark/benchmark.h>

#include "../tests/core/odds/odds_race_fixture.h"
#include "core/odds/odds_combos.h"
#include "core/odds/odds_matrix.h"
#include "core/odds/odds_movement.h"

namespace {

using velbrook::testing::OddsRace;

// An 18-runner race with every odds kind, loaded once.
struct Race18 {
    OddsRace race{18};
    velbrook::RaceState state;
    Race18() {
        race.add(race.odds("05261500"));
        race.add(race.odds("05261530"));
        // Loaded only after both records are added, so the state holds both of them.
        state = race.load();
    }
};

Race18& race18() {
    // Built on the first call, before that benchmark's timed loop starts, and then shared by all
    // three benchmarks.
    static Race18 r;
    return r;
}

// The "人気３" list in trifecta order: 4,896 rows of 17 cells, ranked.
void BM_NinkiList3_Trifecta18(benchmark::State& state) {
    const velbrook::RaceState& race = race18().state;
    for (auto _ : state) {
        auto grid = velbrook::NinkiList3(race, 1);
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_NinkiList3_Trifecta18)->Unit(benchmark::kMillisecond);

void BM_MatrixUma_Trifecta18(benchmark::State& state) {
    const velbrook::RaceState& race = race18().state;
    for (auto _ : state) {
        auto m = velbrook::MatrixUma(race, 6, velbrook::BetType::Sanrentan, 1);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_MatrixUma_Trifecta18)->Unit(benchmark::kMillisecond);

void BM_OddsMovement_Trifecta18(benchmark::State& state) {
    Race18& r = race18();
    for (auto _ : state) {
        // Given the fixture's folders and key instead of the loaded state.
        auto m = velbrook::BuildOddsMovement(r.race.folders(), r.race.key(), velbrook::MovementType::Sanrentan, 10);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_OddsMovement_Trifecta18)->Unit(benchmark::kMillisecond);

}  // namespace
