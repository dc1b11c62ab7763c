/*
 * Builds the free stream at altitude H from the gas model's atmosphere, with V = a Mp. With
 * constant properties lambda comes from Mp in closed form. Otherwise pi, tau and lambda follow
 * from the total state, which is found by enthalpy and entropy.
 */
#include "cycle/elements/flightcondition.h"

#include <cmath>

namespace cycle {

FreeStream FlightCondition::run(GasModel& gas) const {
    FreeStream f;
    f.H = H;
    f.Mp = Mp;
    const PropertyRequests::Atmosphere air = gas.atmosphere(H);
    f.T = air.T;
    f.p = air.p;
    f.a = air.a;
    f.V = f.a * Mp;
    const Composition ambient{};
    const double k = gas.k(ambient, f.T);
    if (gas.constantProperties()) {
        // lambda squared is ((k+1)/2) M^2 / (1 + (k-1)/2 M^2); at k = 1.4 and Mp = 1 that is
        // 1.2/1.2, so lambda = 1.
        f.lambda = cycle::root((k + 1) * Mp * Mp * 0.5 / ((k - 1) * Mp * Mp * 0.5 + 1), root);
        const PropertyRequests::GasDynamics flight = gas.requests().gasDynamics(f.lambda, k);
        f.pi = flight.pi;
        f.tau = flight.tau;
        return f;
    }
    // The total state: the enthalpy of the flight speed added, the pressure
    // along the entropy of the ambient state.
    const double Tt = gas.temperatureOf(ambient, gas.enthalpy(ambient, f.T) + 0.5 * f.V * f.V);
    const double pt =
        f.p * std::exp(gas.entropyChange(ambient, f.T, f.p, Tt, f.p) / gas.R(ambient));
    f.tau = f.T / Tt;
    f.pi = f.p / pt;
    const double kt = gas.k(ambient, Tt);
    f.lambda = f.V / std::sqrt(2 * kt / (kt + 1) * gas.R(ambient) * Tt);
    return f;
}

} // namespace cycle
