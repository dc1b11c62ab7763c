/*
 * Heats the entering air to the exit temperature with the fuel the gas model's heat balance gives,
 * and loses total pressure.
 */
#include "cycle/elements/combustionchamber.h"

namespace cycle {

Flow CombustionChamber::run(const Flow& in, GasModel& gas) {
    Flow out = in;
    out.Pt = in.Pt * recovery;
    balance = gas.burn(in.Tt, exitTemperature, efficiency, 0, 1);
    out.Tt = exitTemperature;
    out.gas = Composition{GasKind::combustion, balance.fuelAir, 0};
    return out;
}

} // namespace cycle
