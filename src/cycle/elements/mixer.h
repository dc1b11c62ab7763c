#pragma once

#include "cycle/gasmodel.h"

namespace cycle {

// Mixes the core gas and the bypass air at constant static pressure: the core
// stream enters at the velocity coefficient given, the bypass stream at the
// core stream's static pressure.
struct Mixer {
    explicit Mixer(double coreLambda)
        : coreLambda(coreLambda) {}

    double coreLambda = 0; // velocity coefficient of the core stream entering

    double bypassLambda = 0; // result: that of the bypass stream entering

    // Mass-flow coefficients of air and of combustion gas, sqrt(kg K/J).
    static constexpr double airFlowCoefficient = 0.0404;
    static constexpr double gasFlowCoefficient = 0.0396;

    Flow run(const Flow& core, const Flow& bypass, GasModel& gas);
};

} // namespace cycle
