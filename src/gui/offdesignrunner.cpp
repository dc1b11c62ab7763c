/*
 * Runs one OffDesignMaps computation at a time on a BackgroundJob. start() makes the maps, keeps
 * them in running and hands the worker its own pointer. The job's finished or cancelled signal
 * comes back through end(), which gives the maps up and reports them, or null on a cancel.
 */
#include "gui/offdesignrunner.h"

#include "gui/backgroundjob.h"

OffDesignRunner::OffDesignRunner(QObject* parent)
    : QObject(parent)
    , job(new BackgroundJob(this)) {
    connect(job, &BackgroundJob::finished, this, [this] { end(true); });
    connect(job, &BackgroundJob::cancelled, this, [this] { end(false); });
}

void OffDesignRunner::start(std::shared_ptr<const OffDesign> engine, const MapSpec& spec) {
    running = std::make_shared<OffDesignMaps>(std::move(engine), spec);
    // The worker's lambda holds its own shared pointer to the maps, separate from running.
    job->start(
        [maps = running](BackgroundJob::Run& run) { maps->compute(run.cancelFlag(), run.done()); });
}

void OffDesignRunner::cancel() {
    job->cancel();
}

bool OffDesignRunner::isRunning() const {
    return job->isRunning();
}

int OffDesignRunner::progress() const {
    return job->progress();
}

int OffDesignRunner::pointCount() const {
    return running ? running->pointCount() : 0;
}

// The maps are complete when they ended without a cancel: compute() stops
// early only when cancelled.
void OffDesignRunner::end(bool complete) {
    std::shared_ptr<OffDesignMaps> maps = std::move(running);
    running.reset();
    emit finished(complete ? std::move(maps) : nullptr);
}
