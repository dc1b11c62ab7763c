#pragma once

#include <QString>
#include <QVector>

class QCustomPlot;

// Redraws a tab's station chart: total pressure in blue on the left axis, total
// temperature in red on the right axis, one station name per bottom tick.
// Draws the first n stations, n being the length of the shortest vector.
void drawStationChart(QCustomPlot* plot, const QString& pressureName,
                      const QString& temperatureName, const QVector<QString>& labels,
                      const QVector<double>& pressures, const QVector<double>& temperatures);
