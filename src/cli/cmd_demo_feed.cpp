#include <charconv>
#include <chrono>
#include <ostream>

#include "demo/demo_feed.h"
#include "commands.h"
#include "core/text/dates.h"

namespace velbrook::cli {
namespace {

bool parseNumber(const std::string& text, long long lo, long long hi, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= lo && out <= hi;
}

}  // namespace

int runDemoFeed(Context& ctx) {
    demo::DemoOptions options;
    std::string out;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (i + 1 >= ctx.args.size()) {
            ctx.err << "velbrook-cli demo-feed: " << a << " needs a value\n";
            return 2;
        }
        const std::string& v = ctx.args[++i];
        long long n = 0;
        if (a == "--out") {
            out = v;
        } else if (a == "--date") {
            if (v.size() != 8 || !parseDate(v)) {
                ctx.err << "velbrook-cli demo-feed: --date takes a real date YYYYMMDD\n";
                return 2;
            }
            options.date = v;
        } else if (a == "--seed" && parseNumber(v, 0, (1LL << 62), n)) {
            options.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--weeks" && parseNumber(v, 0, 104, n)) {
            options.weeks = static_cast<int>(n);
        } else {
            ctx.err << "velbrook-cli demo-feed: bad option " << a << " " << v << "\n";
            return 2;
        }
    }
    if (out.empty() || options.date.empty()) {
        ctx.err << "usage: velbrook-cli demo-feed --out DIR --date YYYYMMDD [--seed N] [--weeks N]\n";
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    demo::DemoFeedSummary summary;
    std::string error;
    if (!demo::generateDemoFeed(options, out, summary, &error)) {
        ctx.err << "velbrook-cli demo-feed: " << error << "\n";
        return 1;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    ctx.out << "feed=" << out << "\nraces=" << summary.races << "\nhorses=" << summary.horses
            << "\nstored_files=" << summary.storedFiles << "\nrealtime_files=" << summary.realtimeFiles
            << "\nrecords=" << summary.records << "\nbytes=" << summary.bytes << "\nmilliseconds=" << ms << "\n";
    return 0;
}

}  // namespace velbrook::cli
