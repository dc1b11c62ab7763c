#include "gui/helpwindow.h"

#include "gui/ui_helpwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>

QString installedHelpDir(const QString& appDir) {
    // Relative to the executable, so that an install into any prefix works.
    return QDir::cleanPath(QDir(appDir).absoluteFilePath(QStringLiteral(PYRMOX_HELP_FROM_BINDIR)));
}

QString findHelpIndex(const QString& workingDir, const QString& appDir,
                      const QString& installedDir) {
    // The first existing file wins, so a help folder in the working directory is used ahead of the
    // installed one.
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

namespace {

// A page's title without the name of the help that every title ends with.
QString pageTitle(const QString& path) {
    QFile file(path);
    // An unreadable file gets an empty title, whereas a readable one without a title falls back to
    // its file name below.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // Only the first 4096 bytes are searched. The non-greedy match takes the first title, the
    // dot-all option lets it span lines, and simplified folds its whitespace.
    QString text = title.match(QString::fromUtf8(file.read(4096))).captured(1).simplified();
    // Cuts a trailing en dash or hyphen, the spaces around it and the help's name after it, so
    // "Turbojet – " plus that name leaves "Turbojet".
    text.remove(QRegularExpression(QStringLiteral("\\s*[\u2013-]\\s*Pyrmox help$")));
    return text.isEmpty() ? QFileInfo(path).completeBaseName() : text;
}

} // namespace

QVector<QPair<QString, QString>> helpPages(const QString& index) {
    QVector<QPair<QString, QString>> pages;
    // Without an index there are no pages, so the Pages menu stays empty and its button is
    // disabled.
    if (index.isEmpty())
        return pages;
    const QDir dir = QFileInfo(index).dir();
    // Only .htm files directly in the index's folder are listed. The index itself is skipped here
    // and put first after sorting.
    for (const QFileInfo& page : dir.entryInfoList({QStringLiteral("*.htm")}, QDir::Files)) {
        const QString path = page.absoluteFilePath();
        if (path != QFileInfo(index).absoluteFilePath())
            pages.append({pageTitle(path), path});
    }
    std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
        // Titles are sorted by the user's locale rather than by code point.
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    pages.prepend({pageTitle(index), QFileInfo(index).absoluteFilePath()});
    return pages;
}

HelpWindow::HelpWindow(QWidget* parent, const QString& page)
    : QDialog(parent)
    , ui(std::make_unique<Ui_HelpWindow>()) {
    ui->setupUi(this);

    const QString appDir = QCoreApplication::applicationDirPath();
    const QString index = findHelpIndex(QDir::currentPath(), appDir, installedHelpDir(appDir));
    if (!index.isEmpty()) {
        // The index is opened first even when a page is given, so the browser's history holds it
        // one Back step behind the page. A page name that is no file there leaves the index on
        // screen.
        ui->textBrowser->setSource(QUrl::fromLocalFile(index));
        const QFileInfo pageFile(QFileInfo(index).dir(), page);
        if (!page.isEmpty() && pageFile.isFile())
            ui->textBrowser->setSource(QUrl::fromLocalFile(pageFile.absoluteFilePath()));
    }

    // Every page by its title, the contents first: pages that no link of the
    // one on screen leads to are one choice away.
    auto* pages = new QMenu(ui->pushButton_pages);
    pages->setObjectName(QStringLiteral("menuHelpPages"));
    for (const auto& [title, path] : helpPages(index)) {
        QAction* action = pages->addAction(title);
        action->setData(path);
        const QUrl url = QUrl::fromLocalFile(path);
        // The lambda holds its own browser pointer and URL, and its connection ends with the
        // browser.
        connect(action, &QAction::triggered, ui->textBrowser,
                [browser = ui->textBrowser, url] { browser->setSource(url); });
    }
    ui->pushButton_pages->setMenu(pages);
    ui->pushButton_pages->setEnabled(!pages->isEmpty());

    connect(ui->pushButton_home, &QPushButton::clicked, ui->textBrowser, &QTextBrowser::home);
    connect(ui->pushButton_forward, &QPushButton::clicked, ui->textBrowser, &QTextBrowser::forward);
    connect(ui->pushButton_backward, &QPushButton::clicked, ui->textBrowser,
            &QTextBrowser::backward);
}

// Defined here, where Ui_HelpWindow is a complete type, as unique_ptr's deleter needs.
HelpWindow::~HelpWindow() = default;

// The browser keeps its margins to the window's right and bottom edges, as
// the window opens (769 x 525, the browser at 10, 40, 741 x 471).
void HelpWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // 769 − 28 = 741 and 525 − 54 = 471, the opening size; neither side shrinks below 100.
    ui->textBrowser->setGeometry(10, 40, qMax(100, width() - 28), qMax(100, height() - 54));
}
