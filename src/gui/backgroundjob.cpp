#include "gui/backgroundjob.h"

#include <QThread>
#include <QTimer>

BackgroundJob::BackgroundJob(QObject* parent)
    : QObject(parent)
    , ticker(new QTimer(this)) {
    ticker->setInterval(100);
    connect(ticker, &QTimer::timeout, this, &BackgroundJob::reportProgress);
}

// Superseded runs were cancelled when they were superseded.
BackgroundJob::~BackgroundJob() {
    cancel();
    for (QThread* thread : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

void BackgroundJob::start(Work work) {
    cancel();
    auto run = std::make_shared<Run>();
    // The work runs even when cancelled before it begins: it sees the flag
    // at once and ends in its own way.
    auto* thread = QThread::create([run, work = std::move(work)] { work(*run); });
    thread->setParent(this);
    running = run;
    worker = thread;
    reported = 0;
    connect(thread, &QThread::finished, this, [this, run, thread] { finishRun(run, thread); });
    ticker->start();
    thread->start();
}

void BackgroundJob::cancel() {
    if (running)
        running->cancel = true;
}

int BackgroundJob::progress() const {
    return running ? running->count.load(std::memory_order_relaxed) : 0;
}

void BackgroundJob::reportProgress() {
    const int done = progress();
    if (!running || running->cancelled() || done == reported)
        return;
    reported = done;
    emit progressed(done);
}

// Runs on the job's thread once the worker has ended, so whatever the work
// wrote is visible here. `cancel` is set only on this thread: its value is
// final, and a cancel made before this point is never lost.
void BackgroundJob::finishRun(const std::shared_ptr<Run>& run, QThread* thread) {
    thread->deleteLater();
    if (thread != worker)
        return; // superseded by a newer run, whose own end comes later
    worker = nullptr;
    running.reset();
    ticker->stop();
    if (run->cancelled())
        emit cancelled();
    else
        emit finished();
}
