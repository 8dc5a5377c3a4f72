#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "grid_printer.h"

namespace velbrook::cli {

// The grids of the special registration, meeting information, payouts and owners' colours
// windows the "grid" command prints:
//   toku DAY [--race N|KEY] [--tab NAME] [--horse N] [--code C], tokudays YEAR, payouts DAY
//   (8 digits; a 12-digit race key is the race window's payouts grid), changes KIND DAY, owners
//   (without a key; with a race key the race window's owners grid).
struct WindowGridRequest {
    std::string name;
    std::string key;
    std::vector<std::string> params;
    std::optional<std::string> race;
    std::optional<std::string> tab;
    std::optional<std::string> horse;
    std::optional<std::string> code;
    GridFormat format = GridFormat::Tsv;
};

// True when the name and key ask for one of these windows' grids.
bool IsWindowGridRequest(std::string_view name, std::string_view key);

// Prints the grid. Exit status: 0 printed, 1 no store, 2 bad arguments or nothing of that name.
int PrintWindowGrid(Context& ctx, const WindowGridRequest& request);

// The help text of these names.
std::string WindowGridHelp();

}  // namespace velbrook::cli
