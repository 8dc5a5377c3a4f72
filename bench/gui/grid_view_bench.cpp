// The shared grid view with a trifecta-sized grid: showing a new Grid (one model reset and a
// paint of the visible rows) and sorting it from a header click.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "gui/widgets/gridmodel.h"
#include "gui/widgets/gridview.h"

namespace {

using velbrook::Align;
using velbrook::Grid;

// Builds a grid shaped like two side-by-side trifecta lists with six columns and rows of generated
// text. For i = 0 the row is "1-2-3", "0.0", "1", "0", "0", "0", and it gets both colours because
// 0 is a multiple of 5 and of 11.
Grid trifectaGrid(int rows) {
    Grid g({{"組番", 900, Align::Center},
            {"オッズ", 900, Align::Right},
            {"人気", 600, Align::Center},
            {"組番", 900, Align::Center},
            {"オッズ", 900, Align::Right},
            {"人気", 600, Align::Center}});
    g.setFontSize(9);
    for (int i = 0; i < rows; ++i) {
        const std::size_t r =
            g.addRow({std::to_string(i % 18 + 1) + "-" + std::to_string(i % 17 + 2) + "-" + std::to_string(i % 16 + 3),
                      std::to_string((i * 7919) % 99999) + ".0", std::to_string(i + 1), std::to_string(i),
                      std::to_string((i * 104729) % 9999), std::to_string(i)});
        // Every fifth row gets a background on the popularity column and every eleventh a
        // foreground on the odds column, so painting and the model's role lookups meet coloured
        // cells as well as plain ones.
        if (i % 5 == 0) g.cell(r, 2).back = 0xFFC0C0;
        if (i % 11 == 0) g.cell(r, 1).fore = 0xFF0000;
    }
    return g;
}

void BM_GridViewShowNewGrid(benchmark::State& state) {
    const Grid grid = trifectaGrid(static_cast<int>(state.range(0)));
    velbrook::gui::GridView view;
    view.resize(600, 700);
    // Showing the view and processing events before timing keeps the first show and layout out of
    // the measured loop.
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.setGrid(grid);
        // Grabbing the viewport forces a paint of the visible rows after the model reset.
        QPixmap drawn = view.viewport()->grab();
        benchmark::DoNotOptimize(drawn);
    }
    // Items are rows, so Arg(5000) over 10 iterations reports 50,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridViewShowNewGrid)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GridViewHeaderSort(benchmark::State& state) {
    const Grid grid = trifectaGrid(static_cast<int>(state.range(0)));
    velbrook::gui::GridView view;
    view.resize(600, 700);
    view.show();
    QApplication::processEvents();
    int column = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed reset means each click sorts a fresh, unsorted grid. The column steps
        // through 0 to 5 so every column gets sorted in turn.
        view.setGrid(grid);
        state.ResumeTiming();
        view.clickHeader(column);
        column = (column + 1) % 6;
    }
}
BENCHMARK(BM_GridViewHeaderSort)->Arg(5000)->Unit(benchmark::kMillisecond);

// The roles a view asks of every visible cell.
void BM_GridModelVisibleCells(benchmark::State& state) {
    velbrook::gui::GridModel model;
    model.setGrid(trifectaGrid(5000));
    for (auto _ : state) {
        // Covers 40 rows in the middle of the grid, as a scrolled viewport would ask for them.
        for (int r = 2000; r < 2040; ++r) {
            for (int c = 0; c < 6; ++c) {
                const QModelIndex i = model.index(r, c);
                for (int role : {Qt::DisplayRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole,
                                 Qt::TextAlignmentRole, Qt::DecorationRole}) {
                    benchmark::DoNotOptimize(model.data(i, role));
                }
            }
        }
    }
    // Counts cells (40 × 6 = 240 per iteration), not role queries.
    state.SetItemsProcessed(state.iterations() * 40 * 6);
}
BENCHMARK(BM_GridModelVisibleCells);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the benchmarks run without a display. It has to be set before
    // QApplication is constructed, and an existing non-empty setting is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
