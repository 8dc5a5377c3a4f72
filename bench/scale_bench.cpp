/*
 * Pairs each window's operation on a large store with a raw floor from the same run: reading the
 * same files with plain POSIX calls, listing the same folders, or creating as many files. Scale
 * finds the subjects once, through a function-local static: the newest year and racing day, the
 * race whose runners have the most past runs, the horse with the most runs, a registration day and
 * its race with the most nominees, and the owner files. It also records the file lists each floor
 * reads. SCALE_OR_SKIP makes every benchmark skip when no store was found. The first download
 * leaves its file count in a global that the download floor, registered after it, reuses.
 */
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/acquisition/download/download_owner.h"
#include "core/acquisition/download/pdk_toku.h"
#include "core/app/main_window_data.h"
#include "core/app/open_session.h"
#include "core/app/session.h"
#include "core/meetings/owners_list.h"
#include "core/odds/odds_window.h"
#include "core/prediction/backtest.h"
#include "core/prediction/day_prediction.h"
#include "core/prediction/stat_tables.h"
#include "core/race/day_runners.h"
#include "core/race/horse_history.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"
#include "core/records/atomic_file.h"
#include "core/records/jv_tok.h"
#include "core/registrations/toku.h"
#include "core/store/store_layout.h"
#include "core/text/clock.h"
#include "feed/feed_jv_link.h"
#include "feed/feed_settings.h"

// Every window's work on a store of real size (velbrook-cli --home DIR demo --weeks 520), each beside
// its floor measured in the same run: reading the same files raw, or creating as many files raw.
// The store is named by VELBROOK_SCALE_HOME; without it every benchmark here skips.

namespace velbrook {
namespace {

namespace fs = std::filesystem;

// ---- Raw floors -------------------------------------------------------------------------

std::vector<std::string> filesOf(const std::string& folder, const std::string& prefix = {}) {
    // Lists only the regular files directly in one folder, not in its subfolders. The name must
    // start with the prefix; an empty prefix matches every name. A missing folder or any iteration
    // error ends the listing early, and a missing folder yields an empty list.
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(ec)) out.push_back(it->path().string());
    }
    // Sorted by full path, so callers see the files in name order and the ties in the searches
    // below resolve the same way on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Reads every byte of each file in 64 KiB chunks and returns the total, which DoNotOptimize keeps
// alive. A file that cannot be opened is skipped, and a read error ends that file at the bytes
// counted so far.
long long readRaw(const std::vector<std::string>& files) {
    long long bytes = 0;
    char buf[65536];
    for (const std::string& f : files) {
        const int fd = ::open(f.c_str(), O_RDONLY);
        if (fd < 0) continue;
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes += n;
        ::close(fd);
    }
    return bytes;
}

// Counts every entry that readdir returns in each folder, so "." and ".." are counted too. A
// folder that cannot be opened adds nothing.
int listRaw(const std::vector<std::string>& folders) {
    int entries = 0;
    for (const std::string& f : folders) {
        if (DIR* d = ::opendir(f.c_str())) {
            while (::readdir(d)) ++entries;
            ::closedir(d);
        }
    }
    return entries;
}

// Returns the number after a label in /proc/self/status, such as 123456 for a line "VmRSS:
// 123456 kB". atoll skips the spaces and stops at " kB". A missing label or an unreadable file
// gives 0.
long long rssKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::string(field).size());
    }
    return 0;
}

// ---- The store and its subjects, found once -------------------------------------------

struct Scale {
    // Set only at the end of the constructor, and only when both a race and a horse were found.
    // Any early return leaves it false.
    bool ok = false;
    std::string home, programFolder;
    Folders folders;
    Settings settings;
    std::string newestDay, newestYear;
    std::string raceKey;                 // this week's race whose runners have the most past runs
    double raceRuns = 0;                 // their mean
    std::vector<std::string> raceFiles;  // what its snapshot reads, for the floor
    std::string ketto;                   // the horse with the most runs
    int kettoRuns = 0;
    std::string tokuDay;
    std::string tokuFolder;  // the day's race folder, listed by the window
    std::vector<std::string> tokuFiles;
    std::string tokuRace;  // the day's race with the most nominees
    int tokuNominees = 0;
    std::vector<std::string> tokuRaceFiles, tokuRaceFolders;
    std::vector<std::string> ownerFiles;
    std::vector<std::string> dayFiles;  // the newest day's race files
    std::vector<std::string> yearFolders, allFolders;
    StatTables tables;
    std::string firstDay;

