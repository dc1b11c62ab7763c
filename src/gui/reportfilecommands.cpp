#include "gui/reportfilecommands.h"

#include "gui/windowtr.h"
#include "outputs/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <utility>

ReportFileCommands::ReportFileCommands(QWidget* window, QString& fileName, Report report)
    : QObject(window)
    , window(window)
    , fileName(fileName)
    , report(std::move(report)) {}

QString ReportFileCommands::ask(const QString& caption) {
    return QFileDialog::getSaveFileName(window, caption, QStringLiteral(".pmx"),
                                        windowTr("Pyrmox (*.pmx)"));
}

bool ReportFileCommands::write(const QString& name, const QByteArray& content) {
    QString reason;
    if (writeFileSafely(name, content, &reason))
        return true;
    QMessageBox::warning(
        window, windowTr("Warning"),
        windowTr("Cannot write the file %1:\n%2").arg(QDir::toNativeSeparators(name), reason));
    return false;
}

void ReportFileCommands::newFile() {
    const QString name = ask(QStringLiteral("Create new file"));
    if (name.isEmpty())
        return;
    fileName = name;
    write(fileName, QByteArray());
}

void ReportFileCommands::open() {
    const QString name = QFileDialog::getOpenFileName(
        window, QStringLiteral("Open file"), QStringLiteral(".pmx"), windowTr("Pyrmox (*.pmx)"));
    if (!name.isEmpty())
        fileName = name;
}

void ReportFileCommands::save() {
    if (fileName.isEmpty()) {
        saveAs();
        return;
    }
    write(fileName, report());
}

void ReportFileCommands::saveAs() {
    const QString name = ask(QStringLiteral("Save file"));
    if (name.isEmpty())
        return;
    fileName = name;
    write(fileName, report());
}
