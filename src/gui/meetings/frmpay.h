#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "core/grid/grid.h"
#include "gui/widgets/snapshotjob.h"

class QPushButton;
class QToolButton;

namespace velbrook::gui {

struct AppContext;
class GridView;
class YearBox;

// "払戻 確定情報": the payouts of every race of a racing day, three rows a race. The year's days
// and the day's grid are read on a worker; a later request supersedes an earlier one.
class frmPay final : public QWidget {
    Q_OBJECT

  public:
    frmPay(AppContext& ctx, QWidget* parent = nullptr);
    ~frmPay() override;

    YearBox& year() { return *m_year; }
    GridView& dayList() { return *m_days; }
    GridView& grid() { return *m_grid; }
    QToolButton& printButton() { return *m_print; }
    // Picks day row `row` of the list, as a click does.
    void pickDay(int row);
    // The print button: the print preview of the grid, titled with its day.
    void printPreview();
    // True while a list or grid is being read.
    bool busy() const { return m_daysJob.busy() || m_gridJob.busy(); }

  Q_SIGNALS:
    void loaded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void listDays(const QString& year);
    void layoutGrowing();

    AppContext& m_ctx;
    YearBox* m_year = nullptr;
    QToolButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    GridView* m_days = nullptr;
    GridView* m_grid = nullptr;
    std::string m_shownDay;  // yyyymmdd of the grid shown; empty before the first day
    SnapshotJob<std::optional<std::vector<std::string>>> m_daysJob;
    SnapshotJob<Grid> m_gridJob;
};

}  // namespace velbrook::gui