    Scale() {
        // With the variable unset or empty, nothing is searched and every benchmark skips.
        const char* env = std::getenv("VELBROOK_SCALE_HOME");
        if (!env || !*env) return;
        home = env;
        SessionOptions so;
        so.home = home;
        so.credentialsInMemory = true;
        OpenedSession opened = OpenSession(so);
        if (!opened.session) return;
        programFolder = opened.session->programFolder();
        folders = opened.session->folders();
        settings = opened.session->settings();
        std::vector<std::string> years;
        // Year folders are four-digit names, so sorting them as strings puts the newest year last.
        for (const auto& e : fs::directory_iterator(folders.race))
            if (e.is_directory()) years.push_back(e.path().filename().string());
        std::sort(years.begin(), years.end());
        if (years.empty()) return;
        newestYear = years.back();
        for (const std::string& y : years) {
            std::vector<std::string> days;
            // Full paths of every entry in the year, sorted, so allFolders runs from the oldest
            // day to the newest across all years.
            for (const auto& e : fs::directory_iterator(folders.race + y)) days.push_back(e.path().string());
            std::sort(days.begin(), days.end());
            for (const std::string& d : days) {
                allFolders.push_back(d);
                if (y == newestYear) yearFolders.push_back(d);
            }
        }
        // The store's earliest day folder, later used as the backtest's start.
        firstDay = fs::path(allFolders.front()).filename().string();
        // the newest racing day (the next weekend's registrations sort after it)
        for (auto it = yearFolders.rbegin(); it != yearFolders.rend(); ++it) {
            // Walking back from the last folder, the first one holding a race (RA) file is the
            // newest racing day.
            if (!filesOf(*it, "RA").empty()) {
                newestDay = fs::path(*it).filename().string();
                break;
            }
        }
        // Must come before findRace, which picks the chosen race's files out of this list.
        dayFiles = filesOf(folders.race + newestDay.substr(0, 4) + "/" + newestDay + "/");
        findRace();
        findHorse();
        findToku();
        ownerFiles = filesOf(folders.master + "BN/", "BN");
        tables = LoadStatTables(programFolder, ShippedTableFolders({}));
        ok = !raceKey.empty() && !ketto.empty();
    }

    // A horse's past runs are counted as the SE files in its folder. An unknown or empty pedigree
    // gives 0.
    int runsOf(const std::string& pedigree) const {
        const StorePath f = HorseFolder(folders, pedigree);
        return f ? static_cast<int>(filesOf(f.path, "SE").size()) : 0;
    }

    // Loads every race of the newest day and takes the mean number of past runs of its runners. A
    // runner without a record still counts, with 0 runs. For example, 16 runners with 160 runs in
    // all give a mean of 10. Only a strictly higher mean replaces the best so far, so on a tie the
    // race whose file name comes first is kept.
    void findRace() {
        for (const std::string& ra : filesOf(folders.race + newestDay.substr(0, 4) + "/" + newestDay + "/", "RA")) {
            // File names are "RA" followed by the 12-character race key, so the key starts at
            // offset 2.
            const std::string key = fs::path(ra).stem().string().substr(2, 12);
            const RaceState race = LoadRace(folders, settings, RaceDayDir(key), key);
            double total = 0;
            int n = 0;
            for (int i = 1; i <= race.RaceTosu; ++i) {
                total += runsOf(race.uma(i) ? race.uma(i)->KettoNo : "");
                ++n;
            }
            if (n && total / n > raceRuns) {
                raceRuns = total / n;
                raceKey = key;
                // The floor list is rebuilt for each new leader: the day's files whose path
                // contains the key, then every file in each runner's horse folder.
                raceFiles.clear();
                for (const std::string& f : dayFiles)
                    if (f.find(key) != std::string::npos) raceFiles.push_back(f);
                for (int i = 1; i <= race.RaceTosu; ++i) {
                    const StorePath hf = HorseFolder(folders, race.uma(i) ? race.uma(i)->KettoNo : "");
                    if (!hf) continue;
                    for (const std::string& f : filesOf(hf.path)) raceFiles.push_back(f);
                }
            }
        }
    }

