#include "cycle/elements/nozzle.h"

#include "cycle/elements/isentropicflow.h"
#include "physics/properties.h"

#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace cycle {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The root of f between a and b, where its signs differ; NaN where the
// search fails.
template <class F> double rootBetween(F f, double a, double b) {
    try {
        std::uintmax_t iterations = 60;
        const auto [low, high] = boost::math::tools::toms748_solve(
            f, a, b, boost::math::tools::eps_tolerance<double>(40), iterations);
        return 0.5 * (low + high);
    } catch (const std::exception&) {
        return nan;
    }
}

// Areas sized for the pressure ratio to within this, relative, expand fully:
// a design point comes back bit for bit.
constexpr double sizedForRatio = 1e-12;

// The ideal exit of a converging-diverging nozzle of fixed areas.
struct FixedExit {
    double lambda = 0; // velocity coefficient
    double p = 0;      // Pa, static pressure
    double p0 = 0;     // Pa, total pressure: the entry's, less a shock's loss
};

// Of a gas of constant k, from the entry's total pressure p0 into ambient
// pressure pn, Ae/A8 = areaRatio >= 1; lambdaFull: the full expansion's.
//
// The throat chokes once a subsonic exit at ambient pressure would pass more
// than the throat's sonic flow. Above that the exit is the isentropic
// supersonic one of the area ratio, over- or under-expanded, unless the
// pressure ratio is too low for it: then a normal shock stands in the
// diverging part and the exit is subsonic at ambient pressure. The shock
// reaches the exit plane where the gas's impulse behind it equals the
// supersonic exit's, so that the thrust, the larger of the two, is continuous
// in the pressure ratio; between there and the design ratio the jet leaves
// over-expanded (its shocks outside) with a negative pressure term.
FixedExit fixedExitOf(double p0, double pn, double k, double areaRatio, double lambdaFull) {
    const double c = (k - 1) / (k + 1);
    // The subsonic exit at ambient pressure that passes the choked throat's
    // flow: p0e q(lambda) Ae = p0 A8 with pn = p0e pi(lambda), where
    // q/pi = C lambda/(1 - c lambda^2), a quadratic in lambda. Unchoked when
    // that exit is subsonic and needs no more than the entry's total pressure.
    const double C = std::pow((k + 1) / 2, 1 / (k - 1));
    const double y = p0 / (pn * areaRatio); // its q/pi
    const double lambdaBehind = 2 / (C / y + std::sqrt((C / y) * (C / y) + 4 * c));
    const double p0Behind = pn / properties::pi(lambdaBehind, k);
    if ((lambdaBehind <= 1 && !(p0Behind < p0)) ||
        std::abs(areaRatio * properties::q(lambdaFull, k) - 1) <= sizedForRatio)
        return {lambdaFull, pn, p0}; // unchoked, or sized for this ratio

    // The supersonic exit: q(lambda) = A8/Ae, below the lambda where q is 0.
    double lambdaExit = 1;
    if (areaRatio > 1) {
        const double top = std::sqrt((k + 1) / (k - 1)) * (1 - 1e-12);
        lambdaExit = rootBetween(
            [&](double lambda) { return properties::q(lambda, k) - 1 / areaRatio; }, 1.0, top);
    }
    const double pExit = p0 * properties::pi(lambdaExit, k);
    // Thrust per kg/s over the sonic velocity, the pressure term's Ae/(G a*)
    // being Ae/A8 (the critical ratio)/(k p0).
    const double critical = std::pow((k + 1) / 2, k / (k - 1));
    const double supersonicThrust = lambdaExit + areaRatio * critical / k * (pExit - pn) / p0;
    if (lambdaBehind < 1 && lambdaBehind > supersonicThrust)
        return {lambdaBehind, pn, p0Behind};
    return {lambdaExit, pExit, p0};
}

