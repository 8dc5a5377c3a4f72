#include "gui/race/racehistory.h"

#include <QLabel>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <utility>

#include "core/app/session.h"
#include "core/race/day_runners.h"
#include "core/race/horse_history.h"
#include "core/race/show_race.h"
#include "core/race/watch_list.h"
#include "gui/app/appcontext.h"
#include "gui/race/racegrids.h"
#include "gui/widgets/convert.h"
#include "gui/widgets/gridview.h"
#include "gui/widgets/statuspanels.h"

namespace velbrook::gui {

struct RaceHistory::HorseRuns {
    Grid allRuns;
    Grid slope;
};

// What a worker tells the window while it builds: the newest progress text, and whether its
// result is still wanted (a superseded build stops at its next file).
struct RaceHistory::Progress {
    std::mutex mutex;
    std::string text;
    bool fresh = false;
    std::atomic<bool> stop{false};

    void post(const std::string& t) {
        const std::lock_guard lock(mutex);
        text = t;
        fresh = true;
    }
    std::optional<std::string> take() {
        const std::lock_guard lock(mutex);
        if (!fresh) return std::nullopt;
        fresh = false;
        return text;
    }
};

namespace {

constexpr int kProgressPanel = 7;

// yyyymmdd as the readers' dates are written, yyyy/mm/dd.
std::string slashDate(const std::string& date) {
    if (date.size() != 8) return {};
    return date.substr(0, 4) + "/" + date.substr(4, 2) + "/" + date.substr(6, 2);
}

// The profile's lines are separated by CR LF in the record's fashion.
QString profileText(const std::string& profile) {
    QString t = qs(profile);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

}  // namespace

RaceHistory::RaceHistory(AppContext& ctx, RaceGrids& grids, QLabel& jockeyProfile, QLabel& trainerProfile,
                         StatusPanels& panels, QObject* parent)
    : QObject(parent),
      m_ctx(ctx),
      m_grids(grids),
      m_jockeyProfile(jockeyProfile),
      m_trainerProfile(trainerProfile),
      m_panels(panels),
      m_poll(new QTimer(this)),
      m_dayJob(*this),
      m_runsJob(*this),
      m_jockeyJob(*this),
      m_trainerJob(*this) {
    // Progress is drawn at most every 50 ms, however fast the files go by.
    m_poll->setInterval(50);
    connect(m_poll, &QTimer::timeout, this, &RaceHistory::pollProgress);
}

RaceHistory::~RaceHistory() {
    // Workers still running stop at their next file; their results are dropped with the jobs.
    if (m_progress) m_progress->stop = true;
    if (m_runsStop) m_runsStop->stop = true;
}

std::string RaceHistory::raceDate() const { return m_data ? m_data->raceDate : std::string(); }

bool RaceHistory::dayReady() const { return m_day && m_day->built() && m_day->date == raceDate(); }

bool RaceHistory::busy() const {
    return m_dayJob.busy() || m_runsJob.busy() || m_jockeyJob.busy() || m_trainerJob.busy();
}

void RaceHistory::raceRequested(const std::string& date) {
    if (date.empty()) return;
    if (m_day && m_day->built() && m_day->date == date) {
        // Back to the day of the table: a build for another day is no longer wanted.
        if (m_dayJob.busy()) cancelDay();
        return;
    }
    if (m_dayJob.busy() && m_building == date) return;
    buildDay(date);
}

void RaceHistory::cancelDay() {
    if (m_progress) m_progress->stop = true;
    m_dayJob.cancel();
    m_poll->stop();
    m_panels.setPanel(kProgressPanel, QString());
    m_building.clear();
}

void RaceHistory::raceShown(std::shared_ptr<const RaceWindowData> data) {
    m_data = std::move(data);
    // The one-horse and one-person grids were emptied with the race; what was asked for on the
    // previous race is no longer wanted.
    if (m_runsStop) m_runsStop->stop = true;
    m_runsJob.cancel();
    m_jockeyJob.cancel();
    m_trainerJob.cancel();
    m_waitJockey.reset();
    m_waitTrainer.reset();
    m_jockeyProfile.clear();
    m_trainerProfile.clear();
    if (m_day && m_day->date == raceDate()) {
        showDayLists();
        if (dayReady()) answerFind();
    } else {
        raceRequested(raceDate());
    }
}

void RaceHistory::buildDay(const std::string& date) {
    if (m_progress) m_progress->stop = true;
    auto progress = std::make_shared<Progress>();
    m_progress = progress;
    m_building = date;
    auto work = [folders = m_ctx.session.folders(), date, progress, hook = m_progressHook]() -> DayPtr {
        return std::make_shared<const DayUma>(LoadDayRunners(folders, date, [&](const std::string& panel) {
            progress->post(panel);
            if (hook) hook(panel);
            return !progress->stop;
        }));
    };
    m_dayJob.start(std::move(work), [this](DayPtr day) { dayBuilt(std::move(day)); });
    m_poll->start();
}

void RaceHistory::needDay() {
    const std::string date = raceDate();
    if (m_dayJob.busy() && m_building == date) return;
    buildDay(date);
}

void RaceHistory::pollProgress() {
    if (m_progress) {
        if (std::optional<std::string> text = m_progress->take()) m_panels.setPanel(kProgressPanel, qs(*text));
    }
    if (!m_dayJob.busy()) m_poll->stop();
}

void RaceHistory::dayBuilt(DayPtr day) {
    m_poll->stop();
    m_panels.setPanel(kProgressPanel, QString());
    m_building.clear();
    m_day = std::move(day);
    if (m_day->date != raceDate()) return;
    showDayLists();
    // What waited for the table gets its answer, from an empty table too (a day without runners
    // answers "none" rather than asking again and again).
    if (std::optional<std::string> code = std::exchange(m_waitJockey, std::nullopt)) startStaff(true, *code);
    if (std::optional<std::string> code = std::exchange(m_waitTrainer, std::nullopt)) startStaff(false, *code);
    answerFind();
}

void RaceHistory::showDayLists() {
    for (const auto& [name, grid] : {std::pair{QStringLiteral("dayJockeys"), &m_day->jockeys},
                                     std::pair{QStringLiteral("dayTrainers"), &m_day->trainers}}) {
        GridView* view = m_grids.view(name);
        view->setGrid(grid->columnCount()                    ? *grid
                      : name == QStringLiteral("dayJockeys") ? DayJockeysLayout()
                                                             : DayTrainersLayout());
        view->scrollToTop();
    }
}

void RaceHistory::showHorse(int n) {
    const SyussoUma* u = m_data ? m_data->uma(n) : nullptr;
    if (!u) return;
    // The previous horse's lists go at once: the new ones replace the empty grids when built.
    m_grids.view(QStringLiteral("allRuns"))->setGrid(AllRunsLayout());
    m_grids.view(QStringLiteral("slopeTraining"))->setGrid(SlopeTrainingLayout());
    if (m_runsStop) m_runsStop->stop = true;
    auto stop = std::make_shared<Progress>();
    m_runsStop = stop;
    auto work = [folders = m_ctx.session.folders(), ketto = u->KettoNo, later = slashDate(raceDate()),
                 stop]() -> RunsPtr {
        auto runs = std::make_shared<HorseRuns>();
        runs->allRuns = FillAllRuns(folders, ketto, later, [stop](int, int) { return !stop->stop; });
        runs->slope = FillSlopeTraining(folders, ketto);
        return runs;
    };
    m_runsJob.start(std::move(work), [this](RunsPtr runs) {
        for (const auto& [name, grid] : {std::pair{QStringLiteral("allRuns"), &runs->allRuns},
                                         std::pair{QStringLiteral("slopeTraining"), &runs->slope}}) {
            GridView* view = m_grids.view(name);
            view->setGrid(*grid);
            view->scrollToTop();
        }
    });
}

void RaceHistory::showJockey(const std::string& code) {
    if (dayReady()) {
        startStaff(true, code);
        return;
    }
    m_jockeyJob.cancel();
    m_waitJockey = code;
    needDay();
}

void RaceHistory::showTrainer(const std::string& code) {
    if (dayReady()) {
        startStaff(false, code);
        return;
    }
    m_trainerJob.cancel();
    m_waitTrainer = code;
    needDay();
}

void RaceHistory::startStaff(bool jockey, const std::string& code) {
    // The worker gets its own clock showing the moment of the request.
    const FixedClock clock(m_ctx.session.clock().now());
    auto work = [folders = m_ctx.session.folders(), day = m_day, code, clock, jockey]() -> StaffPtr {
        return std::make_shared<const StaffView>(jockey ? ShowJockey(folders, *day, code, clock)
                                                        : ShowTrainer(folders, *day, code, clock));
    };
    (jockey ? m_jockeyJob : m_trainerJob).start(std::move(work), [this, jockey](StaffPtr view) {
        showStaff(jockey, *view);
    });
}

void RaceHistory::showStaff(bool jockey, const StaffView& view) {
    GridView* grid = m_grids.view(jockey ? QStringLiteral("jockeyRides") : QStringLiteral("trainerRunners"));
    grid->setGrid(view.grid);
    grid->scrollToTop();
    (jockey ? m_jockeyProfile : m_trainerProfile).setText(profileText(view.profile));
}

void RaceHistory::findHorse(const std::string& name, std::function<void(const std::string&)> shown) {
    m_find.emplace(name, std::move(shown));
    if (raceDate().empty()) {
        // No race shown: no day to search.
        const auto find = *std::exchange(m_find, std::nullopt);
        find.second(kNotRunning);
        return;
    }
    if (dayReady()) {
        answerFind();
    } else {
        needDay();
    }
}

void RaceHistory::answerFind() {
    if (!m_find || !m_day) return;
    const auto find = *std::exchange(m_find, std::nullopt);
    find.second(FindWatchedHorse(*m_day, find.first));
}

}  // namespace velbrook::gui