    // Scans every horse folder under each UM subfolder and keeps the one with the most SE files.
    // Only a strictly larger count replaces the leader, so the first horse found keeps a tie.
    void findHorse() {
        std::error_code ec;
        for (fs::directory_iterator y(folders.master + "UM", ec), end; !ec && y != end; y.increment(ec)) {
            for (const auto& h : fs::directory_iterator(y->path())) {
                const std::string pedigree = h.path().filename().string();
                const int runs = static_cast<int>(filesOf(h.path().string(), "SE").size());
                if (runs > kettoRuns) {
                    kettoRuns = runs;
                    ketto = pedigree;
                }
            }
        }
    }

    // Uses the first day that ListTokuDays returns for the newest year and its TK registration
    // files. If there are no days, every toku field stays empty.
    void findToku() {
        const auto days = ListTokuDays(folders, newestYear);
        if (!days || days->empty()) return;
        tokuDay = days->front();
        tokuFolder = folders.race + tokuDay.substr(0, 4) + "/" + tokuDay + "/";
        tokuFiles = filesOf(tokuFolder, "TK");
        // the race with the most nominees, and every file of their horse folders
        for (const std::string& tk : tokuFiles) {
            JvTok tok;
            if (!tok.Jv_Open(tk)) continue;
            // The count field is clamped to the record's entry capacity. A non-numeric field gives
            // 0, so that file can never become the leader.
            const int nominees = std::min(std::atoi(tok.Tosu().c_str()), JvTok::kEntries);
            if (nominees <= tokuNominees) continue;
            tokuNominees = nominees;
            tokuRace = fs::path(tk).stem().string().substr(2, 12);
            // The registration file itself plus every horse-folder file of its nominees, and those
            // folders for the listing part of the floor.
            tokuRaceFiles = {tk};
            tokuRaceFolders.clear();
            for (int n = 1; n <= tokuNominees; ++n) {
                const StorePath hf = HorseFolder(folders, tok.UmaKetto(n));
                if (!hf) continue;
                for (const std::string& f : filesOf(hf.path)) tokuRaceFiles.push_back(f);
                tokuRaceFolders.push_back(hf.path);
            }
        }
    }
};

Scale& scale() {
    static Scale s;
    return s;
}

// Declares `s` in the calling benchmark and uses its `state` parameter, so it works only inside a
// benchmark function.
#define SCALE_OR_SKIP(s)                                                                     \
    Scale& s = scale();                                                                      \
    if (!s.ok) {                                                                             \
        state.SkipWithError("no store: set VELBROOK_SCALE_HOME to a demo --weeks 520 home"); \
        return;                                                                              \
    }

// ---- Main window: the day list ----------------------------------------------------------

void BM_DayList(benchmark::State& state, bool allMonths) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        // "00" asks for every month of the year; otherwise the month of the newest racing day is
        // used.
        auto days = ListMeetingDays(s.folders, s.newestYear, allMonths ? "00" : s.newestDay.substr(4, 2));
        benchmark::DoNotOptimize(days);
    }
}
BENCHMARK_CAPTURE(BM_DayList, month, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayList, all_months, true)->Unit(benchmark::kMillisecond);

// Floor: listing the year's day folders once each.
void BM_DayList_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    // The year's day folders plus the year folder itself, each listed once per iteration.
    std::vector<std::string> folders = s.yearFolders;
    folders.push_back(s.folders.race + s.newestYear);
    for (auto _ : state) benchmark::DoNotOptimize(listRaw(folders));
    state.counters["folders"] = static_cast<double>(folders.size());
}
BENCHMARK(BM_DayList_Floor)->Unit(benchmark::kMillisecond);

