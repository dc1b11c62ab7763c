// Off-design matching of the two-shaft turbofan with separate streams: the
// core compressor and its turbine on the high-pressure spool, the fan and the
// fan turbine on the low-pressure spool, all on their maps; the core and
// bypass nozzles. The bypass ratio is the engine's own unknown: the bypass
// nozzle's flow condition sets it.
#include "cycle/matchflows.h"
#include "cycle/matching.h"
#include "cycle/steps.h"

extern const Engine turbofanEngine;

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
    {"lambdas1", "λ_nI", "velocity coefficient at internal nozzle outlet", &S::lambdas1, Q::none,
     'f', 4, 0},
    {"lambdas2", "λ_nII", "velocity coefficient at external nozzle outlet", &S::lambdas2, Q::none,
     'f', 4, 0},
};

constexpr SpoolRow spools[] = {{"N", "n_HP", "relative speed of the high-pressure spool"},
                               {"NL", "n_LP", "relative speed of the fan spool"}};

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
    {"nozzleChoked1", "internal nozzle", "the internal nozzle is choked", &S::pis1, &S::ptv,
     &S::Ttv, coreNozzleGas, burnt, &S::exitAreaRatio1},
    {"nozzleChoked2", "external nozzle", "the external nozzle is choked", &S::pis2, &S::p2, &S::Tvn,
     bypassAir, nullptr, &S::exitAreaRatio2},
};

constexpr MatchedUnknown unknowns[] = {{&S::m}};

} // namespace

extern const MatchingModel turbofanMatching = [] {
    MatchingModel m;
    m.engine = &turbofanEngine;
    m.extraResults = extras;
    m.spools = spools;
    m.components = components;
    m.nozzles = nozzles;
    m.unknowns = unknowns;
    return m;
}();
