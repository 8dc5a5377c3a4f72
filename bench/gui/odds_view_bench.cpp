// The odds window's largest grid: the trifecta popularity list of an 18-runner race (4,896 rows
// of 17 cells) shown in the shared grid view. The core's side, building the list, is
// BM_NinkiList3_Trifecta18 in bench/odds_lists_bench.cpp.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "../tests/core/odds/odds_race_fixture.h"
#include "core/odds/odds_combos.h"
#include "gui/widgets/gridview.h"

namespace {

using velbrook::testing::OddsRace;

// The list, built once from an 18-runner race with two stored snapshots of every odds kind.
const velbrook::Grid& trifectaList() {
    static const velbrook::Grid list = [] {
        OddsRace race(18);
        race.add(race.odds("05261500"));
        race.add(race.odds("05261530"));
        return *velbrook::NinkiList3(race.load(), 1);
    }();
    return list;
}

// "単人気" once the list is built: the view reset on the new grid and its visible rows painted.
void BM_OddsView_TrifectaPopular18(benchmark::State& state) {
    const velbrook::Grid& list = trifectaList();
    if (list.rowCount() != 4896) {
        state.SkipWithError("the list does not have 4,896 rows");
        return;
    }
    velbrook::gui::GridView view;
    view.resize(900, 640);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.setGrid(list);
        QPixmap drawn = view.viewport()->grab();
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.rowCount()));
}
BENCHMARK(BM_OddsView_TrifectaPopular18)->Unit(benchmark::kMillisecond);

}  // namespace
