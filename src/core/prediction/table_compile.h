#pragma once

// Computes the statistical tables from the user's own stored results.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "core/prediction/stat_tables.h"
#include "core/records/folders.h"

namespace velbrook {

struct CompileOptions {
    std::string from, to;                               // yyyymmdd, inclusive; empty: the store's first or last day
    std::function<void(int done, int total)> progress;  // per race day
    const std::atomic<bool>* stop = nullptr;
};

struct CompileResult {
    StatTables tables;        // both families, marked compiled, with the range and race count
    long long races = 0;      // races counted (final results with a winner)
    std::string first, last;  // their first and last day
    bool stopped = false;
};

// Odds-pattern tables: per key (runner count, A, B of the final win odds, as the odds method
// builds it) how often each win-odds rank finished first (OddsPattern1), second (2) and third
// (3); date-number tables: per key (date digit, runner count, axis horse number) which horse
// numbers finished second (DateNumber2) and third (3) when the axis won, first (4) and third (5)
// when it was second, first (6) and second (7) when it was third. Percentages of the key's races,
// highest first (ties by the lower number), at most 8 (5) slots; the grade letter by the key's
// race count. A key with no race is not held. Reads the store only.
CompileResult CompileTables(const Folders& folders, const CompileOptions& options);

// The grade letter of a row counted over `races` races.
char OddsPatternGrade(long long races);
char DateNumberGrade(long long races);

// Writes both families into the program folder's tables folder, each file atomically. Returns
// the reason when a file could not be written ("" when both were).
std::string WriteCompiledTables(const std::filesystem::path& programFolder, const StatTables& tables);

}  // namespace velbrook
