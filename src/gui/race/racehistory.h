#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/widgets/snapshotjob.h"

class QLabel;
class QTimer;

namespace velbrook {
class Grid;
struct DayUma;
struct RaceWindowData;
struct StaffView;
}  // namespace velbrook

namespace velbrook::gui {

struct AppContext;
class RaceGrids;
class StatusPanels;

// The race window's tabs of one horse (all runs, slope training), one jockey and one trainer, and
// the day runner table behind the day's jockey and trainer lists and the watch-list search. Each
// is built on a worker from copies (the folders, the shown snapshot, the day table), the newest
// request winning. The day table reports its progress in status panel 7; it is built for the day
// of the race requested and built again when a race of another day comes, or when the table of
// the day is empty.
class RaceHistory final : public QObject {
    Q_OBJECT

  public:
    RaceHistory(AppContext& ctx, RaceGrids& grids, QLabel& jockeyProfile, QLabel& trainerProfile, StatusPanels& panels,
                QObject* parent);
    ~RaceHistory() override;

    // A race of date (yyyymmdd) is being built: the day table of another day is built meanwhile.
    void raceRequested(const std::string& date);
    // A snapshot was shown (its grids rendered): picks made on the previous race are dropped, the
    // profiles emptied, and the day lists show the table when it is of this race's day.
    void raceShown(std::shared_ptr<const RaceWindowData> data);

    // Runner n's stored runs and slope training (combo 2).
    void showHorse(int n);
    // The rides of one jockey, the runners of one trainer of the day, with their profiles.
    void showJockey(const std::string& code);
    void showTrainer(const std::string& code);
    // Where the watched horse runs on the shown race's day: `shown` gets the text once the day
    // table is there (a later search replaces one still waiting).
    void findHorse(const std::string& name, std::function<void(const std::string&)> shown);

    // True while any of the tables is being built (a request waiting for the day table included).
    bool busy() const;
    // The day table (nullptr before the first is built).
    const DayUma* day() const { return m_day.get(); }

    // Runs on the worker with each progress text of a day table build (tests hold a build with it).
    void setProgressHook(std::function<void(const std::string&)> hook) { m_progressHook = std::move(hook); }

  private:
    using DayPtr = std::shared_ptr<const DayUma>;
    using StaffPtr = std::shared_ptr<const StaffView>;
    struct HorseRuns;
    using RunsPtr = std::shared_ptr<const HorseRuns>;
    struct Progress;

    std::string raceDate() const;
    bool dayReady() const;
    void buildDay(const std::string& date);
    void cancelDay();
    void needDay();
    void dayBuilt(DayPtr day);
    void showDayLists();
    void startStaff(bool jockey, const std::string& code);
    void showStaff(bool jockey, const StaffView& view);
    void answerFind();
    void pollProgress();

    AppContext& m_ctx;
    RaceGrids& m_grids;
    QLabel& m_jockeyProfile;
    QLabel& m_trainerProfile;
    StatusPanels& m_panels;

    std::shared_ptr<const RaceWindowData> m_data;
    DayPtr m_day;
    std::string m_building;  // the day being built
    std::shared_ptr<Progress> m_progress;
    std::shared_ptr<Progress> m_runsStop;
    QTimer* m_poll;
    std::function<void(const std::string&)> m_progressHook;

    SnapshotJob<DayPtr> m_dayJob;
    SnapshotJob<RunsPtr> m_runsJob;
    SnapshotJob<StaffPtr> m_jockeyJob;
    SnapshotJob<StaffPtr> m_trainerJob;

    // Requests waiting for the day table.
    std::optional<std::string> m_waitJockey;
    std::optional<std::string> m_waitTrainer;
    std::optional<std::pair<std::string, std::function<void(const std::string&)>>> m_find;
};

}  // namespace velbrook::gui
