#pragma once

#include "outputs/study.h"

#include <QObject>

#include <memory>

class QThread;

// Computes studies in worker threads, one at a time as far as the caller
// sees: a new study cancels the one running, whose end is then not reported.
// The computation is widget-free; the runner reports its end on its own thread.
class StudyRunner : public QObject {
    Q_OBJECT

public:
    explicit StudyRunner(QObject* parent = nullptr);
    // Cancels the running study and waits for every worker started, those of
    // superseded studies too, so that none outlives the runner.
    ~StudyRunner() override;

    void start(const StudySpec& spec);
    void cancel();
    bool isRunning() const { return worker != nullptr; }
    // Points done so far, and in all, of the running study; 0 when none runs.
    int progress() const;
    int pointCount() const;

signals:
    // The running study has ended: `results` holds every point, or is null
    // when the study was cancelled; `milliseconds` from start() to the end.
    void finished(std::shared_ptr<const StudyResults> results, qint64 milliseconds);

private:
    struct Job;

    void finishJob(const std::shared_ptr<Job>& job, QThread* thread);

    std::shared_ptr<Job> running;
    QThread* worker = nullptr;
};
