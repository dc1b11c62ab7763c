#pragma once

#include "outputs/offdesignmaps.h"

#include <QObject>

#include <memory>

class QThread;

// Computes off-design maps in worker threads, one at a time as far as the
// caller sees: new maps cancel those running, whose end is then not reported.
// The computation is widget-free; the runner reports its end on its own
// thread.
class OffDesignRunner : public QObject {
    Q_OBJECT

public:
    explicit OffDesignRunner(QObject* parent = nullptr);
    // Cancels the running maps and waits for every worker started, so that
    // none outlives the runner.
    ~OffDesignRunner() override;

    void start(std::shared_ptr<const OffDesign> engine, const MapSpec& spec);
    void cancel();
    bool isRunning() const { return worker != nullptr; }
    // Points done so far, and in all, of the running maps; 0 when none run.
    int progress() const;
    int pointCount() const;

signals:
    // The running maps have ended: `maps` holds every point, or is null when
    // they were cancelled.
    void finished(std::shared_ptr<const OffDesignMaps> maps);

private:
    struct Job;

    void finishJob(const std::shared_ptr<Job>& job, QThread* thread);

    std::shared_ptr<Job> running;
    QThread* worker = nullptr;
};
