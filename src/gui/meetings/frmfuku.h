#pragma once

#include <QMainWindow>
#include <array>
#include <memory>

#include "core/meetings/owners_list.h"
#include "gui/widgets/snapshotjob.h"

class QPushButton;

namespace velbrook {
class JvLink;
}

namespace velbrook::gui {

struct AppContext;
class DownloadRunner;
class GridView;
class StatusPanels;

// "馬主別勝負服": every owner in the store with prizes, placings, colours description and the
// colours picture. The four download buttons run on a worker with this window's JV-Link control,
// one at a time; the list is read again after each.
class frmFUKU final : public QMainWindow {
    Q_OBJECT

  public:
    frmFUKU(AppContext& ctx, QWidget* parent = nullptr);
    ~frmFUKU() override;

    // Button Command1..5 as a click does; false when a download is running.
    bool press(int number);
    QPushButton& button(int number) { return *m_buttons.at(static_cast<std::size_t>(number - 1)); }
    GridView& grid() { return *m_grid; }
    StatusPanels& panels() { return *m_status; }
    DownloadRunner& runner() { return *m_runner; }
    bool busy() const;

  Q_SIGNALS:
    // The list was read and shown.
    void listed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void list();
    void flowFinished();
    void setRunning(bool running);

    AppContext& m_ctx;
    std::unique_ptr<JvLink> m_jvLink;
    std::array<QPushButton*, 5> m_buttons{};
    GridView* m_grid = nullptr;
    StatusPanels* m_status = nullptr;
    DownloadRunner* m_runner = nullptr;
    SnapshotJob<OwnersListing> m_listJob;
    bool m_closeWhenDone = false;
};

}  // namespace velbrook::gui
