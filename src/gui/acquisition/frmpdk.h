#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "core/acquisition/raceday/raceday_notices.h"
#include "gui/acquisition/downloadrunner.h"
#include "gui/acquisition/racedayjob.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace velbrook {
class JvLink;
}

namespace velbrook::gui {

struct AppContext;
class GridView;
class StatusPanels;

// "パドック": this week's downloads, one button per flow. The flows run on a worker thread; while
// one runs the other buttons wait and "中止" stops it before its next record. "レース当日モード"
// runs today's plan of fetches on the same worker until the day is done or it is switched off;
// meanwhile the buttons wait and the window lets the other windows be used.
class frmPDK final : public QDialog {
    Q_OBJECT

  public:
    frmPDK(AppContext& ctx, DownloadRunner::DayListRebuild rebuildDays, QWidget* parent = nullptr);
    ~frmPDK() override;

    // Button Command1(index), as a click does; false when a download is running.
    bool press(int index);
    void stop();
    bool busy() const;

    QPushButton& button(int index) { return *m_buttons.at(static_cast<std::size_t>(index)); }
    QPushButton& stopButton() { return *m_stop; }
    StatusPanels& panels() { return *m_status; }
    DownloadRunner& runner() { return *m_runner; }

    // Race-day mode on (false when a download is running) and off; off keeps what was stored.
    bool startRaceDay();
    void stopRaceDay();
    bool raceDayRunning() const;
    RaceDayJob& raceDay() { return *m_raceDay; }
    QCheckBox& raceDayCheck() { return *m_raceDayCheck; }
    QSpinBox& raceDayInterval() { return *m_interval; }
    GridView& raceDayGrid() { return *m_raceDayGrid; }
    QLabel& raceDayNext() { return *m_next; }
    QLabel& raceDayCountdown() { return *m_countdown; }
    QLabel& raceDayLast() { return *m_last; }

  Q_SIGNALS:
    // Race-day mode stored changes not known before (date: the race day, yyyymmdd).
    void changesNoticed(const QString& date, const std::vector<velbrook::ChangeNotice>& notices);
    // A fetch of race-day mode ended (its stored records may concern open windows).
    void raceDayFetched(const velbrook::RaceDayFetchReport& report);
    void raceDayRunningChanged(bool running);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void flowFinished();
    void setRunning(bool running);
    void buildRaceDay(QWidget* box);
    void raceDayView(const RaceDayView& view);
    void raceDayFetchedHere(const RaceDayFetchReport& report);
    void raceDayEnded(RaceDayEnd end);
    void tick();

    AppContext& m_ctx;
    std::unique_ptr<JvLink> m_jvLink;
    std::array<QPushButton*, 6> m_buttons{};
    QPushButton* m_close = nullptr;
    QPushButton* m_stop = nullptr;
    StatusPanels* m_status = nullptr;
    DownloadRunner* m_runner = nullptr;
    bool m_closeWhenDone = false;

    RaceDayJob* m_raceDay = nullptr;
    QCheckBox* m_raceDayCheck = nullptr;
    QSpinBox* m_interval = nullptr;
    GridView* m_raceDayGrid = nullptr;
    QLabel* m_next = nullptr;
    QLabel* m_countdown = nullptr;
    QLabel* m_last = nullptr;
    QTimer* m_tick = nullptr;
    RaceDayView m_view;
};

}  // namespace velbrook::gui
