/*
 * Writes a QCustomPlot to a file whose suffix picks the format, and asks the user for that file.
 * savePlot paints through the helper onto an SVG generator or a PDF writer over a SafeFile's
 * device, or renders a scaled PNG, and commits only when drawing succeeded; askPlotFile supplies
 * the name and, for PNG only, the resolution that savePlot then takes.
 */
#include "gui/plotexport.h"

#include "gui/savefiledialog.h"
#include "outputs/safefile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <qcustomplot.h>

#include <algorithm>

namespace {

// Draws the plot at its size on screen through a painter on `device`.
bool paintPlot(QCustomPlot* plot, QPaintDevice* device) {
    QCPPainter painter;
    if (!painter.begin(device))
        return false;
    plot->toPainter(&painter, plot->width(), plot->height());
    // The result of end() counts, so a device that fails while flushing reports the drawing as
    // failed.
    return painter.end();
}

} // namespace

bool savePlot(QCustomPlot* plot, const QString& fileName, int dpi, const QString& title,
              QString* error) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const int w = plot->width(), h = plot->height();
    SafeFile file(fileName);
    bool written = file.open();
    if (written && suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file.device());
        svg.setSize(QSize(w, h));
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setTitle(title);
        written = paintPlot(plot, &svg);
    } else if (written && suffix == QLatin1String("pdf")) {
        QPdfWriter pdf(&file.device());
        pdf.setCreator(QStringLiteral("Pyrmox"));
        pdf.setTitle(title);
        // The page is the plot's pixel size taken as points, and at resolution 72 one painter unit
        // is one point, so the plot fills the page exactly.
        pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(72); // one point per pixel of the plot
        written = paintPlot(plot, &pdf);
    } else if (written) {
        // The plot as on screen, with every pixel made dpi/96 pixels.
        const double scale = std::max(0.25, dpi / 96.0);
        // For dpi 150 the scale is 1.5625, so a 600 by 400 plot gives about 938 by 625 pixels; the
        // floor keeps the picture from shrinking below a quarter of its screen size.
        QImage image = plot->toPixmap(w, h, scale).toImage();
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        written = image.save(&file.device(), "PNG");
    }
    // commit runs only after a successful drawing; otherwise the message is the file's own error
    // when it failed, else the drawing is blamed.
    if (written && file.commit())
        return true;
    if (error)
        *error = file.failed()
                     ? file.errorString()
                     : QCoreApplication::translate("PlotExport", "the picture could not be drawn");
    return false;
}

bool askPlotFile(QWidget* parent, QString* fileName, int* dpi) {
    const QString caption = QCoreApplication::translate("PlotExport", "Save plot");
    const QString name = askSaveFile(
        parent, caption, QString(),
        {{QCoreApplication::translate("PlotExport", "PNG image (*.png)"), QStringLiteral("png")},
         {QCoreApplication::translate("PlotExport", "SVG drawing (*.svg)"), QStringLiteral("svg")},
         {QCoreApplication::translate("PlotExport", "PDF document (*.pdf)"),
          QStringLiteral("pdf")}});
    if (name.isEmpty())
        return false;
    int resolution = 150;
    // Only PNG asks for a resolution (48 to 1200, default 150); SVG and PDF return 150, which
    // savePlot does not use for them.
    if (QFileInfo(name).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        resolution = QInputDialog::getInt(
            parent, caption,
            QCoreApplication::translate("PlotExport", "Resolution, dots per inch:"), 150, 48, 1200,
            1, &ok);
        // Cancelling the resolution dialog cancels the whole save and leaves both outputs
        // unchanged.
        if (!ok)
            return false;
    }
    *fileName = name;
    *dpi = resolution;
    return true;
}
