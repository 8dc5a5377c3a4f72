#pragma once

#include <QWidget>
#include <memory>

#include "core/grid/grid.h"
#include "gui/widgets/snapshotjob.h"

class QLabel;

namespace velbrook {
struct RaceWindowData;
}

namespace velbrook::gui {

struct AppContext;
class GridView;

// Every stored run of every runner of one race before the race's day, newest first, in a window
// of its own (the race window's "過去全走"). The list is built on a worker for the race shown when
// the window is asked for, and stays until it is asked for again; header clicks sort each column
// ascending, then descending, and clicks mark cells.
class GroupRunsWindow final : public QWidget {
    Q_OBJECT

  public:
    // parent: the race window, which closes it when it closes.
    GroupRunsWindow(AppContext& ctx, QWidget* parent);
    ~GroupRunsWindow() override;

    // Builds the list of the race's runners, then shows it.
    void showRace(std::shared_ptr<const RaceWindowData> data);
    bool busy() const { return m_job.busy(); }
    GridView& grid() { return *m_grid; }

  private:
    AppContext& m_ctx;
    GridView* m_grid;
    QLabel* m_title;
    std::shared_ptr<std::atomic<bool>> m_stop;
    SnapshotJob<std::shared_ptr<const Grid>> m_job;
};

}  // namespace velbrook::gui
