#include "grid_printer.h"

#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>

#include "core/grid/grid_text.h"

namespace velbrook::cli {

namespace {

void jsonString(std::ostream& out, std::string_view s) {
    out << '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out << buf;
                } else {
                    out << static_cast<char>(c);
                }
        }
    }
    out << '"';
}

const char* alignName(Align a) {
    switch (a) {
        case Align::Left: return "left";
        case Align::Center: return "center";
        case Align::Right: return "right";
    }
    return "left";
}

std::string number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void jsonCell(std::ostream& out, const Cell& c) {
    out << "{\"text\":";
    jsonString(out, c.text);
    if (c.back) out << ",\"back\":\"" << rgbHex(*c.back) << '"';
    if (c.fore) out << ",\"fore\":\"" << rgbHex(*c.fore) << '"';
    if (c.fontSize > 0) out << ",\"fontSize\":" << number(c.fontSize);
    if (c.bold) out << ",\"bold\":true";
    if (c.underline) out << ",\"underline\":true";
    if (c.strike) out << ",\"strike\":true";
    if (!c.picture.empty()) {
        out << ",\"picture\":";
        jsonString(out, c.picture);
    }
    if (c.align) out << ",\"align\":\"" << alignName(*c.align) << '"';
    out << '}';
}

}  // namespace

std::optional<GridFormat> ParseGridFormat(std::string_view name) {
    if (name == "tsv") return GridFormat::Tsv;
    if (name == "json") return GridFormat::Json;
    return std::nullopt;
}

namespace {

// The grid, then the profile when there is one: TSV lines starting with '#', a JSON member.
void printGrid(std::ostream& out, const Grid& grid, GridFormat format, const std::string_view* profile) {
    if (format == GridFormat::Tsv) {
        TsvOptions options;
        options.breaks = TsvBreaks::Flatten;
        out << GridToTsv(grid, {}, options);
        if (!profile) return;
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
    out << "{\"font\":";
    jsonString(out, grid.fontName());
    out << ",\"fontSize\":" << number(grid.fontSize()) << ",\"columns\":[";
    for (std::size_t c = 0; c < grid.columnCount(); ++c) {
        const Column& col = grid.columns()[c];
        out << (c ? "," : "") << "{\"header\":";
        jsonString(out, col.header);
        out << ",\"width\":" << col.widthTwips << ",\"align\":\"" << alignName(col.align) << "\"}";
    }
    out << "],\"rows\":[";
    for (std::size_t r = 0; r < grid.rowCount(); ++r) {
        out << (r ? ",\n" : "\n") << '[';
        for (std::size_t c = 0; c < grid.columnCount(); ++c) {
            if (c) out << ',';
            jsonCell(out, grid.cell(r, c));
        }
        out << ']';
    }
    out << ']';
    if (profile) {
        out << ",\"profile\":";
        jsonString(out, *profile);
    }
    out << "}\n";
}

}  // namespace

void PrintGrid(std::ostream& out, const Grid& grid, GridFormat format) { printGrid(out, grid, format, nullptr); }

void PrintGridWithProfile(std::ostream& out, const Grid& grid, GridFormat format, std::string_view profile) {
    printGrid(out, grid, format, &profile);
}

}  // namespace velbrook::cli
