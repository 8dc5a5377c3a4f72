#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "core/prediction/backtest.h"
#include "core/prediction/day_prediction.h"
#include "gui/widgets/snapshotjob.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace velbrook::gui {

struct AppContext;
class GridView;
class StatusPanels;

// The prediction window ("オッズ予想"): "本紙", "馬の穴" and "ＤＲ" over every race of a day, one
// tab a grid, scored against the stored payouts; highlighted lines go to the session's bet list.
// Its last tab ("検証") runs every method over a range of stored races. Both runs are built on a
// worker; the newest day run wins, and its grids are swapped in whole.
class frmYosou final : public QMainWindow {
    Q_OBJECT

  public:
    // The tab after the twelve grids.
    static constexpr int kBacktestTab = kDayTabCount;

    // date: the day to preselect (yyyymmdd, the main window's first meeting day); empty: today.
    frmYosou(AppContext& ctx, const std::string& date, QWidget* parent = nullptr);
    ~frmYosou() override;

    // "予想": runs the day the year text and the month and day lists name.
    void runDay();
    // True while a day run is being built.
    bool busy() const { return m_job.busy(); }
    // Button k (0..4: "馬単", "馬連", "ワイド", "３連単", "３連複"): the highlighted lines as bets.
    void sendBets(int button);
    // The print button: the shown tab's grid in the print preview, titled with the day and the tab.
    void printPreview();
    // The end of a drag across tab `tab`'s grid: every line cell of the selected block is picked.
    void highlightSelection(int tab);

    // "検証": the range of the two date boxes, on a worker; "中止" stops it between two races.
    void startBacktest();
    void stopBacktest();
    bool backtestBusy() const { return m_backtestJob.busy(); }

    QLineEdit& yearText() { return *m_year; }
    // Combo 1 (month), 2 (day), 3 ("ＤＲ" axis popularity).
    QComboBox& combo(int number) { return *m_combos.at(static_cast<std::size_t>(number - 1)); }
    QTabWidget& tabs() { return *m_tabs; }
    GridView& grid(int tab) { return *m_grids.at(static_cast<std::size_t>(tab)); }
    // Command1 "予想".
    QPushButton& runButton() { return *m_run; }
    QPushButton& betButton(int k) { return *m_betButtons.at(static_cast<std::size_t>(k)); }
    QToolButton& printButton() { return *m_print; }
    StatusPanels& panels() { return *m_status; }
    // The races of the day shown, in row order.
    const std::vector<std::string>& raceKeys() const { return m_raceKeys; }

    QLineEdit& backtestFrom() { return *m_from; }
    QLineEdit& backtestTo() { return *m_to; }
    QPushButton& backtestStartButton() { return *m_btStart; }
    QPushButton& backtestStopButton() { return *m_btStop; }
    QProgressBar& backtestProgress() { return *m_btProgress; }
    QLabel& backtestSummary() { return *m_btSummary; }
    GridView& backtestGrid() { return *m_btGrid; }

  Q_SIGNALS:
    // A day run was swapped in (or found no races).
    void shown();
    // A backtest ended (ran through, stopped or refused).
    void backtestEnded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Progress;
    void buildControls();
    QWidget* backtestPage();
    void layoutGrowing();
    void showDay(std::shared_ptr<const DayPrediction> day);
    void showBacktest(std::shared_ptr<const BacktestResult> result);
    void pollProgress();

    AppContext& m_ctx;
    SnapshotJob<std::shared_ptr<const DayPrediction>> m_job;
    SnapshotJob<std::shared_ptr<const BacktestResult>> m_backtestJob;
    // What the workers report, read by a timer on this thread.
    std::shared_ptr<Progress> m_dayProgress;
    std::shared_ptr<Progress> m_backtestProgress;
    QTimer* m_poll = nullptr;
    std::vector<std::string> m_raceKeys;

    QLineEdit* m_year = nullptr;
    std::array<QComboBox*, 3> m_combos{};
    QPushButton* m_run = nullptr;
    std::array<QPushButton*, 5> m_betButtons{};
    QToolButton* m_print = nullptr;
    QToolButton* m_close = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::array<GridView*, kDayTabCount> m_grids{};
    StatusPanels* m_status = nullptr;

    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_btStart = nullptr;
    QPushButton* m_btStop = nullptr;
    QProgressBar* m_btProgress = nullptr;
    QLabel* m_btSummary = nullptr;
    GridView* m_btGrid = nullptr;
};

}  // namespace velbrook::gui
