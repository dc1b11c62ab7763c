#include "cycle/elements/nozzle.h"

#include "cycle/elements/isentropicflow.h"

#include <cmath>

namespace cycle {

bool choked(double pis, bool convergingNozzle) {
    return pis > criticalPressureRatio && convergingNozzle;
}

double expandedLambda(double pisInv, double k, Root form) {
    return cycle::root((k + 1) / (k - 1), form) *
           cycle::root(1 - std::pow(pisInv, (k - 1) / k), form);
}

Flow Nozzle::run(const Flow& in, double pn, GasModel& gas) {
    if (!gas.constantProperties())
        return expand(in, pn, gas);
    const double k = gas.k(in.gas, in.Tt);
    const double R = gas.R(in.gas);
    const double p0 = in.Pt;
    pis = p0 / pn;
    pisInv = pn / p0;
    PropertyRequests& r = gas.requests();
    // The fixed critical ratio of the design cycle, or the gas's own.
    const double critical =
        gas.ownCriticalRatio ? std::pow((k + 1) / 2, k / (k - 1)) : criticalPressureRatio;
    if (converging && !exitPressureFromIdeal && pis > critical) {
        lambdasId = 1;
        psStat = (gas.ownCriticalRatio ? 1 / critical : chokedStaticRatio) * p0;
    } else {
        lambdasId = expandedLambda(pisInv, k, root);
        psStat = pn;
    }
    lambdas = lambdasId * velocityCoefficient;
    const PropertyRequests::GasDynamics exit = r.gasDynamics(lambdas, k);
    qExit = exit.q;
    if (exitPressureFromIdeal)
        ps = p0 * r.gasDynamics(lambdasId, idealK > 0 ? idealK : k).pi / exit.pi;
    else
        ps = psStat / exit.pi;
    deltaps = psStat - pn;
    Cs = lambdas * cycle::root(2 * k * R * in.Tt / (k + 1), root);
    // The surplus pressure acts on the exit area per kg/s of gas; a nozzle
    // that expands ideally has none.
    thrustVelocity = Cs;
    if (!exitPressureFromIdeal) {
        const double massFlowCoefficient =
            std::pow(std::pow(2 / (k + 1), (k + 1) / (k - 1)) * k / R, 0.5);
        thrustVelocity += deltaps * std::sqrt(in.Tt) / (massFlowCoefficient * qExit * ps);
    }
    Flow out = in;
    out.Pt = ps;
    return out;
}

} // namespace cycle

namespace cycle {

// The ideal expansion reaches ambient pressure, or, in a converging nozzle
// whose sonic pressure is above ambient, the sonic state. The velocity
// coefficient scales the ideal velocity; the actual exit's static
// temperature follows from its enthalpy and its total pressure from the
// entropy the loss adds. Velocity coefficients are taken over the sonic
// velocity.
Flow Nozzle::expand(const Flow& in, double pn, const GasModel& gas) {
    const Composition& c = in.gas;
    const double R = gas.R(c);
    const double T0 = in.Tt, p0 = in.Pt;
    pis = p0 / pn;
    pisInv = pn / p0;
    const StaticState sonic = sonicState(gas, c, T0, p0);
    const StaticState ideal = converging && !exitPressureFromIdeal && sonic.p > pn
                                  ? sonic
                                  : expandedTo(gas, c, T0, p0, pn);
    psStat = ideal.p;
    Cs = velocityCoefficient * ideal.V;
    lambdasId = ideal.V / sonic.V;
    lambdas = Cs / sonic.V;
    const StaticState exit = staticAt(gas, c, T0, p0, Cs);
    ps = psStat * std::exp(gas.entropyChange(c, exit.T, psStat, T0, psStat) / R);
    deltaps = psStat - pn;
    // Reduced flow density: the exit's mass flux over the sonic state's.
    const double density = psStat / (R * exit.T);
    qExit = density * Cs / sonic.flux();
    thrustVelocity = Cs;
    if (!exitPressureFromIdeal && deltaps != 0)
        thrustVelocity += deltaps / (density * Cs);
    Flow out = in;
    out.Pt = ps;
    return out;
}

} // namespace cycle
