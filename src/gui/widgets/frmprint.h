#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <array>
#include <optional>
#include <vector>

#include "core/grid/print_layout.h"
#include "render/print_page.h"

class QAction;
class QLabel;
class QScrollArea;

namespace velbrook::gui {

struct AppContext;
class GridView;
class StatusPanels;

// The print preview ("プリント"): the picture of a grid, the six choices of how it is printed
// (kept in [Printer]), printing with them or through the system's printer dialog, and a PDF file of
// the same page. One preview serves every window; OpenPrintPreview finds or makes it.
class frmPrint final : public QMainWindow {
    Q_OBJECT

  public:
    frmPrint(AppContext& ctx, QWidget* parent);
    ~frmPrint() override;

    // Shows a new picture; the window grows to it (never beyond the screen, never shrinking).
    void setPicture(render::GridPicture picture);
    const render::GridPicture& picture() const { return m_picture; }
    // The title printed under the picture (status panel 7).
    void setTitle(const QString& title);
    QString title() const;

    // "印刷": prints on printer() with the six choices. "印刷詳細設定": the system's printer dialog,
    // then prints as the dialog left the printer. "PDF保存…": the same page to a PDF file. Each
    // reports a failure in a message box and returns false.
    bool printDirect();
    bool printWithDialog();
    bool savePdf();

    // The printer both print commands print on; tests point it at a PDF file.
    QPrinter& printer() { return m_printer; }
    StatusPanels& panels() { return *m_status; }
    QLabel& pictureLabel() { return *m_pictureLabel; }
    // The menu item with this text (one menu down), or nullptr.
    QAction* menuAction(const QString& text) const;
    PrintChoices choices() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void choose(int menu, int item);
    void showChoices();
    void growToPicture();
    void reportError(const QString& description, int number);

    AppContext& m_ctx;
    QPrinter m_printer;
    render::GridPicture m_picture;
    QLabel* m_pictureLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    StatusPanels* m_status = nullptr;
    // The six choice menus' items by menu (colour, orientation, zoom, paper, left, top).
    std::array<std::vector<QAction*>, 6> m_items;
};

// Opens the print preview over a grid of a window (every window's print command): the title, when
// given, becomes the settings' PrintTitle first; the preview shows the whole grid as the view
// shows it and PrintTitle as its title. A window that gives no title prints what PrintTitle holds,
// which the preview's close empties. The one preview of the run is reused when it is open.
frmPrint& OpenPrintPreview(AppContext& ctx, QWidget* window, GridView& grid,
                           const std::optional<QString>& title = std::nullopt);

}  // namespace velbrook::gui
