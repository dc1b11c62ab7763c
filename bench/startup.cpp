// Start-up of the main window next to a bare main window holding one plot.
//
//   ./build/pyrmox_startup          both, each a process of its own, in turns:
//                                   the medians and the ratio main / bare
//   ./build/pyrmox_startup bare     the bare window alone, once
//   ./build/pyrmox_startup main     the main window alone, once
//   ./build/pyrmox_startup N        both, N turns each (default 7)
//
// A single window is constructed and shown, paints once, prints the time from
// main() to that paint and its resident memory, and quits. The comparison
// times every process whole, from its start to its exit (loading, Qt's
// start, the window, its first paint and the teardown), and its user CPU;
// the two kinds alternate so that a busy machine weighs on both alike, and
// one turn of each first warms the caches and is not counted.
#include "gui/mainwindow.h"
#include "resident.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <qcustomplot.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int showOnce(int argc, char* argv[], bool bare) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (bare) {
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QCustomPlot(window.get()));
        window->resize(1222, 827);
    } else {
        window = std::make_unique<MainWindow>();
    }
    window->show();
    QTimer::singleShot(0, &app, [&] {
        window->repaint(); // the first frame, pictures and chart included
        std::printf("%s: %.1f ms to the first paint, %ld KiB resident\n",
                    bare ? "bare window with a plot" : "main window", clock.nsecsElapsed() / 1e6,
                    residentKiB());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

struct Sample {
    double wallMs = 0;   // start to exit
    double userMs = 0;   // user CPU
    double systemMs = 0; // system CPU
    double paintMs = 0;  // the process's own count, main() to the first paint
};

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ms(const timeval& t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

// Runs this program on one kind of window and times it whole; false if it
// could not be started or did not end well.
bool runChild(const char* self, const char* kind, Sample* sample) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = self, mode = kind;
    char* childArgv[] = {program.data(), mode.data(), nullptr};
    pid_t pid = 0;
    const double start = nowMs();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, childArgv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text; // a line, far below a pipe's buffer
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    sample->wallMs = nowMs() - start;
    sample->userMs = ms(usage.ru_utime);
    sample->systemMs = ms(usage.ru_stime);
    const std::size_t colon = text.find(": ");
    sample->paintMs = colon == std::string::npos ? 0 : std::atof(text.c_str() + colon + 2);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int compare(const char* self, int turns) {
    std::vector<Sample> samples[2]; // bare, main
    const char* kinds[] = {"bare", "main"};
    for (int turn = -1; turn < turns; ++turn) // turn -1 warms up
        for (int k = 0; k < 2; ++k) {
            Sample s;
            if (!runChild(self, kinds[k], &s)) {
                std::fprintf(stderr, "pyrmox_startup %s did not end well\n", kinds[k]);
                return 1;
            }
            if (turn >= 0)
                samples[k].push_back(s);
        }
    const auto column = [&samples](int k, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& s : samples[k])
            values.push_back(s.*field);
        return median(values);
    };
    std::printf("medians of %d processes each     bare window   main window   ratio\n", turns);
    const struct {
        const char* name;
        double Sample::*field;
    } rows[] = {{"whole process, ms", &Sample::wallMs},
                {"user CPU, ms", &Sample::userMs},
                {"system CPU, ms", &Sample::systemMs},
                {"main() to first paint, ms", &Sample::paintMs}};
    for (const auto& row : rows) {
        const double bare = column(0, row.field), main = column(1, row.field);
        std::printf("%-32s %11.1f   %11.1f   %5.2f\n", row.name, bare, main,
                    bare > 0 ? main / bare : 0.0);
    }
    const double ratio = column(1, &Sample::wallMs) / column(0, &Sample::wallMs);
    std::printf("start-up ratio (whole process): %.2f\n", ratio);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "bare") == 0 || std::strcmp(mode, "main") == 0)
        return showOnce(argc, argv, mode[0] == 'b');
    const int turns = argc > 1 ? std::atoi(mode) : 7;
    if (turns < 1) {
        std::fprintf(stderr, "usage: %s [bare | main | TURNS]\n", argv[0]);
        return 2;
    }
    // The children are this very program, found where it was started from.
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    self[n] = '\0';
    return compare(self, turns);
}
