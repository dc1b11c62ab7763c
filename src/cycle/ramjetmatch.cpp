// Off-design matching of the ramjet: nothing on a map, one nozzle. The
// inlet's recovery is the engine's own unknown, set by the inlet's condition:
// it swallows the design's capture streamtube while the nozzle passes that
// flow at a recovery below its model's (supercritical: the shock stands
// further in), else it spills air at its model's recovery (subcritical).
#include "cycle/matching.h"
#include "cycle/run.h"
#include "cycle/steps.h"

#include <algorithm>

extern const Engine ramjetEngine;

namespace {

using S = CalcState;
using Q = Quantity;

constexpr ResultField extras[] = {
    {"Gv", "G_a, kg/s", "air mass flow", &S::Gv, Q::massFlow, 'f', 2, 0},
    {"gT", "g_f", "fuel-air ratio", &S::gT, Q::none, 'f', 5, 0},
    {"lambdas", "λ_n", "velocity coefficient at nozzle outlet", &S::lambdas, Q::none, 'f', 4, 0},
};

// Gas through the nozzle, kg/s: no air is bled for cooling.
double nozzleGas(const MatchContext&, const CalcState& s) {
    return s.Gv * (1 + s.gT);
}

Composition burnt(const CalcState& s) {
    return {GasKind::combustion, s.gT, 0};
}

constexpr MatchedNozzle nozzles[] = {
    {"nozzleChoked", "nozzle", "the nozzle is choked", &S::pis, &S::pg, &S::Tg, nozzleGas, burnt,
     &S::exitAreaRatio},
};

// The inlet's recovery, about its design value; the cycle's inlet runs at it.
constexpr MatchedUnknown unknowns[] = {{&S::sigmavh}};

void holdInletRecovery(const MatchContext&, const OperatingPoint&, CalcState& s) {
    s.sigmaFixed = s.sigmavh;
}

// The air the inlet captures when it swallows the design's streamtube: the
// design's capture area at the free stream's density and velocity, kg/s.
double capturedAir(const CalcState& design, const CalcState& s) {
    const double flux = s.pn / s.Tn * s.Vp; // rho V over the gas constant
    return design.Gv * flux / (design.pn / design.Tn * design.Vp);
}

// The inlet runs at one of its two limits and within the other: it spills
// none of its streamtube (supercritical, recovery at most its model's) or it
// keeps its model's recovery (subcritical, spilling air).
void inletCondition(const MatchContext& c, const OperatingPoint&, const CalcState& s,
                    double* residual) {
    DirectProperties direct;
    const double model = cycle::inletOf(c.flags, cycle::Inlet::ofModel(c.flags.subsonicInlet))
                             .recoveryAt(s.Mp, direct);
    const double spilled = (capturedAir(c.design, s) - s.Gv) / c.design.Gv;
    const double recoveryLost = 1 - s.sigmavh / model;
    residual[0] = std::min(spilled, recoveryLost);
}

} // namespace

extern const MatchingModel ramjetMatching = [] {
    MatchingModel m;
    m.engine = &ramjetEngine;
    m.extraResults = extras;
    m.nozzles = nozzles;
    m.unknowns = unknowns;
    m.conditionCount = 1;
    m.conditions = inletCondition;
    m.prepare = holdInletRecovery;
    return m;
}();
