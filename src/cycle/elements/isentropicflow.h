#pragma once

#include "cycle/gasmodel.h"

namespace cycle {

// Flow of a gas of varying properties from its total state (T0, p0) along
// its entropy: the static state at a velocity, and the sonic state where the
// velocity from the enthalpy drop, sqrt(2 (h0 - h)), equals the speed of
// sound sqrt(k R T). NaN where there is none.
struct StaticState {
    double T = 0;                               // K
    double p = 0;                               // Pa
    double V = 0;                               // m/s
    double density = 0;                         // kg/m^3
    double flux() const { return density * V; } // kg/(m^2 s)
};

// At the velocity V, m/s.
StaticState staticAt(const GasModel& gas, const Composition& c, double T0, double p0, double V);
// Expanded without loss to the static pressure p.
StaticState expandedTo(const GasModel& gas, const Composition& c, double T0, double p0, double p);
// At the speed of sound.
StaticState sonicState(const GasModel& gas, const Composition& c, double T0, double p0);

} // namespace cycle
