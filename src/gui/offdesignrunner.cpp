#include "gui/offdesignrunner.h"

#include <QThread>

#include <atomic>

// One computation in a worker. The runner reads `maps` and `complete` only
// after the thread has finished; `cancel` and `done` are shared while it runs.
struct OffDesignRunner::Job {
    std::shared_ptr<OffDesignMaps> maps;
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    bool complete = false;
};

OffDesignRunner::OffDesignRunner(QObject* parent)
    : QObject(parent) {}

// Superseded workers were cancelled when they were superseded.
OffDesignRunner::~OffDesignRunner() {
    cancel();
    for (QThread* thread : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

void OffDesignRunner::start(std::shared_ptr<const OffDesign> engine, const MapSpec& spec) {
    cancel();
    auto job = std::make_shared<Job>();
    job->maps = std::make_shared<OffDesignMaps>(std::move(engine), spec);
    auto* thread =
        QThread::create([job] { job->complete = job->maps->compute(job->cancel, job->done); });
    thread->setParent(this);
    running = job;
    worker = thread;
    connect(thread, &QThread::finished, this, [this, job, thread] { finishJob(job, thread); });
    thread->start();
}

void OffDesignRunner::cancel() {
    if (running)
        running->cancel = true;
}

int OffDesignRunner::progress() const {
    return running ? running->done.load(std::memory_order_relaxed) : 0;
}

int OffDesignRunner::pointCount() const {
    return running ? running->maps->pointCount() : 0;
}

void OffDesignRunner::finishJob(const std::shared_ptr<Job>& job, QThread* thread) {
    thread->deleteLater();
    if (thread != worker)
        return; // superseded by newer maps, whose own end comes later
    worker = nullptr;
    running.reset();
    emit finished(job->complete ? std::move(job->maps) : nullptr);
}
