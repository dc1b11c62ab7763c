#pragma once

#include "cycle/units.h"

#include <QString>
#include <QVector>

class QCustomPlot;

// Sets up a tab's station chart without data: fonts, axis titles and colours,
// the preset ranges and one bottom tick per station name. The tab shows it so
// before its first Run; every redraw keeps it.
// The axes in the system's units: pressure in psia and temperature in °R in US.
void labelStationChart(QCustomPlot* plot, const QVector<QString>& labels,
                       UnitSystem units = UnitSystem::si);

// Redraws a tab's station chart: total pressure in blue on the left axis, total
// temperature in red on the right axis, one station name per bottom tick.
// Draws the first n stations, n being the length of the shortest vector.
// Pressures in Pa and temperatures in K, shown in the system's units.
void drawStationChart(QCustomPlot* plot, const QString& pressureName,
                      const QString& temperatureName, const QVector<QString>& labels,
                      const QVector<double>& pressures, const QVector<double>& temperatures,
                      UnitSystem units = UnitSystem::si);
