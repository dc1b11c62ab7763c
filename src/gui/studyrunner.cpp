/*
 * Runs studies on the background job. start() makes a fresh results object that the worker fills;
 * the job's finished or cancelled signal calls end(), which passes on the results, or null on a
 * cancel, together with the time since start().
 */
#include "gui/studyrunner.h"

#include "gui/backgroundjob.h"

StudyRunner::StudyRunner(QObject* parent)
    : QObject(parent)
    , job(new BackgroundJob(this)) {
    connect(job, &BackgroundJob::finished, this, [this] { end(true); });
    connect(job, &BackgroundJob::cancelled, this, [this] { end(false); });
}

void StudyRunner::start(const StudySpec& spec) {
    running = std::make_shared<StudyResults>(spec);
    clock.start();
    // The lambda holds its own copy of the shared pointer, so the results stay alive while the
    // worker computes, even after end() has dropped the runner's copy.
    job->start([results = running](BackgroundJob::Run& run) {
        results->compute(run.cancelFlag(), run.done());
    });
}

void StudyRunner::cancel() {
    job->cancel();
}

bool StudyRunner::isRunning() const {
    return job->isRunning();
}

int StudyRunner::progress() const {
    return job->progress();
}

int StudyRunner::pointCount() const {
    return running ? running->pointCount() : 0;
}

// The study is complete when it ended without a cancel: compute() stops
// early only when cancelled.
void StudyRunner::end(bool complete) {
    // Moving the pointer out empties running, so pointCount() reads 0 once a study has ended.
    std::shared_ptr<StudyResults> results = std::move(running);
    running.reset();
    emit finished(complete ? std::move(results) : nullptr, clock.elapsed());
}
