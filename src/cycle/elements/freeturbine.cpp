#include "cycle/elements/freeturbine.h"

#include <cmath>

namespace cycle {

Flow FreeTurbine::run(const Flow& in, const FreeStream& air, const GasModel& gas) {
    using std::pow;
    const double Vp = air.V;
    const bool perfect = gas.constantProperties();
    const double k = gas.k(in.gas, in.Tt);
    const double cp = gas.cp(in.gas, in.Tt);
    const double h = gas.enthalpy(in.gas, in.Tt);
    // Expansion work available down to ambient pressure, J/kg of gas.
    const double L =
        perfect ? cp * in.Tt * (1 - pow(air.p / in.Pt, (k - 1) / k))
                : h - gas.enthalpy(in.gas, gas.isentropicTemperature(in.gas, in.Tt, in.Pt, air.p));
    if (air.Mp == 0) {
        jetShare = 0.01;
    } else {
        const double transmission = gearboxEfficiency * efficiency * propellerEfficiency;
        jetShare = nozzleCoefficient * nozzleCoefficient * (Vp * Vp) /
                   (2 * L * (transmission * transmission));
    }
    const double f = 1 - jetShare; // share of the free turbine
    work = efficiency * f * L;
    Flow out = in;
    if (perfect) {
        pressureRatio = pow(1 - f * L / (cp * in.Tt), -k / (k - 1));
        out.Tt = in.Tt - work / cp;
    } else {
        // The isentropic drop f L along the entropy gives the pressure ratio.
        const double ideal = gas.temperatureOf(in.gas, h - f * L);
        pressureRatio =
            std::exp(gas.entropyChange(in.gas, ideal, in.Pt, in.Tt, in.Pt) / gas.R(in.gas));
        out.Tt = gas.temperatureOf(in.gas, h - work);
    }
    out.Pt = in.Pt / pressureRatio;
    // Held at another pressure ratio (off the design), the jet gets what is
    // left; at the best split's own, the best split as it is.
    if (fixedPressureRatio > 0 && fixedPressureRatio != pressureRatio)
        return runAt(in, L, gas);
    return out;
}

// At the fixed pressure ratio: its isentropic drop is the turbine's share of
// the expansion work L (J/kg) available down to ambient pressure.
Flow FreeTurbine::runAt(const Flow& in, double L, const GasModel& gas) {
    pressureRatio = fixedPressureRatio;
    const double pOut = in.Pt / pressureRatio;
    Flow out = in;
    double drop = 0; // J/kg, isentropic
    if (gas.constantProperties()) {
        const double k = gas.k(in.gas, in.Tt);
        const double cp = gas.cp(in.gas, in.Tt);
        drop = cp * in.Tt * (1 - std::pow(pressureRatio, -(k - 1) / k));
        work = efficiency * drop;
        out.Tt = in.Tt - work / cp;
    } else {
        const double h = gas.enthalpy(in.gas, in.Tt);
        drop = h - gas.enthalpy(in.gas, gas.isentropicTemperature(in.gas, in.Tt, in.Pt, pOut));
        work = efficiency * drop;
        out.Tt = gas.temperatureOf(in.gas, h - work);
    }
    jetShare = 1 - drop / L;
    out.Pt = pOut;
    return out;
}

} // namespace cycle
