/*
 * Times the fixed-width text helpers SjisMid, SjisLen and FixLeft on three constant texts shaped
 * like the grids' horse names, race names and mixed codes. Each call's result is passed to
 * DoNotOptimize so it is not dropped.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "core/text/fixed_width.h"

namespace {

// Texts of the widths the grids lay out: a horse name, a race name, a mixed code text.
const std::string kHorse = "ディープインパクト";                  // 18 bytes
const std::string kRace = "東京優駿（日本ダービー）ＧⅠ記念競走";  // 36 bytes
const std::string kMixed = "G1 ｻﾗ系3歳 東京芝2400m";              // half-width kana, ASCII, kanji

void BM_SjisMidHorseName(benchmark::State& state) {
    for (auto _ : state) {
        std::string s = velbrook::SjisMid(kHorse, 5, 8);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_SjisMidHorseName);

// The start and length are chosen so that the cut falls inside a character, as the benchmark's
// name states.
void BM_SjisMidRaceNameCutInsideCharacter(benchmark::State& state) {
    for (auto _ : state) {
        std::string s = velbrook::SjisMid(kRace, 2, 21);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_SjisMidRaceNameCutInsideCharacter);

void BM_SjisMidMixed(benchmark::State& state) {
    for (auto _ : state) {
        std::string s = velbrook::SjisMid(kMixed, 4, 10);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_SjisMidMixed);

void BM_SjisLenRaceName(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(velbrook::SjisLen(kRace));
}
BENCHMARK(BM_SjisLenRaceName);

void BM_FixLeftCutRaceName(benchmark::State& state) {
    for (auto _ : state) {
        // A width of 20 is below the race name's 36 noted bytes, so the text is cut.
        std::string s = velbrook::FixLeft(kRace, 20);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_FixLeftCutRaceName);

void BM_FixLeftPadHorseName(benchmark::State& state) {
    for (auto _ : state) {
        // A width of 36 is twice the horse name's 18 noted bytes, so the text is padded.
        std::string s = velbrook::FixLeft(kHorse, 36);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_FixLeftPadHorseName);

}  // namespace
