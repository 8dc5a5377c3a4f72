#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/acquisition/download/change_fetch.h"
#include "core/grid/grid.h"
#include "core/meetings/change_lists.h"
#include "gui/widgets/snapshotjob.h"

class QPushButton;
class QTabWidget;

namespace velbrook {
class JvLink;
}

namespace velbrook::gui {

struct AppContext;
class DownloadRunner;
class GridView;
class StatusPanels;
class YearBox;

// "お知らせ（速報開催情報・変更内容）": the racing days of a year and, for a picked day, its
// race-day changes on five tabs. "お知らせ（変更内容）更新" fetches the changes of the week's
// racing days up to today on a worker with this window's JV-Link control; "中止" stops it before
// its next record. Lists are read on a worker too.
class frmINFO final : public QMainWindow {
    Q_OBJECT

  public:
    frmINFO(AppContext& ctx, QWidget* parent = nullptr);
    ~frmINFO() override;

    YearBox& year() { return *m_year; }
    GridView& dayList() { return *m_days; }
    GridView& changes(ChangeKind kind) { return *m_lists.at(static_cast<std::size_t>(kind)); }
    QTabWidget& tabs() { return *m_tabs; }
    QPushButton& updateButton() { return *m_update; }
    QPushButton& stopButton() { return *m_stop; }
    StatusPanels& panels() { return *m_status; }
    DownloadRunner& runner() { return *m_runner; }
    // The window's own day table, and the days the last update fetched.
    const std::vector<InfoDay>& dayTable() const { return *m_dayTable; }
    const std::vector<std::string>& fetchedDays() const { return *m_fetched; }

    void pickDay(int row);
    // The update button; false when a fetch is running.
    bool update();
    bool busy() const;

  Q_SIGNALS:
    void loaded();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void listDays(const QString& year);
    void setRunning(bool running);

    AppContext& m_ctx;
    std::unique_ptr<JvLink> m_jvLink;
    YearBox* m_year = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_stop = nullptr;
    GridView* m_days = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::array<GridView*, kChangeKinds> m_lists{};
    StatusPanels* m_status = nullptr;
    DownloadRunner* m_runner = nullptr;
    // Touched by the worker only while a fetch runs, and by the window only when none does.
    std::shared_ptr<std::vector<InfoDay>> m_dayTable = std::make_shared<std::vector<InfoDay>>();
    std::shared_ptr<std::vector<std::string>> m_fetched = std::make_shared<std::vector<std::string>>();
    bool m_dayDescending = false;  // the day list's next column-click order
    bool m_closeWhenDone = false;
    SnapshotJob<std::optional<std::vector<std::string>>> m_daysJob;
    SnapshotJob<std::array<Grid, kChangeKinds>> m_changesJob;
};

}  // namespace velbrook::gui
