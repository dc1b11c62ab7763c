#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class BackgroundJob;

// Builds a long text (a large table for the clipboard) in the background and
// hands it over on the thread of its owner, so that the window stays usable
// meanwhile. One text at a time; its job, a child, waits for the worker when
// the owner goes.
class BackgroundText : public QObject {
    Q_OBJECT

public:
    explicit BackgroundText(QObject* parent = nullptr);

    // Starts building the text; false, and nothing done, while one is built.
    bool start(std::function<QString()> build);
    bool isBusy() const;

signals:
    void ready(const QString& text);

private:
    BackgroundJob* job;
    std::shared_ptr<QString> built; // the worker's, read once the job has finished
};
