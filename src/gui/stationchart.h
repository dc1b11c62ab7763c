#pragma once

#include <QString>
#include <QVector>

class QCustomPlot;

// Sets up a tab's station chart without data: fonts, axis titles and colours,
// the preset ranges and one bottom tick per station name. The tab shows it so
// before its first Run; every redraw keeps it.
void labelStationChart(QCustomPlot* plot, const QVector<QString>& labels);

// Redraws a tab's station chart: total pressure in blue on the left axis, total
// temperature in red on the right axis, one station name per bottom tick.
// Draws the first n stations, n being the length of the shortest vector.
void drawStationChart(QCustomPlot* plot, const QString& pressureName,
                      const QString& temperatureName, const QVector<QString>& labels,
                      const QVector<double>& pressures, const QVector<double>& temperatures);
