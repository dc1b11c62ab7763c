#include "gui/helpwindow.h"

#include "gui/ui_helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString installedHelpDir(const QString& appDir) {
    // Relative to the executable, so that an install into any prefix works.
    return QDir::cleanPath(QDir(appDir).absoluteFilePath(QStringLiteral(PYRMOX_HELP_FROM_BINDIR)));
}

QString findHelpIndex(const QString& workingDir, const QString& appDir,
                      const QString& installedDir) {
    const QString candidates[] = {
        QDir(workingDir).filePath(QStringLiteral("help/index.htm")),
        QDir(appDir).filePath(QStringLiteral("help/index.htm")),
        QDir(installedDir).filePath(QStringLiteral("index.htm")),
    };
    for (const QString& candidate : candidates) {
        const QFileInfo index(candidate);
        if (index.isFile())
            return index.absoluteFilePath();
    }
    return QString();
}

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_HelpWindow>()) {
    ui->setupUi(this);

    const QString appDir = QCoreApplication::applicationDirPath();
    const QString index = findHelpIndex(QDir::currentPath(), appDir, installedHelpDir(appDir));
    if (!index.isEmpty())
        ui->textBrowser->setSource(QUrl::fromLocalFile(index));

    connect(ui->pushButton_home, &QPushButton::clicked, ui->textBrowser, &QTextBrowser::home);
    connect(ui->pushButton_forward, &QPushButton::clicked, ui->textBrowser, &QTextBrowser::forward);
    connect(ui->pushButton_backward, &QPushButton::clicked, ui->textBrowser,
            &QTextBrowser::backward);
}

HelpWindow::~HelpWindow() = default;
