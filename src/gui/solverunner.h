#pragma once

#include "outputs/solve.h"

#include <QObject>
#include <QVector>

#include <memory>

class QThread;

// Runs searches in worker threads, one at a time as far as the caller sees: a
// new search cancels the one running, whose end is then not reported. The
// search is widget-free; its progress reports wait in the runner until the
// window takes them, and its end is reported on the runner's own thread.
class SolveRunner : public QObject {
    Q_OBJECT

public:
    explicit SolveRunner(QObject* parent = nullptr);
    // Cancels the running search and waits for every worker started.
    ~SolveRunner() override;

    void start(const SolveSpec& spec);
    void cancel();
    bool isRunning() const { return worker != nullptr; }
    // The progress reports of the running search since the last call, in order.
    QVector<SolveProgress> takeProgress();

signals:
    // The running search has ended (converged, failed or cancelled).
    void finished(const SolveAnswer& answer);

private:
    struct Job;

    void finishJob(const std::shared_ptr<Job>& job, QThread* thread);

    std::shared_ptr<Job> running;
    QThread* worker = nullptr;
};
