#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/open_session.h"
#include "core/app/session.h"
#include "core/database/name_index.h"
#include "core/database/sqlite_db.h"
#include "core/database/store_export.h"
#include "support/temp_dir.h"

// The database export and the name search on a store of real size (velbrook-cli --home DIR demo
// --weeks N), named by VELBROOK_SCALE_HOME; without it every benchmark here skips. Each beside its
// floor in the same run: reading every file of the store raw.

namespace velbrook {
namespace {

namespace fs = std::filesystem;

struct Store {
    bool ok = false;
    Folders folders;
    std::vector<std::string> files;  // every file of the race, odds and master folders
    std::unique_ptr<test::TempDir> temp;
    std::string newestWeek;  // yyyy-mm-dd: the first day of the store's last seven days

    Store() {
        const char* env = std::getenv("VELBROOK_SCALE_HOME");
        if (!env || !*env) return;
        SessionOptions so;
        so.home = env;
        so.credentialsInMemory = true;
        OpenedSession opened = OpenSession(so);
        if (!opened.session) return;
        folders = opened.session->folders();
        for (const std::string& root : {folders.race, folders.odds, folders.master}) {
            std::error_code ec;
            for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file()) files.push_back(it->path().string());
        }
        temp = std::make_unique<test::TempDir>();
        ok = !files.empty();
    }
    std::string db(const std::string& name) const { return (temp->path() / name).string(); }
};

const Store& store() {
    static const Store s;
    return s;
}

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

// Floor: every file of the store read raw.
void BM_Scale_ReadEveryFileRaw(benchmark::State& state) {
    const Store& s = store();
    if (!s.ok) return state.SkipWithError("VELBROOK_SCALE_HOME names no store");
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(s.files));
    state.counters["files"] = static_cast<double>(s.files.size());
}
BENCHMARK(BM_Scale_ReadEveryFileRaw)->Unit(benchmark::kSecond)->Iterations(1);

// The first export of the whole store into a new database.
void BM_Scale_ExportFirst(benchmark::State& state) {
    const Store& s = store();
    if (!s.ok) return state.SkipWithError("VELBROOK_SCALE_HOME names no store");
    ExportResult r;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(s.db("first.db"));
        state.ResumeTiming();
        ExportOptions o;
        o.folders = s.folders;
        o.dbPath = s.db("first.db");
        r = ExportStore(o);
    }
    if (!r.ok()) return state.SkipWithError(r.error.c_str());
    state.counters["files"] = static_cast<double>(r.filesRead);
    state.counters["rows"] = static_cast<double>(r.rows);
}
BENCHMARK(BM_Scale_ExportFirst)->Unit(benchmark::kSecond)->Iterations(1);

// An export after one new racing week: the database of the first export without the rows of
// the store's last seven days (race days and the horses' runs of those days), as it stood before
// that week was downloaded.
void BM_Scale_ExportAfterANewWeek(benchmark::State& state) {
    const Store& s = store();
    if (!s.ok) return state.SkipWithError("VELBROOK_SCALE_HOME names no store");
    if (!fs::exists(s.db("first.db"))) return state.SkipWithError("BM_Scale_ExportFirst did not run");
    ExportResult r;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(s.db("first.db"), s.db("week.db"), fs::copy_options::overwrite_existing);
        {
            db::Database d(s.db("week.db"));
            d.exec(
                "CREATE TEMP TABLE week AS SELECT file_id FROM files WHERE race_day >= "
                "date((SELECT max(race_day) FROM files), '-6 days') UNION SELECT file_id FROM horse_runs WHERE "
                "race_date >= date((SELECT max(race_day) FROM files), '-6 days')");
            for (const char* t : {"races", "runners", "horse_runs", "payouts", "refunds", "odds_win_place",
                                  "odds_bracket", "odds_combos", "registered_races", "registrations", "weather_changes",
                                  "scratches", "jockey_changes", "post_time_changes", "course_changes"})
                d.exec(std::string("DELETE FROM ") + t + " WHERE file_id IN (SELECT file_id FROM week)");
            d.exec("DELETE FROM files WHERE file_id IN (SELECT file_id FROM week)");
        }
        state.ResumeTiming();
        ExportOptions o;
        o.folders = s.folders;
        o.dbPath = s.db("week.db");
        r = ExportStore(o);
    }
    if (!r.ok()) return state.SkipWithError(r.error.c_str());
    state.counters["files_read"] = static_cast<double>(r.filesRead);
    state.counters["rows"] = static_cast<double>(r.rows);
}
BENCHMARK(BM_Scale_ExportAfterANewWeek)->Unit(benchmark::kSecond)->Iterations(1);

// Floor of the search: one pass over every indexed name, no matching.
void BM_Scale_NameScanFloor(benchmark::State& state) {
    const Store& s = store();
    if (!s.ok) return state.SkipWithError("VELBROOK_SCALE_HOME names no store");
    static const NameIndex index = NameIndex::Build(s.folders);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const NameEntry& e : index.entries()) bytes += e.folded.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["names"] = static_cast<double>(index.size());
}
BENCHMARK(BM_Scale_NameScanFloor)->Unit(benchmark::kMillisecond);

// One keystroke of the search box: the matches of a short text typed in hiragana.
void BM_Scale_NameSearchKeystroke(benchmark::State& state) {
    const Store& s = store();
    if (!s.ok) return state.SkipWithError("VELBROOK_SCALE_HOME names no store");
    static const NameIndex index = NameIndex::Build(s.folders);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto hits = index.Find("さん");
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["names"] = static_cast<double>(index.size());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Scale_NameSearchKeystroke)->Unit(benchmark::kMillisecond);

// Building the index (in the background in the window).
void BM_Scale_NameIndexBuild(benchmark::State& state) {
    const Store& s = store();
    if (!s.ok) return state.SkipWithError("VELBROOK_SCALE_HOME names no store");
    for (auto _ : state) benchmark::DoNotOptimize(NameIndex::Build(s.folders).size());
}
BENCHMARK(BM_Scale_NameIndexBuild)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace velbrook
