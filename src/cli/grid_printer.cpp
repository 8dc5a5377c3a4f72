/*
 * Renders a Grid as TSV or JSON text for the grid commands, or passes it to a callback.
 * ParseGridFormat and addGridFormatOption turn the --format word into a GridFormat. printGrid does
 * the rendering; PrintGrid and PrintGridWithProfile are its two entry points and differ only in
 * the optional profile text. EmitGrid chooses between ctx.takeGrid and printing on ctx.out.
 */
#include "grid_printer.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "commands.h"
#include "core/grid/grid_text.h"

namespace velbrook::cli {

namespace {

// Members in the order they are set.
using Json = nlohmann::ordered_json;

// Compact JSON; a text that is not valid UTF-8 gets U+FFFD for the bad bytes instead of failing.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The return after the switch covers a value outside the three named cases.
const char* alignName(Align a) {
    switch (a) {
        case Align::Left:
            return "left";
        case Align::Center:
            return "center";
        case Align::Right:
            return "right";
    }
    return "left";
}

// A whole number of points prints as one ("10", not "10.0").
Json number(double v) {
    // 10.0 becomes the integer 10, while 10.5 stays a double. The 1e15 bound keeps the long long
    // cast in range, and NaN or infinity stay doubles.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return v;
}

// Only "text" is always present; every other member appears only when the cell sets it.
Json jsonCell(const Cell& c) {
    Json j;
    j["text"] = c.text;
    if (c.back) j["back"] = rgbHex(*c.back);
    if (c.fore) j["fore"] = rgbHex(*c.fore);
    if (c.fontSize > 0) j["fontSize"] = number(c.fontSize);
    if (c.bold) j["bold"] = true;
    if (c.underline) j["underline"] = true;
    if (c.strike) j["strike"] = true;
    if (!c.picture.empty()) j["picture"] = c.picture;
    if (c.align) j["align"] = alignName(*c.align);
    return j;
}

}  // namespace

std::optional<GridFormat> ParseGridFormat(std::string_view name) {
    if (name == "tsv") return GridFormat::Tsv;
    if (name == "json") return GridFormat::Json;
    return std::nullopt;
}

void addGridFormatOption(CLI::App& sub, GridFormat& format) {
    // CLI::IsMember rejects any other word before the callback runs, so value_or only covers a
    // case that cannot reach it.
    sub.add_option_function<std::string>(
           "--format", [&format](const std::string& v) { format = ParseGridFormat(v).value_or(GridFormat::Tsv); },
           "tsv: a header line and one line a row, texts only (the default); json: every cell with its colours "
           "and font")
        ->type_name("tsv|json")
        ->check(CLI::IsMember({"tsv", "json"}).description(""));
}

namespace {

// The grid, then the profile when there is one: TSV lines starting with '#', a JSON member.
void printGrid(std::ostream& out, const Grid& grid, GridFormat format, const std::string_view* profile) {
    if (format == GridFormat::Tsv) {
        TsvOptions options;
        options.breaks = TsvBreaks::Flatten;
        out << GridToTsv(grid, {}, options);
        if (!profile) return;
        // The profile is split on LF, and a trailing CR is dropped, so "a\r\nb\n" prints "#a" and
        // "#b". The final newline adds no empty line, and an empty profile prints nothing.
        std::size_t start = 0;
        while (start < profile->size()) {
            std::size_t end = profile->find('\n', start);
            if (end == std::string_view::npos) end = profile->size();
            std::string_view line = profile->substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out << '#' << line << '\n';
            start = end + 1;
        }
        return;
    }
    Json head;
    head["font"] = grid.fontName();
    head["fontSize"] = number(grid.fontSize());
    head["columns"] = Json::array();
    for (const Column& col : grid.columns()) {
        Json j;
        j["header"] = col.header;
        j["width"] = col.widthTwips;
        j["align"] = alignName(col.align);
        head["columns"].push_back(std::move(j));
    }
    head["rows"] = Json::array();
    // The rows one a line, so that two prints compare line by line.
    std::string text = dump(head);
    // The head is dumped with an empty rows array, so it ends in "[]}". Cutting two characters
    // leaves the opening "[". The rows are written after it one per line, then "]" and "}" close
    // the text.
    text.resize(text.size() - 2);  // the rows' "]}"
    out << text;
    for (std::size_t r = 0; r < grid.rowCount(); ++r) {
        Json row = Json::array();
        for (std::size_t c = 0; c < grid.columnCount(); ++c) row.push_back(jsonCell(grid.cell(r, c)));
        // The first row is preceded by a newline only, and each later row by a comma and a
        // newline.
        out << (r ? ",\n" : "\n") << dump(row);
    }
    out << ']';
    // The profile becomes a further member of the same top-level object, after "rows".
    if (profile) out << ",\"profile\":" << dump(Json(std::string(*profile)));
    out << "}\n";
}

}  // namespace

void PrintGrid(std::ostream& out, const Grid& grid, GridFormat format) { printGrid(out, grid, format, nullptr); }

void PrintGridWithProfile(std::ostream& out, const Grid& grid, GridFormat format, std::string_view profile) {
    printGrid(out, grid, format, &profile);
}

void EmitGrid(Context& ctx, const Grid& grid, GridFormat format, const std::string* profile) {
    // When takeGrid is set nothing is written, and the format and profile are ignored.
    if (ctx.takeGrid) {
        ctx.takeGrid(grid);
    } else if (profile) {
        PrintGridWithProfile(ctx.out, grid, format, *profile);
    } else {
        PrintGrid(ctx.out, grid, format);
    }
}

}  // namespace velbrook::cli
