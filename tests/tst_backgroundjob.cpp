// The background job of the windows: a run ends once, as finished or as
// cancelled, on the job's thread, whenever the cancel comes.
#include "gui/backgroundjob.h"
#include "testsupport.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

enum class CancelAt { never, beforeWorkBegins, whileWorking, afterWorkEnded, afterEndReported };

// A work that signals when it begins and ends, and in between waits for the
// test to let it go or for a cancel, whichever comes first.
struct Gates {
    QSemaphore begun, go, ended;
    std::atomic<bool> sawCancel{false};

    BackgroundJob::Work work() {
        return [this](BackgroundJob::Run& run) {
            begun.release();
            while (!run.cancelled() && !go.tryAcquire(1, 5)) {
            }
            sawCancel = run.cancelled();
            run.done() = 7;
            ended.release();
        };
    }
};

// Counts the ends the job reports.
struct Ends {
    int finished = 0;
    int cancelled = 0;

    explicit Ends(BackgroundJob& job) {
        QObject::connect(&job, &BackgroundJob::finished, [this] { ++finished; });
        QObject::connect(&job, &BackgroundJob::cancelled, [this] { ++cancelled; });
    }
};

// Runs the event loop until the job reports the end of its run.
bool waitForEnd(BackgroundJob& job) {
    const Watchdog watchdog;
    QEventLoop loop;
    QObject::connect(&job, &BackgroundJob::finished, &loop, [&] { loop.exit(0); });
    QObject::connect(&job, &BackgroundJob::cancelled, &loop, [&] { loop.exit(0); });
    if (job.isRunning())
        loop.exec();
    return !watchdog.fired() && !job.isRunning();
}

} // namespace

Q_DECLARE_METATYPE(CancelAt)

class TestBackgroundJob : public QObject {
    Q_OBJECT

private slots:
    // Whenever cancel() comes before the end is reported, the run ends as
    // cancelled and nothing else; its work sees the flag if it still polls.
    void cancelAtAnyMoment_data() {
        QTest::addColumn<CancelAt>("at");
        QTest::addColumn<int>("finished");
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<bool>("workSawCancel");
        QTest::newRow("never") << CancelAt::never << 1 << 0 << false;
        QTest::newRow("before the work begins") << CancelAt::beforeWorkBegins << 0 << 1 << true;
        QTest::newRow("while working") << CancelAt::whileWorking << 0 << 1 << true;
        QTest::newRow("after the work ended") << CancelAt::afterWorkEnded << 0 << 1 << false;
        QTest::newRow("after the end was reported")
            << CancelAt::afterEndReported << 1 << 0 << false;
    }
    void cancelAtAnyMoment() {
        QFETCH(CancelAt, at);
        QFETCH(int, finished);
        QFETCH(int, cancelled);
        QFETCH(bool, workSawCancel);
        Gates gates;
        BackgroundJob job;
        const Ends ends(job);
        job.cancel(); // nothing runs yet: nothing to cancel, nothing reported
        QVERIFY(!job.isRunning());
        job.start(gates.work());
        QVERIFY(job.isRunning());
        switch (at) {
        case CancelAt::never:
            gates.go.release();
            break;
        case CancelAt::beforeWorkBegins:
            job.cancel();
            break;
        case CancelAt::whileWorking:
            gates.begun.acquire();
            job.cancel();
            break;
        case CancelAt::afterWorkEnded:
            // The worker thread has ended, its end not yet reported.
            gates.go.release();
            for (QThread* worker : job.findChildren<QThread*>())
                worker->wait();
            job.cancel();
            break;
        case CancelAt::afterEndReported:
            gates.go.release();
            break;
        }
        QVERIFY(waitForEnd(job));
        if (at == CancelAt::afterEndReported) {
            job.cancel();
            QCoreApplication::processEvents();
        }
        QCOMPARE(ends.finished, finished);
        QCOMPARE(ends.cancelled, cancelled);
        QCOMPARE(bool(gates.sawCancel), workSawCancel);
        QCOMPARE(job.progress(), 0);
    }

    // The count the work raises reaches the job's thread while it runs.
    void progressArrivesOnTheJobsThread() {
        Gates gates;
        BackgroundJob job;
        const Ends ends(job);
        QVector<int> counts;
        QThread* reportedOn = nullptr;
        connect(&job, &BackgroundJob::progressed, this, [&](int done) {
            counts << done;
            reportedOn = QThread::currentThread();
            gates.go.release();
        });
        job.start([&gates](BackgroundJob::Run& run) {
            run.done() = 3;
            gates.go.acquire(); // until the count has been reported
            run.done() = 5;
        });
        QVERIFY(waitForEnd(job));
        QCOMPARE(counts.value(0), 3);
        QCOMPARE(reportedOn, thread());
        QCOMPARE(ends.finished, 1);
    }

    // A new run supersedes the one running: only the new run's end is
    // reported, and the old work sees its cancel.
    void newRunSupersedes() {
        Gates first, second;
        BackgroundJob job;
        const Ends ends(job);
        job.start(first.work());
        first.begun.acquire();
        job.start(second.work());
        first.ended.acquire();
        QVERIFY(first.sawCancel);
        second.go.release();
        QVERIFY(waitForEnd(job));
        QCoreApplication::processEvents();
        QCOMPARE(ends.finished, 1);
        QCOMPARE(ends.cancelled, 0);
        QVERIFY(!second.sawCancel);
    }

    // The job going while its work runs cancels it and waits for the worker:
    // the work has ended when the destructor returns, and nothing is reported.
    void destroyedWhileWorking() {
        Gates gates;
        int reported = 0;
        {
            BackgroundJob job;
            connect(&job, &BackgroundJob::finished, this, [&] { ++reported; });
            connect(&job, &BackgroundJob::cancelled, this, [&] { ++reported; });
            job.start(gates.work());
            gates.begun.acquire();
        }
        QVERIFY(gates.ended.tryAcquire());
        QVERIFY(gates.sawCancel);
        QCoreApplication::processEvents();
        QCOMPARE(reported, 0);
    }
};

QTEST_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"
