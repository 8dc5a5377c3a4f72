#pragma once

#include <QFuture>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace velbrook::gui {

// Builds a value on a worker thread and hands it to the window's thread, latest request only.
// Every start takes a new generation; a result whose generation is no longer the newest (a later
// start, cancel() or the job's end came first) is dropped unseen, so a quick second request
// wins over a slow first one and a window never shows a stale or half-built value. The build
// works on copies it owns and must not touch the window or the session; `deliver` runs on the
// thread of the context object, and never after the context or this job has gone.
template <typename T>
class SnapshotJob final {
  public:
    using Build = std::function<T()>;
    using Deliver = std::function<void(T)>;

    explicit SnapshotJob(QObject& context) : m_context(&context), m_state(std::make_shared<State>()) {}
    ~SnapshotJob() { ++m_state->generation; }
    SnapshotJob(const SnapshotJob&) = delete;
    SnapshotJob& operator=(const SnapshotJob&) = delete;

    // Called with true when a build starts while none was pending, with false once the newest
    // result has been delivered (after `deliver`), has failed or was cancelled.
    void onBusyChanged(std::function<void(bool)> changed) { m_state->busyChanged = std::move(changed); }

    void start(Build build, Deliver deliver) {
        const quint64 generation = ++m_state->generation;
        m_state->setBusy(true);
        // A build that throws counts as done without a result.
        QFuture<std::optional<T>> work = QtConcurrent::run([build = std::move(build)]() -> std::optional<T> {
            try {
                return build();
            } catch (const std::exception&) {
                return std::nullopt;
            }
        });
        // The continuation runs on the context's thread, but at once when the build has already
        // ended: the hand-over is queued again, so that it never happens inside start().
        QObject* context = m_context;
        m_state->latest = work.then(context, [context, state = m_state, generation,
                                              deliver = std::move(deliver)](std::optional<T> value) mutable {
            QMetaObject::invokeMethod(
                context,
                [state, generation, deliver = std::move(deliver), value = std::move(value)]() mutable {
                    if (state->generation != generation) return;
                    if (value) deliver(std::move(*value));
                    // deliver may have started the next build.
                    if (state->generation == generation) state->setBusy(false);
                },
                Qt::QueuedConnection);
        });
    }

    // Drops whatever is pending; its result will not be delivered.
    void cancel() {
        ++m_state->generation;
        m_state->setBusy(false);
    }

    // True from a start until its result is delivered or dropped.
    bool busy() const { return m_state->busy; }
    quint64 generation() const { return m_state->generation; }

  private:
    // Shared with the pending continuations, so they can tell they are stale even after the job
    // has gone. Touched on the context's thread only.
    struct State {
        quint64 generation = 0;
        bool busy = false;
        std::function<void(bool)> busyChanged;
        QFuture<void> latest;

        void setBusy(bool b) {
            if (busy == b) return;
            busy = b;
            if (busyChanged) busyChanged(b);
        }
    };

    QObject* m_context;
    std::shared_ptr<State> m_state;
};

}  // namespace velbrook::gui
