#include "cycle/elements/flightcondition.h"

namespace cycle {

FreeStream FlightCondition::run(GasModel& gas) const {
    FreeStream f;
    f.H = H;
    f.Mp = Mp;
    const PropertyRequests::Atmosphere air = gas.requests().atmosphere(H);
    f.T = air.T;
    f.p = air.p;
    f.a = air.a;
    f.V = f.a * Mp;
    const double k = gas.k(Composition{}, f.T);
    f.lambda = cycle::root((k + 1) * Mp * Mp * 0.5 / ((k - 1) * Mp * Mp * 0.5 + 1), root);
    const PropertyRequests::GasDynamics flight = gas.requests().gasDynamics(f.lambda, k);
    f.pi = flight.pi;
    f.tau = flight.tau;
    return f;
}

} // namespace cycle
