#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/acquisition/download/download_owner.h"
#include "core/acquisition/download/pdk_toku.h"
#include "core/acquisition/download/stored_stream.h"
#include "core/records/atomic_file.h"
#include "core/store/store_writer.h"
#include "core/text/clock.h"
#include "feed/feed_jv_link.h"
#include "feed/feed_settings.h"
#include "feed/feed_writer.h"

// The stored-data download over a stand-in feed of a busy week: every race with its runners and
// payouts. Compared with reading the same stream without storing, storing the records one file
// each, and creating as many files directly, it shows where the time of a download goes.

namespace velbrook {
namespace {

namespace fs = std::filesystem;

constexpr int kRaces = 120;  // 120 races x (1 RA + 16 SE + 1 HR) = 2160 records, one file each
constexpr int kRunners = 16;

std::string record(const char* kind, std::size_t length, const std::string& date, const std::string& venue,
                   const std::string& race, const std::string& horse = "") {
    std::string r(length, ' ');
    auto put = [&r](std::size_t pos, const std::string& s) { r.replace(pos - 1, s.size(), s); };
    put(1, kind);
    put(3, "2");
    put(4, "20240606");
    put(12, date);
    put(20, venue);
    put(26, race);
    if (!horse.empty()) {
        put(29, horse);
        put(31, "2019" + std::string(4, '0') + horse);
    }
    // Names in CP932, as the real records carry them.
    for (std::size_t p = 60; p + 20 < length; p += 120)
        r.replace(p, 14, "\x93\x8C\x8B\x9E\x97\x44\x8F\x9F\x83\x4A\x83\x62\x83\x76");
    return r;
}

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class NullObserver final : public DownloadObserver {
  public:
    void setPanel(int, const std::string&) override {}
    void showMessage(const std::string&, MessageIcon) override {}
};

class NoSleep final : public Sleeper {
  public:
    void sleepMs(int) override {}
};

class NullStoreObserver final : public StoreObserver {
  public:
    void reportWriteError(const std::string&) override {}
};

// A program folder and a feed of one race week, built once.
struct Bench {
    Bench() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("velbrook_download_bench_" + std::to_string(rd()));
        fs::create_directories(root / "prog");
        FeedWriter writer(root / "feed");
        for (int day = 0; day < 2; ++day) {
            const std::string date = day == 0 ? "20240608" : "20240609";
            for (int v = 0; v < 3; ++v) {
                const std::string venue = two(v * 3 + 2);
                std::vector<std::string> recs;
                for (int r = 1; r <= kRaces / 6; ++r) {
                    recs.push_back(record("RA", 1270, date, venue, two(r)));
                    for (int h = 1; h <= kRunners; ++h) recs.push_back(record("SE", 553, date, venue, two(r), two(h)));
                    recs.push_back(record("HR", 717, date, venue, two(r)));
                }
                for (auto& rec : recs) records.push_back(rec);
                writer.writeStored({"RACE", "2024060610000" + std::to_string(day * 3 + v), "20240608", recs,
                                    "B" + std::to_string(day * 3 + v)});
            }
        }
        FeedSettings s;
        s.feedFolder = (root / "feed").string();
        s.savePath = (root / "cache").string();
        s.clock = "20240608120000";
        saveFeedSettings(feedSettingsPath((root / "prog").string()), s);
    }
    ~Bench() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    Folders folders() const {
        return Folders{(root / "store" / "RACE").string() + "/", (root / "store" / "MASTER").string() + "/",
                       (root / "store" / "ODDS").string() + "/", "", ""};
    }
    void clearStore() const {
        std::error_code ec;
        fs::remove_all(root / "store", ec);
        fs::remove_all(root / "files", ec);
    }

    fs::path root;
    std::vector<std::string> records;
};

const Bench& bench() {
    static const Bench kBench;
    return kBench;
}

struct Env {
    explicit Env(const Bench& b)
        : link(feedSettingsPath((b.root / "prog").string())),
          clock(LocalDateTime{2024, 6, 8, 12, 0, 0}),
          env{link, observer, sleeper, clock, b.folders(), (b.root / "prog").string()} {
        link.JVInit("SA000000/SD000000/Velbrook/Ver.7.8.0");
    }
    FeedJvLink link;
    NullObserver observer;
    NoSleep sleeper;
    FixedClock clock;
    DownloadEnvironment env;
};

// The whole download into an empty store: every record becomes a file.
void BM_StoredDownloadIntoEmptyStore(benchmark::State& state) {
    const Bench& b = bench();
    long long stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.clearStore();
        Env e(b);
        state.ResumeTiming();
        pdkTOKU toku(e.env);
        toku.JvOpen("20240101000000", "RACE", 2);
        stored += toku.tally().stored;
    }
    state.counters["records_stored/s"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoredDownloadIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same download again: every record is read and compared with its stored file, none written.
void BM_StoredDownloadIntoCurrentStore(benchmark::State& state) {
    const Bench& b = bench();
    b.clearStore();
    {
        Env e(b);
        pdkTOKU toku(e.env);
        toku.JvOpen("20240101000000", "RACE", 2);
    }
    long long records = 0;
    for (auto _ : state) {
        Env e(b);
        pdkTOKU toku(e.env);
        toku.JvOpen("20240101000000", "RACE", 2);
        records += toku.tally().records;
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoredDownloadIntoCurrentStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the stream: JVOpen, the reads, each record cut and looked at; nothing stored.
void BM_StoredStreamReadOnly(benchmark::State& state) {
    const Bench& b = bench();
    long long records = 0;
    for (auto _ : state) {
        Env e(b);
        std::atomic<StopFlag> stop{0};
        DownloadTally tally;
        StoredStream stream(e.env, StoredPanels{}, stop, tally);
        stream.run("RACE", "20240101000000", 2, [](std::string_view r) {
            benchmark::DoNotOptimize(r.data());
            return RecordAction::Next;
        });
        records += tally.records;
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoredStreamReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bare cost of the files: as many atomic writes of the same sizes, no service, no rules.
void BM_CreateAsManyFiles(benchmark::State& state) {
    const Bench& b = bench();
    long long files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.clearStore();
        const fs::path dir = b.root / "files";
        fs::create_directories(dir);
        state.ResumeTiming();
        int n = 0;
        for (const std::string& r : b.records) writeFileAtomic(dir / ("f" + std::to_string(n++) + ".txt"), r + "\r\n");
        files += n;
    }
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CreateAsManyFiles)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace velbrook
