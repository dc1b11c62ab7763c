#pragma once

#include "cycle/flow.h"

namespace cycle {

// A duct that loses total pressure: its recovery, the exit over the entry.
struct Duct {
    double recovery = 1;

    Flow run(const Flow& in) const {
        Flow out = in;
        out.Pt = in.Pt * recovery;
        return out;
    }
};

} // namespace cycle
