#pragma once

#include <QString>

class QCustomPlot;
class QWidget;

// Saving a plot as it is on screen, by the file's suffix: PNG at `dpi` dots
// per inch, SVG or PDF at the plot's size. `title` goes into the SVG and PDF.
// Through a safe file: a failure leaves an earlier file whole, and says why in
// *error.
bool savePlot(QCustomPlot* plot, const QString& fileName, int dpi, const QString& title,
              QString* error);

// Asks for the file to save a plot to (a name typed without a suffix gets the
// chosen type's, before the dialog asks about replacing a file of that name)
// and, for PNG, the resolution. False when the user cancels.
bool askPlotFile(QWidget* parent, QString* fileName, int* dpi);
