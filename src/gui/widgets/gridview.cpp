/*
 * Sets up the shared table view: a GridModel and GridDelegate, a hidden fixed-height row header,
 * no editing, no built-in sorting, and geometry taken from the grid's twips. Header clicks go to
 * clickHeader, which runs the window's sort rule on a copy of the grid and calls setGrid when the
 * copy differs. Cell clicks go to clickCell, which runs the mark rule through GridModel::edit.
 * Both emit their signal afterwards. picture() gathers the current widths, heights, palette and
 * grid-line colour into a GridStyle to render the whole grid.
 */
#include "gui/widgets/gridview.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>

#include "gui/widgets/griddelegate.h"
#include "gui/widgets/gridmodel.h"
#include "render/print_page.h"

namespace velbrook::gui {

GridView::GridView(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(*m_model, this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    // Rows of one fixed default height are what keep large grids cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    // A single cell by default; GridCopyActions switches the view to contiguous blocks.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);  // sorting is the core's rule, not the view's

    // The default rule sorts the clicked column ascending with sortGeneric and skips an empty
    // grid.
    m_sortRule = [](Grid& grid, int column) {
        if (grid.rowCount() > 0) grid.sortGeneric(static_cast<std::size_t>(column), true);
    };

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridView::clickHeader);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { clickCell(index.row(), index.column()); });
    // Applies the geometry of the model's initial, empty grid.
    applyGeometry();
}

const Grid& GridView::grid() const { return m_model->grid(); }

void GridView::setGrid(Grid grid) {
    // A new grid of the same shape keeps the widths the user dragged; the header forgets them
    // on every model reset.
    const bool sameColumns = grid.columns() == m_model->grid().columns() &&
                             grid.rowHeightTwips() == m_model->grid().rowHeightTwips() &&
                             grid.headerHeightTwips() == m_model->grid().headerHeightTwips();
    QVector<int> widths;
    if (sameColumns) {
        // Widths are read before the reset. applyGeometry then writes the twips widths, and the
        // loop after it writes the dragged widths back. When the shape differs, widths stays empty
        // and the twips widths remain.
        for (int c = 0; c < m_model->columnCount(); ++c) widths.push_back(columnWidth(c));
    }
    m_model->setGrid(std::move(grid));
    applyGeometry();
    for (int c = 0; c < widths.size(); ++c) setColumnWidth(c, widths[c]);
}

void GridView::setGrid(Grid grid, std::vector<Cell> headerCells) {
    setGrid(std::move(grid));
    // Set after setGrid, because the model's setGrid clears the header cells.
    m_model->setHeaderCells(std::move(headerCells));
}

void GridView::applyGeometry() {
    const Grid& g = m_model->grid();
    for (std::size_t c = 0; c < g.columnCount(); ++c) {
        // At 15 twips a pixel, 1500 twips become 100 pixels.
        setColumnWidth(static_cast<int>(c), twipsToPixels(g.columns()[c].widthTwips));
    }
    // At least 1 pixel, and the minimum section size is lowered to 1, so a small height is not
    // raised to the style's minimum.
    const int rowHeight = std::max(1, twipsToPixels(g.rowHeightTwips()));
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // A header of several lines takes the height the grid asks for; otherwise the header's own.
    if (g.headerHeightTwips() > 0) {
        horizontalHeader()->setFixedHeight(twipsToPixels(g.headerHeightTwips()));
    } else {
        horizontalHeader()->setMinimumHeight(0);
        // Undoes a fixed height left by an earlier grid with a multi-line header.
        horizontalHeader()->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

render::GridPicture GridView::picture() const {
    const Grid& g = m_model->grid();
    render::GridStyle style;
    for (int c = 0; c < m_model->columnCount(); ++c) style.columnWidths.push_back(columnWidth(c));
    style.rowHeight = verticalHeader()->defaultSectionSize();
    const QHeaderView* header = horizontalHeader();
    // Takes the grid's own header height when it has one. Otherwise it uses the header's real
    // height while it is shown, or its size hint before it has ever been laid out.
    style.headerHeight = g.headerHeightTwips() > 0 ? twipsToPixels(g.headerHeightTwips())
                         : header->isVisible()     ? header->height()
                                                   : header->sizeHint().height();
    style.headerFontSize = m_model->headerFontSize();
    style.headerCells = m_model->headerCells();
    // The view's DPI, so the picture is scaled as on screen.
    style.dpi = logicalDpiY();
    const QPalette& pal = palette();
    style.base = pal.color(QPalette::Base);
    style.text = pal.color(QPalette::Text);
    style.header = pal.color(QPalette::Button);
    style.headerText = pal.color(QPalette::ButtonText);
    QStyleOptionViewItem option;
    option.initFrom(this);
    style.lines =
        QColor::fromRgba(static_cast<QRgb>(this->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    return render::GridPicture(g, std::move(style));
}

void GridView::setSelectionColor(const QColor& color) {
    QPalette pal = palette();
    // Setting both the active and inactive groups keeps the selection colour when the window loses
    // focus.
    pal.setColor(QPalette::Active, QPalette::Highlight, color);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, color);
    pal.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(pal);
}

void GridView::setHeaderFontSize(double points) { m_model->setHeaderFontSize(points); }

void GridView::clickHeader(int column) {
    if (!m_sortRule || column < 0 || column >= m_model->columnCount()) return;
    // Sorts a copy. An already sorted grid compares equal and keeps its model, selection and
    // scroll, yet sorted is still emitted.
    Grid next = m_model->grid();
    m_sortRule(next, column);
    if (!(next == m_model->grid())) setGrid(std::move(next));
    Q_EMIT sorted(column);
}

void GridView::clickCell(int row, int column) {
    if (row < 0 || column < 0 || row >= m_model->rowCount() || column >= m_model->columnCount()) return;
    if (m_markRule) {
        // edit sends a reset or a dataChanged only when the mark rule returns true.
        m_model->edit([&](Grid& g) { return m_markRule(g, row, column); });
    }
    Q_EMIT cellClicked(row, column);
}

}  // namespace velbrook::gui
