#pragma once

#include "outputs/study.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class BackgroundJob;

// Computes studies in the background, one at a time as far as the caller
// sees: a new study cancels the one running, whose end is then not reported.
// The computation is widget-free; the runner reports its end on its own thread.
class StudyRunner : public QObject {
    Q_OBJECT

public:
    // Its job, a child, cancels and waits for every worker started when the
    // runner goes, so that none outlives it.
    explicit StudyRunner(QObject* parent = nullptr);

    void start(const StudySpec& spec);
    void cancel();
    bool isRunning() const;
    // Points done so far, and in all, of the running study; 0 when none runs.
    int progress() const;
    int pointCount() const;

signals:
    // The running study has ended: `results` holds every point, or is null
    // when the study was cancelled; `milliseconds` from start() to the end.
    void finished(std::shared_ptr<const StudyResults> results, qint64 milliseconds);

private:
    void end(bool complete);

    BackgroundJob* job;
    std::shared_ptr<StudyResults> running; // written by the worker until the end
    QElapsedTimer clock;
};
