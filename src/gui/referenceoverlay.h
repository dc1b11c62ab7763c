#pragma once

#include <QString>
#include <QVector>

class QCustomPlot;

// A kept reference point on a tab's station chart: its total pressures and
// temperatures as dashed lines in the chart's own colours (blue on the
// pressure axis, red on the temperature axis), with a legend naming them.
// Without a reference the chart is as drawStationChart leaves it: no extra
// graph, no legend, its ranges untouched.

// Shows (or replaces) the reference; the axes widen to take it in. The two
// names are the chart's own curve names, for graphs that a Run has not made yet.
void showReferenceOverlay(QCustomPlot* plot, const QString& referenceName,
                          const QVector<double>& pressures, const QVector<double>& temperatures,
                          const QString& pressureName, const QString& temperatureName);

// Takes the reference off; the chart keeps the ranges of its own curves.
void clearReferenceOverlay(QCustomPlot* plot);

// Whether the chart shows a reference.
bool hasReferenceOverlay(const QCustomPlot* plot);
