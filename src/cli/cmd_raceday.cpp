/*
 * Implements the raceday command, which runs the race-day schedule without a window. runRaceDay
 * opens a DownloadRun and picks the system clock or, with --now, a fixed clock that a
 * SteppingWaiter advances. It wires the feed link, sleeper and folders into a DownloadEnvironment
 * and builds a RaceDayRunner from it. With --plan it only lists the planned fetches; otherwise Run
 * performs them and calls PrintingListener once per fetch, whose counters feed the closing summary
 * line.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "commands.h"
#include "core/acquisition/raceday/raceday_runner.h"
#include "core/app/session.h"
#include "download_support.h"

namespace velbrook::cli {
namespace {

const char* kindName(RaceDayFetchKind kind) {
    switch (kind) {
        case RaceDayFetchKind::Changes:
            return "changes";
        case RaceDayFetchKind::Odds:
            return "odds";
        case RaceDayFetchKind::Results:
            return "results";
    }
    // Reached only for a value outside the listed enumerators; endText falls back the same way.
    return "?";
}

const char* endText(RaceDayEnd end) {
    switch (end) {
        case RaceDayEnd::Finished:
            return "finished";
        case RaceDayEnd::Until:
            return "until";
        case RaceDayEnd::Paused:
            return "paused";
        case RaceDayEnd::Stopped:
            return "stopped";
        case RaceDayEnd::NoRaces:
            return "no-races";
    }
    return "?";
}

std::string fetchText(const PlannedFetch& f) {
    // The line holds the kind and the key, and for a results fetch also the races it covers.
    std::string line = std::string(kindName(f.kind)) + " " + f.key;
    if (f.kind == RaceDayFetchKind::Results) {
        line += " races=";
        // Each race keeps its text from the ninth character on, joined by commas; for a race key
        // YYYYMMDDJJRR that is the JJRR part.
        for (std::size_t i = 0; i < f.races.size(); ++i) line += (i ? "," : "") + f.races[i].substr(8);
    }
    return line;
}

class PrintingListener final : public RaceDayListener {
  public:
    PrintingListener(Context& ctx, TerminalObserver& observer, const RaceDaySettings& settings)
        : m_ctx(ctx), m_observer(observer), m_settings(settings) {}
    void fetched(const RaceDayFetchReport& r) override {
        // The observer's progress line is cleared first, so the report line does not run into it.
        m_observer.clearLine();
        ++fetches;
        std::ostream& out = m_ctx.out;
        out << MinuteText(MinuteOfDay(r.at)) << " " << fetchText(r.fetch);
        if (r.succeeded) {
            out << " ok stored=" << r.tally.stored;
            if (r.fetch.kind == RaceDayFetchKind::Changes) out << " notices=" << r.notices.size();
        } else {
            ++errors;
            out << " error " << r.error
                << " retry=" << MinuteText(MinuteOfDay(r.at) + std::max(1, m_settings.retryDelay));
        }
        out << "\n";
        for (const ChangeNotice& n : r.notices) out << "  notice " << ChangeNoticeText(n) << "\n";
        notices += static_cast<long long>(r.notices.size());
        // Output is flushed after every fetch, so each line appears as it happens during a long
        // run.
        out << std::flush;
    }
    // Running totals that runRaceDay reads for its end line.
    long long fetches = 0, errors = 0, notices = 0;

  private:
    Context& m_ctx;
    TerminalObserver& m_observer;
    const RaceDaySettings& m_settings;
};

}  // namespace

struct RaceDayArgs {
    int interval = 10;
    std::optional<std::string> until;
    std::optional<LocalDateTime> now;
    bool plan = false;
};

// Race-day mode without a window: the day's plan run through the download flows, one line per
// fetch. With --now the day is replayed at speed: the clock jumps to each planned fetch and
// the stand-in's clock (when it follows the system's) jumps with it.
int runRaceDay(Context& ctx, const RaceDayArgs& args) {
    auto run = DownloadRun::open(ctx, args.now, "raceday");
    if (!run) return 1;
    Session& session = run->session();
    // -1 means no stop time; the option check already requires MinuteOf to return 0 or more for
    // --until.
    const int until = args.until ? MinuteOf(*args.until) : -1;

    std::unique_ptr<Clock> ownClock;
    // A non-owning pointer to the fixed clock, kept so the stepping waiter can advance it;
    // ownClock owns the clock.
    FixedClock* stepping = nullptr;
    if (args.now) {
        auto fixed = std::make_unique<FixedClock>(*args.now);
        stepping = fixed.get();
        ownClock = std::move(fixed);
    } else {
        ownClock = std::make_unique<SystemClock>();
    }
    // Feed time that follows ownClock; the link uses it only when --now is given, and otherwise
    // uses the system's feed time.
    FollowingFeedTime feedTime(*ownClock);
    FeedJvLink link(feedSettingsPath(session.programFolder()),
                    args.now ? static_cast<const FeedTime&>(feedTime) : systemFeedTime());
    SystemSleeper sleeper;
    DownloadEnvironment env{link, run->observer(), sleeper, *ownClock, session.folders(), session.programFolder()};
    RaceDaySettings settings;
    settings.interval = args.interval;
    RaceDayRunner runner(env, session.identity().SoftwareId, settings);

    if (args.plan) {
        const std::vector<PlannedFetch> plan = runner.Plan(session.meetings());
        for (const PlannedFetch& f : plan) {
            // The listing stops at the first fetch whose minute is at or past --until.
            if (until >= 0 && f.minute >= until) break;
            ctx.out << MinuteText(f.minute) << " " << fetchText(f) << "\n";
        }
        // The count covers the whole plan, including fetches cut off by --until.
        ctx.out << "date=" << TodayText(*ownClock) << " planned=" << plan.size() << "\n";
        return 0;
    }

    PrintingListener listener(ctx, run->observer(), runner.settings());
    std::unique_ptr<RaceDayWaiter> waiter;
    // With --now, the waiter advances the fixed clock to each fetch instead of sleeping.
    if (stepping) {
        waiter = std::make_unique<SteppingWaiter>(*stepping);
    } else {
        waiter = std::make_unique<SleepingWaiter>(*ownClock, sleeper);
    }
    const RaceDayEnd end = runner.Run(session.meetings(), listener, *waiter, until);
    run->observer().clearLine();
    // NoRaces is the only end treated as a failure (exit 1); every other end prints the summary
    // and exits 0.
    if (end == RaceDayEnd::NoRaces) {
        ctx.err << "velbrook-cli raceday: no race with a post time on " << TodayText(*ownClock)
                << " in the meeting table (download the week first)\n";
        return 1;
    }
    ctx.out << "end=" << endText(end) << " fetches=" << listener.fetches << " errors=" << listener.errors
            << " notices=" << listener.notices << "\n";
    return 0;
}

void addRaceDayCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<RaceDayArgs>();
    CLI::App* sub = addSubcommand(app, "raceday",
                                  "race-day mode: fetch every race's odds, the results and the changes of today on a "
                                  "schedule, one line per fetch");
    addCountOption(
        *sub, "--interval", [args](long long v) { args->interval = static_cast<int>(v); }, 1, 60,
        "minutes between odds fetches until 15 minutes before a race (default 10; every 2 minutes after that)");
    addCheckedOption(
        *sub, "--until", args->until, "HH:MM", [](const std::string& v) { return MinuteOf(v) >= 0; },
        "a time of day HH:MM", "stop at this time of day");
    sub->add_flag("--plan", args->plan, "print the plan from now on without fetching");
    addNowOption(*sub, args->now);
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runRaceDay(ctx, *args); }; });
}

}  // namespace velbrook::cli
