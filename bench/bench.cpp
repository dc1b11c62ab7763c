// Times a Run of every tab, from the button to the replotted chart, the cycle
// arithmetic alone and a million-point sweep of the command-line runner to a
// CSV file, a 100 x 10 parametric study from Compute to the plot on screen; checks that memory does
// not grow over many Runs. Run by hand: ./build/pyrmox_bench [repetitions]
#include "cli/cli.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "gui/inputcheck.h"
#include "gui/mainwindow.h"
#include "gui/studywindow.h"
#include "gui/tablayout.h"
#include "resident.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

    MainWindow window;
    window.check->setMessageSink([](const QString&) {});
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("jet_engine"));

    std::printf("%-26s %14s %16s\n", "engine", "Run, median", "cycle, median");
    for (int t = 0; t < int(engines().size()); ++t) {
        const Engine& engine = *engines()[std::size_t(t)];
        tabs->setCurrentIndex(t);
        auto* run = window.findChild<QPushButton*>(QLatin1String(tabLayoutOf(engine)->run.name));
        std::vector<double> runs, cycles;
        QElapsedTimer clock;
        for (int i = 0; i < repetitions; ++i) {
            clock.start();
            run->click();
            runs.push_back(clock.nsecsElapsed() / 1e3);
        }
        CalcState s = window.state;
        DirectProperties direct;
        constexpr int batch = 100;
        for (int i = 0; i < repetitions; ++i) {
            clock.start();
            for (int j = 0; j < batch; ++j)
                runCycle(engine, s, direct, EngineFlags{});
            cycles.push_back(clock.nsecsElapsed() / 1e3 / batch);
        }
        std::printf("%-26s %11.1f us %13.2f us\n", engine.engineType, median(runs), median(cycles));
    }

    // A 1000 x 1000 sweep of every engine, CSV to a file.
    const QString csv = QDir::temp().filePath(QStringLiteral("pyrmox_bench_sweep.csv"));
    for (const Engine* engine : engines()) {
        const char* name = engine->id;
        std::FILE* file = std::fopen(qPrintable(csv), "w");
        std::FILE* devNull = std::fopen("/dev/null", "w");
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpuStart = std::clock();
        const int status =
            runCommandLine({QLatin1String(name), QStringLiteral("--format"), QStringLiteral("csv"),
                            QStringLiteral("--sweep"), QStringLiteral("H=0:11000:1000"),
                            QStringLiteral("--sweep"), QStringLiteral("Mp=0:0.9:1000")},
                           file, devNull);
        // Processor time of the program, so that other loads do not count.
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double seconds = clock.nsecsElapsed() / 1e9;
        std::fclose(file);
        std::fclose(devNull);
        std::printf("%-26s 1000000-point CSV sweep: %.2f s processor, %.2f s elapsed (status %d)\n",
                    name, cpu, seconds, status);
    }
    QFile::remove(csv);

    // A 100 x 10 parametric study of each engine, from Compute to its plot and
    // table on screen (the worker's start and end included).
    for (const Engine* engine : engines()) {
        StudyWindow study(*engine, defaultInputs(*engine), {});
        study.show();
        QEventLoop loop;
        QObject::connect(&study, &StudyWindow::computed, &loop, &QEventLoop::quit);
        if (study.isComputing())
            loop.exec();
        study.setAxis(0, 2, 4, 30, 100);     // compressor pressure ratio
        study.setAxis(1, 3, 1000, 1800, 10); // turbine entry temperature, K
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer clock;
            clock.start();
            study.compute();
            loop.exec();
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("%-26s 100 x 10 study to the screen: %.1f ms median\n", engine->engineType,
                    median(times));
    }

    tabs->setCurrentIndex(0);
    auto* run = window.findChild<QPushButton*>(QStringLiteral("QPushButton_run"));
    for (int i = 0; i < 1000; ++i) // settle caches and allocator pools first
        run->click();
    const long before = residentKiB();
    for (int i = 0; i < 10000; ++i)
        run->click();
    const long after = residentKiB();
    std::printf("resident memory over 10000 Runs: %ld KiB -> %ld KiB (%+ld KiB)\n", before, after,
                after - before);
    return 0;
}
