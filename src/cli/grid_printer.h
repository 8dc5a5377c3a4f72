#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "core/grid/grid.h"

namespace CLI {
class App;
}

namespace velbrook::cli {

struct Context;

enum class GridFormat { Tsv, Json };

// "tsv" or "json"; nullopt for anything else.
std::optional<GridFormat> ParseGridFormat(std::string_view name);

// The --format tsv|json option of a command that prints a grid.
void addGridFormatOption(CLI::App& sub, GridFormat& format);

// Prints a grid as a window shows it.
//  - tsv: the header row, then one line per data row; cell texts only, a tab, CR or LF inside a
//    text becomes a space.
//  - json: {"columns":[{"header","width","align"}...],"rows":[[cell...]...]}, a cell being
//    {"text"} plus only the attributes it sets: "back"/"fore" ("#RRGGBB"), "fontSize", "bold",
//    "underline", "strike", "picture", "align".
void PrintGrid(std::ostream& out, const Grid& grid, GridFormat format);
// The same followed by a profile text: in TSV each of its lines (CR LF or LF separated) as a line
// starting with '#'; in JSON as the member "profile".
void PrintGridWithProfile(std::ostream& out, const Grid& grid, GridFormat format, std::string_view profile);
// The grid commands' output: PrintGrid on ctx.out, or the grid handed to ctx.takeGrid when set.
// With a profile, PrintGridWithProfile.
void EmitGrid(Context& ctx, const Grid& grid, GridFormat format, const std::string* profile = nullptr);

}  // namespace velbrook::cli
