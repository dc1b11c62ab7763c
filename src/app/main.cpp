#include "gui/designcommands.h"
#include "gui/mainwindow.h"
#include "gui/unitchoice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QScreen>
#include <QSettings>

#include <csignal>

namespace {

// The window's size and position, kept between runs.
const char geometryKey[] = "MainWindow/geometry";

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/appicon/org.pyrmox.Pyrmox-%1.png").arg(size));
    return icon;
}

} // namespace

int main(int argc, char* argv[]) {
    // Over a file-size limit a write fails, and the window says so, instead
    // of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 does both by itself: the fixed-pixel layout scales with the
    // screen, and pictures are drawn from their full resolution.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QApplication app(argc, argv);
    // The names of the settings file; only the program sets them, so the
    // tests never see a remembered window.
    QApplication::setOrganizationName(QStringLiteral("Pyrmox"));
    QApplication::setApplicationName(QStringLiteral("Pyrmox"));
    QApplication::setDesktopFileName(QStringLiteral("org.pyrmox.Pyrmox"));
    QApplication::setWindowIcon(applicationIcon());

    // "pyrmox cruise.pyrmox" opens that design, as a file manager does.
    QCommandLineParser arguments;
    arguments.setApplicationDescription(
        QApplication::translate("main", "Design-point cycles of aircraft gas-turbine engines."));
    arguments.addHelpOption();
    arguments.addPositionalArgument(QStringLiteral("design"),
                                    QApplication::translate("main", "A design to open (.pyrmox)."),
                                    QStringLiteral("[design]"));
    arguments.process(app);
    const QString design = arguments.positionalArguments().value(0);

    QSettings settings; // outlives the window, which keeps it
    MainWindow window;
    // The units, recent designs, and the inputs of the last use unless a
    // design is opened.
    window.unitChoice()->useSettings(&settings);
    window.designs()->useSettings(&settings);
    if (design.isEmpty())
        window.designs()->bringBackLastInputs();
    if (!window.restoreGeometry(settings.value(QLatin1String(geometryKey)).toByteArray())) {
        // A screen smaller than the window (a laptop, a scaled-up desktop) gets a
        // window that fits it; the tab pages then scroll.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.resize(window.size().boundedTo(screen->availableGeometry().size()));
    }
    window.show();
    if (!design.isEmpty())
        window.designs()->open(design); // says why, over the window, if it cannot
    const int code = app.exec();
    settings.setValue(QLatin1String(geometryKey), window.saveGeometry());
    window.designs()->rememberLastInputs(); // in the settings, not in any design file
    return code;
}
