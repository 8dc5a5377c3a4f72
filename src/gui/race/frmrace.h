#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "core/race/show_race.h"
#include "gui/race/frmnews.h"
#include "gui/widgets/snapshotjob.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace velbrook::gui {

struct AppContext;
class GridView;
class RaceGrids;
class RaceHistory;
class StatusPanels;
class TabRows;
class WatchListPane;

// The race window: one race in depth, a runner-side and a race-side tab control. It shows
// snapshots built on a worker thread (the race loaded there, then ShowRace); a request made
// while another is being built supersedes it, and the older result is dropped when it arrives.
class frmRACE final : public QMainWindow {
    Q_OBJECT

  public:
    // main: the main window, which the menu brings to the front; it also owns this window.
    frmRACE(AppContext& ctx, QWidget* main);
    ~frmRACE() override;

    // Builds the snapshot of race raceKey (day folder dayDir) off the GUI thread, then shows it
    // and the window; the window comes to the front unless the load only follows the store
    // (a change or results stored while the user works elsewhere).
    enum class Bring { ToFront, InPlace };
    void showRace(const std::string& dayDir, const std::string& raceKey, Bring bring = Bring::ToFront);
    // True while a requested snapshot is being built.
    bool busy() const { return m_job.busy() || m_axisJob.busy(); }
    // True while a horse's runs, a jockey's or trainer's rides or the day runner table are built.
    bool historyBusy() const;
    // The snapshot shown (the empty window before the first).
    const RaceWindowData& data() const { return *m_data; }

    TabRows& leftTabs() { return *m_left; }
    TabRows& rightTabs() { return *m_right; }
    // Combo 1 (pedigree) .. 5 (prediction axis), as RaceCombo + 1.
    QComboBox& combo(int number);
    // A grid by name: runners, datamining, racecard, results, payouts, prediction, owners, ...
    GridView* grid(const QString& name) const;
    RaceGrids& grids() { return *m_grids; }
    QLabel& pedigreeLabel(int k) { return *m_pedigree.at(static_cast<std::size_t>(k - 1)); }
    StatusPanels& panels() { return *m_status; }
    QLabel& jockeyProfile() { return *m_jockeyProfile; }
    QLabel& trainerProfile() { return *m_trainerProfile; }
    RaceHistory& history() { return *m_history; }
    WatchListPane& watchList() { return *m_watch; }
    // The young-horse view ("HoseNews仔馬", "過去全走") once opened (nullptr before, or after it was closed).
    frmNEWS* news() const { return m_news; }
    // The window's menu action with this text (menus and the watch-list menu), or nullptr.
    QAction* menuAction(const QString& text) const;

    // Runs on the worker before each build (tests hold a build with it); the race key is passed.
    void setBuildHook(std::function<void(const std::string&)> hook) { m_buildHook = std::move(hook); }

  Q_SIGNALS:
    // A build started (true) or the newest one was shown (false).
    void busyChanged(bool busy);
    // A snapshot was swapped in.
    void shown();
    // "オッズビュア(&O)" on a race with odds: the owner opens the odds window.
    void oddsViewerRequested();
    // The prediction grids were built again for the axis picked in Combo 5.
    void predictionShown();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void buildLeftTabs();
    void buildRightTabs();
    QWidget* pedigreePage();
    // The "血統" tab come up with no horse picked in its list: the current runner's chart.
    void showCurrentPedigree();
    // The snapshot's prediction note under the "ＤＲ" and "予想" grids.
    void showPredictionNote();
    void layoutGrowing();
    void render(std::shared_ptr<const RaceWindowData> data, Bring bring = Bring::ToFront);
    void comboPicked(int comboIndex, int item);
    void runnerDoubleClicked(int row, int column);
    void staffDoubleClicked(bool jockey, int row);
    void watchedHorseSearched(const QString& name);
    void openNews(int tab);
    void printPreview();
    void addBets();
    void openOddsViewer();
    void predictWithAxis(int axis);

    AppContext& m_ctx;
    QPointer<QWidget> m_main;
    std::shared_ptr<const RaceWindowData> m_data;
    SnapshotJob<std::shared_ptr<const RaceWindowData>> m_job;
    // The race state of the snapshot shown, and what a build hands over beside its snapshot.
    std::shared_ptr<const RaceState> m_race;
    struct PredictionBuild {
        std::shared_ptr<const RaceState> race;
        std::string error;
    };
    SnapshotJob<std::shared_ptr<const RaceWindowData>> m_axisJob;
    std::function<void(const std::string&)> m_buildHook;

    std::array<QComboBox*, 5> m_combos{};
    QPushButton* m_addBets = nullptr;
    QToolButton* m_close = nullptr;
    TabRows* m_left = nullptr;
    TabRows* m_right = nullptr;
    StatusPanels* m_status = nullptr;
    QMenu* m_watchMenu = nullptr;
    RaceGrids* m_grids = nullptr;
    std::array<QLabel*, 14> m_pedigree{};
    std::array<QLabel*, 2> m_predictionNotes{};  // left tab "ＤＲ", right tab "予想"
    QLabel* m_jockeyProfile = nullptr;
    QLabel* m_trainerProfile = nullptr;
    RaceHistory* m_history = nullptr;
    WatchListPane* m_watch = nullptr;
    QPointer<frmNEWS> m_news;
};

}  // namespace velbrook::gui
