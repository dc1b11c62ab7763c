// Off-design matching of the two-shaft mixed-flow turbofan with afterburner:
// the fan and the core compressor with their turbines on their maps, the
// mixer, the afterburner lit or unlit and its two-position nozzle. The bypass
// ratio and the core stream's velocity coefficient at the mixer entry are
// the engine's own unknowns; the mixer's two entry areas stay the design's,
// the bypass stream reaching the core stream's static pressure through its own.
#include "cycle/afterburnermatch.h"
#include "cycle/elements/isentropicflow.h"
#include "cycle/matchflows.h"
#include "cycle/run.h"
#include "cycle/steps.h"

#include <cmath>
#include <memory>

extern const Engine turbofanAbEngine;

namespace {

using namespace matchflows;

using S = CalcState;
using Q = Quantity;
using Row = MapComponentRow;

constexpr ResultField extras[] = {
    {"pik", "π_c", "pressure ratio of compressor", &S::pik, Q::none, 'f', 3, 0},
    {"piv", "π_f", "pressure ratio of fan", &S::piv, Q::none, 'f', 3, 0},
    {"m", "m", "bypass ratio", &S::m, Q::none, 'f', 3, 0},
    {"Gv", "G_a, kg/s", "air mass flow", &S::Gv, Q::massFlow, 'f', 2, 0},
    {"gT", "g_f", "fuel-air ratio", &S::gT, Q::none, 'f', 5, 0},
    {"lambda1", "λ_1", "velocity coefficient of core stream at mixer entry", &S::lambda1, Q::none,
     'f', 4, 0},
    {"Tf", "T_ab, K", "temperature after afterburner", &S::Tf, Q::temperature, 'f', 1, 0},
    {"gTf", "g_ab", "fuel-air ratio of afterburner", &S::gTf, Q::none, 'f', 5, 0},
    {"lambdas", "λ_n", "velocity coefficient at nozzle outlet", &S::lambdas, Q::none, 'f', 4, 0},
};

constexpr SpoolRow spools[] = {{"N", "n_HP", "relative speed of the high-pressure spool"},
                               {"NL", "n_LP", "relative speed of the fan spool"}};

// The mixed stream through the nozzle: the core air past the bleed and the
// bypass air, with the fuel of both burners.
double mixedNozzleGas(const MatchContext& c, const CalcState& s) {
    return coreAir(c, s) * (s.coreAir + s.m) * (1 + s.abFuelAir);
}

// The afterburner's gas, or the mixer's when unlit.
Composition nozzleStream(const CalcState& s) {
    if (s.gTf > 0)
        return {GasKind::afterburner, s.abFuelAir, s.m};
    return {GasKind::mixer, s.mixFuelAir, s.m};
}

// The mixer's entry areas, each up to a factor of its own: a stream's flow
// over its flow density where it enters, the core stream at its velocity
// coefficient, the bypass stream at the core stream's static pressure.
struct MixerAreas {
    double core = 0, bypass = 0;
};

MixerAreas mixerAreas(const MatchContext& c, const CalcState& s) {
    CalcState copy = s;
    DirectProperties direct;
    const std::unique_ptr<GasModel> gas = gasModelOf(c.flags, copy, direct);
    const double coreGas = coreAir(c, s) * (s.coreAir + s.coreFuel); // kg/s
    const double bypassAir = coreAir(c, s) * s.m;
    const Composition core{GasKind::combustion, s.coreFuel / s.coreAir, 0};
    const Composition air;
    if (gas->constantProperties()) {
        PropertyRequests& r = gas->requests();
        const double q1 = r.gasDynamics(s.lambda1, gas->k(core, s.T1)).q;
        const double q2 = r.gasDynamics(s.lambda2, gas->k(air, s.T2)).q;
        return {coreGas * std::sqrt(s.T1) / (s.p1 * q1), bypassAir * std::sqrt(s.T2) / (s.p2 * q2)};
    }
    gas->atmosphere(s.H); // the air's humidity
    using namespace cycle;
    const double sonic = sonicState(*gas, core, s.T1, s.p1).V;
    const StaticState coreEntry = staticAt(*gas, core, s.T1, s.p1, s.lambda1 * sonic);
    const StaticState bypassEntry = expandedTo(*gas, air, s.T2, s.p2, coreEntry.p);
    return {coreGas / coreEntry.flux(), bypassAir / bypassEntry.flux()};
}

// Each of the mixer's entry areas is the design's.
void mixerConditions(const MatchContext& c, const OperatingPoint&, const CalcState& s,
                     double* residuals) {
    const MixerAreas at = mixerAreas(c, s);
    const MixerAreas design = mixerAreas(c, c.design);
    residuals[0] = at.core / design.core - 1;
    residuals[1] = at.bypass / design.bypass - 1;
}

constexpr MatchedComponent components[] = {
    {{Row::compressor, "fan", "fan", "fan", 1}, &S::piv, &S::kpdv, &S::pv, &S::Tv, allAir},
    {{Row::compressor, "compressor", "compressor", "axi5", 0},
     &S::pik,
     &S::kpdk,
     &S::pvn,
     &S::Tvn,
     coreAir},
    {{Row::turbine, "turbine", "compressor turbine", "lpt2269", 0},
     &S::pitk,
     &S::kpdtk,
     &S::pg,
     &S::Tg,
     coreTurbineGas},
    {{Row::turbine, "fanTurbine", "fan turbine", "lpt2269", 1},
     &S::pitv,
     &S::kpdtv,
     &S::ptk,
     &S::Ttk,
     coreTurbineGas},
};

constexpr MatchedNozzle nozzles[] = {
    {"nozzleChoked", "nozzle", "the nozzle is choked", &S::pis, &S::pf, &S::Tf, mixedNozzleGas,
     nozzleStream, &S::exitAreaRatio},
};

constexpr MatchedUnknown unknowns[] = {{&S::m}, {&S::lambda1}};

double throatScale(const MatchContext& c, const OperatingPoint& p, int nozzle) {
    return afterburnerMatching::lit(p) ? 1.0
                                       : afterburnerMatching::dryThroatScale(nozzles[nozzle], c);
}

} // namespace

extern const MatchingModel turbofanAbMatching = [] {
    MatchingModel m;
    m.engine = &turbofanAbEngine;
    m.extraResults = extras;
    m.spools = spools;
    m.components = components;
    m.nozzles = nozzles;
    m.unknowns = unknowns;
    m.conditionCount = 2;
    m.conditions = mixerConditions;
    m.prepare = afterburnerMatching::prepare;
    m.throatScale = throatScale;
    return m;
}();
