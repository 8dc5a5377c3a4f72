#include <benchmark/benchmark.h>

#include <string>

#include "core/text/cp932.h"

namespace {

// A 1272-byte record: ASCII digits and codes with CP932 names, the mix of a race record.
std::string sampleRecord() {
    std::string r = "RA72024010620240106050101011";
    const std::string name = "\x93\x8C\x8B\x9E\x97\x44\x8F\x9F\x83\x4A\x83\x62\x83\x76";  // 東京優駿カップ
    while (r.size() < 1270) r += (r.size() % 200 < 100) ? name : std::string("0123456789");
    r.resize(1270);
    r += "\r\n";
    return r;
}

void BM_DecodeRecord(benchmark::State& state) {
    const std::string rec = sampleRecord();
    std::string out;
    out.reserve(rec.size() * 3);
    for (auto _ : state) {
        out.clear();
        velbrook::decodeCp932Into(rec, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rec.size()));
}
BENCHMARK(BM_DecodeRecord);

}  // namespace
