#include "cycle/elements/mixer.h"

#include "cycle/elements/nozzle.h"

#include <cmath>

namespace cycle {

namespace {

// Mass-flow coefficient of a gas of k and R, sqrt(kg K/J).
double flowCoefficient(double k, double R) {
    return std::sqrt(k / R * std::pow(2 / (k + 1), (k + 1) / (k - 1)));
}

} // namespace

Flow Mixer::run(const Flow& core, const Flow& bypass, GasModel& gas) {
    using std::pow;
    PropertyRequests& r = gas.requests();
    const double T1 = core.Tt, p1 = core.Pt, T2 = bypass.Tt, p2 = bypass.Pt;
    const double kCore = gas.k(core.gas, T1), kBypass = gas.k(bypass.gas, T2);
    const PropertyRequests::GasDynamics coreEntry = r.gasDynamics(coreLambda, kCore);
    const double pi1 = coreEntry.pi, q1 = coreEntry.q;
    bypassLambda = expandedLambda(p1 * pi1 / p2, kBypass, Root::power);

    const double m = bypass.W / core.W; // bypass ratio
    Flow out;
    out.W = core.W + bypass.W;
    const double q2 = r.gasDynamics(bypassLambda, kBypass).q;
    if (gas.constantProperties()) {
        out.Tt = (m * T2 / T1 + 1) * T1 / (1 + m);
        // Flow-density ratio of the bypass to the core stream.
        const double D = (airFlowCoefficient * q2 * p2 * pow(T1, 0.5)) /
                         (gasFlowCoefficient * q1 * p1 * pow(T2, 0.5));
        out.Pt = (p1 * D + p2) / (1 + D);
        out.gas = Composition{GasKind::mixer, core.gas.fuelAir * core.W / out.W, m};
        return out;
    }
    // Of varying properties: the enthalpies of both streams conserved, the
    // flow coefficients from each stream's own k and R at its temperature.
    out.gas = Composition{GasKind::mixer, core.gas.fuelAir * core.W / out.W, m};
    const double coreGas = core.W * (1 + core.gas.fuelAir);
    const double enthalpy =
        coreGas * gas.enthalpy(core.gas, T1) + bypass.W * gas.enthalpy(bypass.gas, T2);
    out.Tt = gas.temperatureOf(out.gas, enthalpy / (out.W * (1 + out.gas.fuelAir)));
    const double D = (flowCoefficient(kBypass, gas.R(bypass.gas)) * q2 * p2 * std::sqrt(T1)) /
                     (flowCoefficient(kCore, gas.R(core.gas)) * q1 * p1 * std::sqrt(T2));
    out.Pt = (p1 * D + p2) / (1 + D);
    return out;
}

} // namespace cycle