// ---- The race window --------------------------------------------------------------------

void BM_ShowRace(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        // Loading is inside the loop, so both the load and the window build are timed, matching a
        // floor that reads all of the race's files.
        const RaceState race = LoadRace(s.folders, s.settings, RaceDayDir(s.raceKey), s.raceKey);
        RaceWindowData data = ShowRace(s.folders, s.settings, race);
        benchmark::DoNotOptimize(data);
    }
    // The mean past runs of the chosen race, so results from stores of different sizes can be
    // compared.
    state.counters["mean_past_runs"] = s.raceRuns;
}
BENCHMARK(BM_ShowRace)->Unit(benchmark::kMillisecond);

void BM_ShowRace_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(s.raceFiles));
    state.counters["files"] = static_cast<double>(s.raceFiles.size());
}
BENCHMARK(BM_ShowRace_Floor)->Unit(benchmark::kMillisecond);

void BM_DayUma(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        DayUma day = LoadDayRunners(s.folders, s.newestDay);
        benchmark::DoNotOptimize(day);
    }
}
BENCHMARK(BM_DayUma)->Unit(benchmark::kMillisecond);

// Floor: the day's runner files.
void BM_DayUma_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    std::vector<std::string> se;
    for (const std::string& f : s.dayFiles)
        if (fs::path(f).filename().string().rfind("SE", 0) == 0) se.push_back(f);
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(se));
    state.counters["files"] = static_cast<double>(se.size());
}
BENCHMARK(BM_DayUma_Floor)->Unit(benchmark::kMillisecond);

void BM_FillAllRuns(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        Grid g = FillAllRuns(s.folders, s.ketto, "");
        benchmark::DoNotOptimize(g);
    }
    state.counters["runs"] = s.kettoRuns;
}
BENCHMARK(BM_FillAllRuns)->Unit(benchmark::kMillisecond);

void BM_FillAllRuns_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    // each past run and its race's programme record
    std::vector<std::string> files = filesOf(HorseFolder(s.folders, s.ketto).path, "SE");
    // `n` is fixed at the starting size, so the RA paths appended in the loop are not looked up
    // again themselves.
    for (std::size_t i = 0, n = files.size(); i < n; ++i) {
        // The race key is taken from 12 characters of the SE file name, starting at offset 12. A
        // race with no RA file adds nothing to the list.
        const std::string key = fs::path(files[i]).filename().string().substr(12, 12);
        if (const StorePath ra = RaceFilePath(s.folders, RaceArea::Race, "RA", key)) files.push_back(ra.path);
    }
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(files));
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_FillAllRuns_Floor)->Unit(benchmark::kMillisecond);

// ---- Registrations, owners, prediction ---------------------------------------------------

void BM_TokuDay(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        TokuDay day = LoadTokuDay(s.folders, s.tokuDay);
        benchmark::DoNotOptimize(day);
    }
}
BENCHMARK(BM_TokuDay)->Unit(benchmark::kMillisecond);

void BM_TokuDay_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    // The day's folder listed (which files are there) and its registrations read.
    for (auto _ : state) {
        // Listing the folder and reading its registrations are timed together in one iteration.
        benchmark::DoNotOptimize(listRaw({s.tokuFolder}));
        benchmark::DoNotOptimize(readRaw(s.tokuFiles));
    }
    state.counters["files"] = static_cast<double>(s.tokuFiles.size());
}
BENCHMARK(BM_TokuDay_Floor)->Unit(benchmark::kMillisecond);

// The window opening: its day list for the year (floor: BM_DayList_Floor, the same folders).
void BM_TokuDays(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) benchmark::DoNotOptimize(ListTokuDays(s.folders, s.newestYear));
}
BENCHMARK(BM_TokuDays)->Unit(benchmark::kMillisecond);

