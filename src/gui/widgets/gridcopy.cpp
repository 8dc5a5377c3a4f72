/*
 * Builds the two grid actions, copy and CSV save, for one grid view and carries out both. The
 * constructor switches the view to contiguous selection and attaches the copy action to the view
 * itself with a widget-level Ctrl+C shortcut. copySelection takes its text from selectionText,
 * which sends the bounding block of the selection through GridToTsv. saveCsv asks the dialogs for
 * a path, then writes GridToCsv of the whole grid through writeFileAtomic.
 */
#include "gui/widgets/gridcopy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QItemSelectionModel>
#include <algorithm>
#include <string>

#include "core/grid/grid_text.h"
#include "core/records/atomic_file.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/gridview.h"

namespace velbrook::gui {

// The view is the QObject parent, so this object and both actions are destroyed with the view.
GridCopyActions::GridCopyActions(GridView& view, Dialogs& dialogs, QString fileStem)
    : QObject(&view), m_view(view), m_dialogs(dialogs), m_stem(std::move(fileStem)) {
    // A block of cells, not single cells, is what a copy takes.
    m_view.setSelectionMode(QAbstractItemView::ContiguousSelection);

    m_copy = new QAction(QStringLiteral("コピー"), this);
    m_copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C fires only while the view itself has the focus, so other widgets in the same window
    // keep their own copy. This depends on the action being added to the view on the next line.
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    m_view.addAction(m_copy);
    connect(m_copy, &QAction::triggered, this, &GridCopyActions::copySelection);

    // The save action is not added to the view; it runs only from wherever the window places it.
    m_save = new QAction(QStringLiteral("CSV保存…"), this);
    connect(m_save, &QAction::triggered, this, &GridCopyActions::saveCsv);
}

QString GridCopyActions::selectionText() const {
    const Grid& grid = m_view.grid();
    if (grid.rowCount() == 0 || grid.columnCount() == 0) return {};
    QModelIndexList picked = m_view.selectionModel()->selectedIndexes();
    if (picked.isEmpty() && m_view.currentIndex().isValid()) picked << m_view.currentIndex();
    if (picked.isEmpty()) return {};
    // The bounds start inverted, with first at the largest size_t and last at 0, so the first
    // index sets all four. Example: picked (2,1) and (3,4) give rows 2..3 and columns 1..4; any
    // cell inside that box is copied.
    GridRange range{static_cast<std::size_t>(-1), 0, static_cast<std::size_t>(-1), 0};
    for (const QModelIndex& i : picked) {
        const auto r = static_cast<std::size_t>(i.row());
        const auto c = static_cast<std::size_t>(i.column());
        range.firstRow = std::min(range.firstRow, r);
        range.lastRow = std::max(range.lastRow, r);
        range.firstColumn = std::min(range.firstColumn, c);
        range.lastColumn = std::max(range.lastColumn, c);
    }
    TsvOptions options;
    // With no header row, only the selected cells reach the clipboard.
    options.header = false;
    options.trim = true;
    return QString::fromStdString(GridToTsv(grid, range, options));
}

void GridCopyActions::copySelection() {
    const QString text = selectionText();
    // Empty text leaves the clipboard unchanged.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

bool GridCopyActions::saveCsv() {
    QWidget* window = m_view.window();
    const QString path =
        m_dialogs.pickSaveFile(window, QStringLiteral("CSV保存"),
                               QDir::home().filePath(m_stem + QStringLiteral(".csv")), QStringLiteral("CSV (*.csv)"));
    // No path picked means nothing is written and no message is shown.
    if (path.isEmpty()) return false;
    std::string error;
    // true puts the header row first. On failure, the error text that writeFileAtomic filled in is
    // shown together with the path.
    if (!writeFileAtomic(path.toStdString(), GridToCsv(m_view.grid(), true), &error)) {
        m_dialogs.message(
            window,
            QStringLiteral("保存できませんでした。\n") + path + QStringLiteral("\n") + QString::fromStdString(error),
            BoxIcon::Critical);
        return false;
    }
    return true;
}

}  // namespace velbrook::gui
