#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/core/race/race_store_fixture.h"
#include "core/app/credentials.h"
#include "core/app/session.h"
#include "core/race/day_runners.h"
#include "core/race/horse_history.h"
#include "core/records/atomic_file.h"
#include "core/text/dates.h"
#include "demo/demo_store.h"
#include "support/temp_dir.h"

// The day runner table of a busy race day and the all-runs list of a horse with a long career,
// each beside the floor of listing and reading the same files raw, on two stores:
//
// - demo: the busiest day and the horse with the most stored runs of a demo store, made in a
//   temporary folder as `velbrook-cli demo --now 20240603` makes it (or, with VELBROOK_BENCH_HOME
//   naming the program folder of a store, of that store);
// - worst: a made-up store as busy as a racing day gets (three courses, twelve races of eighteen
//   runners, the last race of each course without its result yet and a jockey change for every
//   fourth of its runners) and a horse with 120 stored runs.

namespace {

namespace fs = std::filesystem;
using velbrook::RaceArea;
using velbrook::StorePath;
using velbrook::testing::RaceStore;
namespace demo = velbrook::demo;

constexpr int kCourses = 3, kRaces = 12, kTosu = 18, kCareer = 120;

struct Subject {
    velbrook::Folders folders;
    std::string day;    // yyyymmdd
    std::string ketto;  // the horse with the long history
};

// The made-up store.
struct MadeUp {
    RaceStore store;
    Subject subject;

    MadeUp() {
        const velbrook::Folders& f = store.folders();
        const char* courses[kCourses] = {"05", "06", "08"};
        for (const char* baba : courses) {
            for (int race = 1; race <= kRaces; ++race) {
                const demo::RaceKeyData k = RaceStore::key("20241109", baba, race);
                const bool result = race < kRaces;
                for (int n = 1; n <= kTosu; ++n) {
                    demo::SeData d = RaceStore::runner(k, n, kTosu, result ? '7' : '2');
                    d.kisiCode = "01" + RaceStore::twoDigit((race * 7 + n) % 60) + "0";
                    d.kisiRyaku = "騎手" + std::to_string((race * 7 + n) % 60);
                    d.chokCode = "05" + RaceStore::twoDigit((race * 5 + n) % 80) + "0";
                    d.chokRyaku = "調教" + std::to_string((race * 5 + n) % 80);
                    if (result) {
                        d.kakutei = n;
                        d.nyusen = n;
                        d.ninki = n;
                        d.time = 1340 + n;
                        d.chakuName[0] = "ウイナー";
                    } else if (n % 4 == 0) {
                        demo::JcData jc;
                        jc.key = k;
                        jc.makeDate = k.date;
                        jc.happyo = "11090900";
                        jc.umaban = n;
                        jc.futan = 560;
                        jc.kisiCode = "01990";
                        jc.kisi = "代打";
                        store.put(RaceArea::Odds, "JC", k.key(), demo::buildJC(jc), RaceStore::twoDigit(n));
                    }
                    store.put(RaceArea::Race, "SE", k.key(), demo::buildSE(d), RaceStore::twoDigit(n));
                }
            }
        }
        subject.ketto = "2018000001";
        const velbrook::CivilDate first{2020, 6, 7};
        for (int i = 0; i < kCareer; ++i) {
            const velbrook::CivilDate day = velbrook::civilFromDays(velbrook::daysFromCivil(first) + 14 * i);
            const demo::RaceKeyData k = RaceStore::key(velbrook::yyyymmdd(day), i % 2 ? "05" : "08", 1 + i % 12);
            demo::SeData d = RaceStore::runner(k, 1 + i % 16, 16, '7');
            d.ketto = subject.ketto;
            d.kakutei = 1 + i % 16;
            d.nyusen = d.kakutei;
            d.ninki = 1 + i % 9;
            d.chakuName[0] = "ウイナー";
            const std::string se = demo::buildSE(d);
            RaceStore::write(velbrook::HorseRunRecordPath(f, se).path, se);
            RaceStore::write(velbrook::RaceFilePath(f, RaceArea::Race, "RA", k.key()).path,
                             demo::buildRA(RaceStore::race(k, 16, "1500", '7')));
        }
        subject.folders = f;
        subject.day = "20241109";
    }
};

std::size_t countPrefixed(const fs::path& folder, std::string_view prefix) {
    std::size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

// The busiest day and the longest history of a store.
std::unique_ptr<Subject> busiestOf(const velbrook::Folders& folders) {
    auto s = std::make_unique<Subject>();
    s->folders = folders;
    std::size_t most = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(s->folders.race, ec), end; !ec && it != end; it.increment(ec)) {
        if (it.depth() != 1 || !it->is_directory()) continue;
        const std::string day = it->path().filename().string();
        if (const std::size_t n = countPrefixed(it->path(), "SE" + day); n > most) {
            most = n;
            s->day = day;
        }
    }
    most = 0;
    for (fs::recursive_directory_iterator it(s->folders.master + "UM", ec), end; !ec && it != end; it.increment(ec)) {
        if (it.depth() != 1 || !it->is_directory()) continue;
        const std::string ketto = it->path().filename().string();
        if (const std::size_t n = countPrefixed(it->path(), "SE" + ketto); n > most) {
            most = n;
            s->ketto = ketto;
        }
    }
    return s;
}

const Subject& demoSubject() {
    static std::unique_ptr<velbrook::test::TempDir> dir;
    static std::unique_ptr<Subject> subject;
    if (subject) return *subject;
    const char* home = std::getenv("VELBROOK_BENCH_HOME");
    if (home && *home) {
        static velbrook::FixedClock clock(velbrook::LocalDateTime{2024, 12, 16, 12, 0, 0});
        velbrook::Session session(home, home, velbrook::makeCredentialStore("memory"), clock);
        session.load();
        subject = busiestOf(session.folders());
        return *subject;
    }
    dir = std::make_unique<velbrook::test::TempDir>();
    demo::DemoStoreOptions options;
    options.home = dir->path().string();
    options.now = velbrook::LocalDateTime{2024, 6, 3, 0, 0, 0};
    const demo::DemoStoreResult made = demo::CreateDemoStore(options);
    if (!made.ok()) throw std::runtime_error("demo store: " + made.error);
    subject = busiestOf(made.folders);
    return *subject;
}

const Subject& worstSubject() {
    static std::unique_ptr<MadeUp> madeUp;
    if (!madeUp) madeUp = std::make_unique<MadeUp>();
    return madeUp->subject;
}

using Pick = const Subject& (*)();

std::size_t readAll(const std::string& path, std::string& buf) {
    return velbrook::readWholeFile(path, buf) ? buf.size() : 0;
}

void BM_DayUma(benchmark::State& state, Pick pick) {
    const Subject& s = pick();
    for (auto _ : state) {
        velbrook::DayUma day = velbrook::LoadDayRunners(s.folders, s.day);
        benchmark::DoNotOptimize(day);
    }
    state.counters["runners"] = static_cast<double>(velbrook::LoadDayRunners(s.folders, s.day).count());
    state.SetLabel(s.day);
}
BENCHMARK_CAPTURE(BM_DayUma, demo, demoSubject)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayUma, worst, worstSubject)->Unit(benchmark::kMillisecond);

