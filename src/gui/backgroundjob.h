#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QTimer;

// Runs work in worker threads, one run at a time as far as the caller sees: a
// new run cancels the one running, whose end is then not reported. The work
// polls its cancel flag and counts what it has done; the job reports the
// count and the end on its own thread. A run cancelled before its end is
// reported ends as cancelled, even when its work had already done everything.
class BackgroundJob : public QObject {
    Q_OBJECT

public:
    // The work's side of one run: the cancel flag to poll, the count to raise.
    class Run {
    public:
        const std::atomic<bool>& cancelFlag() const { return cancel; }
        bool cancelled() const { return cancel.load(std::memory_order_relaxed); }
        std::atomic<int>& done() { return count; }

    private:
        friend class BackgroundJob;
        std::atomic<bool> cancel{false};
        std::atomic<int> count{0};
    };
    using Work = std::function<void(Run& run)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // Cancels the run and waits for every worker started, those of superseded
    // runs too, so that none outlives the job.
    ~BackgroundJob() override;

    void start(Work work);
    // Safe at any moment: before the worker begins, while it runs, after it
    // has ended; nothing to do once the end has been reported.
    void cancel();
    bool isRunning() const { return worker != nullptr; }
    // The count of the running run so far; 0 when none runs.
    int progress() const;

signals:
    // The count of the running run has changed; looked at every 100 ms.
    void progressed(int done);
    // The work of the run has returned and the run was not cancelled.
    void finished();
    // The run was cancelled; whatever its work made is to be dropped.
    void cancelled();

private:
    void reportProgress();
    void finishRun(const std::shared_ptr<Run>& run, QThread* thread);

    std::shared_ptr<Run> running;
    QThread* worker = nullptr;
    QTimer* ticker;
    int reported = 0;
};
