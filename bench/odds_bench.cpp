#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/records/folders.h"
#include "core/records/odds_index.h"
#include "core/records/odds_readers.h"

namespace {

using velbrook::Folders;
using velbrook::vTan3;

constexpr int kRunners = 18;
constexpr int kSnapshots = 60;
constexpr const char* kName = "2024/20240106/QO202401060511";

// A trifecta line (no CR LF) of 18 runners announced at mmddhhmm; the odds vary with the seed.
std::string trifectaLine(const std::string& mmddhhmm, unsigned seed) {
    std::string line(vTan3::kLength - 2, ' ');
    auto put = [&](int pos, const std::string& s) { line.replace(static_cast<std::size_t>(pos - 1), s.size(), s); };
    put(1, "O61202401062024010605010111");
    put(28, mmddhhmm);
    put(36, "1818");
    put(40, "7");
    char buf[16];
    unsigned x = seed * 2654435761u + 1;
    for (int a = 1; a <= kRunners; ++a)
        for (int b = 1; b <= kRunners; ++b)
            for (int c = 1; c <= kRunners; ++c) {
                if (a == b || a == c || b == c) continue;
                const int k = velbrook::TrifectaIndex(a, b, c);
                x = x * 1103515245u + 12345u;
                std::snprintf(buf, sizeof buf, "%02d%02d%02d%07u", a, b, c, 10 + (x >> 8) % 3000000);
                put(41 + 17 * (k - 1), buf);
            }
    put(83273, "00012345678");
    return line;
}

// An odds folder holding one 60-snapshot trifecta file (about 5 MB), built once.
struct O6Store {
    O6Store() {
        root = std::filesystem::temp_directory_path() / ("velbrook-odds-bench-" + std::to_string(::getpid()));
        folders.race = (root / "race").string() + "/";
        folders.odds = (root / "odds").string() + "/";
        const auto path = std::filesystem::path(folders.odds + kName + ".odz");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream f(path, std::ios::binary);
        for (int i = 0; i < kSnapshots; ++i) {
            char t[16];
            std::snprintf(t, sizeof t, "0106%02d%02d", 9 + i * 5 / 60, i * 5 % 60);  // every 5 minutes from 09:00
            f << trifectaLine(t, static_cast<unsigned>(i)) << "\r\n";
        }
        bytes = static_cast<std::int64_t>(f.tellp());
    }
    ~O6Store() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    Folders folders;
    std::int64_t bytes = 0;
};

O6Store& store() {
    static O6Store s;
    return s;
}

// Snapshot selection over the whole file: the middle snapshot, and one past the last.
void BM_Jv_Open_Time_O6(benchmark::State& state) {
    O6Store& s = store();
    const char* time = state.range(0) == 0 ? "202401061130" : "202401062359";
    vTan3 r;
    for (auto _ : state) {
        r.Jv_Open_Time(s.folders, kName, time);
        benchmark::DoNotOptimize(r.bytes().data());
    }
    if (r.File() != velbrook::kTrue || r.Count() != kSnapshots) state.SkipWithError("snapshot not loaded");
    state.SetBytesProcessed(state.iterations() * s.bytes);
    state.SetLabel(r.OddsTime());
}
BENCHMARK(BM_Jv_Open_Time_O6)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Reading the same file once, for comparison: what selection costs beyond it.
void BM_ReadWholeO6File(benchmark::State& state) {
    O6Store& s = store();
    const auto path = s.folders.odds + kName + ".odz";
    std::string data;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        data.resize(static_cast<std::size_t>(s.bytes));
        benchmark::DoNotOptimize(std::fread(data.data(), 1, data.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_ReadWholeO6File)->Unit(benchmark::kMicrosecond);

// Per-horse popularity of 18 runners around each axis in turn, on a loaded record.
void BM_vTan3_Odds_Ninki(benchmark::State& state) {
    vTan3 r;
    r.setBytes(trifectaLine("01061130", 7));
    int axis = 0;
    for (auto _ : state) {
        r.Odds_Ninki(axis % kRunners + 1);
        ++axis;
        benchmark::DoNotOptimize(r.RankUma(1));
    }
}
BENCHMARK(BM_vTan3_Odds_Ninki);

// The first ranking after a record is loaded, which also reads the 4896 odds into numbers.
void BM_vTan3_LoadAndOdds_Ninki(benchmark::State& state) {
    const std::string line = trifectaLine("01061130", 7);
    vTan3 r;
    for (auto _ : state) {
        r.setBytes(line);
        r.Odds_Ninki(1);
        benchmark::DoNotOptimize(r.RankUma(1));
    }
}
BENCHMARK(BM_vTan3_LoadAndOdds_Ninki)->Unit(benchmark::kMicrosecond);

}  // namespace
