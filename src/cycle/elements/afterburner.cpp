#include "cycle/elements/afterburner.h"

namespace cycle {

Flow Afterburner::run(const Flow& in, double chamberFuelAir, GasModel& gas) {
    Flow out = in;
    out.Pt = in.Pt * recovery;
    balance = gas.burn(in.Tt, exitTemperature, efficiency, chamberFuelAir, in.W);
    out.Tt = exitTemperature;
    out.gas.kind = GasKind::afterburner;
    out.gas.fuelAir = in.gas.fuelAir + balance.fuelAir;
    return out;
}

} // namespace cycle
