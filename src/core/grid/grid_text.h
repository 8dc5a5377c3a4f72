#pragma once

#include <cstddef>
#include <string>

#include "core/grid/grid.h"

namespace velbrook {

// A block of a grid's data rows and columns, inclusive; the whole grid by default.
struct GridRange {
    std::size_t firstRow = 0;
    std::size_t lastRow = static_cast<std::size_t>(-1);
    std::size_t firstColumn = 0;
    std::size_t lastColumn = static_cast<std::size_t>(-1);
};

// What a text in a cell becomes when it holds a tab, a line break or a double quote.
enum class TsvBreaks {
    Quote,    // the cell in double quotes, quotes doubled (what spreadsheets paste back as one cell)
    Flatten,  // tabs, CR and LF become spaces, quotes stay (one line per row, for reading)
};

struct TsvOptions {
    bool header = true;  // the columns' headers of the range first
    TsvBreaks breaks = TsvBreaks::Quote;
    // Each cell without the blanks at its ends (ASCII and ideographic spaces): the alignment
    // padding of "  3.9" would make a spreadsheet read the number as text.
    bool trim = false;
};

// The texts of a range as tab-separated lines, each ending in LF. A range beyond the grid is cut
// to it; an empty range (or grid) gives the header line only, or nothing without it.
std::string GridToTsv(const Grid& grid, const GridRange& range = {}, const TsvOptions& options = {});

// The whole grid as CSV (UTF-8, CR LF line ends): the header row, then every data row, each cell
// without the blanks at its ends (as TsvOptions::trim). A field holding a comma, a double quote or
// a line break is quoted, quotes doubled. bom puts the UTF-8 byte-order mark in front, so
// spreadsheets take the text as UTF-8.
std::string GridToCsv(const Grid& grid, bool bom = false);

}  // namespace velbrook
