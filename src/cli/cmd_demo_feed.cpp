/*
 * Implements the demo-feed subcommand, which writes a generated feed into a folder, and the --seed
 * and --weeks options it shares with demo. runDemoFeed calls generateDemoFeed with a progress
 * callback. On success it prints the summary counts and the elapsed milliseconds as key=value
 * lines.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <memory>
#include <ostream>

#include "commands.h"
#include "core/text/dates.h"
#include "demo/demo_feed.h"

namespace velbrook::cli {

namespace {
// The highest week count that still gives a short history.
constexpr long long kShortHistoryWeeks = 104;
}

void addDemoOptions(CLI::App& sub, demo::DemoOptions& options) {
    addCountOption(
        sub, "--seed", [&options](long long n) { options.seed = static_cast<std::uint64_t>(n); }, 0, 1LL << 62,
        "the generator's seed: the same seed, the same feed (default 1)");
    addCountOption(
        sub, "--weeks",
        [&options](long long n) {
            options.weeks = static_cast<int>(n);
            // For example, --weeks 104 leaves longHistory false and 105 sets it.
            options.longHistory = n > kShortHistoryWeeks;
        },
        0, 1040,
        "weeks of results before the racing week (default 26); more than 104 make years of racing, with "
        "horses foaled, raced and retired and riders starting and retiring");
}

struct DemoFeedArgs {
    std::string out;
    demo::DemoOptions options;
};

int runDemoFeed(Context& ctx, const DemoFeedArgs& args) {
    const demo::DemoOptions& options = args.options;
    const std::string& out = args.out;
    // An empty --out is refused with status 2, as a usage error.
    if (out.empty()) {
        ctx.err << "velbrook-cli demo-feed: --out needs a folder\n";
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    demo::DemoFeedSummary summary;
    std::string error;
    const bool tty = ::isatty(STDERR_FILENO) == 1;
    // Only every 20th day is reported; on a terminal "\r" keeps the count on one line, elsewhere
    // each report gets its own line.
    const auto progress = [&ctx, tty](int done, int total) {
        if (done % 20 == 0)
            ctx.err << "writing the feed: day " << done << " of " << total << (tty ? "\r" : "\n") << std::flush;
        return true;
    };
    // On failure error holds the reason and the status is 1; the summary is printed only on
    // success.
    if (!demo::generateDemoFeed(options, out, summary, &error, progress)) {
        ctx.err << "velbrook-cli demo-feed: " << error << "\n";
        return 1;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    ctx.out << "feed=" << out << "\nraces=" << summary.races << "\nhorses=" << summary.horses
            << "\nstored_files=" << summary.storedFiles << "\nrealtime_files=" << summary.realtimeFiles
            << "\nrecords=" << summary.records << "\nbytes=" << summary.bytes << "\nmilliseconds=" << ms << "\n";
    return 0;
}

void addDemoFeedCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<DemoFeedArgs>();
    demo::DemoOptions& o = args->options;
    CLI::App* sub =
        addSubcommand(app, "demo-feed", "write a deterministic demo feed of a racing week and its earlier weeks");
    sub->add_option("--out", args->out, "the folder to write the feed into")->required()->type_name("DIR");
    sub->add_option("--date", o.date, "a day of the racing week")
        ->required()
        ->type_name("YYYYMMDD")
        ->check(CLI::Validator(
            [](std::string& v) {
                // An empty string accepts the value and any other text is the message shown. The
                // value must be exactly eight characters that parseDate accepts.
                return v.size() == 8 && parseDate(v) ? std::string() : "expects a real date YYYYMMDD, got '" + v + "'";
            },
            ""));
    addDemoOptions(*sub, o);
    // As in the other commands, the callback only stores the closure, and runDemoFeed runs later
    // with the Context.
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runDemoFeed(ctx, *args); }; });
}

}  // namespace velbrook::cli
