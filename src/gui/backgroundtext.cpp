#include "gui/backgroundtext.h"

#include <QThread>

#include <utility>

BackgroundText::BackgroundText(QObject* parent)
    : QObject(parent) {}

BackgroundText::~BackgroundText() {
    if (worker) {
        worker->wait();
        delete worker;
    }
}

bool BackgroundText::start(std::function<QString()> build) {
    if (worker)
        return false;
    worker = QThread::create([this, build = std::move(build)] { built = build(); });
    // Queued: finished comes from the worker's thread.
    connect(worker, &QThread::finished, this, [this] {
        worker->wait();
        delete std::exchange(worker, nullptr);
        emit ready(std::exchange(built, QString()));
    });
    worker->start();
    return true;
}
