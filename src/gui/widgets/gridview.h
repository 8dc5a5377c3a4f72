#pragma once

#include <QColor>
#include <QTableView>
#include <functional>

#include "core/grid/grid.h"

namespace velbrook::render {
class GridPicture;
}

namespace velbrook::gui {

class GridModel;
class GridDelegate;

// The one grid view of every window: a table over a GridModel with one header row, no row
// header, column widths and row height from the Grid (twips, 15 a pixel) and uniform rows so
// that thousands of rows stay cheap. What a header click or a cell click does to the grid is a
// rule the window hands in (the core's rule for that grid), applied to the model's Grid.
class GridView final : public QTableView {
    Q_OBJECT

  public:
    // Sorts the grid on a header click; column is the clicked column.
    using SortRule = std::function<void(Grid& grid, int column)>;
    // A click on a data cell; returns true when it changed the grid (a mark set or cleared).
    using MarkRule = std::function<bool(Grid& grid, int row, int column)>;

    explicit GridView(QWidget* parent = nullptr);

    // Shows a new grid: one model reset, column widths and row height applied.
    void setGrid(Grid grid);
    // The same with header sections drawn as these cells (see GridModel::setHeaderCells).
    void setGrid(Grid grid, std::vector<Cell> headerCells);
    const Grid& grid() const;
    GridModel& gridModel() { return *m_model; }

    // The default is the grid's generic sort (Grid::sortGeneric), ascending, when the grid has
    // data rows; an empty rule makes header clicks do nothing.
    void setSortRule(SortRule rule) { m_sortRule = std::move(rule); }
    void setMarkRule(MarkRule rule) { m_markRule = std::move(rule); }
    void setSelectionColor(const QColor& color);
    void setHeaderFontSize(double points);

    // The whole grid drawn as this view shows it: its column widths (as dragged), row and header
    // heights, fonts and colours; every row, not only the visible ones (render/print_page.h).
    render::GridPicture picture() const;

    // What a click on header section `column` does (also reachable from tests).
    void clickHeader(int column);
    // What a click on a data cell does.
    void clickCell(int row, int column);

  Q_SIGNALS:
    void cellClicked(int row, int column);
    void sorted(int column);

  private:
    void applyGeometry();

    GridModel* m_model;
    GridDelegate* m_delegate;
    SortRule m_sortRule;
    MarkRule m_markRule;
};

}  // namespace velbrook::gui
