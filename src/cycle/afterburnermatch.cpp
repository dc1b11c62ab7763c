/*
 * Decides at an off-design point whether the afterburner burns and sets up the state. Sizes the
 * dry nozzle throat by running the design point unlit and comparing throat areas.
 */
#include "cycle/afterburnermatch.h"

#include "cycle/mapmatching.h"
#include "cycle/run.h"

#include <cmath>

namespace afterburnerMatching {

bool lit(const OperatingPoint& p) {
    // NaN means the design's Tf and so counts as lit; 0 or less is unlit.
    return std::isnan(p.Tf) || p.Tf > 0;
}

void prepare(const MatchContext&, const OperatingPoint& p, CalcState& s) {
    if (!std::isnan(p.Tf))
        s.Tf = p.Tf;
    s.afterburnerUnlit = lit(p) ? 0 : 1;
}

double dryThroatScale(const MatchedNozzle& nozzle, const MatchContext& c) {
    const CalcState& design = c.design;
    CalcState dry = design;
    dry.Tf = 0;
    dry.afterburnerUnlit = 1;
    DirectProperties direct;
    runCycle(c.engine, dry, direct, c.flags);
    // A converging-diverging nozzle keeps its area ratio as its throat moves.
    const double exitOverThroat = matching::exitOverThroatAt(nozzle, c, design);
    const auto throat = [&](const CalcState& s) {
        const matching::StreamGas gas = matching::nozzleGas(nozzle, c, s);
        return nozzle.flow(c, s) / matching::nozzleFlowDensity(s.*(nozzle.inletP),
                                                               s.*(nozzle.inletT), s.pn, gas.k,
                                                               gas.R, exitOverThroat);
    };
    // Each throat area is the flow over the flow per unit throat area, taken at the design's
    // exit-over-throat ratio.
    return throat(dry) / throat(design);
}

} // namespace afterburnerMatching
