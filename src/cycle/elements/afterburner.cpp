#include "cycle/elements/afterburner.h"

namespace cycle {

Flow Afterburner::run(const Flow& in, double chamberFuelAir, GasModel& gas) {
    Flow out = in;
    out.Pt = in.Pt * recovery;
    // Of varying properties the entering gas's own fuel counts, whatever the
    // main chamber's ratio.
    const double burnt = gas.constantProperties() ? chamberFuelAir : in.gas.fuelAir * in.W;
    // Unlit (off the design): no fuel burns and the gas passes with its
    // pressure loss only.
    if (unlit) {
        balance = gas.burn(in.Tt, in.Tt, efficiency, burnt, in.W);
        balance.fuelAir = 0;
        return out;
    }
    balance = gas.burn(in.Tt, exitTemperature, efficiency, burnt, in.W);
    out.Tt = exitTemperature;
    out.gas.kind = GasKind::afterburner;
    out.gas.fuelAir = in.gas.fuelAir + balance.fuelAir;
    return out;
}

} // namespace cycle
