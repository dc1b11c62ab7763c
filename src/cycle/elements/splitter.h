#pragma once

#include "cycle/flow.h"

namespace cycle {

// Divides the fan's air into the core stream (one kilogram) and the bypass
// stream (bypassRatio kilograms per kilogram of core air).
struct Splitter {
    double bypassRatio = 0;

    Flow core(const Flow& in) const {
        Flow out = in;
        out.W = 1;
        return out;
    }
    Flow bypass(const Flow& in) const {
        Flow out = in;
        out.W = bypassRatio;
        return out;
    }
};

} // namespace cycle
