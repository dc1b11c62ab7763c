#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QThread;

// Builds a long text (a large table for the clipboard) in a worker thread and
// hands it over on the thread of its owner, so that the window stays usable
// meanwhile. One text at a time; the destructor waits for the worker.
class BackgroundText : public QObject {
    Q_OBJECT

public:
    explicit BackgroundText(QObject* parent = nullptr);
    ~BackgroundText() override;

    // Starts building the text; false, and nothing done, while one is built.
    bool start(std::function<QString()> build);
    bool isBusy() const { return worker != nullptr; }

signals:
    void ready(const QString& text);

private:
    QThread* worker = nullptr;
    QString built; // the worker's, read once it has finished
};
