#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/acquisition/raceday/raceday_notices.h"
#include "gui/widgets/snapshotjob.h"

class QLabel;

namespace velbrook::gui {

struct AppContext;
class GridView;

// "本日の変更": the scratches, jockey, post-time, course, weather and going changes of a race
// day, the latest first; those that race-day mode brought in while it ran stand out. The day's
// stored changes are read on a worker.
class frmChanges final : public QWidget {
    Q_OBJECT

  public:
    frmChanges(AppContext& ctx, QWidget* parent = nullptr);

    // Lists the changes of day `date` (yyyymmdd) stored so far; the fresh ones of another day go.
    void showDay(const std::string& date);
    // Changes that have just arrived for `date`: listed at once, marked as new.
    void addFresh(const std::string& date, const std::vector<ChangeNotice>& notices);
    bool busy() const { return m_job.busy(); }
    const std::string& date() const { return m_date; }
    // Rows marked as new.
    int freshCount() const { return static_cast<int>(m_fresh.size()); }
    GridView& grid() { return *m_grid; }

  Q_SIGNALS:
    void shown();

  private:
    void render();

    AppContext& m_ctx;
    std::string m_date;
    std::vector<ChangeNotice> m_stored;
    std::vector<ChangeNotice> m_fresh;
    GridView* m_grid = nullptr;
    QLabel* m_caption = nullptr;
    SnapshotJob<std::vector<ChangeNotice>> m_job;
};

}  // namespace velbrook::gui
