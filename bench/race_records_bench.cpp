/*
 * Writes a race file, holding one race record three times, and a runner file into a temporary
 * folder, then times opening them with JvDen and JvSei and reading twenty members. Three
 * benchmarks split the cost: open plus read, open alone, and read alone. The files are written
 * once through a function-local static and removed when it is destroyed at program exit.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/records/jv_den.h"
#include "core/records/jv_sei.h"
#include "core/text/cp932.h"

namespace {

// Builds one fixed-length record of spaces that ends in CR LF, with each field copied over it at a
// 1-based byte position. A field that reaches into the last two bytes would overwrite the line
// end.
std::string record(std::size_t length, std::initializer_list<std::pair<int, std::string>> fields) {
    std::string r(length, ' ');
    r[length - 2] = '\r';
    r[length - 1] = '\n';
    // The positions are 1-based, so a field at 12 starts at index 11. The replace length equals
    // the field's size, so the record's length never changes.
    for (const auto& [pos, bytes] : fields) r.replace(static_cast<std::size_t>(pos - 1), bytes.size(), bytes);
    return r;
}

// A race file (three versions, as a store may hold) and a runner file in a temporary folder.
struct Store {
    std::filesystem::path dir;
    std::filesystem::path ra;
    std::filesystem::path se;

    Store() {
        // The process id in the folder name keeps parallel runs from sharing or deleting each
        // other's files.
        dir = std::filesystem::temp_directory_path() / ("velbrook-bench-race-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The text fields are converted to CP932 first, so the field widths and the positions
        // after them count encoded bytes, not characters.
        const std::string raRec =
            record(velbrook::JvDen::kLength, {{1, "RA720240101"},
                                              {12, "2024010605010211"},
                                              {33, velbrook::encodeCp932("日刊スポーツ賞　中山金杯")},
                                              {593, velbrook::encodeCp932("中山金杯")},
                                              {605, velbrook::encodeCp932("金杯")},
                                              {612, "073"},
                                              {615, "C"},
                                              {617, "13"},
                                              {619, "N00"},
                                              {623, "999999999999999"},
                                              {698, "2000"},
                                              {706, "17"},
                                              {714, "00430000"},
                                              {874, "1525"},
                                              {882, "16"},
                                              {888, "1"},
                                              {889, "1"}});
        const std::string seRec = record(velbrook::JvSei::kLength, {{1, "SE720240101"},
                                                                    {12, "20240106050102110305"},
                                                                    {31, "2019105219"},
                                                                    {41, velbrook::encodeCp932("リカンカブール")},
                                                                    {79, "1"},
                                                                    {81, "03"},
                                                                    {83, "05"},
                                                                    {85, "2"},
                                                                    {91, velbrook::encodeCp932("田中克")},
                                                                    {289, "580"},
                                                                    {307, velbrook::encodeCp932("菅原明")},
                                                                    {325, "484+004"},
                                                                    {332, "00101"},
                                                                    {339, "1599"},
                                                                    {343, "112"},
                                                                    {352, "05050403"},
                                                                    {360, "0072"},
                                                                    {364, "04"},
                                                                    {391, "356"},
                                                                    {532, "-001"},
                                                                    {551, "03"},
                                                                    {553, "2"}});
        ra = dir / "RA202401060511.txt";
        se = dir / "SE20240106051105.txt";
        // Three copies of the same race record in one file give the open more than one record to
        // count before it seeks to the last one.
        std::ofstream(ra, std::ios::binary) << raRec << raRec << raRec;
        std::ofstream(se, std::ios::binary) << seRec;
    }
    ~Store() {
        // The error code keeps a failed removal from throwing during static destruction.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const Store& store() {
    static const Store s;
    return s;
}

// The 20 members a race card row reads: 10 of the race, 10 of the runner.
void read20Members(const velbrook::JvDen& den, const velbrook::JvSei& sei) {
    // Each result goes through DoNotOptimize, so no accessor call can be dropped as unused.
    benchmark::DoNotOptimize(den.Hondai());
    benchmark::DoNotOptimize(den.Ryakusyo6());
    benchmark::DoNotOptimize(den.Kai());
    benchmark::DoNotOptimize(den.Class());
    benchmark::DoNotOptimize(den.Kyori());
    benchmark::DoNotOptimize(den.Track());
    benchmark::DoNotOptimize(den.StartTime());
    benchmark::DoNotOptimize(den.Tosu());
    benchmark::DoNotOptimize(den.Baba());
    benchmark::DoNotOptimize(den.Week());
    benchmark::DoNotOptimize(sei.Uma());
    benchmark::DoNotOptimize(sei.Bamei());
    benchmark::DoNotOptimize(sei.Sex());
    benchmark::DoNotOptimize(sei.Age());
    benchmark::DoNotOptimize(sei.Kisi());
    benchmark::DoNotOptimize(sei.Futan());
    benchmark::DoNotOptimize(sei.Zogen());
    benchmark::DoNotOptimize(sei.ChakuKakutei());
    benchmark::DoNotOptimize(sei.Odds());
    benchmark::DoNotOptimize(sei.TimeDiff());
}

// Open both records and read 20 members (10 of each), as a race card row does.
void BM_OpenRaSeRead20Members(benchmark::State& state) {
    const Store& s = store();
    for (auto _ : state) {
        // Constructed inside the loop, so every iteration pays for fresh objects as well as both
        // opens and the reads.
        velbrook::JvDen den;
        velbrook::JvSei sei;
        den.Jv_Open_Loop(s.ra);
        sei.Jv_Open(s.se);
        read20Members(den, sei);
    }
}
BENCHMARK(BM_OpenRaSeRead20Members);

// The open alone: existence test, count, seek to the last record, one read.
void BM_OpenRaOnly(benchmark::State& state) {
    const Store& s = store();
    // One object is reopened on every iteration, so the loop measures the open without
    // construction.
    velbrook::JvDen den;
    for (auto _ : state) {
        den.Jv_Open_Loop(s.ra);
        benchmark::DoNotOptimize(den.File());
    }
}
BENCHMARK(BM_OpenRaOnly);

// The 20 member reads alone, from records already in memory.
void BM_Read20Members(benchmark::State& state) {
    const Store& s = store();
    velbrook::JvDen den;
    velbrook::JvSei sei;
    // Both records are opened before the loop, so only the member reads are timed.
    den.Jv_Open_Loop(s.ra);
    sei.Jv_Open(s.se);
    for (auto _ : state) {
        read20Members(den, sei);
    }
}
BENCHMARK(BM_Read20Members);

}  // namespace
