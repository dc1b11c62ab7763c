#include "mainwindow.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    MainWindow window;
    // A screen smaller than the window (a laptop, a scaled-up desktop) gets a
    // window that fits it; the tab pages then scroll.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(window.size().boundedTo(screen->availableGeometry().size()));
    window.show();
    return app.exec();
}
