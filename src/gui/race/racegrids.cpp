/*
 * Creates and keeps the race window's named grid views and one shared context menu. add builds a
 * GridView with its family's sort and mark rules and its copy actions. It wires right clicks to
 * prepareContextMenu and double clicks to rowDoubleClicked, then records everything in an Entry.
 * Lookups by name (view, copyActions, prepareContextMenu) scan the entries in order of adding.
 * render feeds each view the grid its Source picks from a snapshot.
 */
#include "gui/race/racegrids.h"

#include <QMenu>
#include <memory>

#include "core/race/show_race.h"
#include "gui/widgets/gridcopy.h"
#include "gui/widgets/gridview.h"

namespace velbrook::gui {

RaceGrids::RaceGrids(Dialogs& dialogs, QMenu& watchMenu, QWidget* window)
    : QObject(window), m_dialogs(dialogs), m_watchMenu(watchMenu), m_context(new QMenu(window)) {
    m_context->setObjectName(QStringLiteral("RaceGridMenu"));
    m_context->setToolTipsVisible(true);
}

GridView* RaceGrids::add(const QString& name, RaceGridFamily family, int nameColumn, Source source, QWidget* parent) {
    auto* view = new GridView(parent);
    view->setObjectName(name);
    auto flags = std::make_shared<RaceSortFlags>();
    // Prediction and Plain views get an empty sort rule; every other family sorts through
    // SortRaceGrid with flags kept per view by the lambda's shared_ptr.
    if (family == RaceGridFamily::Prediction || family == RaceGridFamily::Plain) {
        view->setSortRule({});
    } else {
        view->setSortRule([family, flags](Grid& g, int column) {
            SortRaceGrid(g, family, static_cast<std::size_t>(column), *flags);
        });
    }
    view->setMarkRule([family](Grid& g, int row, int column) {
        return ToggleRaceMark(g, family, static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    });
    auto* copy = new GridCopyActions(*view, m_dialogs, name);

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click outside any cell passes row -1, so the menu holds only the copy and save items.
    connect(view, &QWidget::customContextMenuRequested, this, [this, name, view](const QPoint& pos) {
        const QModelIndex index = view->indexAt(pos);
        QMenu& menu = prepareContextMenu(name, index.isValid() ? index.row() : -1);
        menu.popup(view->viewport()->mapToGlobal(pos));
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this, name, view](const QModelIndex& index) {
        // Ignored on an empty grid or outside the cells, so listeners never get a row that does
        // not exist.
        if (view->grid().rowCount() == 0 || !index.isValid()) return;
        Q_EMIT rowDoubleClicked(name, index.row(), index.column());
    });
    // Entries are matched by name and the first match wins, so a duplicate name makes its later
    // view unreachable through view() or copyActions().
    m_entries.push_back({name, family, nameColumn, std::move(source), view, copy});
    return view;
}

const RaceGrids::Entry* RaceGrids::find(const QString& name) const {
    for (const Entry& e : m_entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

GridView* RaceGrids::view(const QString& name) const {
    const Entry* e = find(name);
    return e ? e->view : nullptr;
}

GridCopyActions* RaceGrids::copyActions(const QString& name) const {
    const Entry* e = find(name);
    return e ? e->copy : nullptr;
}

QStringList RaceGrids::names() const {
    QStringList out;
    for (const Entry& e : m_entries) out << e.name;
    return out;
}

void RaceGrids::render(const RaceWindowData& data) {
    for (Entry& e : m_entries) {
        // Painting is paused while the grid is swapped and scrolled, so the old scroll position is
        // not drawn with the new rows.
        e.view->setUpdatesEnabled(false);
        e.view->setGrid(e.source(data));
        e.view->scrollToTop();
        e.view->setUpdatesEnabled(true);
    }
}

QMenu& RaceGrids::prepareContextMenu(const QString& name, int row) {
    // Cleared first so items of an earlier right click never pile up; an unknown name returns the
    // empty menu.
    m_context->clear();
    const Entry* e = find(name);
    if (!e) return *m_context;
    const Grid& grid = e->view->grid();
    // A row that names a horse offers the watch list for it.
    if (e->nameColumn >= 0 && row >= 0 && static_cast<std::size_t>(row) < grid.rowCount() &&
        static_cast<std::size_t>(e->nameColumn) < grid.columnCount()) {
        m_pickedName =
            QString::fromStdString(grid.text(static_cast<std::size_t>(row), static_cast<std::size_t>(e->nameColumn)));
        Q_EMIT namePicked(m_pickedName);
        // The watch menu's own actions are added, not copies, so the listener of namePicked can
        // set their enabled state before the menu shows.
        m_context->addActions(m_watchMenu.actions());
        m_context->addSeparator();
    }
    m_context->addAction(e->copy->copyAction());
    m_context->addAction(e->copy->saveAction());
    return *m_context;
}

}  // namespace velbrook::gui
