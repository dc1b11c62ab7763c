#pragma once

#include "cli/writer.h"
#include "cycle/entropy.h"
#include "cycle/units.h"

#include <QStringList>
#include <QVector>

// The stations of the temperature-entropy diagram on the command line
// (--stations): name, stream, total pressure, temperature and entropy of each,
// in flow order, as a column group per station (CSV, text rows), a block
// (text) or a JSON array.

// "amb p (Pa)", "amb T (K)", "amb s (J/(kg K))", then the next station's.
// In US units "amb p (psia)", "amb T (°R)", "amb s (Btu/(lbm °R))".
QStringList stationColumnNames(const Engine& engine, UnitSystem units = UnitSystem::si);

// p, T and s of every station, in the order of the names.
QVector<double> stationColumnValues(const QVector<StationEntropy>& stations,
                                    UnitSystem units = UnitSystem::si);

// ,"stations":[{"name":…,"stream":…,"p":…,"T":…,"s":…,"from":…},…]
void writeStationsJson(Writer& out, const QVector<StationEntropy>& stations,
                       UnitSystem units = UnitSystem::si);

// A table of the stations under a heading line, for a single run.
void writeStationsBlock(Writer& out, const QVector<StationEntropy>& stations,
                        UnitSystem units = UnitSystem::si);

// A station's value as the text rows show it: pressures in whole pascals,
// temperatures and entropies with two decimals (more in US units where a
// unit is larger). `column` counts p, T, s; the value is in the system's units.
QString stationValueText(double value, int column, UnitSystem units = UnitSystem::si);
