#include "gui/solverunner.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

// One search in a worker. The runner reads `answer` only after the thread has
// finished; `cancel` and the reports are shared while it runs.
struct SolveRunner::Job {
    SolveSpec spec;
    std::atomic<bool> cancel{false};
    QMutex lock;
    QVector<SolveProgress> reports; // under the lock
    SolveAnswer answer;
};

SolveRunner::SolveRunner(QObject* parent)
    : QObject(parent) {}

// Superseded workers were cancelled when they were superseded.
SolveRunner::~SolveRunner() {
    cancel();
    for (QThread* thread : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

void SolveRunner::start(const SolveSpec& spec) {
    cancel();
    auto job = std::make_shared<Job>();
    job->spec = spec;
    auto* thread = QThread::create([job] {
        job->answer = solve(job->spec, &job->cancel, [&job = *job](const SolveProgress& p) {
            QMutexLocker locked(&job.lock);
            job.reports << p;
        });
    });
    thread->setParent(this);
    running = job;
    worker = thread;
    connect(thread, &QThread::finished, this, [this, job, thread] { finishJob(job, thread); });
    thread->start();
}

void SolveRunner::cancel() {
    if (running)
        running->cancel = true;
}

QVector<SolveProgress> SolveRunner::takeProgress() {
    QVector<SolveProgress> reports;
    if (running) {
        QMutexLocker locked(&running->lock);
        reports.swap(running->reports);
    }
    return reports;
}

void SolveRunner::finishJob(const std::shared_ptr<Job>& job, QThread* thread) {
    thread->deleteLater();
    if (thread != worker)
        return; // superseded by a newer search, whose own end comes later
    worker = nullptr;
    emit finished(job->answer);
    if (running == job)
        running.reset();
}
