/*
 * Implements the demo subcommand. It builds DemoStoreOptions from the home, the clock override and
 * the demo options, and sends progress, warnings and per-step tallies to the streams through a
 * terminal observer. It then runs CreateDemoStore with a stop flag for signals. Afterwards it
 * prints the feed, folders, counts and elapsed seconds as key=value lines on stdout.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "demo/demo_store.h"
#include "download_support.h"
#include "stop_signal.h"

namespace velbrook::cli {

struct DemoArgs {
    std::optional<LocalDateTime> now;
    demo::DemoOptions options;
};

// A full demo store in one go (CreateDemoStore), with a line per download and a summary.
int runDemo(Context& ctx, const DemoArgs& args) {
    const auto started = std::chrono::steady_clock::now();
    demo::DemoStoreOptions store;
    store.home = ctx.home;
    store.now = args.now;
    store.world = args.options;
    // The observer is told whether stderr is a terminal; each printer clears its line first so no
    // progress line is left half drawn.
    TerminalObserver observer(ctx.err, ::isatty(STDERR_FILENO) == 1);
    store.observer = &observer;
    store.progress = [&ctx, &observer](const std::string& what) {
        observer.clearLine();
        ctx.err << what << "\n" << std::flush;
    };
    store.warn = [&ctx](const std::string& w) { ctx.err << "velbrook-cli: warning: " << w << "\n"; };
    // One stdout line per download step, flushed so it shows as soon as the step ends.
    store.stepDone = [&](const std::string& name, const FlowResult& r) {
        observer.clearLine();
        ctx.out << name << ": records=" << r.tally.records << " stored=" << r.tally.stored
                << " skipped=" << r.tally.skipped << " files=" << r.tally.files << " errors=" << r.tally.errors
                << " end=" << endName(r.end) << "\n"
                << std::flush;
    };
    // The flag pointer is set here, but the StopOnSignal object exists only for the
    // CreateDemoStore call inside the lambda below.
    store.stop = &StopOnSignal::flag();
    const demo::DemoStoreResult made = [&store] {
        StopOnSignal stopOnSignal;
        return demo::CreateDemoStore(store);
    }();
    // A stop is checked before errors, so an interrupted run returns kStoppedStatus rather than 1.
    if (made.stopped) {
        observer.clearLine();
        ctx.err << "velbrook-cli demo: stopped; what was stored is kept: run the same command again to go on\n";
        return kStoppedStatus;
    }
    if (!made.ok()) {
        ctx.err << "velbrook-cli demo: " << made.error << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ctx.out << "feed=" << made.feed.string() << "\n"
            << "feed_clock=" << made.feedClock << "\n"
            << "races=" << made.races << "\n"
            << "horses=" << made.horses << "\n"
            << "RaceDir=" << made.folders.race << "\n"
            << "MasterDir=" << made.folders.master << "\n"
            << "OddsDir=" << made.folders.odds << "\n"
            << "bet_file=" << made.betFile << "\n";
    for (const std::string& log : made.voteLogs) ctx.out << "vote_log=" << log << "\n";
    printTally(ctx.out, "total_", made.total);
    ctx.out << "meetings=" << made.meetings << "\n"
            << "store_files=" << made.storeFiles << "\n"
            << "store_bytes=" << made.storeBytes << "\n";
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.1f", seconds);
    ctx.out << "seconds=" << secs << "\n";
    // The exit is 1 when the total tally shows a failure, even though the summary was printed.
    return made.total.failed() ? 1 : 0;
}

void addDemoCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<DemoArgs>();
    CLI::App* sub =
        addSubcommand(app, "demo", "generate a demo feed for today and download it all: a full store in one command");
    addNowOption(*sub, args->now);
    addDemoOptions(*sub, args->options);
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runDemo(ctx, *args); }; });
}

}  // namespace velbrook::cli
