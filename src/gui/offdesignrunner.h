#pragma once

#include "outputs/offdesignmaps.h"

#include <QObject>

#include <memory>

class BackgroundJob;

// Computes off-design maps in the background, one at a time as far as the
// caller sees: new maps cancel those running, whose end is then not reported.
// The computation is widget-free; the runner reports its end on its own
// thread.
class OffDesignRunner : public QObject {
    Q_OBJECT

public:
    // Its job, a child, cancels and waits for every worker started when the
    // runner goes, so that none outlives it.
    explicit OffDesignRunner(QObject* parent = nullptr);

    void start(std::shared_ptr<const OffDesign> engine, const MapSpec& spec);
    void cancel();
    bool isRunning() const;
    // Points done so far, and in all, of the running maps; 0 when none run.
    int progress() const;
    int pointCount() const;

signals:
    // The running maps have ended: `maps` holds every point, or is null when
    // they were cancelled.
    void finished(std::shared_ptr<const OffDesignMaps> maps);

private:
    void end(bool complete);

    BackgroundJob* job;
    std::shared_ptr<OffDesignMaps> running; // written by the worker until the end
};
