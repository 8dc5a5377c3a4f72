#include "gui/widgets/snapshotjob.h"

#include <QSemaphore>
#include <QThreadPool>
#include <stdexcept>
#include <vector>

#include "gui_test_main.h"

using namespace velbrook::gui;

namespace {

// Runs the posted continuations until the pool's workers have ended and nothing is left to hand
// over, so a result that could still arrive has arrived.
void settle() {
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

class SnapshotJobTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Whichever of two builds ends first, only the later request is shown.
    void onlyTheNewestRequestIsDelivered_data() {
        QTest::addColumn<bool>("firstEndsFirst");
        QTest::newRow("slow first, quick second") << false;
        QTest::newRow("first ends before the second") << true;
    }
    void onlyTheNewestRequestIsDelivered() {
        QFETCH(bool, firstEndsFirst);
        QObject window;
        SnapshotJob<int> job(window);
        std::vector<bool> busy;
        job.onBusyChanged([&](bool b) { busy.push_back(b); });
        std::vector<int> shown;
        QSemaphore first, second;
        job.start([&] { return first.acquire(), 1; }, [&](int v) { shown.push_back(v); });
        job.start([&] { return second.acquire(), 2; }, [&](int v) { shown.push_back(v); });
        QVERIFY(job.busy());
        if (firstEndsFirst) {
            first.release();
            QTest::qWait(50);
            QCoreApplication::processEvents();
            QVERIFY(shown.empty());  // stale: dropped, and the job still waits for the second
            QVERIFY(job.busy());
            second.release();
        } else {
            second.release();
            QTRY_VERIFY(!job.busy());
            QCOMPARE(shown, std::vector<int>{2});
            first.release();
        }
        settle();
        QCOMPARE(shown, std::vector<int>{2});
        QCOMPARE(busy, (std::vector<bool>{true, false}));
        QVERIFY(!job.busy());
    }

    void cancelledFailedAndOrphanedBuildsDeliverNothing() {
        std::vector<int> shown;
        {
            QObject window;
            SnapshotJob<int> job(window);
            QSemaphore gate;
            job.start([&] { return gate.acquire(), 1; }, [&](int v) { shown.push_back(v); });
            job.cancel();
            QVERIFY(!job.busy());
            gate.release();
            settle();
            QVERIFY(shown.empty());

            // A build that throws ends the wait without a value.
            job.start([]() -> int { throw std::runtime_error("unreadable"); }, [&](int v) { shown.push_back(v); });
            QTRY_VERIFY(!job.busy());
            QVERIFY(shown.empty());
        }
        {
            // The window goes while its build runs: the result finds nobody and is dropped.
            auto window = std::make_unique<QObject>();
            auto job = std::make_unique<SnapshotJob<int>>(*window);
            QSemaphore gate;
            job->start([&] { return gate.acquire(), 3; }, [&](int v) { shown.push_back(v); });
            job.reset();
            window.reset();
            gate.release();
            settle();
            QVERIFY(shown.empty());
        }
    }

    // A window may start the next build from the delivery; the job stays busy for it.
    void aDeliveryMayStartTheNextBuild() {
        QObject window;
        SnapshotJob<int> job(window);
        std::vector<bool> busy;
        job.onBusyChanged([&](bool b) { busy.push_back(b); });
        std::vector<int> shown;
        job.start([] { return 1; },
                  [&](int v) {
                      shown.push_back(v);
                      job.start([] { return 2; }, [&](int w) { shown.push_back(w); });
                  });
        QTRY_COMPARE(shown.size(), std::size_t{2});
        QTRY_VERIFY(!job.busy());
        QCOMPARE(shown, (std::vector<int>{1, 2}));
        QCOMPARE(busy, (std::vector<bool>{true, false}));
    }
};

VELBROOK_GUI_TEST_MAIN(SnapshotJobTest)
#include "snapshotjob_test.moc"
