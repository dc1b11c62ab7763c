// Off-design matching of the turboprop with a free turbine: the compressor and
// its turbine on the gas generator's spool, the free turbine on the
// propeller's, all on their maps; one nozzle. The propeller's governor holds
// the free turbine at its design speed. The free turbine's pressure ratio is
// the engine's own unknown: off the design the nozzle's flow sets it, not the
// best split of the design.
#include "cycle/matchflows.h"
#include "cycle/matching.h"
#include "cycle/steps.h"

extern const Engine turbopropEngine;

namespace {

using namespace matchflows;

using S = CalcState;
using Q = Quantity;
using Row = MapComponentRow;

constexpr ResultField extras[] = {
    {"pik", "π_c", "pressure ratio of compressor", &S::pik, Q::none, 'f', 3, 0},
    {"kpdk", "η_c", "efficiency of compressor", &S::kpdk, Q::none, 'f', 4, 0},
    {"kpdt", "η_t", "efficiency of turbine", &S::kpdt, Q::none, 'f', 4, 0},
    {"kpdtsv", "η_ft", "efficiency of free turbine", &S::kpdtsv, Q::none, 'f', 4, 0},
    {"Gv", "G_a, kg/s", "air mass flow", &S::Gv, Q::massFlow, 'f', 2, 0},
    {"gT", "g_f", "fuel-air ratio", &S::gT, Q::none, 'f', 5, 0},
    {"lambdas", "λ_n", "velocity coefficient at nozzle outlet", &S::lambdas, Q::none, 'f', 4, 0},
};

constexpr SpoolRow spools[] = {{"N", "n_gg", "relative speed of the gas generator"},
                               {"Nft", "n_ft", "relative speed of the free turbine"}};

constexpr MatchedComponent components[] = {
    {{Row::compressor, "compressor", "compressor", "axi5", 0},
     &S::pik,
     &S::kpdk,
     &S::pv,
     &S::Tv,
     allAir},
    {{Row::turbine, "turbine", "compressor turbine", "lpt2269", 0},
     &S::pitk,
     &S::kpdt,
     &S::pg,
     &S::Tg,
     turbineGas},
    {{Row::turbine, "freeTurbine", "free turbine", "lpt2269", 1},
     &S::pitsv,
     &S::kpdtsv,
     &S::ptk,
     &S::Ttk,
     turbineGas},
};

constexpr MatchedNozzle nozzles[] = {
    {"nozzleChoked", "nozzle", "the nozzle is choked", &S::pis, &S::pt, &S::Tt, nozzleGas, burnt,
     &S::exitAreaRatio},
};

// The free turbine's pressure ratio, about its design value; the cycle runs
// the free turbine at it.
constexpr MatchedUnknown unknowns[] = {{&S::pitsv}};

void holdFreeTurbineRatio(const MatchContext&, const OperatingPoint&, CalcState& s) {
    s.pitsvFixed = s.pitsv;
}

} // namespace

extern const MatchingModel turbopropMatching = [] {
    MatchingModel m;
    m.engine = &turbopropEngine;
    m.extraResults = extras;
    m.spools = spools;
    m.governedSpool = 1;
    m.components = components;
    m.nozzles = nozzles;
    m.unknowns = unknowns;
    m.prepare = holdFreeTurbineRatio;
    return m;
}();
