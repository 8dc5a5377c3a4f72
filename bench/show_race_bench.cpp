/*
 * Times building the race window's snapshot for an 18-runner race whose horses each have stored
 * past runs, a horse master file and owner files. It also times a floor that only lists, reads and
 * checks the same files. A single shared Fixture writes every record into a RaceStore once: race,
 * payout and odds records, one runner record per horse, then each horse's history and owner. It
 * also collects the paths the floor touches. The snapshot benchmark loads the race once and times
 * only ShowRace.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/core/race/race_store_fixture.h"
#include "core/race/load_race.h"
#include "core/race/show_race.h"

// "レース詳細": the race window's snapshot of an 18-runner race whose horses have a stored history,
// against the floor of reading the same files raw.

namespace {

using velbrook::RaceArea;
using velbrook::StorePath;
using velbrook::testing::RaceStore;
namespace demo = velbrook::demo;

constexpr int kTosu = 18;
constexpr int kPastRuns = 12;  // stored per horse; five with a placing end the collection
constexpr int kRunsRead = 5;

const demo::RaceKeyData kRace = RaceStore::key("20240526", "05", 11);

// The three path lists are filled while the store is written and hold one entry per horse or per
// runner. For example, 18 horses × (5 run records + 5 race files + 1 master) plus 18 owner files
// gives 216 files.
struct Fixture {
    RaceStore store;
    // The files the snapshot reads, for the floor.
    std::vector<std::string> horseFolders;
    std::vector<std::string> files;
    std::vector<std::string> pictures;

    Fixture() {
        const std::string key = kRace.key();
        store.put(RaceArea::Race, "RA", key, demo::buildRA(RaceStore::race(kRace, kTosu, "1535", '7')));
        demo::HrData hr = RaceStore::payouts(kRace, kTosu, {1, 2, 3});
        store.put(RaceArea::Race, "HR", key, demo::buildHR(hr));
        demo::OddsData odds = RaceStore::winOdds(kRace, kTosu, "05261530");
        // The combinations are filled before any odds record is built, because O1 through O6 are
        // all built from this one OddsData.
        RaceStore::fillCombos(odds);
        store.put(RaceArea::Race, "O1", key, demo::buildO1(odds));
        store.put(RaceArea::Race, "O2", key, demo::buildO2(odds));
        store.put(RaceArea::Race, "O3", key, demo::buildO3(odds));
        store.put(RaceArea::Race, "O4", key, demo::buildO4(odds));
        store.put(RaceArea::Race, "O5", key, demo::buildO5(odds));
        store.put(RaceArea::Race, "O6", key, demo::buildO6(odds));
        for (int n = 1; n <= kTosu; ++n) {
            demo::SeData d = RaceStore::runner(kRace, n, kTosu, '7');
            // The fields are derived from the horse number, so runners differ. Horse 3, for
            // example, finishes third, is third favourite and has odds 90.
            d.kakutei = n;
            d.nyusen = n;
            d.ninki = n;
            d.odds = 30 * n;
            d.batai = 470;
            d.time = 1340 + n;
            d.dmRank = n;
            d.dmTime = 13500 + n;
            // The two-digit horse number gives each runner its own SE record under the same race
            // key.
            store.put(RaceArea::Race, "SE", key, demo::buildSE(d), RaceStore::twoDigit(n));
            addHistory(d.ketto, n);
            addOwner(d.banusiCode);
        }
    }

    void addHistory(const std::string& ketto, int n) {
        const velbrook::Folders& f = store.folders();
        for (int i = 0; i < kPastRuns; ++i) {
            // Every other Sunday going back from the race, at Nakayama.
            const std::string date = "2024" + RaceStore::twoDigit(5 - i / 3) + RaceStore::twoDigit(20 - 6 * (i % 3));
            // The race number cycles through 1..12, and the horse number and placing below cycle
            // through 1..16. For example, n=1, i=0 gives race 2, horse 2, placing 2.
            const demo::RaceKeyData k = RaceStore::key(date, "06", 1 + (n + i) % 12);
            demo::SeData d = RaceStore::runner(k, 1 + (n + i) % 16, 16, '7');
            d.ketto = ketto;
            d.kakutei = 1 + (n + i) % 16;
            d.nyusen = d.kakutei;
            d.ninki = 1 + (n * i) % 16;
            d.odds = 100 + n * i;
            d.time = 1350 + i;
            d.timeDiff = i;
            d.haronL3 = 340 + i;
            d.corner = {0, 0, 3, 2};
            d.batai = 480;
            d.dmRank = 1 + i % 9;
            d.dmTime = 13500 + i;
            d.chakuName[0] = "ウイナー";
            const std::string se = demo::buildSE(d);
            StorePath p = velbrook::HorseRunRecordPath(f, se);
            RaceStore::write(p.path, se);
            demo::RaData ra = RaceStore::race(k, 16, "1500", '7');
            ra.siba = '1';
            StorePath rp = velbrook::RaceFilePath(f, RaceArea::Race, "RA", k.key());
            RaceStore::write(rp.path, demo::buildRA(ra));
            // Only the first five runs, which have the newest dates, go into the floor's file
            // list, because kRunsRead is the number the snapshot reads.
            if (i < kRunsRead) {
                files.push_back(p.path);
                files.push_back(rp.path);
            }
        }
        demo::UmData m;
        m.ketto = ketto;
        m.makeDate = "20240520";
        m.birthDate = "20200401";
        for (int i = 0; i < 14; ++i) m.ancestorName[static_cast<std::size_t>(i)] = "ソセン" + std::to_string(i);
        m.chakuSogo = {2, 1, 3, 1, 0, 5};
        StorePath mp = velbrook::HorseMasterPath(f, ketto);
        RaceStore::write(mp.path, demo::buildUM(m));
        files.push_back(mp.path);
        horseFolders.push_back(velbrook::HorseFolder(f, ketto).path);
    }

    void addOwner(const std::string& code) {
        demo::BnData bn;
        bn.code = code;
        bn.makeDate = "20240520";
        bn.name = "バヌシ";
        bn.kana = "ﾊﾞﾇｼ";
        bn.honsyokin = {12345600, 98765400};
        StorePath p = velbrook::OwnerPath(store.folders(), code);
        RaceStore::write(p.path, demo::buildBN(bn));
        files.push_back(p.path);
        store.putColours(code);
        pictures.push_back(velbrook::OwnerColoursPath(store.folders(), code).path);
    }
};

// The function-local static builds the store on first use, outside any timed loop, and both
// benchmarks share it.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ShowRace_18Runners(benchmark::State& state) {
    Fixture& f = fixture();
    // LoadRace runs once before the loop, so each iteration measures ShowRace alone.
    const velbrook::RaceState race =
        velbrook::LoadRace(f.store.folders(), f.store.settings(), "2024/20240526/", kRace.key());
    for (auto _ : state) {
        velbrook::RaceWindowData data = velbrook::ShowRace(f.store.folders(), f.store.settings(), race);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ShowRace_18Runners)->Unit(benchmark::kMillisecond);

// The floor: list each horse's folder, read every file the snapshot reads and look for each picture.
void BM_ShowRace_18Runners_RawFloor(benchmark::State& state) {
    Fixture& f = fixture();
    std::string buf;
    for (auto _ : state) {
        std::size_t bytes = 0;
        // The lengths of the listed names are summed so the listing produces a value that
        // DoNotOptimize can hold.
        for (const std::string& folder : f.horseFolders) {
            for (const auto& e : std::filesystem::directory_iterator(folder)) bytes += e.path().native().size();
        }
        for (const std::string& path : f.files) {
            std::ifstream in(path, std::ios::binary);
            // The buffer is reused across files and iterations, so only the reading is measured
            // and not repeated allocation.
            buf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            bytes += buf.size();
        }
        // Each picture counts 1 when it exists as a regular file, which matches a presence check
        // without reading it.
        for (const std::string& p : f.pictures) bytes += std::filesystem::is_regular_file(p) ? 1 : 0;
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ShowRace_18Runners_RawFloor)->Unit(benchmark::kMillisecond);

}  // namespace
