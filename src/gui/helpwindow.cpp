#include "gui/helpwindow.h"

#include "gui/ui_helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QResizeEvent>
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

HelpWindow::HelpWindow(QWidget* parent, const QString& page)
    : QDialog(parent)
    , ui(std::make_unique<Ui_HelpWindow>()) {
    ui->setupUi(this);

    const QString appDir = QCoreApplication::applicationDirPath();
    const QString index = findHelpIndex(QDir::currentPath(), appDir, installedHelpDir(appDir));
    if (!index.isEmpty()) {
        ui->textBrowser->setSource(QUrl::fromLocalFile(index));
        const QFileInfo pageFile(QFileInfo(index).dir(), page);
        if (!page.isEmpty() && pageFile.isFile())
            ui->textBrowser->setSource(QUrl::fromLocalFile(pageFile.absoluteFilePath()));
    }

    connect(ui->pushButton_home, &QPushButton::clicked, ui->textBrowser, &QTextBrowser::home);
    connect(ui->pushButton_forward, &QPushButton::clicked, ui->textBrowser, &QTextBrowser::forward);
    connect(ui->pushButton_backward, &QPushButton::clicked, ui->textBrowser,
            &QTextBrowser::backward);
}

HelpWindow::~HelpWindow() = default;

// The browser keeps its margins to the window's right and bottom edges, as
// the window opens (769 x 525, the browser at 10, 40, 741 x 471).
void HelpWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ui->textBrowser->setGeometry(10, 40, qMax(100, width() - 28), qMax(100, height() - 54));
}
