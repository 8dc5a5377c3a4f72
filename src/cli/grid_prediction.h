#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "grid_printer.h"

namespace velbrook::cli {

// The race window's prediction grids the "grid" command prints: prediction (right tab "予想"),
// predlines and predtotals (a method's bet lines and totals, left tabs "本紙".."ＤＲ").
bool IsPredictionGridName(std::string_view name);

struct PredictionGridRequest {
    std::string name;
    std::string key;                     // race key YYYYMMDDJJRR
    std::optional<std::string> method;   // predlines, predtotals: YosouHon .. YosouDr (or hon .. dr)
    std::optional<std::string> pattern;  // 1..3 for YosouHon and YosouDr (default 1)
    std::optional<std::string> axis;     // the ＤＲ axis horse (default: the automatic one)
    GridFormat format = GridFormat::Tsv;
};

// Loads and shows the race as the race window does and prints the grid. Exit status: 0 printed,
// 1 no such race, 2 bad arguments.
int PrintPredictionGrid(Context& ctx, const PredictionGridRequest& request);

}  // namespace velbrook::cli