// A nominated race picked: every nominee completed with its master and past runs.
void BM_TokuRace(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    // Parsed once, outside the timed loop.
    const int year = std::stoi(s.newestYear);
    for (auto _ : state) {
        TokuRace race = ShowTokuRace(s.folders, s.tokuRace, year);
        benchmark::DoNotOptimize(race);
    }
    state.counters["nominees"] = s.tokuNominees;
}
BENCHMARK(BM_TokuRace)->Unit(benchmark::kMillisecond);

void BM_TokuRace_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        benchmark::DoNotOptimize(listRaw(s.tokuRaceFolders));
        benchmark::DoNotOptimize(readRaw(s.tokuRaceFiles));
    }
    state.counters["files"] = static_cast<double>(s.tokuRaceFiles.size());
}
BENCHMARK(BM_TokuRace_Floor)->Unit(benchmark::kMillisecond);

void BM_Owners(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        OwnersListing l = ListOwners(s.folders);
        benchmark::DoNotOptimize(l);
    }
    state.counters["owners"] = static_cast<double>(s.ownerFiles.size());
}
BENCHMARK(BM_Owners)->Unit(benchmark::kMillisecond);

void BM_Owners_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(s.ownerFiles));
}
BENCHMARK(BM_Owners_Floor)->Unit(benchmark::kMillisecond);

void BM_DayPrediction(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        DayPrediction p = BuildDayPrediction(s.folders, s.tables, s.newestDay.substr(0, 4), s.newestDay.substr(4, 2),
                                             s.newestDay.substr(6, 2));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_DayPrediction)->Unit(benchmark::kMillisecond);

void BM_DayPrediction_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(s.dayFiles));
    state.counters["files"] = static_cast<double>(s.dayFiles.size());
}
BENCHMARK(BM_DayPrediction_Floor)->Unit(benchmark::kMillisecond);

