/*
 * Adds Export report and Print report to the File menu and builds a ReportDocument from the
 * current tab's last Run for either command. Both commands first check that the tab has a Run;
 * report() assembles the document with sections from each source, and files go through SafeFile or
 * writeFileSafely while printing goes to the printer. Every failure goes through tell.
 */
#include "gui/reportcommands.h"

#include "gui/enginetabcontroller.h"
#include "gui/mainwindow.h"
#include "gui/windowtr.h"
#include "outputs/safefile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

bool isHtml(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

} // namespace

ReportCommands::ReportCommands(MainWindow* window, QMenu* fileMenu, QAction* exit,
                               DesignName designName)
    : QObject(window)
    , window(window)
    , designName(std::move(designName)) {
    const QList<QAction*> items = fileMenu->actions();
    const int exitAt = items.indexOf(exit);
    // The new items go above the separator that precedes Exit when there is one, else right above
    // Exit, giving: new separator, Export, Print, separator, Exit.
    QAction* before = exitAt > 0 && items[exitAt - 1]->isSeparator() ? items[exitAt - 1] : exit;
    fileMenu->insertSeparator(before);
    auto* exportAction = new QAction(windowTr("Export report..."), this);
    exportAction->setObjectName(QStringLiteral("actionExport_report"));
    exportAction->setShortcut(QKeySequence(windowTr("Ctrl+Shift+E")));
    auto* printAction = new QAction(windowTr("Print report..."), this);
    printAction->setObjectName(QStringLiteral("actionPrint_report"));
    printAction->setShortcut(QKeySequence(windowTr("Ctrl+Shift+P")));
    fileMenu->insertAction(before, exportAction);
    fileMenu->insertAction(before, printAction);
    connect(exportAction, &QAction::triggered, this, &ReportCommands::exportDialog);
    connect(printAction, &QAction::triggered, this, &ReportCommands::printDialog);
}

bool ReportCommands::tabHasRun() {
    const EngineTabController* tab = window->currentTab();
    if (tab->lastRun())
        return true;
    tell(windowTr("The %1 tab has no results yet: press Run first, and the report shows "
                  "that Run.")
             .arg(windowTr(tab->engine().title)));
    return false;
}

bool ReportCommands::report(std::unique_ptr<ReportDocument>& document) {
    if (!tabHasRun())
        return false;
    const EngineTabController* tab = window->currentTab();
    document = std::make_unique<ReportDocument>(*tab, designName());
    // Sections come in the order of the sources and, within a source, in the order it returns
    // them.
    for (const SectionSource& source : sources)
        for (const ReportSection& section : source(*tab))
            document->addSection(section);
    return true;
}

bool ReportCommands::writePdf(const QString& fileName, const ReportDocument& document,
                              const QPageLayout& layout) {
    SafeFile file(fileName);
    // commit is reached only when the pages were drawn; otherwise the message gives the file's
    // error if it failed, else says the pages could not be drawn.
    if (file.open() && document.writePdf(&file.device(), layout) && file.commit())
        return true;
    tell(windowTr("The report cannot be written to %1: %2.")
             .arg(QDir::toNativeSeparators(fileName),
                  file.failed() ? file.errorString() : windowTr("the pages could not be drawn")));
    return false;
}

bool ReportCommands::exportTo(const QString& fileName) {
    std::unique_ptr<ReportDocument> document;
    if (!report(document))
        return false;
    // Any name not ending in html or htm is written as PDF, so report.txt would hold a PDF.
    if (!isHtml(fileName)) {
        const QPrinter printer; // the default printer's page and margins
        return writePdf(fileName, *document, printer.pageLayout());
    }
    QString reason;
    // HTML is written as UTF-8 through writeFileSafely, which fills in its own reason on failure.
    if (writeFileSafely(fileName, document->html().toUtf8(), &reason))
        return true;
    tell(windowTr("The report cannot be written to %1: %2.")
             .arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

bool ReportCommands::printTo(QPrinter& printer) {
    std::unique_ptr<ReportDocument> document;
    if (!report(document))
        return false;
    // A PDF file goes through the safe writer like every file the program writes.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdf(printer.outputFileName(), *document, printer.pageLayout());
    if (document->print(&printer))
        return true;
    tell(windowTr("The report could not be printed on %1.").arg(printer.printerName()));
    return false;
}

void ReportCommands::exportDialog() {
    if (!tabHasRun()) // before the dialog, not after it
        return;
    const QString pdfFilter = windowTr("PDF document (*.pdf)");
    const QString htmlFilter = windowTr("HTML page (*.html *.htm)");
    QString start = designName();
    // Without a design name the suggested file is named after the engine's id.
    if (start.isEmpty())
        start = QLatin1String(window->currentTab()->engine().id);
    QFileDialog dialog(window, windowTr("Export report"), QString(),
                       pdfFilter + QLatin1String(";;") + htmlFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Switching the filter changes the suffix added to a name typed without one, so with HTML
    // chosen the name report saves as report.html.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == htmlFilter ? QStringLiteral("html")
                                                     : QStringLiteral("pdf"));
    });
    dialog.selectFile(start + QLatin1String(".pdf"));
    // An accepted dialog with no file selected does nothing.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        exportTo(dialog.selectedFiles().first());
}

void ReportCommands::printDialog() {
    if (!tabHasRun())
        return;
    // HighResolution makes the printer use its device resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window);
    dialog.setWindowTitle(windowTr("Print report"));
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

void ReportCommands::tell(const QString& text) {
    // Messages go to messageSink when one is set, otherwise to a warning box over the main window.
    if (messageSink)
        messageSink(text);
    else
        QMessageBox::warning(window, windowTr("Report"), text);
}
