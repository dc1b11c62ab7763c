/*
 * Wraps a BackgroundJob to build one QString on a worker thread and emit it through ready() on the
 * owner's thread.
 */
#include "gui/backgroundtext.h"

#include "gui/backgroundjob.h"

#include <utility>

BackgroundText::BackgroundText(QObject* parent)
    : QObject(parent)
    , job(new BackgroundJob(this)) {
    connect(job, &BackgroundJob::finished, this, [this] {
        // Taking the pointer clears built, so the next start() makes a fresh string.
        const std::shared_ptr<QString> text = std::exchange(built, nullptr);
        emit ready(*text);
    });
}

bool BackgroundText::start(std::function<QString()> build) {
    if (job->isRunning())
        return false;
    built = std::make_shared<QString>();
    job->start([text = built, build = std::move(build)](BackgroundJob::Run&) { *text = build(); });
    return true;
}

bool BackgroundText::isBusy() const {
    return job->isRunning();
}
