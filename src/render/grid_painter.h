#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "core/grid/grid.h"

class QPainter;

namespace velbrook::render {

inline QColor toQColor(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
inline QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
Qt::Alignment toQt(Align a);

// How a grid is drawn whole: the geometry a view shows it in (pixels) and its colours. A window
// takes these from its view, so the drawing is the grid as the screen shows it.
struct GridStyle {
    std::vector<int> columnWidths;  // one per column
    int headerHeight = 0;
    int rowHeight = 0;
    double headerFontSize = 0;  // points; 0: the grid's
    // Header sections drawn as cells (their text, colours and font size) instead of the columns'
    // plain headers; a column beyond them keeps its header.
    std::vector<Cell> headerCells;
    double dpi = 96;  // pixels an inch of the screen the sizes are for (font points)
    QColor text = Qt::black;
    QColor base = Qt::white;
    QColor header = QColor(0xEF, 0xEF, 0xEF);
    QColor headerText = Qt::black;
    QColor lines = QColor(0xC0, 0xC0, 0xC0);
    bool mono = false;  // every colour and picture in grey
};

// The style of a grid shown as it asks: the columns' widths, its row height and header height in
// twips (a header of n lines, one line at least, when it sets none).
GridStyle DefaultGridStyle(const Grid& grid, double dpi = 96);

// The size of the whole grid drawn in a style: every column and every row with the header row.
QSize GridPictureSize(const Grid& grid, const GridStyle& style);

// One cell's parts as a grid shows it.
struct CellLook {
    QColor back;
    QColor fore;
    QFont font;
    Qt::Alignment alignment;
    QPixmap picture;  // null: none
};

// Draws one cell into rect: the back colour, the picture scaled into the cell keeping its
// ratio and centred, then the text (lines split at LF, a CR ignored) in the cell's font,
// colour and alignment, clipped to the cell. The one cell drawing of the screen and the page.
void PaintCell(QPainter& painter, const QRect& rect, const QString& text, const CellLook& look);

// The font of a cell: the grid's family at the cell's size (points) and styles.
QFont CellFont(const Grid& grid, const Cell& cell);
// A cell's alignment in its column (texts sit on the bottom line of a cell).
Qt::Alignment CellAlignment(const Grid& grid, const Cell& cell, std::size_t column);

// Draws the whole grid at the painter's origin, the header row first, in style's sizes; fonts are
// sized for style.dpi, so the painter's scale alone decides how big the drawing comes out.
void PaintGrid(QPainter& painter, const Grid& grid, const GridStyle& style);

}  // namespace velbrook::render
