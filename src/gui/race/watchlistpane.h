#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace velbrook::gui {

struct AppContext;

// The race window's "注目馬" tab: the watch list kept in MyHouse.txt, a name typed in with
// "追加", the result of a search, and the items "追加", "検索" and "削除" of the window's
// watch-list menu (a context menu of the grids and of the list).
class WatchListPane final : public QWidget {
    Q_OBJECT

  public:
    // Finds where a horse runs that day; `shown` gets the text to show, now or later.
    using Search = std::function<void(const std::string& name, std::function<void(const std::string&)> shown)>;

    // menu: the window's watch-list menu, which gets the three items. The list is read from the
    // program folder at once.
    WatchListPane(AppContext& ctx, QMenu& menu, Search finder, QWidget* parent = nullptr);

    QStringList names() const;
    QLineEdit& nameInput() { return *m_text1; }
    QPushButton& addButton() { return *m_add; }
    QLineEdit& result() { return *m_text2; }
    QListWidget& list() { return *m_list; }
    QAction& addAction() { return *m_addAction; }
    QAction& searchAction() { return *m_searchAction; }
    QAction& deleteAction() { return *m_deleteAction; }

    // A right click on a grid row naming a horse: the name is what "追加" adds; "検索" and
    // "削除" are off.
    void namePicked(const QString& name);
    // What a right click on the list does, without showing the menu: the selected entry is
    // remembered for "検索", "追加" is off. Returns the menu to show.
    QMenu& prepareListMenu();
    // Searches for the name and shows where it runs.
    void search(const QString& name);
    // Writes the list (an emptied list leaves the file as it was); a failure is shown in a
    // message. A read-only run writes nothing.
    void save();

  Q_SIGNALS:
    // A double-click on an entry searched for it.
    void entrySearched(const QString& name);

  private:
    void append(const QString& name);
    void removeSelected();

    AppContext& m_ctx;
    QMenu& m_menu;
    Search m_search;
    QString m_picked;  // the name the last right click remembered
    // The file could not be read: saving what the pane shows would replace the names it holds.
    bool m_unreadable = false;
    QLineEdit* m_text1;
    QPushButton* m_add;
    QLineEdit* m_text2;
    QListWidget* m_list;
    QAction* m_addAction;
    QAction* m_searchAction;
    QAction* m_deleteAction;
};

}  // namespace velbrook::gui
