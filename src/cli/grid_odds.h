#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "grid_printer.h"

namespace velbrook::cli {

// The odds window's grids the "grid" command prints: oddslist, oddsranks, payoutlist,
// matrix TYPE MODE [--axis N], multi MODE --marks "1:◎,5:○", popular TYPE, onehorse N.
bool IsOddsGridName(std::string_view name);

struct OddsGridRequest {
    std::string name;
    std::string key;                  // race key YYYYMMDDJJRR
    std::vector<std::string> params;  // the name's own arguments (TYPE MODE, MODE, TYPE or N)
    std::optional<std::string> time;  // --time YYYYMMDDhhmm: the odds snapshot (default: the settings')
    std::optional<int> axis;          // --axis N (trio and trifecta matrices; default the favourite)
    std::string marks;                // --marks
    bool triples = false;             // --triples: the triple list of multi and onehorse
    GridFormat format = GridFormat::Tsv;
};

// Parses NAME KEY [PARAMS...] [--time T] [--axis N] [--marks M] [--triples] [--format tsv|json]
// (the key may also follow the params); nullopt, with the reason on ctx.err, for bad arguments.
std::optional<OddsGridRequest> ParseOddsGridArgs(Context& ctx, const std::vector<std::string>& args);

// Loads the race and prints the grid. Exit status: 0 printed, 1 nothing to print (no race, no
// odds of the kind), 2 bad arguments.
int PrintOddsGrid(Context& ctx, const OddsGridRequest& request);

// "grid" for the odds window's names: ParseOddsGridArgs on the command's words, then PrintOddsGrid.
int runOddsGrid(Context& ctx, const std::vector<std::string>& args);

}  // namespace velbrook::cli
