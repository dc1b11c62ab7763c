#include "cycle/elements/compressor.h"

#include <cmath>

namespace cycle {

Flow Compressor::run(const Flow& in, const GasModel& gas) const {
    const double k = gas.k(in.gas, in.Tt);
    Flow out = in;
    out.Pt = in.Pt * pressureRatio;
    out.Tt = in.Tt * ((std::pow(pressureRatio, (k - 1) / k) - 1) / efficiency + 1);
    return out;
}

} // namespace cycle
