/*
 * Connects the download flows to a window: each flow runs on one worker thread, and the observer
 * calls it makes are carried over to the window's thread. Panel texts and progress are stored
 * under a lock and drawn by one queued flush per burst. Message boxes and day-list rebuilds block
 * the worker until the window's thread has run them. start takes the folders and a copy of the
 * meeting table, and the worker stores the flow's result. threadDone, queued back to the window's
 * thread, frees the thread, adopts the result's meeting table and emits finished.
 */
#include "gui/acquisition/downloadrunner.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include "core/app/session.h"
#include "gui/app/appcontext.h"
#include "gui/widgets/dialogs.h"

namespace velbrook::gui {
namespace {

// Maps the flow's icon to the dialog's; None gives no icon.
BoxIcon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return BoxIcon::Critical;
        case MessageIcon::Exclamation:
            return BoxIcon::Exclamation;
        case MessageIcon::Information:
            return BoxIcon::Information;
        case MessageIcon::None:
            break;
    }
    return BoxIcon::None;
}

}  // namespace

// Parented to the window, so it is destroyed with it; the environment names this runner as the
// flows' observer, and the retry settings are read only once, here.
DownloadRunner::DownloadRunner(AppContext& ctx, JvLink& link, QWidget& window, DayListRebuild rebuild)
    : QObject(&window), m_ctx(ctx), m_window(&window), m_rebuild(std::move(rebuild)) {
    Session& s = m_ctx.session;
    m_env = std::make_unique<DownloadEnvironment>(
        DownloadEnvironment{link, *this, m_sleeper, s.clock(), s.folders(), s.programFolder()});
    m_env->readRetryCount = s.settings().ReadRetryCount;
    m_env->readRetrySeconds = s.settings().ReadRetrySeconds;
    m_flows = std::make_unique<DownloadFlows>(*m_env);
}

DownloadRunner::~DownloadRunner() {
    // Set before stopping, so worker calls that need the window return at once instead of waiting
    // on it.
    m_closing = true;
    if (m_thread) {
        stop();
        // The worker may be waiting for a message box or a list on this thread: keep serving
        // posted calls until it has ended.
        while (!m_thread->wait(20)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        delete m_thread;
        // The meeting file the flow wrote is what the table must show, window or not.
        keepMeetings();
    }
}

void DownloadRunner::runHere(const Flow& flow) {
    // Ignored while a worker flow runs, since both would use the same environment and flows.
    if (m_busy) return;
    m_env->folders = m_ctx.session.folders();
    // The session's own table is passed here, not a copy, as this runs on the window's thread.
    m_result = flow(*m_flows, m_ctx.session.meetings());
    keepMeetings();
    flushPanels();
}

bool DownloadRunner::start(Flow flow) {
    if (m_busy) return false;
    m_busy = true;
    m_stop = false;
    // The environment is shared with the worker, so its folders are refreshed only when no flow is
    // running.
    m_env->folders = m_ctx.session.folders();
    m_thread = QThread::create(
        [this, flow = std::move(flow), meetings = m_ctx.session.meetings()] { m_result = flow(*m_flows, meetings); });
    // Queued, so threadDone runs on this object's thread and not on the worker.
    connect(m_thread, &QThread::finished, this, &DownloadRunner::threadDone, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void DownloadRunner::stop() {
    if (!m_busy) return;
    m_stop = true;
    // m_stop also lets doEvents repeat StopMode later, for a flow that had not yet reached its
    // download.
    m_flows->StopMode();
}

void DownloadRunner::threadDone() {
    if (m_thread) {
        // Waits until the thread has fully ended before deleting it.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    // Busy is cleared before finished is emitted, so a handler of finished may start the next
    // flow.
    m_busy = false;
    keepMeetings();
    flushPanels();
    Q_EMIT finished();
}

void DownloadRunner::keepMeetings() {
    if (m_result.meetings) m_ctx.session.setMeetings(*m_result.meetings);
}

void DownloadRunner::onWindowThread(const std::function<void()>& fn) {
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    if (m_closing) return;  // the window is going away: nobody is there to answer
    // Blocks the worker until fn has run on the window's thread.
    QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
}

void DownloadRunner::postOrFlush(const std::function<void()>& store) {
    bool post = false;
    {
        std::lock_guard lock(m_pendingMutex);
        store();
        // Only the first store since the last flush posts a flush; later stores are drawn by that
        // same flush.
        post = !m_flushQueued;
        m_flushQueued = true;
    }
    if (QThread::currentThread() == thread()) {
        flushPanels();
    } else if (post) {
        QMetaObject::invokeMethod(this, &DownloadRunner::flushPanels, Qt::QueuedConnection);
    }
}

void DownloadRunner::setPanel(int panel, const std::string& text) {
    if (panel < 1 || panel > 3) return;
    // Index 0 is never set; capturing by reference is fine because store runs before postOrFlush
    // returns.
    postOrFlush([&] { m_pendingPanels[static_cast<std::size_t>(panel)] = text; });
}

void DownloadRunner::progress(long long done, long long total) {
    postOrFlush([&] { m_pendingProgress = std::make_pair(done, total); });
}

void DownloadRunner::flushPanels() {
    std::array<std::optional<std::string>, 4> panels;
    std::optional<std::pair<long long, long long>> progress;
    {
        std::lock_guard lock(m_pendingMutex);
        // Swapping empties the pending slots under the lock, and the signals are emitted after the
        // lock is released, so the worker is not held while the window draws.
        panels.swap(m_pendingPanels);
        progress.swap(m_pendingProgress);
        // Cleared here so the next store posts a new flush.
        m_flushQueued = false;
    }
    for (std::size_t p = 1; p < panels.size(); ++p) {
        if (panels[p]) Q_EMIT panelChanged(static_cast<int>(p), QString::fromStdString(*panels[p]));
    }
    if (progress) Q_EMIT progressChanged(progress->first, progress->second);
}

void DownloadRunner::showMessage(const std::string& text, MessageIcon icon) {
    // text is copied into the lambda because the lambda runs on the window's thread while the
    // worker waits.
    onWindowThread([this, text, icon] {
        flushPanels();  // the panels show what led to the message
        m_ctx.dialogs.message(m_window, QString::fromStdString(text), boxIcon(icon));
    });
}

void DownloadRunner::doEvents() {
    if (m_turnHook) m_turnHook();
    // A stop asked for before the flow reached its download is passed on here.
    if (m_stop) m_flows->StopMode();
}

void DownloadRunner::rebuildDayList(const std::string& year, const std::string& month) {
    if (!m_rebuild) return;
    onWindowThread([this, year, month] {
        flushPanels();
        m_rebuild(QString::fromStdString(year), QString::fromStdString(month),
                  [this](const std::string& text) { Q_EMIT panelChanged(1, QString::fromStdString(text)); });
    });
}

}  // namespace velbrook::gui
