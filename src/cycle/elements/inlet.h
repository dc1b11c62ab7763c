#pragma once

#include "cycle/elements/flightcondition.h"

namespace cycle {

// The inlet: the free stream's total state less the inlet's total-pressure
// loss, from the subsonic or supersonic inlet model or a fixed recovery.
struct Inlet {
    bool subsonic = true;
    double fixedRecovery = 0; // above 0: this recovery, whatever the model says

    double recovery = 0; // result: total-pressure recovery

    // The inlet of the window's switch, or one of a fixed recovery.
    static Inlet ofModel(bool subsonic) {
        Inlet inlet;
        inlet.subsonic = subsonic;
        return inlet;
    }
    static Inlet ofRecovery(double recovery) {
        Inlet inlet;
        inlet.fixedRecovery = recovery;
        return inlet;
    }

    // Its recovery at a flight Mach number.
    double recoveryAt(double Mp, PropertyRequests& requests) const;

    Flow run(const FreeStream& air, GasModel& gas);
};

} // namespace cycle
