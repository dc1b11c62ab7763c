// Start-up of the main window next to a bare main window holding one plot:
// ./build/pyrmox_startup [bare] constructs and shows the window, lets it
// paint once, prints the time and resident memory, and quits.
#include "gui/mainwindow.h"
#include "resident.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <qcustomplot.h>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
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
        app.quit();
    });
    return app.exec();
}
