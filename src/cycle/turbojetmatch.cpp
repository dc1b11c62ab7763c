// Off-design matching of the single-shaft turbojet. Unknowns: the compressor
// pressure ratio and the air flow; the turbine pressure ratio follows from the
// shaft's work balance in the design cycle itself. Conditions: the turbine
// nozzle guide vanes pass the design's corrected gas flow (which gives the air
// flow), and the nozzle the design's flow parameter (the root in pik).
#include "cycle/matching.h"
#include "cycle/run.h"
#include "physics/properties.h"

#include <cmath>

extern const Engine turbojetEngine;

namespace {

using S = CalcState;
using Q = Quantity;

constexpr ResultField extras[] = {
    {"pik", "π_c", "pressure ratio of compressor", &S::pik, Q::none, 'f', 3, 0},
    {"Gv", "G_a, kg/s", "air mass flow", &S::Gv, Q::massFlow, 'f', 2, 0},
    {"gT", "g_f", "fuel-air ratio", &S::gT, Q::none, 'f', 5, 0},
    {"lambdas", "λ_n", "velocity coefficient at nozzle outlet", &S::lambdas, Q::none, 'f', 4, 0},
};

constexpr MatchedNozzle nozzles[] = {
    {"nozzleChoked", "nozzle", "the nozzle is choked", &S::pis},
};

// The state at the operating point for a compressor pressure ratio; the air
// flow from the guide vanes' corrected flow, as a ratio to the design's.
struct Evaluation {
    const MatchContext& c;
    const OperatingPoint& p;

    double run(CalcState& s, double pik, double Gv) const {
        const CalcState& d = c.design;
        s = d;
        s.H = p.H;
        s.Mp = p.Mp;
        s.Tg = p.Tg;
        s.pik = pik;
        s.Gv = Gv;
        DirectProperties direct;
        runCycle(c.engine, s, direct, c.flags);
        // G sqrt(Tg)/pg through the guide vanes, G = Gv (1 - deltaotb)(1 + gT).
        return (s.pg / d.pg) * ((1 + d.gT) / (1 + s.gT)) * std::sqrt(d.Tg / s.Tg);
    }

    // The nozzle's flow parameter G sqrt(Tt)/(ps q(lambdas)) over the design's,
    // less 1; G = Gv (1 + gT (1 - deltaotb)), the cooling air rejoined.
    double nozzleResidual(const CalcState& s, double airFlowRatio) const {
        const CalcState& d = c.design;
        const double gas = (1 + s.gT * (1 - s.deltaotb)) / (1 + d.gT * (1 - d.deltaotb));
        const double exit =
            (d.ps * properties::q(d.lambdas, d.kGas)) / (s.ps * properties::q(s.lambdas, s.kGas));
        return airFlowRatio * gas * std::sqrt(s.Tt / d.Tt) * exit - 1;
    }
};

void solveTurbojet(const MatchContext& c, const OperatingPoint& p, OperatingState& out) {
    const Evaluation e{c, p};
    CalcState s;
    const auto residual = [&](double pik) {
        const double flow = e.run(s, pik, c.design.Gv);
        return e.nozzleResidual(s, flow);
    };
    const double pik0 = c.design.pik;
    const matching::Root root = matching::risingRoot(residual, pik0, residual(pik0), 1.0);
    if (root.outcome != matching::Root::found) {
        out.reason = matching::searchFailure(root, "compressor");
        return;
    }
    // The point itself, with its air flow; the same arithmetic as the search.
    const double flow = e.run(s, root.x, c.design.Gv);
    const double Gv = c.design.Gv * flow;
    e.run(out.cycle, root.x, Gv);
    if (!(std::abs(e.nozzleResidual(out.cycle, flow)) <= matching::conditionTolerance)) {
        out.reason = matching::notMatchedAt(out.cycle, nozzles);
        return;
    }
    out.matched = true;
}

} // namespace

extern const MatchingModel turbojetMatching = {&turbojetEngine, extras, nozzles, solveTurbojet};
