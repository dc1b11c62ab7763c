#include "cycle/elements/nozzle.h"

#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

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

namespace cycle {

namespace {

// The static state of sonic flow isentropic from the total state (T0, p0):
// where the velocity from the enthalpy drop, sqrt(2 (h0 - h)), equals the
// speed of sound sqrt(k R T).
struct Sonic {
    double T, p, a;
};
Sonic sonicState(const Composition& c, double T0, double p0, const GasModel& gas) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double R = gas.R(c);
    const double h0 = gas.enthalpy(c, T0);
    const auto excess = [&](double T) {
        return 2 * (h0 - gas.enthalpy(c, T)) - gas.k(c, T) * R * T;
    };
    if (!std::isfinite(h0) || !(p0 > 0))
        return {nan, nan, nan};
    double T = nan;
    try {
        std::uintmax_t iterations = 60;
        const auto [low, high] = boost::math::tools::toms748_solve(
            excess, 0.5 * T0, T0, boost::math::tools::eps_tolerance<double>(40), iterations);
        T = 0.5 * (low + high);
    } catch (const std::exception&) {
        return {nan, nan, nan}; // no sign change: no sonic state
    }
    const double p = p0 * std::exp(gas.entropyChange(c, T0, p0, T, p0) / R);
    return {T, p, std::sqrt(gas.k(c, T) * R * T)};
}

} // namespace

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
    const double h0 = gas.enthalpy(c, T0);
    const Sonic sonic = sonicState(c, T0, p0, gas);
    double idealVelocity = 0;
    if (converging && !exitPressureFromIdeal && sonic.p > pn) {
        psStat = sonic.p;
        idealVelocity = sonic.a;
    } else {
        psStat = pn;
        const double T = gas.isentropicTemperature(c, T0, p0, pn);
        idealVelocity = std::sqrt(2 * std::max(0.0, h0 - gas.enthalpy(c, T)));
    }
    Cs = velocityCoefficient * idealVelocity;
    lambdasId = idealVelocity / sonic.a;
    lambdas = Cs / sonic.a;
    const double T = gas.temperatureOf(c, h0 - 0.5 * Cs * Cs);
    ps = psStat * std::exp(gas.entropyChange(c, T, psStat, T0, psStat) / R);
    deltaps = psStat - pn;
    // Reduced flow density: the exit's mass flux over the sonic state's.
    const double density = psStat / (R * T);
    qExit = density * Cs / (sonic.p / (R * sonic.T) * sonic.a);
    thrustVelocity = Cs;
    if (!exitPressureFromIdeal && deltaps != 0)
        thrustVelocity += deltaps / (density * Cs);
    Flow out = in;
    out.Pt = ps;
    return out;
}

} // namespace cycle
