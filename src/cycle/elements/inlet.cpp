/*
 * Turns the free stream into the inlet's exit: the total temperature is unchanged, and the total
 * pressure is scaled by the fixed recovery or the model's.
 */
#include "cycle/elements/inlet.h"

namespace cycle {

double Inlet::recoveryAt(double Mp, PropertyRequests& requests) const {
    return fixedRecovery > 0 ? fixedRecovery : requests.inletRecovery(Mp, subsonic);
}

Flow Inlet::run(const FreeStream& air, GasModel& gas) {
    recovery = recoveryAt(air.Mp, gas.requests());
    Flow out;
    out.Pt = air.p * recovery / air.pi;
    out.Tt = air.T / air.tau;
    return out;
}

} // namespace cycle
