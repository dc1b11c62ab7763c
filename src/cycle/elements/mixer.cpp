#include "cycle/elements/mixer.h"

#include "cycle/elements/isentropicflow.h"
#include "cycle/elements/nozzle.h"

#include <cmath>

namespace cycle {

Flow Mixer::run(const Flow& core, const Flow& bypass, GasModel& gas) {
    using std::pow;
    PropertyRequests& r = gas.requests();
    const double T1 = core.Tt, p1 = core.Pt, T2 = bypass.Tt, p2 = bypass.Pt;
    const double m = bypass.W / core.W; // bypass ratio
    Flow out;
    out.W = core.W + bypass.W;
    if (gas.constantProperties()) {
        const double kCore = gas.k(core.gas, T1), kBypass = gas.k(bypass.gas, T2);
        const PropertyRequests::GasDynamics coreEntry = r.gasDynamics(coreLambda, kCore);
        const double pi1 = coreEntry.pi, q1 = coreEntry.q;
        bypassLambda = expandedLambda(p1 * pi1 / p2, kBypass, Root::power);
        const double q2 = r.gasDynamics(bypassLambda, kBypass).q;
        out.Tt = (m * T2 / T1 + 1) * T1 / (1 + m);
        // Flow-density ratio of the bypass to the core stream.
        const double D = (airFlowCoefficient * q2 * p2 * pow(T1, 0.5)) /
                         (gasFlowCoefficient * q1 * p1 * pow(T2, 0.5));
        out.Pt = (p1 * D + p2) / (1 + D);
        out.gas = Composition{GasKind::mixer, core.gas.fuelAir * core.W / out.W, m};
        return out;
    }
    // Of varying properties: the enthalpies of both streams conserved; the
    // core stream at its velocity coefficient (over its sonic velocity), the
    // bypass stream expanded to the core's static pressure, each stream's
    // mass flux from its own properties.
    out.gas = Composition{GasKind::mixer, core.gas.fuelAir * core.W / out.W, m};
    const double coreGas = core.W * (1 + core.gas.fuelAir);
    const double enthalpy =
        coreGas * gas.enthalpy(core.gas, T1) + bypass.W * gas.enthalpy(bypass.gas, T2);
    out.Tt = gas.temperatureOf(out.gas, enthalpy / (out.W * (1 + out.gas.fuelAir)));
    const StaticState coreSonic = sonicState(gas, core.gas, T1, p1);
    const StaticState coreEntry = staticAt(gas, core.gas, T1, p1, coreLambda * coreSonic.V);
    const StaticState bypassEntry = expandedTo(gas, bypass.gas, T2, p2, coreEntry.p);
    bypassLambda = bypassEntry.V / sonicState(gas, bypass.gas, T2, p2).V;
    const double D = bypassEntry.flux() / coreEntry.flux();
    out.Pt = (p1 * D + p2) / (1 + D);
    return out;
}

} // namespace cycle
