#include "cycle/elements/nozzle.h"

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
    const double k = gas.k(in.gas, in.Tt);
    const double R = gas.R(in.gas);
    const double p0 = in.Pt;
    pis = p0 / pn;
    pisInv = pn / p0;
    PropertyRequests& r = gas.requests();
    if (choked(pis, converging && !exitPressureFromIdeal)) {
        lambdasId = 1;
        psStat = chokedStaticRatio * p0;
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
