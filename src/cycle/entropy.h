#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/gassettings.h"

#include <QVector>

#include <array>

// Specific entropy along an engine's stations, relative to the ambient state
// (Tn, pn). In the textbook model each process is that of a calorically
// perfect gas with the cycle's own constants, so that an isentropic
// compression or expansion of the cycle keeps the entropy and a loss of total
// pressure at constant temperature adds -R ln(p2/p1). In the real-gas model
// each station's entropy is its gas's s°(T) - R ln(p/pref), less the ambient
// air's (the composition changes in the chamber and the mixer, so entropies
// on the NASA scale are compared, mixing aside).

struct GasConstants {
    double k; // ratio of specific heats
    double R; // J/(kg K)
    double cp() const { return k * R / (k - 1); }
};

// The constants of a process's gas, from the textbook gas model over the
// state: kAir and RAir, kGas, kAb or kMix with RGas.
GasConstants gasConstants(const CalcState& s, TsStation::Gas gas);

// Entropy change from (T1, p1) to (T2, p2), J/(kg K): cp ln(T2/T1) - R ln(p2/p1).
double entropyChange(const GasConstants& gas, double T1, double p1, double T2, double p2);

// Temperature at the end of an isentropic change from (T1, p1) to p2, K.
double isentropicTemperature(const GasConstants& gas, double T1, double p1, double p2);

struct StationEntropy {
    const TsStation* row;
    int from;      // index of the station the process starts at; -1 for the first
    int joins;     // index of a stream merging here; -1 for none
    double p, T;   // Pa, K
    double s;      // J/(kg K), 0 at the ambient state
    double idealT; // K: the isentropic end of a compression or expansion at p; NaN for others
    // The station's gas at T: J/(kg K), its ratio of specific heats, kg of
    // fuel burnt per kg of its air, and (real-gas model only; zeros
    // otherwise) its mole fractions in the order of stationSpecies().
    double cp = 0, R = 0, k = 0;
    double fuelAir = 0;
    std::array<double, 5> moleFractions{};
    GasConstants constants() const { return {k, R}; }
};

// The species of a station's mole fractions: "N2", "O2", "Ar", "CO2", "H2O".
const char* stationSpecies(int index);
inline constexpr int stationSpeciesCount = 5;

// The stations of an engine's diagram after a Run, in the order of its rows.
// The first row's entropy is taken from the ambient state; each other's is
// the entropy where its process starts plus the process's change. Values
// that are not finite carry on as NaN.
QVector<StationEntropy> stationEntropies(const Engine& engine, const CalcState& s,
                                         const GasSettings& gas = {});

// Index of the row with the given label, or -1.
int tsStationIndex(const Engine& engine, const char* label);