// The floor: list the day folder, read every runner file and, for a runner without its result,
// look for its jockey change and read it.
void BM_DayUma_RawRead(benchmark::State& state, Pick pick) {
    const Subject& s = pick();
    const std::string dayFolder = velbrook::RaceDayFolder(s.folders, RaceArea::Race, s.day).path;
    const std::string oddsFolder = velbrook::RaceDayFolder(s.folders, RaceArea::Odds, s.day).path;
    const std::string stem = "SE" + s.day;
    std::string buf;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& e : fs::directory_iterator(dayFolder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(stem, 0) != 0 || name.find("00.txt") != std::string::npos) continue;
            bytes += readAll(e.path().string(), buf);
            // Data kinds 3 to 7, A, B carry the result (byte 3 of the record).
            if (buf.size() > 2 && std::string_view("34567AB").find(buf[2]) != std::string_view::npos) continue;
            const std::string jc = oddsFolder + "JC" + name.substr(2);
            std::error_code ec;
            if (fs::is_regular_file(jc, ec)) bytes += readAll(jc, buf);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(s.day);
}
BENCHMARK_CAPTURE(BM_DayUma_RawRead, demo, demoSubject)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayUma_RawRead, worst, worstSubject)->Unit(benchmark::kMillisecond);

void BM_FillAllRuns(benchmark::State& state, Pick pick) {
    const Subject& s = pick();
    for (auto _ : state) {
        velbrook::Grid g = velbrook::FillAllRuns(s.folders, s.ketto, "2024/12/22");
        benchmark::DoNotOptimize(g);
    }
    state.counters["runs"] = static_cast<double>(velbrook::FillAllRuns(s.folders, s.ketto, "").rowCount());
    state.SetLabel(s.ketto);
}
BENCHMARK_CAPTURE(BM_FillAllRuns, demo, demoSubject)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillAllRuns, worst, worstSubject)->Unit(benchmark::kMillisecond);

// The floor: list the horse's folder, read every past-run file and the race record it names.
void BM_FillAllRuns_RawRead(benchmark::State& state, Pick pick) {
    const Subject& s = pick();
    const std::string folder = velbrook::HorseFolder(s.folders, s.ketto).path;
    const std::string stem = "SE" + s.ketto;
    std::string buf;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(stem, 0) != 0 || name.find("00.txt") != std::string::npos) continue;
            bytes += readAll(e.path().string(), buf);
            const std::string key = name.substr(stem.size(), 12);
            bytes += readAll(s.folders.race + key.substr(0, 4) + "/" + key.substr(0, 8) + "/RA" + key + ".txt", buf);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(s.ketto);
}
BENCHMARK_CAPTURE(BM_FillAllRuns_RawRead, demo, demoSubject)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillAllRuns_RawRead, worst, worstSubject)->Unit(benchmark::kMillisecond);

}  // namespace
