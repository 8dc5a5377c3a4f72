#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/race/race_window_rules.h"

class QMenu;
class QWidget;

namespace velbrook {
class Grid;
struct RaceWindowData;
}  // namespace velbrook

namespace velbrook::gui {

class Dialogs;
class GridView;
class GridCopyActions;

// The grid views of the race window with their mouse rules: a header click sorts as the grid's
// family does, a click on a data cell sets or clears a mark, a right click offers the watch-list
// items (remembering the row's horse name where the grid has one), "コピー" and "CSV保存…".
class RaceGrids final : public QObject {
    Q_OBJECT

  public:
    using Source = std::function<const Grid&(const RaceWindowData&)>;

    // window: owns this object and the context menu.
    RaceGrids(Dialogs& dialogs, QMenu& watchMenu, QWidget* window);

    // A new view named `name` on `parent` showing `source` of each snapshot. nameColumn: the
    // column holding the horse name a right click remembers (-1: none).
    GridView* add(const QString& name, RaceGridFamily family, int nameColumn, Source source, QWidget* parent);

    GridView* view(const QString& name) const;
    GridCopyActions* copyActions(const QString& name) const;
    QStringList names() const;

    // Shows a snapshot's grids; marks and sorts of the previous race go with it.
    void render(const RaceWindowData& data);

    // What a right click on data row `row` of grid `name` does, without showing the menu: the
    // horse name remembered and the context menu filled. Returns the menu to show.
    QMenu& prepareContextMenu(const QString& name, int row);
    QMenu& contextMenu() { return *m_context; }
    // The horse name the last right click on a named row picked ("" when none).
    const QString& pickedName() const { return m_pickedName; }

  Q_SIGNALS:
    void rowDoubleClicked(const QString& name, int row, int column);
    // A right click on a data row of a grid that names a horse picked this name.
    void namePicked(const QString& name);

  private:
    struct Entry {
        QString name;
        RaceGridFamily family;
        int nameColumn;
        Source source;
        GridView* view;
        GridCopyActions* copy;
    };
    const Entry* find(const QString& name) const;

    Dialogs& m_dialogs;
    QMenu& m_watchMenu;
    QMenu* m_context;
    std::vector<Entry> m_entries;
    QString m_pickedName;
};

}  // namespace velbrook::gui
