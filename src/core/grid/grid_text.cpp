/*
 * Turns a grid's texts into tab-separated or CSV text for the clipboard and for files. Both
 * formats go row by row through a lambda that gets each cell's text by column, so the header line
 * and the data lines share one path. A per-field helper then escapes each text.
 */
#include "core/grid/grid_text.h"

#include <algorithm>

#include "core/text/fixed_width.h"

namespace velbrook {

namespace {

// Texts without a tab, CR, LF or double quote are written as they are, even under Quote.
void tsvField(std::string& out, const std::string& text, TsvBreaks breaks) {
    const bool special = text.find_first_of("\t\r\n\"") != std::string::npos;
    if (!special) {
        out += text;
    } else if (breaks == TsvBreaks::Flatten) {
        for (char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    } else {
        out += '"';
        for (char c : text) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
}

// CSV quotes on a comma, quote, CR or LF, but not on a tab. It always trims the text first, so a
// padded " 3.9" is written as 3.9.
void csvField(std::string& out, const std::string& cell) {
    const std::string text = Trim(cell);
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos;
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string GridToTsv(const Grid& grid, const GridRange& range, const TsvOptions& options) {
    std::string out;
    const std::size_t columns = grid.columnCount();
    // An empty grid, or a start column past the grid or after the end column, gives nothing, not
    // even a header.
    if (columns == 0 || range.firstColumn >= columns || range.firstColumn > range.lastColumn) return out;
    const std::size_t c0 = range.firstColumn;
    // The last column is cut to the grid. The default range end is the largest size_t and becomes
    // columns-1.
    const std::size_t c1 = std::min(range.lastColumn, columns - 1);
    auto line = [&](auto textOf) {
        for (std::size_t c = c0; c <= c1; ++c) {
            if (c > c0) out += '\t';
            if (options.trim) {
                tsvField(out, Trim(textOf(c)), options.breaks);
            } else {
                tsvField(out, textOf(c), options.breaks);
            }
        }
        out += '\n';
    };
    // The header is written before the rows are checked, so an empty row range still gives the
    // header line.
    if (options.header) line([&](std::size_t c) -> const std::string& { return grid.columns()[c].header; });
    if (grid.rowCount() == 0 || range.firstRow >= grid.rowCount() || range.firstRow > range.lastRow) return out;
    const std::size_t r1 = std::min(range.lastRow, grid.rowCount() - 1);
    for (std::size_t r = range.firstRow; r <= r1; ++r) {
        line([&](std::size_t c) -> const std::string& { return grid.text(r, c); });
    }
    return out;
}

std::string GridToCsv(const Grid& grid, bool bom) {
    // The BOM is put in front even when the grid has no columns.
    std::string out = bom ? "\xEF\xBB\xBF" : "";
    const std::size_t columns = grid.columnCount();
    if (columns == 0) return out;
    auto line = [&](auto textOf) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (c) out += ',';
            csvField(out, textOf(c));
        }
        out += "\r\n";
    };
    line([&](std::size_t c) -> const std::string& { return grid.columns()[c].header; });
    for (std::size_t r = 0; r < grid.rowCount(); ++r) {
        line([&](std::size_t c) -> const std::string& { return grid.text(r, c); });
    }
    return out;
}

}  // namespace velbrook
