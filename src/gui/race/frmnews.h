#pragma once

#include <QMainWindow>
#include <atomic>
#include <memory>
#include <string>

#include "core/grid/grid.h"
#include "gui/widgets/snapshotjob.h"

class QLabel;
class QTabWidget;
class QToolButton;

namespace velbrook {
struct RaceWindowData;
}

namespace velbrook::gui {

struct AppContext;
class GridView;

// The young-horse view ("HoseNews 仔馬"), a companion of the race window: tab 0 the race in a
// newspaper's layout (the header text and one tall row per runner), refreshed with every race
// the race window shows; tab 1 every stored run of the runners before the race's day, built on a
// worker for the race shown when the window is asked for, and kept while later races are shown.
class frmNEWS final : public QMainWindow {
    Q_OBJECT

  public:
    // parent: the race window, which closes it when it closes.
    frmNEWS(AppContext& ctx, QWidget* parent);
    ~frmNEWS() override;

    // Tab 0 shows this race.
    void showRace(std::shared_ptr<const RaceWindowData> data);
    // The race window's menus: shows the window on a tab (0 "仔馬", 1 the all-runs list); the list
    // is built again when the race shown is not the one it was built for.
    void open(int tab);
    bool busy() const { return m_job.busy(); }

    GridView& runners() { return *m_runners; }
    GridView& allRuns() { return *m_allRuns; }
    QLabel& header() { return *m_header; }
    QTabWidget& tabs() { return *m_tabs; }
    // The print preview over the grid of the tab shown (Command1).
    void printPreview();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildAllRuns();

    AppContext& m_ctx;
    std::shared_ptr<const RaceWindowData> m_data;
    QLabel* m_header = nullptr;
    QTabWidget* m_tabs = nullptr;
    GridView* m_runners = nullptr;
    GridView* m_allRuns = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_close = nullptr;
    // The race key the all-runs list was built for.
    std::string m_allRunsKey;
    std::shared_ptr<std::atomic<bool>> m_stop;
    SnapshotJob<std::shared_ptr<const Grid>> m_job;
};

}  // namespace velbrook::gui
