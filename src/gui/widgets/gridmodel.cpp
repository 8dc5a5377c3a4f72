/*
 * Holds a core Grid and serves it to Qt views, with two caches behind const getters: fonts keyed
 * by size and styles, and pixmaps keyed by file path. setGrid swaps everything in one reset; it
 * clears header cells and pictures, and clears fonts only when the family or size changed. edit
 * lets a caller change the grid in place, then signals a reset if the shape changed or one
 * dataChanged over all cells otherwise. Header cells and header font size only emit
 * headerDataChanged.
 */
#include "gui/widgets/gridmodel.h"

#include <QBrush>
#include <QColor>
#include <cmath>

#include "gui/widgets/fonts.h"
#include "render/grid_painter.h"

namespace velbrook::gui {
namespace {

using render::toQColor;
using render::toQString;

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    // The base font comes from the default-constructed grid until the first setGrid.
    m_baseFont = windowFont(m_grid.fontName(), m_grid.fontSize());
}

void GridModel::setGrid(Grid grid) {
    beginResetModel();
    // Compared before the move, while m_grid still holds the old grid.
    const bool sameFont = grid.fontName() == m_grid.fontName() && grid.fontSize() == m_grid.fontSize();
    m_grid = std::move(grid);
    m_headerCells.clear();
    // Pictures are read again: a new grid may follow a download that drew them anew.
    m_pictures.clear();
    if (!sameFont) {
        m_baseFont = windowFont(m_grid.fontName(), m_grid.fontSize());
        // Every cached font was derived from the old base font, so all of them go.
        m_fonts.clear();
    }
    endResetModel();
}

void GridModel::edit(const std::function<bool(Grid&)>& change) {
    const std::size_t rows = m_grid.rowCount();
    const std::size_t cols = m_grid.columnCount();
    // false from change means nothing changed: no signal is sent.
    if (!change(m_grid)) return;
    if (m_grid.rowCount() != rows || m_grid.columnCount() != cols) {
        // A rule that reshaped the grid gets a reset rather than a broken view.
        beginResetModel();
        endResetModel();
        return;
    }
    // One signal covers the top-left to bottom-right cell. The guard avoids building index(-1, …)
    // on an empty grid.
    if (rows > 0 && cols > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::setHeaderCells(std::vector<Cell> cells) {
    m_headerCells = std::move(cells);
    if (columnCount() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridModel::setHeaderFontSize(double points) {
    m_headerFontSize = points;
    if (columnCount() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_grid.rowCount());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_grid.columnCount());
}

const Cell& GridModel::cellAt(const QModelIndex& index) const {
    return m_grid.cell(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
}

QFont GridModel::fontFor(const Cell& cell) const {
    // A cell size of 0 or less falls back to the grid's size.
    const double size = cell.fontSize > 0 ? cell.fontSize : m_grid.fontSize();
    // Key: size in hundredths of a point and the three styles.
    const quint64 key = (static_cast<quint64>(std::lround(size * 100)) << 3) | (cell.bold ? 1u : 0u) |
                        (cell.underline ? 2u : 0u) | (cell.strike ? 4u : 0u);
    auto it = m_fonts.constFind(key);
    if (it != m_fonts.constEnd()) return *it;
    QFont f = m_baseFont;
    // When neither size is set, the base font keeps its own size.
    if (size > 0) f.setPointSizeF(size);
    f.setBold(cell.bold);
    f.setUnderline(cell.underline);
    f.setStrikeOut(cell.strike);
    m_fonts.insert(key, f);
    return f;
}

QPixmap GridModel::pictureFor(const Cell& cell) const {
    if (cell.picture.empty()) return {};
    const QString path = toQString(cell.picture);
    auto it = m_pictures.constFind(path);
    if (it != m_pictures.constEnd()) return *it;
    QPixmap pm(path);  // null when missing or unreadable: the cell just shows no picture
    // A null pixmap is cached too, so an unreadable path is not tried again until setGrid clears
    // the cache.
    m_pictures.insert(path, pm);
    return pm;
}

Qt::Alignment GridModel::alignmentFor(const Cell& cell, int column) const {
    // Cell texts sit on the bottom line of the cell, as in every grid of the program.
    return render::CellAlignment(m_grid, cell, static_cast<std::size_t>(column));
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes and child indexes, so cellAt only ever sees a row and column of this
    // grid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Cell& cell = cellAt(index);
    switch (role) {
        case Qt::DisplayRole:
        case SortRole:
            return toQString(cell.text);
        case Qt::BackgroundRole:
            // No colour gives an empty QVariant, and the view uses its default.
            return cell.back ? QVariant(QBrush(toQColor(*cell.back))) : QVariant();
        case Qt::ForegroundRole:
            return cell.fore ? QVariant(QBrush(toQColor(*cell.fore))) : QVariant();
        case Qt::FontRole:
            return fontFor(cell);
        case Qt::TextAlignmentRole:
            return static_cast<int>(alignmentFor(cell, index.column()));
        case Qt::DecorationRole: {
            QPixmap pm = pictureFor(cell);
            return pm.isNull() ? QVariant() : QVariant(pm);
        }
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        // Vertical headers and sections outside the columns get the base class's answer.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const auto at = static_cast<std::size_t>(section);
    // A missing header cell falls back to the column's plain header text.
    const Cell* cell = at < m_headerCells.size() ? &m_headerCells[at] : nullptr;
    switch (role) {
        case Qt::DisplayRole:
            return toQString(cell ? cell->text : m_grid.columns()[at].header);
        case Qt::TextAlignmentRole:
            // The horizontal alignment comes from the grid; the vertical one is always centred.
            return static_cast<int>(render::toQt(m_grid.headerAlign(at)) | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return cell && cell->back ? QVariant(QBrush(toQColor(*cell->back))) : QVariant();
        case Qt::ForegroundRole:
            return cell && cell->fore ? QVariant(QBrush(toQColor(*cell->fore))) : QVariant();
        case Qt::FontRole: {
            QFont f = m_baseFont;
            // Size precedence: the header cell's own size, then the model's header size, then the
            // grid's size.
            double size = m_headerFontSize > 0 ? m_headerFontSize : m_grid.fontSize();
            if (cell && cell->fontSize > 0) size = cell->fontSize;
            if (size > 0) f.setPointSizeF(size);
            return f;
        }
        default:
            return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Cells can be selected but never edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace velbrook::gui
