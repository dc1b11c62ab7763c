#pragma once

#include "cli/writer.h"
#include "cycle/entropy.h"
#include "cycle/units.h"

#include <QStringList>
#include <QVector>

// The stations of the temperature-entropy diagram on the command line
// (--stations): name, stream, total pressure, temperature and entropy of each,
// in flow order, as a column group per station (CSV, text rows), a block
// (text) or a JSON array. In the real-gas model each station also has its
// gas: cp, k, the fuel-air ratio and the mole fractions of stationSpecies().

// The columns of one station: p, T, s, then in the real-gas model cp, k,
// fuel-air ratio and one per species.
int stationColumnCount(bool realGas);

// "amb p (Pa)", "amb T (K)", "amb s (J/(kg K))", then the next station's.
// In US units "amb p (psia)", "amb T (°R)", "amb s (Btu/(lbm °R))". In the
// real-gas model after s: "amb cp (J/(kg K))", "amb k", "amb fuelAir",
// "amb x_N2", ...
QStringList stationColumnNames(const Engine& engine, UnitSystem units = UnitSystem::si,
                               bool realGas = false);

// The values of every station, in the order of the names.
QVector<double> stationColumnValues(const QVector<StationEntropy>& stations,
                                    UnitSystem units = UnitSystem::si, bool realGas = false);

// ,"stations":[{"name":…,"stream":…,"p":…,"T":…,"s":…,"from":…},…]; in the
// real-gas model also "cp", "k", "fuelAir" and "moleFractions":{"N2":…,…}.
void writeStationsJson(Writer& out, const QVector<StationEntropy>& stations,
                       UnitSystem units = UnitSystem::si, bool realGas = false);

// A table of the stations under a heading line, for a single run.
void writeStationsBlock(Writer& out, const QVector<StationEntropy>& stations,
                        UnitSystem units = UnitSystem::si, bool realGas = false);

// A station's value as the text rows show it: pressures in whole pascals,
// temperatures, entropies and cp with two decimals (more in US units where a
// unit is larger), k with four, fuel-air ratios and mole fractions with five.
// `column` counts the columns of a station as above; the value is in the
// system's units.
QString stationValueText(double value, int column, UnitSystem units = UnitSystem::si);
