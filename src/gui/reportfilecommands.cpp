/*
 * Carries out New, Open, Save and Save as for the window's report file, writing through the
 * fileName reference so the window sees each change. Every chosen name first passes
 * refusedAsDesign, and Save on a name already chosen also passes mayReplace. write records each
 * file it writes successfully in written, which lets mayReplace skip its question; the content
 * comes from the report callable at the moment of writing.
 */
#include "gui/reportfilecommands.h"

#include "cycle/run.h"
#include "gui/enginetabcontroller.h"
#include "gui/savefiledialog.h"
#include "gui/windowtr.h"
#include "outputs/designfile.h"
#include "outputs/report.h"
#include "outputs/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

ReportFileCommands::ReportFileCommands(QWidget* window, QString& fileName, Report report)
    : QObject(window)
    , window(window)
    , fileName(fileName)
    , report(std::move(report)) {}

QString ReportFileCommands::ask(const QString& caption) {
    return askSaveFile(window, caption, QStringLiteral(".pmx"),
                       {{windowTr("Pyrmox (*.pmx)"), QStringLiteral("pmx")}});
}

bool ReportFileCommands::write(const QString& name, const QByteArray& content) {
    QString reason;
    if (writeFileSafely(name, content, &reason)) {
        // Recorded only after success, when the file exists and its canonical path is not empty.
        written.insert(QFileInfo(name).canonicalFilePath());
        return true;
    }
    warnNotWritten(window, name, reason);
    return false;
}

bool isDesignFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.suffix().compare(QLatin1String(designSuffix), Qt::CaseInsensitive) == 0)
        return true;
    // A design is a few kilobytes; a larger file is something else.
    constexpr qint64 largestDesign = 4 << 20;
    QFile file(fileName);
    if (!info.isFile() || info.size() > largestDesign || !file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    return json.isObject() && json.object().value(QLatin1String("format")).toString() ==
                                  QLatin1String(designFormatName);
}

bool ReportFileCommands::refusedAsDesign(const QString& name) {
    if (!isDesignFile(name))
        return false;
    QMessageBox box(QMessageBox::Warning, windowTr("Report file"),
                    windowTr("%1 is a Pyrmox design, not a report file: the report is not "
                             "written into it, so that the design is kept.\nSave the report "
                             "under another name?")
                        .arg(QDir::toNativeSeparators(name)),
                    QMessageBox::Save | QMessageBox::Cancel, window);
    box.button(QMessageBox::Save)->setText(windowTr("Save report as..."));
    box.setDefaultButton(QMessageBox::Save);
    // Returns true whatever the answer, so the caller stops. Save report as runs saveAs with its
    // own checks, so another design chosen there is refused again.
    if (box.exec() == QMessageBox::Save)
        saveAs();
    return true;
}

bool ReportFileCommands::mayReplace(const QString& name) {
    const QFileInfo file(name);
    // A name that is not yet a file, or one written since the start, is replaced without asking.
    // Open never adds to written, so a file that was only opened is asked about.
    if (!file.isFile() || written.contains(file.canonicalFilePath()))
        return true;
    return QMessageBox::question(window, windowTr("Save"),
                                 windowTr("The file %1 has not been written by Pyrmox since it "
                                          "started.\nReplace its content with the report?")
                                     .arg(QDir::toNativeSeparators(name)),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void ReportFileCommands::newFile() {
    const QString name = ask(QStringLiteral("Create new file"));
    if (name.isEmpty() || refusedAsDesign(name))
        return;
    fileName = name;
    // Writing empty content creates the file now and puts it in written, so the first Save into it
    // asks nothing.
    write(fileName, QByteArray());
}

void ReportFileCommands::open() {
    const QString name = QFileDialog::getOpenFileName(
        window, QStringLiteral("Open file"), QStringLiteral(".pmx"), windowTr("Pyrmox (*.pmx)"));
    if (!name.isEmpty() && !refusedAsDesign(name))
        fileName = name;
}

void ReportFileCommands::save() {
    if (fileName.isEmpty()) {
        saveAs();
        return;
    }
    if (!refusedAsDesign(fileName) && mayReplace(fileName))
        write(fileName, report());
}

// The dialog has asked about replacing a file of the chosen name.
void ReportFileCommands::saveAs() {
    const QString name = ask(QStringLiteral("Save file"));
    if (name.isEmpty() || refusedAsDesign(name))
        return;
    fileName = name;
    write(fileName, report());
}

QByteArray tabReport(const EngineTabController& tab) {
    // With a Run, the report joins its main text, gas model and findings, all in the tab's units.
    if (const TabRun* run = tab.lastRun())
        return (reportText(run->state, &tab.engine(), tab.units()) +
                gasModelReport(tab.engine(), run->state, run->flags.gas, tab.units()) +
                findingsReport(run->outcome.findings, tab.units()))
            .toUtf8();
    // Before any Run, a fresh state with only its gas constants set is reported with a null
    // engine.
    CalcState start;
    setGasConstants(start);
    return reportText(start, nullptr, tab.units()).toUtf8();
}