// The same of a gas of varying properties, the throat's state `sonic`: the
// exit's static state.
StaticState fixedExitOf(const GasModel& gas, const Composition& c, double T0, double p0, double pn,
                        const StaticState& sonic, double areaRatio) {
    const double flux = sonic.flux() / areaRatio; // kg/(s m^2) in the exit, the throat choked
    const StaticState full = expandedTo(gas, c, T0, p0, pn);
    if ((pn >= sonic.p && !(full.flux() > flux)) ||
        std::abs(full.flux() / flux - 1) <= sizedForRatio)
        return full; // unchoked, or sized for this ratio
    const auto fluxAt = [&](double p) { return expandedTo(gas, c, T0, p0, p).flux(); };

    // The supersonic exit: the flux falls from the sonic one as the pressure does.
    StaticState exit = sonic;
    if (fluxAt(sonic.p) > flux) {
        double high = sonic.p, low = 0.5 * high;
        for (int i = 0; i < 40 && fluxAt(low) > flux; ++i) {
            high = low;
            low *= 0.5;
        }
        exit = expandedTo(gas, c, T0, p0,
                          rootBetween([&](double p) { return fluxAt(p) - flux; }, low, high));
    }
    const double supersonicThrust = exit.V + (exit.p - pn) * areaRatio / sonic.flux();

    // The subsonic exit at ambient pressure behind a shock, of total pressure
    // pn/x: expanded from p0 to p0 x, its flux scaled by pn/(x p0). There is
    // one where that flux at the sonic ratio exceeds the exit's.
    const double sonicRatio = sonic.p / p0;
    const auto excess = [&](double x) { return pn / (x * p0) * fluxAt(p0 * x) - flux; };
    if (excess(sonicRatio) > 0) {
        const double x = rootBetween(excess, sonicRatio, 1.0);
        const StaticState behind = expandedTo(gas, c, T0, pn / x, pn);
        if (behind.V > supersonicThrust)
            return behind;
    }
    return exit;
}

} // namespace

double fullExpansionAreaRatio(const Flow& in, double pn, GasModel& gas) {
    const double T0 = in.Tt, p0 = in.Pt;
    if (gas.constantProperties()) {
        // As the nozzle's own check of a sized exit: 1/q of the full expansion.
        const double k = gas.k(in.gas, T0);
        if (!(p0 / pn > std::pow((k + 1) / 2, k / (k - 1))))
            return 1;
        return 1 / properties::q(expandedLambda(pn / p0, k, Root::power), k);
    }
    const StaticState sonic = sonicState(gas, in.gas, T0, p0);
    if (!(sonic.p > pn))
        return 1;
    return sonic.flux() / expandedTo(gas, in.gas, T0, p0, pn).flux();
}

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
    double idealTotal = p0; // behind a shock in the diverging part, less
    // The fixed critical ratio of the design cycle, or the gas's own.
    const double critical =
        gas.ownCriticalRatio ? std::pow((k + 1) / 2, k / (k - 1)) : criticalPressureRatio;
    if (fixedExit()) {
        const FixedExit e =
            fixedExitOf(p0, pn, k, exitOverThroat(), expandedLambda(pisInv, k, root));
        lambdasId = e.lambda;
        psStat = e.p;
        idealTotal = e.p0;
    } else if (converging && !exitPressureFromIdeal && pis > critical) {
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
        ps = idealTotal * r.gasDynamics(lambdasId, idealK > 0 ? idealK : k).pi / exit.pi;
    else
        ps = psStat / exit.pi;
    deltaps = psStat - pn;
    const double sonicVelocity = cycle::root(2 * k * R * in.Tt / (k + 1), root);
    Cs = lambdas * sonicVelocity;
    // The surplus pressure acts on the exit area per kg/s of gas; a nozzle
    // that expands ideally has none. Of fixed areas, Ae/G is the ideal's,
    // (Ae/A8)(critical ratio) a*/(k p0), and the velocity coefficient scales
    // the pressure term with the velocity: the ideal's thrust is continuous
    // where a shock leaves the exit plane, and so stays the actual one.
    thrustVelocity = Cs;
    if (fixedExit()) {
        const double critical = std::pow((k + 1) / 2, k / (k - 1));
        thrustVelocity +=
            velocityCoefficient * deltaps * exitOverThroat() * critical / (k * p0) * sonicVelocity;
    } else if (!exitPressureFromIdeal) {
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
// whose sonic pressure is above ambient, the sonic state, or, of fixed areas,
// the exit they give (fixedExitOf). The velocity coefficient scales the ideal
// velocity; the actual exit's static temperature follows from its enthalpy
// and its total pressure from the entropy the loss adds. Velocity
// coefficients are taken over the sonic velocity.
Flow Nozzle::expand(const Flow& in, double pn, const GasModel& gas) {
    const Composition& c = in.gas;
    const double R = gas.R(c);
    const double T0 = in.Tt, p0 = in.Pt;
    pis = p0 / pn;
    pisInv = pn / p0;
    const StaticState sonic = sonicState(gas, c, T0, p0);
    const StaticState ideal = fixedExit() ? fixedExitOf(gas, c, T0, p0, pn, sonic, exitOverThroat())
                              : converging && !exitPressureFromIdeal && sonic.p > pn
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
    if (fixedExit()) // Ae/G = (Ae/A8)/(the throat's flux), scaled as in run()
        thrustVelocity += velocityCoefficient * deltaps * exitOverThroat() / sonic.flux();
    else if (!exitPressureFromIdeal && deltaps != 0)
        thrustVelocity += deltaps / (density * Cs);
    Flow out = in;
    out.Pt = ps;
    return out;
}

} // namespace cycle
