#pragma once

#include "cycle/registry.h"
#include "gui/tablayout.h"
#include "inputcheck.h"
#include "mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <map>
#include <memory>
#include <sys/resource.h>

// Caps the size of files this process writes, as a full disk would, for the
// life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write, not the process
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }

private:
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;
};

using Texts = QMap<QString, QString>; // object name -> text

// The widget layout of an engine's tab: its table, or for an engine without
// one the layout generated from its rows, as the window builds it.
inline const TabLayout& layoutOf(const Engine& engine) {
    if (const TabLayout* table = tabLayoutOf(engine))
        return *table;
    static std::map<const Engine*, std::unique_ptr<GeneratedTabLayout>> generated;
    std::unique_ptr<GeneratedTabLayout>& layout = generated[&engine];
    if (!layout)
        layout = std::make_unique<GeneratedTabLayout>(engine);
    return layout->layout();
}

// An engine by its command-line name.
inline const Engine& engineOf(const char* id) {
    return *engineNamed(QLatin1String(id));
}

// Fails a test that waits on the event loop instead of letting it hang: after
// the given time it closes every modal widget and ends any running loop with
// an exit code of its own. The test checks fired() (and the loop's result).
class Watchdog : public QObject {
public:
    static constexpr int exitCode = 99;

    explicit Watchdog(int milliseconds = 10000) {
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [this] {
            hasFired = true;
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            QCoreApplication::exit(exitCode);
        });
        timer.start(milliseconds);
    }
    bool fired() const { return hasFired; }

private:
    QTimer timer;
    bool hasFired = false;
};

// A main window whose input check reports into a list instead of boxes, with
// helpers to type inputs, click switches and buttons and read fields.
struct WindowFixture {
    MainWindow w;
    QStringList messages;

    WindowFixture() {
        w.check->setMessageSink([this](const QString& m) { messages << m; });
    }
    QLineEdit* field(const QString& name) const {
        auto* f = w.findChild<QLineEdit*>(name);
        if (!f)
            qFatal("no field %s", qPrintable(name));
        return f;
    }
    QString text(const QString& name) const { return field(name)->text(); }
    void click(const QString& name) {
        auto* b = w.findChild<QAbstractButton*>(name);
        if (!b)
            qFatal("no button %s", qPrintable(name));
        b->click();
    }
    void run(const QString& runButton, const Texts& inputs = {}, const QStringList& switches = {}) {
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            field(i.key())->setText(i.value());
        for (const QString& s : switches)
            click(s);
        click(runButton);
    }
    // The fields that differ from the expected texts, as "name: got != wanted".
    QStringList mismatches(const Texts& expected) const {
        QStringList out;
        for (auto i = expected.begin(); i != expected.end(); ++i)
            if (text(i.key()) != i.value())
                out << i.key() + ": " + text(i.key()) + " != " + i.value();
        return out;
    }
};
