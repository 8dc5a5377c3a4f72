#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <functional>
#include <vector>

#include "core/grid/grid.h"

namespace velbrook::gui {

// Adapts a core Grid to Qt's views. The grid is replaced whole (one model reset) or edited in
// place (one dataChanged); the model never changes its contents on its own.
class GridModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    // The cell's text as stored, for sorting proxies and tests; DisplayRole is the same text
    // but may be shaped for display one day.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit GridModel(QObject* parent = nullptr);

    // A new grid; its header cells are the columns' headers, plain, until setHeaderCells.
    void setGrid(Grid grid);
    const Grid& grid() const { return m_grid; }
    // Header sections drawn as cells (text, colours, font size): one per column, [0] the first;
    // a missing or surplus entry is ignored. Kept until the next setGrid.
    void setHeaderCells(std::vector<Cell> cells);
    const std::vector<Cell>& headerCells() const { return m_headerCells; }
    // Lets `change` edit the grid in place; when it returns true the whole grid repaints without
    // a reset, so selection and scroll position stay. Rows and columns must not change count.
    void edit(const std::function<bool(Grid&)>& change);

    // Header cells are drawn in this size (points); 0 uses the grid's font size.
    void setHeaderFontSize(double points);
    double headerFontSize() const { return m_headerFontSize; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cell behind an index; the index must be valid.
    const Cell& cellAt(const QModelIndex& index) const;
    // The font a cell is drawn in: the grid's family, the cell's size and styles.
    QFont fontFor(const Cell& cell) const;
    // The cell's picture, loaded once per path; null when the file cannot be read.
    QPixmap pictureFor(const Cell& cell) const;
    Qt::Alignment alignmentFor(const Cell& cell, int column) const;

  private:
    Grid m_grid;
    std::vector<Cell> m_headerCells;
    QFont m_baseFont;
    double m_headerFontSize = 0;
    mutable QHash<quint64, QFont> m_fonts;
    mutable QHash<QString, QPixmap> m_pictures;
};

}  // namespace velbrook::gui
