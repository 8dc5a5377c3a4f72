#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "demo/demo_store.h"
#include "download_support.h"

namespace velbrook::cli {
namespace {

bool parseCount(const std::string& text, long long lo, long long hi, long long& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= lo && out <= hi;
}

int usage(Context& ctx, const std::string& why) {
    ctx.err << "velbrook-cli demo: " << why << "\n"
            << "usage: velbrook-cli demo [--now YYYYMMDD[hhmm[ss]]] [--seed N] [--weeks N]\n";
    return 2;
}

}  // namespace

// A full demo store in one go (CreateDemoStore), with a line per download and a summary.
int runDemo(Context& ctx) {
    std::optional<LocalDateTime> now;
    demo::DemoOptions options;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (i + 1 >= ctx.args.size()) return usage(ctx, a + " needs a value");
        const std::string& v = ctx.args[++i];
        long long n = 0;
        if (a == "--now") {
            if (!(now = parseNow(v))) return usage(ctx, "--now takes YYYYMMDD, YYYYMMDDhhmm or YYYYMMDDhhmmss");
        } else if (a == "--seed" && parseCount(v, 0, 1LL << 62, n)) {
            options.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--weeks" && parseCount(v, 0, 104, n)) {
            options.weeks = static_cast<int>(n);
        } else {
            return usage(ctx, "bad option " + a + " " + v);
        }
    }
    const auto started = std::chrono::steady_clock::now();
    demo::DemoStoreOptions store;
    store.home = ctx.home;
    store.now = now;
    store.world = options;
    TerminalObserver observer(ctx.err, ::isatty(STDERR_FILENO) == 1);
    store.observer = &observer;
    store.warn = [&ctx](const std::string& w) { ctx.err << "velbrook-cli: warning: " << w << "\n"; };
    store.stepDone = [&](const std::string& name, const FlowResult& r) {
        observer.clearLine();
        ctx.out << name << ": records=" << r.tally.records << " stored=" << r.tally.stored
                << " skipped=" << r.tally.skipped << " files=" << r.tally.files << " errors=" << r.tally.errors
                << " end=" << endName(r.end) << "\n"
                << std::flush;
    };
    const demo::DemoStoreResult made = demo::CreateDemoStore(store);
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
            << "OddsDir=" << made.folders.odds << "\n";
    printTally(ctx.out, "total_", made.total);
    ctx.out << "meetings=" << made.meetings << "\n"
            << "store_files=" << made.storeFiles << "\n"
            << "store_bytes=" << made.storeBytes << "\n";
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.1f", seconds);
    ctx.out << "seconds=" << secs << "\n";
    return made.total.failed() ? 1 : 0;
}

}  // namespace velbrook::cli
