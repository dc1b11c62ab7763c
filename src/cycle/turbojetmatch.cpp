// Off-design matching of the single-shaft turbojet: the compressor and its
// turbine on their maps, one nozzle.
#include "cycle/matchflows.h"
#include "cycle/matching.h"
#include "cycle/steps.h"

// Describes how the plain turbojet's design cycle, turbojetEngine, is matched off the design. The
// compressor and its turbine sit on one spool, and each map row is tied to the state fields its
// map reads and sets. The single nozzle takes the gas straight from the turbine. The model refers
// to the constant tables in this unit by pointer, so they live as long as it does.
extern const Engine turbojetEngine;

namespace {

using namespace matchflows;

using S = CalcState;
using Q = Quantity;
using Row = MapComponentRow;

constexpr ResultField extras[] = {
    {"pik", "π_c", "pressure ratio of compressor", &S::pik, Q::none, 'f', 3, 0},
    {"kpdk", "η_c", "efficiency of compressor", &S::kpdk, Q::none, 'f', 4, 0},
    {"kpdt", "η_t", "efficiency of turbine", &S::kpdt, Q::none, 'f', 4, 0},
    {"Gv", "G_a, kg/s", "air mass flow", &S::Gv, Q::massFlow, 'f', 2, 0},
    {"gT", "g_f", "fuel-air ratio", &S::gT, Q::none, 'f', 5, 0},
    {"lambdas", "λ_n", "velocity coefficient at nozzle outlet", &S::lambdas, Q::none, 'f', 4, 0},
};

constexpr SpoolRow spools[] = {{"N", "n", "relative speed of the spool"}};

constexpr MatchedComponent components[] = {
    {{Row::compressor, "compressor", "compressor", "axi5", 0},
     &S::pik,
     &S::kpdk,
     &S::pv,
     &S::Tv,
     allAir},
    {{Row::turbine, "turbine", "turbine", "lpt2269", 0},
     &S::pit,
     &S::kpdt,
     &S::pg,
     &S::Tg,
     turbineGas},
};

// The nozzle reads pt and Tt, the state right after the turbine, since nothing lies between.
// nozzleGas and burnt fill the slots where the afterburning model supplies the gas flow and its
// composition.
constexpr MatchedNozzle nozzles[] = {
    {"nozzleChoked", "nozzle", "the nozzle is choked", &S::pis, &S::pt, &S::Tt, nozzleGas, burnt,
     &S::exitAreaRatio},
};

} // namespace

// Built once by an immediately invoked lambda. Unlike the afterburning model, it sets neither
// prepare nor throatScale.
extern const MatchingModel turbojetMatching = [] {
    MatchingModel m;
    m.engine = &turbojetEngine;
    m.extraResults = extras;
    m.spools = spools;
    m.components = components;
    m.nozzles = nozzles;
    return m;
}();
