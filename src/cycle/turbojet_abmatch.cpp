// Off-design matching of the single-shaft turbojet with afterburner: the
// compressor and its turbine on their maps, the afterburner lit or unlit and
// its two-position nozzle.
#include "cycle/afterburnermatch.h"
#include "cycle/matchflows.h"
#include "cycle/steps.h"

extern const Engine turbojetAbEngine;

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
    {"Tf", "T_ab, K", "temperature after afterburner", &S::Tf, Q::temperature, 'f', 1, 0},
    {"gTf", "g_ab", "fuel-air ratio of afterburner", &S::gTf, Q::none, 'f', 5, 0},
    {"lambdas", "λ_n", "velocity coefficient at nozzle outlet", &S::lambdas, Q::none, 'f', 4, 0},
};

constexpr SpoolRow spools[] = {{"N", "n", "relative speed of the spool"}};

// The gas through the nozzle, kg/s: all the air past the bleed with the fuel
// of both burners.
double afterburnerNozzleGas(const MatchContext& c, const CalcState& s) {
    return chamberAir(c, s) * (1 + s.abFuelAir);
}

// The afterburner's gas, or the turbine's when unlit.
Composition nozzleStream(const CalcState& s) {
    return {s.gTf > 0 ? GasKind::afterburner : GasKind::combustion, s.abFuelAir, 0};
}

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

constexpr MatchedNozzle nozzles[] = {
    {"nozzleChoked", "nozzle", "the nozzle is choked", &S::pis, &S::pf, &S::Tf,
     afterburnerNozzleGas, nozzleStream, &S::exitAreaRatio},
};

double throatScale(const MatchContext& c, const OperatingPoint& p, int nozzle) {
    return afterburnerMatching::lit(p) ? 1.0
                                       : afterburnerMatching::dryThroatScale(nozzles[nozzle], c);
}

} // namespace

extern const MatchingModel turbojetAbMatching = [] {
    MatchingModel m;
    m.engine = &turbojetAbEngine;
    m.extraResults = extras;
    m.spools = spools;
    m.components = components;
    m.nozzles = nozzles;
    m.prepare = afterburnerMatching::prepare;
    m.throatScale = throatScale;
    return m;
}();
