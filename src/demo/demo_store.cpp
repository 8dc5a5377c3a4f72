#include "demo/demo_store.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/acquisition/download/download_owner.h"
#include "core/app/open_session.h"
#include "core/app/settings.h"
#include "core/records/atomic_file.h"
#include "core/store/store_layout.h"
#include "core/text/dates.h"
#include "demo/demo_bets.h"
#include "demo/demo_feed.h"
#include "feed/feed_format.h"
#include "feed/feed_jv_link.h"
#include "feed/feed_settings.h"
#include "feed/feed_writer.h"

namespace velbrook::demo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoFeedFolder = "demo-feed";
// Folders of a demo store, inside the program folder (used when the settings name none).
constexpr std::array<const char*, 5> kDemoFolders{"JRA-VAN/RACE/", "JRA-VAN/MASTER/", "JRA-VAN/ODDS/", "BET/", "LOG/"};

// Beside the feed: the options of a feed written to its end.
constexpr const char* kFeedDoneMarker = "demo-feed.done";

std::string feedSignature(const DemoOptions& o) {
    return "date=" + o.date + "\nseed=" + std::to_string(o.seed) + "\nweeks=" + std::to_string(o.weeks) +
           "\nhorses=" + std::to_string(o.horses) + "\nlong=" + (o.longHistory ? "1" : "0") + "\n";
}

std::string stampOf(const LocalDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// The moment the demo store is filled at: the Monday after the racing weekend, 13:00, when every
// race is run, its results and final odds published and the week's changes announced; the real
// time instead when that is later. Both the stand-in's feed clock and the program's clock show
// it, so "today" agrees on both sides.
LocalDateTime demoMoment(const DemoWorld& world, const LocalDateTime& now) {
    const auto sunday = parseDate(world.sunday);
    const CivilDate monday = civilFromDays(daysFromCivil(*sunday) + 1);
    const LocalDateTime moment{monday.year, monday.month, monday.day, 13, 0, 0};
    return now > moment ? now : moment;
}

void addSizeOf(const std::string& folder, DemoStoreResult& result) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            ++result.storeFiles;
            result.storeBytes += static_cast<long long>(it->file_size(ec));
        }
    }
}

// An observer for a run nobody watches.
class SilentObserver final : public DownloadObserver {
  public:
    void setPanel(int, const std::string&) override {}
    void showMessage(const std::string&, MessageIcon) override {}
};

SessionOptions sessionOptions(const DemoStoreOptions& options, const std::optional<LocalDateTime>& now) {
    SessionOptions s;
    s.home = options.home;
    // Downloads never need the credentials.
    s.credentialsInMemory = true;
    s.now = now;
    s.createProgramFolder = true;
    s.warn = options.warn;
    return s;
}

// What the companion tool adds: the hill-gallop training of the feed, one file per record in the
// horse's folder, which the service's downloads do not store. Returns the files it could not write.
long long fileHillWork(const fs::path& feed, const Folders& folders) {
    long long failures = 0;
    for (const StoredFileInfo& f : listStoredFiles(feed, "RCVN")) {
        std::string bytes;
        if (!readWholeFile(f.path, bytes)) continue;
        for (const std::string& record : splitFeedRecords(bytes)) {
            if (record.size() < 60 || record.compare(0, 2, "HC") != 0) continue;
            const std::string ketto = record.substr(24, 10);
            const StorePath folder = HorseFolder(folders, ketto);
            if (!folder) continue;
            std::error_code ec;
            fs::create_directories(folder.path, ec);
            // Named by horse, day and time, so that a listing sorts them by time.
            const std::string name = "HC" + ketto + record.substr(12, 8) + record.substr(20, 4) + ".txt";
            if (!writeFileAtomic(fs::path(folder.path) / name, record)) ++failures;
        }
    }
    return failures;
}

}  // namespace

