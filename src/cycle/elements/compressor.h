#pragma once

#include "cycle/gasmodel.h"

namespace cycle {

// A compressor or fan of a given pressure ratio and isentropic efficiency.
struct Compressor {
    double pressureRatio = 1;
    double efficiency = 1;

    Flow run(const Flow& in, const GasModel& gas) const;
};

} // namespace cycle
