#pragma once

#include "cycle/elements/flightcondition.h"

namespace cycle {

// The free (power) turbine of a turboprop: it takes the share of the
// expansion work down to ambient pressure that the jet does not need, the
// share left to the jet chosen best for the flight speed. Off the design its
// pressure ratio is the one the nozzle's flow sets instead, and the jet gets
// what is left.
struct FreeTurbine {
    FreeTurbine(double efficiency, double gearboxEfficiency, double propellerEfficiency,
                double nozzleCoefficient)
        : efficiency(efficiency)
        , gearboxEfficiency(gearboxEfficiency)
        , propellerEfficiency(propellerEfficiency)
        , nozzleCoefficient(nozzleCoefficient) {}

    double efficiency = 1;
    double gearboxEfficiency = 1; // reduction gear
    double propellerEfficiency = 1;
    double nozzleCoefficient = 1;  // φ of the nozzle behind
    double fixedPressureRatio = 0; // above 0: run at this total pressure ratio, not the best split

    // Results
    double jetShare = 0; // of the expansion work left to the jet
    double pressureRatio = 0;
    double work = 0; // J per kg of gas

    Flow run(const Flow& in, const FreeStream& air, const GasModel& gas);

private:
    Flow runAt(const Flow& in, double L, const GasModel& gas);
};

} // namespace cycle
