#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <vector>

#include "core/acquisition/raceday/raceday_runner.h"
#include "core/app/main_window_data.h"
#include "core/race/race_state.h"
#include "gui/acquisition/downloadrunner.h"
#include "gui/widgets/snapshotjob.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velbrook {
class JvLink;
}

namespace velbrook::gui {

struct AppContext;
class GridView;
class StatusPanels;
class frmODDS;
class frmRACE;
class frmFUKU;
class frmINFO;
class frmPay;
class frmTOKU;
class frmYosou;
class frmPDK;
class frmChanges;
class NameSearchBox;

// The home window: meeting days of a month, races of a day, the loaded race's runners, and the
// buttons and menus that open every other window.
class frmMain final : public QMainWindow {
    Q_OBJECT

  public:
    explicit frmMain(AppContext& ctx, QWidget* parent = nullptr);
    ~frmMain() override;

    // The last step of the load: the JV-Link start-up. False when the program must end.
    bool startJvLink();

    // Lists the meeting days of (year text, month-list index). progress gets the per-day text;
    // by default it is this window's panel 1.
    void listDays(const QString& yearText, int monthIndex, const ListingProgress& progress = {});
    // Shows year and month (index of the month list) in their controls and lists their days once.
    void showMonth(const QString& year, int monthIndex, const ListingProgress& progress = {});
    // Lists the month of the store's newest meeting day and picks that day and its first race.
    // False when the store holds no meeting day.
    bool showNewestRace();
    void pickDay(int row);
    // Loads the race on a worker; the grid and the session's race change once it is built. A
    // later pick (or a new day or month) drops a load still running.
    void pickRace(int row);
    // True while a picked race is being built; both lists wait meanwhile.
    bool raceLoading() const;
    // Returns once the race being built is shown (or dropped).
    void waitForRace();
    void sortRaceList(int column);
    void sortDayList();
    // Button 0..8 of the button row, as a click does.
    void pressButton(int index);

    JvLink& jvLink() { return *m_jvLink; }
    GridView& grid() { return *m_grid; }
    StatusPanels& panels() { return *m_status; }
    QTreeWidget& dayList() { return *m_days; }
    QTreeWidget& raceList() { return *m_races; }
    QLineEdit& yearText() { return *m_year; }
    QComboBox& monthList() { return *m_month; }
    QPushButton& button(int index) { return *m_buttons.at(static_cast<std::size_t>(index)); }
    // The window's menu action with this text, or nullptr.
    QAction* menuAction(const QString& text) const;

    // How a download window lists this window's meeting days again.
    DownloadRunner::DayListRebuild dayListRebuild();
    void openSettingsDialog();
    // The download window (modal; modeless while its race-day mode runs), one at a time.
    void openDownloadWindow();
    frmPDK* downloadWindow() const;
    // "本日の変更" on day `date` (yyyymmdd; empty: today).
    void openChangeList(const std::string& date = {});
    frmChanges* changeList() const;
    void openMeetingInfoDownload();
    // Button 0: the race window on the loaded race (opened when needed); nothing without runners.
    void openRaceWindow();
    // The windows of "馬主勝負服", "払戻", "特別登録" and "お知らせ" once opened (nullptr before
    // or after they were closed).
    frmFUKU* fukuWindow() const;
    frmPay* payWindow() const;
    frmTOKU* tokuWindow() const;
    frmINFO* infoWindow() const;
    // The race window while it is open, else nullptr.
    frmRACE* raceWindow() const;
    // The odds window on the loaded race (opened when needed); nothing when the race has no odds.
    void openOddsWindow();
    // The odds window while it is open, else nullptr.
    frmODDS* oddsWindow() const;
    // Button 3 "オッズ予想": the prediction window, opened on the first meeting day listed.
    void openPredictionWindow();
    frmYosou* predictionWindow() const;
    // The search box for horses, jockeys, trainers and owners (its tool bar).
    NameSearchBox& nameSearch() { return *m_search; }

  Q_SIGNALS:
    // The window has closed: the program ends.
    void closed();
    // A race build started (true) or its result was shown or dropped (false).
    void raceLoadingChanged(bool loading);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void layoutGrowing();
    void fillDayList();
    void fillRaceList();
    void showRace(RaceState race);
    void openExternal(const QString& path);
    template <typename Window>
    void openModeless(QPointer<Window>& window);
    void runBrindlex();
    // Locks the day and race controls while the race window builds a race of this window.
    void lockWhileBuilding(bool busy);
    void updateLocks();
    // Race-day mode's news: the status bar and the change list tell of new changes; the open
    // race and odds windows of a race concerned load it again.
    void changesNoticed(const QString& date, const std::vector<ChangeNotice>& notices);
    void raceDayFetched(const RaceDayFetchReport& report);
    void reloadRaceWindow();
    // Loads the picked race again (after a change or results were stored) without opening or
    // closing any window: the runner grid and the track panel follow the store.
    void reloadPickedRace();
    void refreshOddsWindow();

    AppContext& m_ctx;
    std::unique_ptr<JvLink> m_jvLink;

    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QWidget* m_upDown = nullptr;
    QLineEdit* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QCheckBox* m_openRace = nullptr;
    QCheckBox* m_openOdds = nullptr;
    QWidget* m_buttonRow = nullptr;
    std::array<QPushButton*, 9> m_buttons{};
    QTreeWidget* m_days = nullptr;
    QTreeWidget* m_races = nullptr;
    GridView* m_grid = nullptr;
    StatusPanels* m_status = nullptr;
    NameSearchBox* m_search = nullptr;
    QPointer<frmRACE> m_raceWindow;
    QPointer<frmODDS> m_oddsWindow;
    QPointer<frmFUKU> m_fukuWindow;
    QPointer<frmPay> m_payWindow;
    QPointer<frmTOKU> m_tokuWindow;
    QPointer<frmINFO> m_infoWindow;
    QPointer<frmYosou> m_yosouWindow;
    QPointer<frmPDK> m_pdkWindow;
    QPointer<frmChanges> m_changesWindow;
    bool m_oddsRefreshPending = false;  // a refresh asked for while the odds window was busy
    bool m_raceDayRunning = false;
    bool m_raceWindowBusy = false;  // the race window is building its race

    std::vector<std::string> m_dayRows;
    std::vector<RaceListRow> m_raceRows;
    DayListSort m_daySort;
    RaceListSort m_raceSort;
    QString m_raceKey;  // the selected race's file key
    bool m_loading = true;
    SnapshotJob<RaceState> m_raceJob;
};

}  // namespace velbrook::gui