// Ten years tested race by race.
void BM_Backtest(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    BacktestOptions o;
    o.from = s.firstDay;
    o.to = s.newestDay;
    // When the stat tables cannot cover the range, the refusal text becomes the skip reason and
    // nothing runs.
    const std::string refused = BacktestRefusal(s.tables, o.from, o.to);
    if (!refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    long long races = 0;
    for (auto _ : state) {
        BacktestResult r = RunBacktest(s.folders, s.tables, o);
        // Keeps the race count from the last iteration for the counter below.
        races = r.races;
        benchmark::DoNotOptimize(r);
    }
    state.counters["races"] = static_cast<double>(races);
}
// A single real-time iteration, because one pass over ten years is long and bound by file I/O.
BENCHMARK(BM_Backtest)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Floor: every race-tree file the ten years hold, read once.
void BM_Backtest_Floor(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    long long files = 0;
    for (auto _ : state) {
        // Each folder is listed inside the timed loop, so the floor covers the listing as well as
        // the reads.
        for (const std::string& d : s.allFolders) {
            const std::vector<std::string> f = filesOf(d);
            files += static_cast<long long>(f.size());
            benchmark::DoNotOptimize(readRaw(f));
        }
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_Backtest_Floor)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// ---- Memory with the race and odds windows open --------------------------------------------

void BM_MemoryRaceAndOdds(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    for (auto _ : state) {
        const RaceState race = LoadRace(s.folders, s.settings, RaceDayDir(s.raceKey), s.raceKey);
        const RaceWindowData data = ShowRace(s.folders, s.settings, race);
        const OddsWindowData odds = BuildOddsWindow(race, OddsWindowOptions{});
        // Sampled while the race, its window data and the odds window are all still alive, so
        // resident memory includes them. VmHWM is the process's peak.
        state.counters["rss_mb"] = static_cast<double>(rssKb("VmRSS:")) / 1024.0;
        state.counters["peak_mb"] = static_cast<double>(rssKb("VmHWM:")) / 1024.0;
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(odds);
    }
}
BENCHMARK(BM_MemoryRaceAndOdds)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The first full download into an empty store -----------------------------------------

class NullObserver final : public DownloadObserver {
  public:
    // Discards panel updates and messages, so reporting costs nothing during the download.
    void setPanel(int, const std::string&) override {}
    void showMessage(const std::string&, MessageIcon) override {}
};
class NoSleep final : public Sleeper {
  public:
    // Returns at once, so no wait inside the download adds to the measured time.
    void sleepMs(int) override {}
};

// The weeks downloaded: a year of the ten (every record of it a file of its own), so that one
// iteration stays within minutes; VELBROOK_SCALE_DOWNLOAD_FROM (yyyymmdd) chooses another start.
std::string downloadFrom(const Scale& s) {
    // An environment value wins. Otherwise the start is the newest racing day's month and day in
    // the year before it: a newest day of yyyymmdd gives (yyyy-1)mmdd.
    if (const char* f = std::getenv("VELBROOK_SCALE_DOWNLOAD_FROM"); f && *f) return f;
    return std::to_string(std::stoi(s.newestDay.substr(0, 4)) - 1) + s.newestDay.substr(4, 4);
}

fs::path scratch() {
    const char* t = std::getenv("VELBROOK_SCALE_SCRATCH");
    // The variable picks the scratch root; without it, a fixed folder under /tmp is used.
    return fs::path(t && *t ? t : "/tmp/velbrook-scale/scratch");
}

// Zero until BM_FirstDownload has run.
long long g_downloadFiles = 0;

void BM_FirstDownload(benchmark::State& state) {
    SCALE_OR_SKIP(s);
    const fs::path root = scratch() / "download";
    // Race, master and odds folders under the scratch root, each ending in "/", because other code
    // appends names to these strings directly.
    const Folders target{(root / "RACE").string() + "/", (root / "MASTER").string() + "/",
                         (root / "ODDS").string() + "/", "", ""};
    for (auto _ : state) {
        // Clearing the old tree, the sync and the link setup are left out of the timing. The sync
        // flushes earlier writes, so they do not land inside the measured download.
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(root, ec);
        ::sync();
        FeedJvLink link(feedSettingsPath(s.programFolder));
        NullObserver observer;
        NoSleep sleeper;
        FixedClock clock(LocalDateTime{2100, 1, 1, 0, 0, 0});
        DownloadEnvironment env{link, observer, sleeper, clock, target, s.programFolder};
        link.JVInit("SA000000/SD000000/Velbrook/Ver.7.8.0");
        state.ResumeTiming();
        pdkTOKU toku(env);
        toku.setWritesMeetingFile(false);
        // Six zeros are appended to the yyyymmdd start before it is passed to the open.
        toku.JvOpen(downloadFrom(s) + "000000", "RACE", 1);
        // Stored so that the raw floor creates the same number of files.
        g_downloadFiles = toku.tally().files;
        state.counters["files"] = static_cast<double>(toku.tally().files);
    }
}
BENCHMARK(BM_FirstDownload)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Floor: as many files of a record's size created raw (open, write, close) in day folders of 500;
// with `synced` the run ends with one flush of the file system, as the download's does.
void BM_FirstDownload_Floor(benchmark::State& state, bool synced) {
    SCALE_OR_SKIP(s);
    const fs::path root = scratch() / "raw";
    // Falls back to 60000 files when the download has not run or created nothing.
    const long long files = g_downloadFiles ? g_downloadFiles : 60000;
    const std::string record(557, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(root, ec);
        ::sync();
        state.ResumeTiming();
        std::string folder;
        for (long long i = 0; i < files; ++i) {
            // A new folder begins every 500 files: files 0 to 499 go in folder "0", and file 500
            // starts folder "1".
            if (i % 500 == 0) {
                folder = (root / std::to_string(i / 500)).string() + "/";
                fs::create_directories(folder);
            }
            const std::string path = folder + "f" + std::to_string(i) + ".txt";
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // A file that cannot be created is skipped without counting as a failure.
            if (fd < 0) continue;
            benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
            ::close(fd);
        }
        // One flush after all files are created, inside the timed region, as the download ends.
        if (synced) SyncFileSystem(root);
    }
    state.counters["files"] = static_cast<double>(files);
}
// Two registrations: the creations alone, and the creations followed by the flush.
BENCHMARK_CAPTURE(BM_FirstDownload_Floor, raw, false)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstDownload_Floor, raw_then_synced, true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace velbrook
