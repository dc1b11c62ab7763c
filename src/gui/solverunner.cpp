#include "gui/solverunner.h"

#include "gui/backgroundjob.h"

#include <QMutex>
#include <QMutexLocker>

// One search. The runner reads `answer` only once the job reports the end;
// the reports are shared while it runs.
struct SolveRunner::Search {
    SolveSpec spec;
    QMutex lock;
    QVector<SolveProgress> reports; // under the lock
    SolveAnswer answer;             // cancelled until the search answers
};

SolveRunner::SolveRunner(QObject* parent)
    : QObject(parent)
    , job(new BackgroundJob(this)) {
    // A search cancelled says so in its answer, which is reported as any other.
    connect(job, &BackgroundJob::finished, this, &SolveRunner::end);
    connect(job, &BackgroundJob::cancelled, this, &SolveRunner::end);
}

void SolveRunner::start(const SolveSpec& spec) {
    auto search = std::make_shared<Search>();
    search->spec = spec;
    running = search;
    job->start([search](BackgroundJob::Run& run) {
        search->answer =
            solve(search->spec, &run.cancelFlag(), [&s = *search](const SolveProgress& p) {
                QMutexLocker locked(&s.lock);
                s.reports << p;
            });
    });
}

void SolveRunner::cancel() {
    job->cancel();
}

bool SolveRunner::isRunning() const {
    return job->isRunning();
}

QVector<SolveProgress> SolveRunner::takeProgress() {
    QVector<SolveProgress> reports;
    if (running) {
        QMutexLocker locked(&running->lock);
        reports.swap(running->reports);
    }
    return reports;
}

// The reports left stay to be taken while the end is reported.
void SolveRunner::end() {
    const std::shared_ptr<Search> search = running;
    emit finished(search->answer);
    if (running == search)
        running.reset();
}
