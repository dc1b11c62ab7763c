#include "cycle/elements/compressor.h"

#include <cmath>

namespace cycle {

// With varying properties the isentropic exit comes from the entropy
// function and the efficiency divides the enthalpy rise.
Flow Compressor::run(const Flow& in, const GasModel& gas) const {
    Flow out = in;
    out.Pt = in.Pt * pressureRatio;
    if (gas.constantProperties()) {
        const double k = gas.k(in.gas, in.Tt);
        out.Tt = in.Tt * ((std::pow(pressureRatio, (k - 1) / k) - 1) / efficiency + 1);
        return out;
    }
    const double ideal = gas.isentropicTemperature(in.gas, in.Tt, in.Pt, out.Pt);
    const double h1 = gas.enthalpy(in.gas, in.Tt);
    out.Tt = gas.temperatureOf(in.gas, h1 + (gas.enthalpy(in.gas, ideal) - h1) / efficiency);
    return out;
}

} // namespace cycle
