/*
 * Draws grids and single cells with QPainter for both the screen and the printed page.
 * DefaultGridStyle and GridPictureSize turn a grid's twips into a pixel style and a total size.
 * PaintGrid then draws the header row, the data rows and finally the lines on top. Fonts are given
 * pixel sizes for style.dpi, so only the painter's transform decides the output size. PaintCell is
 * the single per-cell routine both callers go through.
 */
#include "render/grid_painter.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "render/fonts.h"

namespace velbrook::render {

namespace {

QColor grey(const QColor& c) {
    // qGray weights red, green and blue, so brightness is kept rather than a plain average.
    const int g = qGray(c.rgb());
    return QColor(g, g, g);
}

QPixmap greyPicture(const QPixmap& pm) {
    if (pm.isNull()) return pm;
    return QPixmap::fromImage(pm.toImage().convertToFormat(QImage::Format_Grayscale8));
}

// A font sized in pixels for dpi, so the drawing scales with the painter and not the device.
QFont pixelFont(QFont f, double points, double dpi) {
    // Points become pixels at dpi: 9 points give 12 px at 96 dpi and 75 px at 600 dpi. The result
    // is never below 1 px, and a size of 0 or less leaves the font as given.
    if (points > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
    return f;
}

// Draws a picture as large as fits the rectangle, centred. Small bitmaps (the racing colours)
// grow by whole device pixels without smoothing, so their edges stay sharp at any screen scale;
// a picture larger than the cell is scaled down smoothly.
void drawPicture(QPainter& painter, const QRect& inner, const QPixmap& pm) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSizeF device = QSizeF(inner.size()) * dpr;
    // The whole-number factor is how many times the picture fits in the cell in device pixels. For
    // a 40x20 cell at ratio 2 (80x40 device) and a 16x16 picture, the factor is min(5, 2.5),
    // truncated to 2. A picture larger than the cell gives 0.
    const int factor = static_cast<int>(std::min(device.width() / pm.width(), device.height() / pm.height()));
    if (factor >= 1) {
        QPixmap scaled =
            factor == 1 ? pm : pm.scaled(pm.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Tagging the scaled pixmap with the device ratio makes it draw at its logical size (32/2
        // = 16 in the example), one picture pixel per factor² device pixels, unsmoothed.
        scaled.setDevicePixelRatio(dpr);
        const QSizeF logical = QSizeF(scaled.size()) / dpr;
        QRectF target(QPointF(0, 0), logical);
        target.moveCenter(QRectF(inner).center());
        painter.drawPixmap(target.topLeft(), scaled);
        return;
    }
    // Factor 0: the picture is shrunk with its aspect ratio kept to fit inside the cell, then
    // centred. A 100x100 picture in a 40x20 cell becomes 20x20.
    QSize size = pm.size().scaled(inner.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(inner.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pm);
}

// One more than the number of LF characters, so an empty header still counts as one line.
int lineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

Qt::Alignment toQt(Align a) {
    switch (a) {
        case Align::Left:
            return Qt::AlignLeft;
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
    }
    // Reached only by a value outside the enum's three cases.
    return Qt::AlignLeft;
}

GridStyle DefaultGridStyle(const Grid& grid, double dpi) {
    GridStyle s;
    s.dpi = dpi;
    // Negative column widths are made 0, and the row height is at least 1 px.
    for (const Column& c : grid.columns()) s.columnWidths.push_back(std::max(0, twipsToPixels(c.widthTwips)));
    s.rowHeight = std::max(1, twipsToPixels(grid.rowHeightTwips()));
    if (grid.headerHeightTwips() > 0) {
        s.headerHeight = twipsToPixels(grid.headerHeightTwips());
    } else {
        // With no header height set, the header fits its tallest column header. Two lines at a
        // line spacing of 15 px give 15*2+6 = 36, but never less than one row.
        int lines = 1;
        for (const Column& c : grid.columns()) lines = std::max(lines, lineCount(c.header));
        const QFontMetrics fm(pixelFont(windowFont(grid.fontName(), grid.fontSize()), grid.fontSize(), dpi));
        s.headerHeight = std::max(s.rowHeight, fm.lineSpacing() * lines + 6);
    }
    return s;
}

QSize GridPictureSize(const Grid& grid, const GridStyle& style) {
    // Sums are done in long long and capped at 2^30, so many wide columns or rows cannot overflow
    // the int that QSize holds. Only columns that have both a grid column and a width are counted.
    long long w = 0;
    for (std::size_t c = 0; c < grid.columnCount() && c < style.columnWidths.size(); ++c) {
        w += std::max(0, style.columnWidths[c]);
    }
    const long long h = style.headerHeight + static_cast<long long>(grid.rowCount()) * style.rowHeight;
    constexpr long long kMax = 1 << 30;
    return QSize(static_cast<int>(std::min(w, kMax)), static_cast<int>(std::min(h, kMax)));
}

void PaintCell(QPainter& painter, const QRect& rect, const QString& text, const CellLook& look) {
    // save/restore keeps the clip, pen and font set here from leaking into the next cell.
    painter.save();
    painter.fillRect(rect, look.back);
    // The picture stays one pixel inside the cell's edge, and the text two pixels in from each
    // side.
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (!look.picture.isNull() && inner.isValid()) drawPicture(painter, inner, look.picture);
    if (!text.isEmpty()) {
        painter.setPen(look.fore);
        painter.setFont(look.font);
        painter.setClipRect(rect, Qt::IntersectClip);
        QString shown = text;
        // Removing CR makes CRLF text break like LF text.
        shown.remove(QLatin1Char('\r'));
        painter.drawText(rect.adjusted(2, 0, -2, 0), static_cast<int>(look.alignment), shown);
    }
    painter.restore();
}

QFont CellFont(const Grid& grid, const Cell& cell) {
    QFont f = windowFont(grid.fontName(), grid.fontSize());
    // A cell's own size wins over the grid's. With neither set above 0, the font keeps the size
    // windowFont gave it.
    const double size = cell.fontSize > 0 ? cell.fontSize : grid.fontSize();
    if (size > 0) f.setPointSizeF(size);
    f.setBold(cell.bold);
    f.setUnderline(cell.underline);
    f.setStrikeOut(cell.strike);
    return f;
}

Qt::Alignment CellAlignment(const Grid& grid, const Cell& cell, std::size_t column) {
    // The cell's own alignment overrides its column's. at() throws for a column beyond the grid.
    const Align a = cell.align ? *cell.align : grid.columns().at(column).align;
    return toQt(a) | Qt::AlignBottom;
}

void PaintGrid(QPainter& painter, const Grid& grid, const GridStyle& style) {
    auto colour = [&](const QColor& c) { return style.mono ? grey(c) : c; };
    const QFont base = windowFont(grid.fontName(), grid.fontSize());
    QHash<quint64, QFont> fonts;
    auto fontFor = [&](const Cell& cell) {
        const double size = cell.fontSize > 0 ? cell.fontSize : grid.fontSize();
        // Cache key: the size in hundredths of a point shifted left 3 bits, with bold, underline
        // and strike in the low 3 bits. 9.5 points in bold gives 950<<3 | 1 = 7601.
        const quint64 key = (static_cast<quint64>(std::lround(size * 100)) << 3) | (cell.bold ? 1u : 0u) |
                            (cell.underline ? 2u : 0u) | (cell.strike ? 4u : 0u);
        auto it = fonts.constFind(key);
        if (it != fonts.constEnd()) return *it;
        QFont f = pixelFont(base, size, style.dpi);
        f.setBold(cell.bold);
        f.setUnderline(cell.underline);
        f.setStrikeOut(cell.strike);
        fonts.insert(key, f);
        return f;
    };
    QHash<QString, QPixmap> pictures;
    auto pictureFor = [&](const Cell& cell) {
        if (cell.picture.empty()) return QPixmap();
        const QString path = toQString(cell.picture);
        auto it = pictures.constFind(path);
        if (it != pictures.constEnd()) return *it;
        // Each distinct path is loaded once per PaintGrid call, and the grey version is cached
        // when the style is mono.
        QPixmap pm(path);  // null when missing or unreadable: the cell shows no picture
        if (style.mono) pm = greyPicture(pm);
        pictures.insert(path, pm);
        return pm;
    };

    // Only columns that have a width in the style are drawn. left[c] is the x of column c's left
    // edge and left[columns] the total width.
    const std::size_t columns = std::min(grid.columnCount(), style.columnWidths.size());
    std::vector<int> left(columns + 1, 0);
    for (std::size_t c = 0; c < columns; ++c) left[c + 1] = left[c] + std::max(0, style.columnWidths[c]);
    const int width = left[columns];

    painter.save();
    // Header row.
    const double headerPoints = style.headerFontSize > 0 ? style.headerFontSize : grid.fontSize();
    const QFont headerFont = pixelFont(base, headerPoints, style.dpi);
    for (std::size_t c = 0; c < columns; ++c) {
        const QRect r(left[c], 0, left[c + 1] - left[c], style.headerHeight);
        // Header cells beyond headerCells fall back to the column's plain header text, the style's
        // header colours and the header font.
        const Cell* cell = c < style.headerCells.size() ? &style.headerCells[c] : nullptr;
        CellLook look{colour(cell && cell->back ? toQColor(*cell->back) : style.header),
                      colour(cell && cell->fore ? toQColor(*cell->fore) : style.headerText),
                      cell && cell->fontSize > 0 ? pixelFont(base, cell->fontSize, style.dpi) : headerFont,
                      toQt(grid.headerAlign(c)) | Qt::AlignVCenter, QPixmap()};
        PaintCell(painter, r, toQString(cell ? cell->text : grid.columns()[c].header), look);
    }
    // Data rows: only those the painter can show are drawn.
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
    for (std::size_t row = 0; row < grid.rowCount(); ++row) {
        const int top = style.headerHeight + static_cast<int>(row) * style.rowHeight;
        if (clip.isValid() && (top > clip.bottom() || top + style.rowHeight < clip.top())) continue;
        const std::vector<Cell>& cells = grid.row(row);
        for (std::size_t c = 0; c < columns; ++c) {
            // Indexed without a check, so every row must hold at least `columns` cells.
            const Cell& cell = cells[c];
            CellLook look{colour(cell.back ? toQColor(*cell.back) : style.base),
                          colour(cell.fore ? toQColor(*cell.fore) : style.text), fontFor(cell),
                          CellAlignment(grid, cell, c), pictureFor(cell)};
            PaintCell(painter, QRect(left[c], top, left[c + 1] - left[c], style.rowHeight), toQString(cell.text), look);
        }
    }
    // Lines between the cells, and around the whole.
    const int height = style.headerHeight + static_cast<int>(grid.rowCount()) * style.rowHeight;
    // A pen of width 0 is cosmetic: one device pixel thick at any painter scale.
    painter.setPen(QPen(colour(style.lines), 0));
    // Each line sits on the last pixel of the column or row before it, so the cells' fills drawn
    // earlier stay under the lines.
    for (std::size_t c = 1; c <= columns; ++c) painter.drawLine(left[c] - 1, 0, left[c] - 1, height - 1);
    painter.drawLine(0, style.headerHeight - 1, width - 1, style.headerHeight - 1);
    for (std::size_t row = 1; row <= grid.rowCount(); ++row) {
        const int y = style.headerHeight + static_cast<int>(row) * style.rowHeight - 1;
        painter.drawLine(0, y, width - 1, y);
    }
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.restore();
}

}  // namespace velbrook::render