DemoStoreResult CreateDemoStore(const DemoStoreOptions& options) {
    DemoStoreResult result;
    const LocalDateTime today = options.now ? *options.now : SystemClock().now();
    DemoOptions worldOptions = options.world;
    worldOptions.date = yyyymmdd(today.date());
    if (std::string problem = DemoDateProblem(worldOptions.date); !problem.empty()) {
        result.error = std::move(problem);
        return result;
    }

    // The program folder and its settings, with the store inside the program folder unless the
    // settings already name folders.
    OpenedSession setup = OpenSession(sessionOptions(options, options.now));
    if (!setup.session) {
        result.error = setup.error;
        return result;
    }
    const std::string programFolder = setup.session->programFolder();
    IniFile& ini = setup.session->ini();
    for (std::size_t i = 0; i < kDirKeys.size(); ++i) {
        if (ini.ReadIni("Dir Directory", kDirKeys[i]).empty() &&
            !ini.WriteIni("Dir Directory", kDirKeys[i], kDemoFolders[i])) {
            result.error = "cannot write the settings file: " + ini.lastError();
            return result;
        }
    }

    // The feed: kept when a run with the same options wrote it to its end.
    result.feed = fs::path(programFolder) / kDemoFeedFolder;
    const fs::path marker = fs::path(programFolder) / kFeedDoneMarker;
    const std::string wanted = feedSignature(worldOptions);
    auto tell = [&options](const std::string& what) {
        if (options.progress) options.progress(what);
    };
    auto stopAsked = [&options] { return options.stop && options.stop->load(); };
    tell("building the world: " + std::to_string(worldOptions.weeks) + " weeks");
    const DemoWorld world = buildDemoWorld(worldOptions);
    std::string done;
    if (readWholeFile(marker, done) && done == wanted) {
        tell("the feed is complete from an earlier run: kept");
    } else {
        std::error_code ec;
        fs::remove(marker, ec);
        fs::remove_all(result.feed, ec);
        DemoFeedSummary feedSummary;
        const auto feedProgress = [&](int day, int total) {
            if (day % 20 == 0) tell("writing the feed: day " + std::to_string(day) + " of " + std::to_string(total));
            return !stopAsked();
        };
        if (!writeDemoFeed(world, FeedWriter(result.feed), feedSummary, &result.error, feedProgress)) {
            // A feed stopped short has no marker: the next run writes it again.
            if (stopAsked()) {
                result.error.clear();
                result.stopped = true;
            } else if (result.error.empty()) {
                result.error = "cannot write the demo feed";
            }
            return result;
        }
        if (!writeFileAtomic(marker, wanted, &result.error)) return result;
    }
    result.races = static_cast<int>(world.races.size());
    result.horses = static_cast<int>(world.horses.size());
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
    if (!saveFeedSettings(feedIni, feedSettings, &result.error)) {
        if (result.error.empty()) result.error = "cannot write " + feedIni.string();
        return result;
    }
    result.feedClock = feedSettings.clock;

    // The downloads, run at the demo moment.
    OpenedSession opened = OpenSession(sessionOptions(options, moment));
    if (!opened.session) {
        result.error = opened.error;
        return result;
    }
    Session& session = *opened.session;
    FeedJvLink link(feedSettingsPath(programFolder));
    SilentObserver silent;
    SystemSleeper sleeper;
    DownloadEnvironment env{
        link,         options.observer ? *options.observer : silent, sleeper, session.clock(), session.folders(),
        programFolder};
    DownloadFlows flows(env);
    // A stop asked for while a download runs ends it before its next record (every record
    // stored so far stays, and the next run skips it).
    std::mutex watchMutex;
    std::condition_variable watchWake;
    bool downloadsDone = false;
    std::thread stopWatch;
    if (options.stop) {
        stopWatch = std::thread([&] {
            std::unique_lock lock(watchMutex);
            while (!downloadsDone) {
                // Again at each tick: a flow starting just then clears an earlier request.
                if (stopAsked()) flows.StopMode();
                watchWake.wait_for(lock, std::chrono::milliseconds(50));
            }
        });
    }
    const std::string sid = session.identity().SoftwareId;
    auto step = [&](const char* name, const auto& run) {
        if (stopAsked()) {
            result.stopped = true;
            return;
        }
        const FlowResult r = run();
        if (r.meetings) session.setMeetings(*r.meetings);
        if (options.stepDone) options.stepDone(name, r);
        result.total.tally += r.tally;
        if (r.end != DownloadEnd::Completed) result.total.end = r.end;
        if (stopAsked()) result.stopped = true;
    };
    if (flows.OpenDownloadWindow(sid, session.meetings()) != 0) ++result.total.tally.errors;
    step("week-supplement", [&] { return flows.PressButton(PdkButton::WeekSupplement, session.meetings()); });
    const std::string from = world.days.empty() ? worldOptions.date : world.days.front().date;
    step("history", [&] { return flows.History(sid, from); });
    step("odds", [&] { return flows.PressButton(PdkButton::Odds, session.meetings()); });
    step("results", [&] { return flows.PressButton(PdkButton::Results, session.meetings()); });
    step("changes", [&] { return flows.ChangesUpdate(sid); });
    step("owners", [&] { return flows.OwnersDownload(sid, false); });
    if (stopWatch.joinable()) {
        {
            std::lock_guard lock(watchMutex);
            downloadsDone = true;
        }
        watchWake.notify_all();
        stopWatch.join();
    }
    if (result.stopped) return result;
    result.total.tally.errors += fileHillWork(result.feed, session.folders());

    result.folders = session.folders();
    // The user's bets of the weekend: a bet file and the betting software's vote logs.
    const DemoBetsResult bets = writeDemoBets(world, result.folders);
    if (!bets.error.empty()) {
        result.error = "cannot write the demo bets: " + bets.error;
        return result;
    }
    result.betFile = bets.betFile;
    result.voteLogs = bets.logs;
    for (const std::string& f : {result.folders.race, result.folders.master, result.folders.odds}) addSizeOf(f, result);
    result.meetings = session.meetings().Count();
    return result;
}

}  // namespace velbrook::demo
