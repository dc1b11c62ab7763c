#pragma once

#include "cycle/elements/squareroot.h"
#include "cycle/flow.h"
#include "cycle/gasmodel.h"

namespace cycle {

// The undisturbed air ahead of the engine: the standard atmosphere at the
// altitude and the flight speed's velocity coefficient and gas-dynamic ratios.
struct FreeStream {
    double H = 0, Mp = 0;
    double T = 0, p = 0, a = 0; // K, Pa, m/s: static
    double V = 0;               // m/s, flight velocity
    double lambda = 0;          // velocity coefficient of the flight speed
    double pi = 0, tau = 0;     // static over total pressure and temperature
};

struct FlightCondition {
    double H = 0;  // m
    double Mp = 0; // flight Mach number
    Root root = Root::power;

    FreeStream run(GasModel& gas) const;
};

} // namespace cycle
