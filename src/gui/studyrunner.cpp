#include "gui/studyrunner.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

// One computation in a worker. The runner reads `results` and `complete` only
// after the thread has finished; `cancel` and `done` are shared while it runs.
struct StudyRunner::Job {
    std::shared_ptr<StudyResults> results;
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    bool complete = false;
    QElapsedTimer clock;
};

StudyRunner::StudyRunner(QObject* parent)
    : QObject(parent) {}

// Superseded workers were cancelled when they were superseded.
StudyRunner::~StudyRunner() {
    cancel();
    for (QThread* thread : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

void StudyRunner::start(const StudySpec& spec) {
    cancel();
    auto job = std::make_shared<Job>();
    job->results = std::make_shared<StudyResults>(spec);
    job->clock.start();
    auto* thread =
        QThread::create([job] { job->complete = job->results->compute(job->cancel, job->done); });
    thread->setParent(this);
    running = job;
    worker = thread;
    connect(thread, &QThread::finished, this, [this, job, thread] { finishJob(job, thread); });
    thread->start();
}

void StudyRunner::cancel() {
    if (running)
        running->cancel = true;
}

int StudyRunner::progress() const {
    return running ? running->done.load(std::memory_order_relaxed) : 0;
}

int StudyRunner::pointCount() const {
    return running ? running->results->pointCount() : 0;
}

void StudyRunner::finishJob(const std::shared_ptr<Job>& job, QThread* thread) {
    thread->deleteLater();
    if (thread != worker)
        return; // superseded by a newer study, whose own end comes later
    worker = nullptr;
    running.reset();
    emit finished(job->complete ? std::move(job->results) : nullptr, job->clock.elapsed());
}
