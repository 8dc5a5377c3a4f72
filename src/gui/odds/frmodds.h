#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/odds/odds_matrix.h"
#include "core/odds/odds_movement.h"
#include "core/odds/odds_types.h"
#include "core/race/race_state.h"
#include "gui/widgets/snapshotjob.h"

class QAction;
class QActionGroup;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velbrook::gui {

struct AppContext;
class GridView;
class OddsChart;
class StatusPanels;
struct OddsBuild;

// The odds window: every odds figure of the race picked in the main window. The left tabs hold
// the per-horse lists with the finishing marks, the right tabs the matrices, the multi-odds and
// popularity tables and the movement chart. Races are loaded and built on a worker (the newest
// request wins); marks, highlights, display modes and the axis pick are handled on the GUI thread
// with the core's builders on the race the window shows.
class frmODDS final : public QMainWindow {
    Q_OBJECT

  public:
    // Right-side tabs after the six matrices.
    enum RightTab : int { kMulti = 6, kMulti3, kPopular, kPopular3, kMovement };

    // main: the main window, which the menu brings to the front; it also owns this window.
    frmODDS(AppContext& ctx, QWidget* main);
    ~frmODDS() override;

    // Draws race raceKey of the day folder dayDir with its odds at snapshot oddsKey (empty: the
    // latest): built on a worker, then shown with the window. A race without win odds closes the
    // window instead.
    void showRace(const std::string& dayDir, const std::string& raceKey, const std::string& oddsKey);
    // "更新": the odds again at the time the options choose.
    void refresh();
    // True while a load is being built.
    bool busy() const { return m_job.busy(); }
    // The race shown; null before the first.
    const RaceState* race() const { return m_race.get(); }
    const UmaMark& marks() const { return m_marks; }

    // "買目追加": the bets of every highlighted cell go to the session's bet list.
    void addBets();
    // "クリア": the finishing marks are emptied.
    void clearMarks();
    // "複人気" (order 0) and "単人気" (order 1).
    void showPopular(int order);
    // "印刷": the print preview over the grid of the tab shown (the movement chart prints nothing).
    void printPreview();
    // The display mode of a matrix, as its menu sets it.
    void setMatrixMode(BetType type, int mode);
    // A double click on the odds list's row: every pair and triple of its horse.
    void showHorse(int row);

    QTabWidget& leftTabs() { return *m_left; }
    QTabWidget& rightTabs() { return *m_right; }
    // "オッズ", "人気", "成績".
    GridView& sideGrid(int index) { return *m_side.at(static_cast<std::size_t>(index)); }
    GridView& matrixGrid(BetType type) { return *m_matrixViews.at(static_cast<std::size_t>(type)); }
    // "マルチ" (0) and "人気" (1).
    GridView& pairGrid(int index) { return *m_pairs.at(static_cast<std::size_t>(index)); }
    // "マルチ３" (0) and "人気３" (1).
    GridView& tripleGrid(int index) { return *m_triples.at(static_cast<std::size_t>(index)); }
    // Combo 1 (hour) .. 5 (trifecta axis).
    QComboBox& combo(int number) { return *m_combos.at(static_cast<std::size_t>(number - 1)); }
    QRadioButton& multiOption(int index) { return *m_multi.at(static_cast<std::size_t>(index)); }
    QRadioButton& timeOption(int index) { return *m_time.at(static_cast<std::size_t>(index)); }
    // Command 1 "更新" .. 6 "単人気".
    QPushButton& button(int number) { return *m_buttons.at(static_cast<std::size_t>(number - 1)); }
    StatusPanels& panels() { return *m_status; }
    OddsChart& chart() { return *m_chart; }
    // The window's menu action with this text, or nullptr.
    QAction* menuAction(const QString& text) const;
    // The menu item of a matrix's display mode.
    QAction* modeAction(BetType type, int mode) const;
    // True while the movement chart is being built.
    bool movementBusy() const { return m_movementJob.busy(); }

  Q_SIGNALS:
    // A build started (true) or the newest one was shown (false).
    void busyChanged(bool busy);
    // A race (or its refreshed odds) was swapped in.
    void shown();
    // A movement chart was drawn.
    void movementShown();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildMenus();
    void buildControls();
    void buildTabs();
    void layoutGrowing();
    void render(std::shared_ptr<OddsBuild> build);
    void drawMatrix(BetType type, std::optional<OddsMatrix> matrix);
    void fillAxisCombos(int favourite);
    void axisPicked(BetType type, int horse);
    void multiSelect();
    void markClicked();
    void requestMovement();
    void emptyLists();

    AppContext& m_ctx;
    QPointer<QWidget> m_main;
    std::shared_ptr<const RaceState> m_race;
    UmaMark m_marks;
    int m_multiMode = 0;
    bool m_marksChanged = false;  // the last click on the odds list set or cleared a mark
    bool m_shownOnce = false;
    // The matrices shown, for the combinations of their cells; none where a type never drew.
    std::array<std::optional<OddsMatrix>, kBetTypeCount> m_matrices;
    // The race last asked for: a refresh loads it (the one shown may still be the one before).
    std::string m_dayDir;
    std::string m_raceKey;
    std::string m_movementFor;  // race key and type the chart shows
    SnapshotJob<std::shared_ptr<OddsBuild>> m_job;
    SnapshotJob<OddsMovement> m_movementJob;

    std::array<QRadioButton*, 4> m_multi{};
    std::array<QRadioButton*, 3> m_time{};
    std::array<QComboBox*, 5> m_combos{};
    std::array<QPushButton*, 6> m_buttons{};
    std::array<QActionGroup*, kBetTypeCount> m_modeMenus{};
    QWidget* m_top = nullptr;
    QTabWidget* m_left = nullptr;
    QTabWidget* m_right = nullptr;
    std::array<GridView*, 3> m_side{};
    std::array<GridView*, kBetTypeCount> m_matrixViews{};
    std::array<GridView*, 2> m_pairs{};
    std::array<GridView*, 2> m_triples{};
    OddsChart* m_chart = nullptr;
    StatusPanels* m_status = nullptr;
};

}  // namespace velbrook::gui
