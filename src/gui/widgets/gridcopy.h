#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace velbrook::gui {

class Dialogs;
class GridView;

// Copy and save for a grid view: "コピー" (also Ctrl+C while the view has the focus) puts the
// selected block of cells on the clipboard as tab-separated lines; "CSV保存…" writes the whole
// grid, header row first, as UTF-8 CSV to a file picked through the dialogs. Owned by the view;
// the window puts the two actions into its context menus.
class GridCopyActions final : public QObject {
    Q_OBJECT

  public:
    // fileStem: the name the save dialog proposes (".csv" is added).
    GridCopyActions(GridView& view, Dialogs& dialogs, QString fileStem);

    QAction* copyAction() const { return m_copy; }
    QAction* saveAction() const { return m_save; }
    void setFileStem(const QString& stem) { m_stem = stem; }

    // The selected block (the current cell when nothing is selected) as tab-separated text;
    // empty when the grid has no data rows.
    QString selectionText() const;
    void copySelection();
    // Asks for a file and writes the grid there. False when cancelled or not written (the user
    // was told why).
    bool saveCsv();

  private:
    GridView& m_view;
    Dialogs& m_dialogs;
    QString m_stem;
    QAction* m_copy;
    QAction* m_save;
};

}  // namespace velbrook::gui
