#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/registrations/toku.h"
#include "gui/widgets/snapshotjob.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velbrook::gui {

struct AppContext;
class GridView;
class StatusPanels;
class YearBox;

// "特別登録馬": the nominees of the special races of a day. The year's days, the day's races and
// nominees, a race's nominee grids and the history lists are each read on a worker; a later
// request of the same kind supersedes an earlier one.
class frmTOKU final : public QMainWindow {
    Q_OBJECT

  public:
    frmTOKU(AppContext& ctx, QWidget* parent = nullptr);
    ~frmTOKU() override;

    YearBox& year() { return *m_year; }
    GridView& dayList() { return *m_dayList; }
    GridView& raceList() { return *m_raceList; }
    // MSFlexGrid1(0..6) and MSFlexGrid2(0..3).
    GridView& nominees(int tab) { return *m_nominees.at(static_cast<std::size_t>(tab)); }
    GridView& lower(int index) { return *m_lower.at(static_cast<std::size_t>(index)); }
    // Combo1 (pedigree), Combo2 (history), Combo3 (trainer).
    QComboBox& combo(int number) { return *m_combos.at(static_cast<std::size_t>(number - 1)); }
    QLabel& pedigreeLabel(int k) { return *m_pedigree.at(static_cast<std::size_t>(k)); }
    QTabWidget& tabs() { return *m_tabs; }
    QPushButton& allRunsButton() { return *m_allRuns; }
    QToolButton& printButton() { return *m_print; }
    StatusPanels& panels() { return *m_status; }
    const TokuRace& race() const { return *m_race; }

    void pickDay(int row);
    void pickRace(int row);
    void showAllRuns();
    // The print button: the shown tab's grid in the print preview, titled with the race chosen
    // (the day's last race before one is). Nothing before a day was chosen, nor on the pedigree
    // and "登録馬" tabs.
    void printPreview();
    bool busy() const;

  Q_SIGNALS:
    void loaded();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    QWidget* specialPage();
    QWidget* pedigreePage();
    void listDays(const QString& year);
    void comboPicked(int number, int item);
    // The "血統" tab come up with no horse picked in its list: the current nominee's chart.
    void showCurrentPedigree();

    AppContext& m_ctx;
    YearBox* m_year = nullptr;
    GridView* m_dayList = nullptr;
    GridView* m_raceList = nullptr;
    std::array<GridView*, kTokuNomineeGrids> m_nominees{};
    std::array<GridView*, 4> m_lower{};
    std::array<std::vector<bool>, 4> m_lowerFlags;
    std::array<QComboBox*, 3> m_combos{};
    std::array<QLabel*, 15> m_pedigree{};
    QPushButton* m_allRuns = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_close = nullptr;
    QTabWidget* m_tabs = nullptr;
    StatusPanels* m_status = nullptr;

    std::shared_ptr<const TokuRace> m_race;
    std::vector<TokuDayRow> m_dayRows;
    std::string m_printTitle;
    SnapshotJob<std::optional<std::vector<std::string>>> m_daysJob;
    SnapshotJob<std::shared_ptr<const TokuDay>> m_dayJob;
    SnapshotJob<std::shared_ptr<const TokuRace>> m_raceJob;
    SnapshotJob<std::pair<Grid, Grid>> m_lowerJob;
};

}  // namespace velbrook::gui
