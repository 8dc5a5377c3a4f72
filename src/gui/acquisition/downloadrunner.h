#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "core/acquisition/download/download_flows.h"
#include "core/acquisition/download/download_owner.h"
#include "core/app/main_window_data.h"

class QThread;
class QWidget;

namespace velbrook::gui {

struct AppContext;

// Runs the download flows of a window on a worker thread, one flow at a time, so the window
// stays responsive. The flows report as if to the window: panel texts and progress are posted
// to it (only the latest text of each panel matters, so a burst is drawn once), message boxes
// are shown on the window's thread while the worker waits for them, and a stop request reaches
// the running download before its next record. A flow gets a copy of the session's meeting
// table taken when it starts; a table the flow rebuilt replaces the session's on the window's
// thread when the flow has ended, so the worker never touches the session.
class DownloadRunner final : public QObject, private DownloadObserver {
    Q_OBJECT

  public:
    // Lists the main window's meeting days again (year yyyy, month mm) with per-day progress.
    using DayListRebuild = std::function<void(const QString& year, const QString& month, const ListingProgress&)>;
    using Flow = std::function<FlowResult(DownloadFlows& flows, const MeetingTable& meetings)>;

    // `link` is the window's own control; it is used on the worker thread while a flow runs and
    // must not be touched by the window meanwhile.
    DownloadRunner(AppContext& ctx, JvLink& link, QWidget& window, DayListRebuild rebuild = {});
    // Stops a running flow and waits for it.
    ~DownloadRunner() override;

    // Runs work on the window's thread right away (opening the window: JVInit, panel 3).
    void runHere(const Flow& flow);
    // Starts a flow on the worker thread; false when one is already running.
    bool start(Flow flow);
    bool busy() const { return m_busy; }
    // Asks the running flow to stop before its next record and to skip the rest.
    void stop();
    // The environment the flows run in: the window's control, this runner as their observer and
    // the store's folders as of the last start. A long job started here may run flows of its own
    // on it (race-day mode), so that it takes this runner's one worker too.
    const DownloadEnvironment& environment() const { return *m_env; }
    // The result of the last finished flow (its meeting table, if any, is the session's by now).
    const FlowResult& lastResult() const { return m_result; }

    // Called on the worker thread at every turn of a download loop; tests use it to hold a
    // download at a known point.
    void setTurnHook(std::function<void()> hook) { m_turnHook = std::move(hook); }

  Q_SIGNALS:
    void panelChanged(int panel, const QString& text);
    void progressChanged(qint64 done, qint64 total);
    void finished();

  private:
    void setPanel(int panel, const std::string& text) override;
    void showMessage(const std::string& text, MessageIcon icon) override;
    void doEvents() override;
    void progress(long long done, long long total) override;
    void rebuildDayList(const std::string& year, const std::string& month) override;

    // Runs fn on the window's thread and returns when it has run.
    void onWindowThread(const std::function<void()>& fn);
    // Stores a panel text or the progress (under the lock) and gets it drawn: at once on the
    // window's thread, else by one queued flush for the whole burst.
    void postOrFlush(const std::function<void()>& store);
    void flushPanels();
    void threadDone();
    void keepMeetings();

    AppContext& m_ctx;
    QPointer<QWidget> m_window;
    DayListRebuild m_rebuild;
    SystemSleeper m_sleeper;
    std::unique_ptr<DownloadEnvironment> m_env;
    std::unique_ptr<DownloadFlows> m_flows;
    QThread* m_thread = nullptr;
    bool m_busy = false;
    FlowResult m_result;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closing{false};
    std::function<void()> m_turnHook;

    std::mutex m_pendingMutex;
    std::array<std::optional<std::string>, 4> m_pendingPanels;
    std::optional<std::pair<long long, long long>> m_pendingProgress;
    bool m_flushQueued = false;
};

}  // namespace velbrook::gui
