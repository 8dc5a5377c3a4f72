#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/color.h"

namespace velbrook {

enum class Align { Left, Center, Right };

// The generic order of every grid's cell texts, in ascending direction:
//  1. numeric texts first, by value: optional surrounding blanks (half- or full-width), an
//     optional sign, ASCII digits with optional "," grouping and an optional decimal part
//     ("12", " 3.5", "1,230", "-2");
//  2. then any other non-blank text ("ﾄﾘｹｼ", "取消", "12R"), by its bytes;
//  3. blank texts last.
// Returns <0, 0 or >0 like strcmp. Numbers of equal value ("3" and "3.0") are equal.
int CompareGeneric(std::string_view a, std::string_view b);

// One cell of a grid: what a window shows in it.
struct Cell {
    std::string text;
    std::optional<Rgb> back;  // none: the grid's default background
    std::optional<Rgb> fore;  // none: the grid's default text colour
    double fontSize = 0;      // points; 0: the grid's font size
    bool bold = false;
    bool underline = false;
    bool strike = false;
    std::string picture;         // path of a picture drawn in the cell, empty for none
    std::optional<Align> align;  // none: the column's alignment

    bool operator==(const Cell&) const = default;
};

struct Column {
    std::string header;     // may hold line breaks (LF or CR LF) for a header row of several lines
    int widthTwips = 1000;  // 15 twips a pixel
    Align align = Align::Left;

    bool operator==(const Column&) const = default;
};

// What a window shows in one of its grids: an immutable-by-convention value the core builds and
// a view renders. Rows are data rows; the header row is the columns' headers.
class Grid {
  public:
    Grid() = default;
    explicit Grid(std::vector<Column> columns) : m_columns(std::move(columns)) {}

    const std::vector<Column>& columns() const { return m_columns; }
    std::vector<Column>& columns() { return m_columns; }
    std::size_t columnCount() const { return m_columns.size(); }
    std::size_t rowCount() const { return m_rows.size(); }

    // Appends a row of empty cells and returns its index.
    std::size_t addRow();
    // Appends a row with these texts (missing cells empty, extra texts ignored).
    std::size_t addRow(const std::vector<std::string>& texts);
    // The same, taking the texts over instead of copying them (a row built in place).
    std::size_t addRow(std::vector<std::string>&& texts);

    Cell& cell(std::size_t row, std::size_t col) { return m_rows.at(row).at(col); }
    const Cell& cell(std::size_t row, std::size_t col) const { return m_rows.at(row).at(col); }
    const std::string& text(std::size_t row, std::size_t col) const { return cell(row, col).text; }
    const std::vector<Cell>& row(std::size_t r) const { return m_rows.at(r); }

    double fontSize() const { return m_fontSize; }
    void setFontSize(double pt) { m_fontSize = pt; }
    std::string fontName() const { return m_fontName; }
    void setFontName(std::string name) { m_fontName = std::move(name); }
    // Every data row's height; texts of several lines (LF or CR LF) need a taller row.
    int rowHeightTwips() const { return m_rowHeightTwips; }
    void setRowHeightTwips(int twips) { m_rowHeightTwips = twips; }
    // The header row's height; 0 leaves it to the view (one line of the header font).
    int headerHeightTwips() const { return m_headerHeightTwips; }
    void setHeaderHeightTwips(int twips) { m_headerHeightTwips = twips; }
    // A header cell's alignment; centred unless set.
    Align headerAlign(std::size_t col) const;
    void setHeaderAlign(std::size_t col, Align align);

    // The grid's generic sort (CompareGeneric) of the data rows on one column; descending is the
    // exact mirror of ascending. Stable: rows with equal keys keep their order.
    void sortGeneric(std::size_t col, bool ascending);
    // Sorts the data rows on one column's plain text bytes; stable as above.
    void sortByText(std::size_t col, bool descending);

    bool operator==(const Grid&) const = default;

  private:
    std::vector<Column> m_columns;
    std::vector<std::vector<Cell>> m_rows;
    double m_fontSize = 9;
    std::string m_fontName = "ＭＳ ゴシック";
    int m_rowHeightTwips = 255;
    int m_headerHeightTwips = 0;
    std::vector<std::optional<Align>> m_headerAligns;  // by column; shorter than the columns when unset
};

// Pixels for a size in twips (15 twips a pixel).
constexpr int twipsToPixels(int twips) { return (twips + 7) / 15; }

}  // namespace velbrook
