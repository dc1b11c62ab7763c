/*
 * Finds static states on the isentrope of a total state (T0, p0). Each entry point picks a static
 * temperature from a velocity, a target pressure or the sonic condition, and at() derives the
 * pressure and the ideal-gas density from it.
 */
#include "cycle/elements/isentropicflow.h"

#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace cycle {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Along the isentrope s(T, p) = s(T0, p0), so the entropy change from T0 to T at fixed p0 gives p
// = p0 exp(Δs/R).
StaticState at(const GasModel& gas, const Composition& c, double T0, double p0, double T,
               double V) {
    const double R = gas.R(c);
    StaticState s;
    s.T = T;
    s.p = p0 * std::exp(gas.entropyChange(c, T0, p0, T, p0) / R);
    s.V = V;
    s.density = s.p / (R * T);
    return s;
}

} // namespace

StaticState staticAt(const GasModel& gas, const Composition& c, double T0, double p0, double V) {
    const double T = gas.temperatureOf(c, gas.enthalpy(c, T0) - 0.5 * V * V);
    return at(gas, c, T0, p0, T, V);
}

StaticState expandedTo(const GasModel& gas, const Composition& c, double T0, double p0, double p) {
    const double T = gas.isentropicTemperature(c, T0, p0, p);
    // Clamped at zero so that rounding, where h(T) slightly exceeds h0, gives V = 0 and not NaN.
    const double V = std::sqrt(std::max(0.0, 2 * (gas.enthalpy(c, T0) - gas.enthalpy(c, T))));
    StaticState s = at(gas, c, T0, p0, T, V);
    s.p = p; // as asked, not as the entropy gives it back
    s.density = p / (gas.R(c) * T);
    return s;
}

StaticState sonicState(const GasModel& gas, const Composition& c, double T0, double p0) {
    const double R = gas.R(c);
    const double h0 = gas.enthalpy(c, T0);
    if (!std::isfinite(h0) || !(p0 > 0))
        return {nan, nan, nan, nan};
    const auto excess = [&](double T) {
        return 2 * (h0 - gas.enthalpy(c, T)) - gas.k(c, T) * R * T;
    };
    double T = nan;
    try {
        std::uintmax_t iterations = 60;
        // At T0 the excess is -k R T0. A root needs it positive by 0.5 T0; otherwise the solver
        // throws and all four fields are NaN.
        const auto [low, high] = boost::math::tools::toms748_solve(
            excess, 0.5 * T0, T0, boost::math::tools::eps_tolerance<double>(40), iterations);
        T = 0.5 * (low + high);
    } catch (const std::exception&) {
        return {nan, nan, nan, nan}; // no sign change: no sonic state
    }
    return at(gas, c, T0, p0, T, std::sqrt(gas.k(c, T) * R * T));
}

} // namespace cycle
