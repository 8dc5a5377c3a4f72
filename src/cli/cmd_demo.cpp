#include <CLI/CLI.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "demo/demo_feed.h"
#include "demo/demo_world.h"
#include "feed/feed_settings.h"
#include "feed/feed_writer.h"
#include "core/app/settings.h"
#include "commands.h"
#include "download_support.h"
#include "core/text/dates.h"

namespace velbrook::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoFeedFolder = "demo-feed";
// Folders of a demo store, inside the program folder (used when the settings name none).
constexpr std::array<const char*, 5> kDemoFolders{"JRA-VAN/RACE/", "JRA-VAN/MASTER/", "JRA-VAN/ODDS/", "BET/", "LOG/"};

std::string stampOf(const LocalDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// The moment the demo store is filled at: the Monday after the racing weekend, 13:00, when every
// race is run, its results and final odds published and the week's changes announced; the real
// time instead when that is later. Both the stand-in's feed clock and the program's clock show
// it, so "today" agrees on both sides.
LocalDateTime demoMoment(const demo::DemoWorld& world, const LocalDateTime& now) {
    const auto sunday = parseDate(world.sunday);
    const CivilDate monday = civilFromDays(daysFromCivil(*sunday) + 1);
    const LocalDateTime moment{monday.year, monday.month, monday.day, 13, 0, 0};
    return now > moment ? now : moment;
}

struct StoreSize {
    long long files = 0;
    long long bytes = 0;
};

StoreSize sizeOf(const std::string& folder) {
    StoreSize s;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            ++s.files;
            s.bytes += static_cast<long long>(it->file_size(ec));
        }
    }
    return s;
}

}  // namespace

struct DemoArgs {
    std::optional<LocalDateTime> now;
    demo::DemoOptions options;
};

// A full demo store in one go: writes a demo feed of this week's racing weekend (and the weeks
// before it) into the program folder, points the stand-in at it and runs the downloads a user
// would: this week with the supplement, the history, live odds, live results, the race-day
// changes and the owners' colours.
int runDemo(Context& ctx, const DemoArgs& args) {
    const std::optional<LocalDateTime>& now = args.now;
    demo::DemoOptions options = args.options;
    const auto started = std::chrono::steady_clock::now();
    const LocalDateTime today = now ? *now : SystemClock().now();
    options.date = yyyymmdd(today.date());

    // The program folder and its settings, with the store inside the program folder unless the
    // settings already name folders.
    auto setup = DownloadRun::open(ctx, now, "demo");
    if (!setup) return 1;
    const std::string programFolder = setup->session().programFolder();
    IniFile& ini = setup->session().ini();
    for (std::size_t i = 0; i < kDirKeys.size(); ++i) {
        if (ini.ReadIni("Dir Directory", kDirKeys[i]).empty() &&
            !ini.WriteIni("Dir Directory", kDirKeys[i], kDemoFolders[i])) {
            ctx.err << "velbrook-cli demo: cannot write the settings file: " << ini.lastError() << "\n";
            return 1;
        }
    }

    // The feed.
    const fs::path feed = fs::path(programFolder) / kDemoFeedFolder;
    std::error_code ec;
    fs::remove_all(feed, ec);
    const demo::DemoWorld world = demo::buildDemoWorld(options);
    demo::DemoFeedSummary feedSummary;
    std::string error;
    if (!demo::writeDemoFeed(world, FeedWriter(feed), feedSummary, &error)) {
        ctx.err << "velbrook-cli demo: " << error << "\n";
        return 1;
    }
    const LocalDateTime moment = demoMoment(world, today);

    // The stand-in serves it, as of the demo moment, without faults or waiting.
    const fs::path feedIni = feedSettingsPath(programFolder);
    FeedSettings feedSettings = loadFeedSettings(feedIni);
    feedSettings.feedFolder = kDemoFeedFolder;
    feedSettings.serviceKey = ServiceKeyState::Ok;
    feedSettings.speed = 0;
    feedSettings.clock = stampOf(moment);
    feedSettings.damaged.clear();
    feedSettings.failAfter = 0;
    feedSettings.statusFailCode = 0;
    if (!saveFeedSettings(feedIni, feedSettings, &error)) {
        ctx.err << "velbrook-cli demo: " << error << "\n";
        return 1;
    }

    // The downloads, run at the demo moment.
    auto run = DownloadRun::open(ctx, moment, "demo");
    if (!run) return 1;
    const std::string sid = run->session().identity().SoftwareId;
    DownloadFlows flows(run->environment());
    FlowResult total;
    auto step = [&](const char* name, const FlowResult& r) {
        run->observer().clearLine();
        ctx.out << name << ": records=" << r.tally.records << " stored=" << r.tally.stored
                << " skipped=" << r.tally.skipped << " files=" << r.tally.files << " errors=" << r.tally.errors
                << " end=" << endName(r.end) << "\n"
                << std::flush;
        total.tally += r.tally;
        if (r.end != DownloadEnd::Completed) total.end = r.end;
    };
    if (flows.OpenDownloadWindow(sid) != 0) ++total.tally.errors;
    step("week-supplement", flows.PressButton(PdkButton::WeekSupplement));
    const std::string from = world.days.empty() ? options.date : world.days.front().date;
    step("history", flows.History(sid, from));
    step("odds", flows.PressButton(PdkButton::Odds));
    step("results", flows.PressButton(PdkButton::Results));
    step("changes", flows.ChangesUpdate(sid));
    step("owners", flows.OwnersDownload(sid, false));

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Folders& folders = run->session().folders();
    StoreSize store;
    for (const std::string& f : {folders.race, folders.master, folders.odds}) {
        const StoreSize s = sizeOf(f);
        store.files += s.files;
        store.bytes += s.bytes;
    }
    ctx.out << "feed=" << feed.string() << "\n"
            << "feed_clock=" << feedSettings.clock << "\n"
            << "races=" << feedSummary.races << "\n"
            << "horses=" << feedSummary.horses << "\n"
            << "RaceDir=" << folders.race << "\n"
            << "MasterDir=" << folders.master << "\n"
            << "OddsDir=" << folders.odds << "\n";
    printTally(ctx.out, "total_", total);
    ctx.out << "meetings=" << run->session().meetings().Count() << "\n"
            << "store_files=" << store.files << "\n"
            << "store_bytes=" << store.bytes << "\n";
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.1f", seconds);
    ctx.out << "seconds=" << secs << "\n";
    return total.failed() ? 1 : 0;
}

void addDemoCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<DemoArgs>();
    CLI::App* sub = addSubcommand(
        app, "demo", "generate a demo feed for today and download it all: a full store in one command");
    addNowOption(*sub, args->now);
    addDemoOptions(*sub, args->options);
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runDemo(ctx, *args); }; });
}

}  // namespace velbrook::cli
