#pragma once

#include "outputs/solve.h"

#include <QObject>
#include <QVector>

#include <memory>

class BackgroundJob;

// Runs searches in the background, one at a time as far as the caller sees: a
// new search cancels the one running, whose end is then not reported. The
// search is widget-free; its progress reports wait in the runner until the
// window takes them, and its end is reported on the runner's own thread.
class SolveRunner : public QObject {
    Q_OBJECT

public:
    // Its job, a child, cancels and waits for every worker started when the
    // runner goes, so that none outlives it.
    explicit SolveRunner(QObject* parent = nullptr);

    void start(const SolveSpec& spec);
    void cancel();
    bool isRunning() const;
    // The progress reports of the running search since the last call, in order.
    QVector<SolveProgress> takeProgress();

signals:
    // The running search has ended (converged, failed or cancelled).
    void finished(const SolveAnswer& answer);

private:
    struct Search;

    void end();

    BackgroundJob* job;
    std::shared_ptr<Search> running;
};
