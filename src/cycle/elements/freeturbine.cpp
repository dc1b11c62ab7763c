#include "cycle/elements/freeturbine.h"

#include <cmath>

namespace cycle {

Flow FreeTurbine::run(const Flow& in, const FreeStream& air, const GasModel& gas) {
    using std::pow;
    const double Vp = air.V;
    const double k = gas.k(in.gas, in.Tt);
    const double cp = gas.cp(in.gas, in.Tt);
    // Expansion work available down to ambient pressure, J/kg of gas.
    const double L = cp * in.Tt * (1 - pow(air.p / in.Pt, (k - 1) / k));
    if (air.Mp == 0) {
        jetShare = 0.01;
    } else {
        const double transmission = gearboxEfficiency * efficiency * propellerEfficiency;
        jetShare = nozzleCoefficient * nozzleCoefficient * (Vp * Vp) /
                   (2 * L * (transmission * transmission));
    }
    const double f = 1 - jetShare; // share of the free turbine
    pressureRatio = pow(1 - f * L / (cp * in.Tt), -k / (k - 1));
    work = efficiency * f * L;
    Flow out = in;
    out.Pt = in.Pt / pressureRatio;
    out.Tt = in.Tt - work / cp;
    return out;
}

} // namespace cycle
