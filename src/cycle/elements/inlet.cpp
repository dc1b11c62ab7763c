#include "cycle/elements/inlet.h"

namespace cycle {

Flow Inlet::run(const FreeStream& air, GasModel& gas) {
    recovery = fixedRecovery > 0 ? fixedRecovery : gas.requests().inletRecovery(air.Mp, subsonic);
    Flow out;
    out.Pt = air.p * recovery / air.pi;
    out.Tt = air.T / air.tau;
    return out;
}

} // namespace cycle
