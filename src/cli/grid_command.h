#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "grid_printer.h"

namespace velbrook::cli {

// The arguments of the "grid" command, which the "print" command takes too.
struct GridArgs {
    std::string name;
    std::string key;
    std::vector<std::string> params;  // an odds grid's own words (TYPE MODE, MODE, TYPE or N)
    std::optional<std::string> horse;
    std::optional<std::string> code;
    std::optional<std::string> time;
    std::optional<std::string> axis;
    std::optional<std::string> marks;
    std::optional<std::string> method;
    std::optional<std::string> pattern;
    std::optional<std::string> race;
    std::optional<std::string> tab;
    bool triples = false;
    GridFormat format = GridFormat::Tsv;
};

// NAME KEY [PARAMS...] and the grid options (--format only when withFormat).
void addGridArguments(CLI::App& sub, GridArgs& args, bool withFormat);

// Loads the race as the windows do and emits the grid asked for (EmitGrid). Exit status: 0 done,
// 1 nothing to show, 2 bad arguments.
int runGrid(Context& ctx, const GridArgs& args);

}  // namespace velbrook::cli
