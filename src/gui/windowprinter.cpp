/*
 * Prints the window through a print dialog by rendering it onto the printer at a scale that fits
 * the page. A failure to begin or to finish painting becomes a warning box that names the output
 * file or the printer.
 */
#include "gui/windowprinter.h"

#include "gui/windowtr.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace {

// Where a print job goes: the output file, or else the printer.
QString printTarget(const QPrinter& printer) {
    // A set output file means file output, so its path is given with native separators; otherwise
    // the printer's name is used.
    return printer.outputFileName().isEmpty() ? printer.printerName()
                                              : QDir::toNativeSeparators(printer.outputFileName());
}

} // namespace

void printWindow(QWidget* window) {
    const auto warn = [window](const QString& text) {
        QMessageBox::warning(window, windowTr("Warning"), text);
    };
    // At screen resolution, page pixels and widget pixels are of one kind, so the ratio below maps
    // the window onto the page.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPrinterName(QString()); // an empty name preselects a PDF file
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        warn(windowTr("Printing could not begin on %1.").arg(printTarget(printer)));
        return;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smaller ratio wins, so the whole window fits: a 1200×800 window on a 720×1000 page gives
    // min(0.6, 1.25) = 0.6.
    const double scale = std::min(double(page.width()) / double(window->width()),
                                  double(page.height()) / double(window->height()));
    painter.scale(scale, scale);
    window->render(&painter, QPoint(0, 0), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // end() reports whether the job completed, so this failure is known only after rendering.
    if (!painter.end())
        warn(windowTr("Printing could not be completed on %1.").arg(printTarget(printer)));
}
