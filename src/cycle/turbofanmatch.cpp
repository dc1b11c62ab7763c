// Off-design matching of the two-shaft turbofan with separate streams.
// Unknowns: the fan and core compressor pressure ratios, the core air flow and
// the bypass ratio; the two turbine pressure ratios follow from the shafts'
// work balances in the design cycle itself. Conditions, each as a ratio to the
// design's value:
//   - the compressor turbine's guide vanes pass G sqrt(Tg)/pg: the core air flow;
//   - the bypass nozzle passes its flow parameter: the bypass air flow, and
//     with it the bypass ratio;
//   - the fan turbine's guide vanes pass G sqrt(Ttk)/ptk: the root in pik, for
//     a given fan pressure ratio (it depends on the compressor's shaft alone);
//   - the core nozzle passes its flow parameter: the root in piv.
#include "cycle/matching.h"
#include "cycle/run.h"
#include "cycle/steps.h"
#include "physics/properties.h"

#include <cmath>
#include <memory>

extern const Engine turbofanEngine;

namespace {

using S = CalcState;
using Q = Quantity;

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

constexpr MatchedNozzle nozzles[] = {
    {"nozzleChoked1", "internal nozzle", "the internal nozzle is choked", &S::pis1},
    {"nozzleChoked2", "external nozzle", "the external nozzle is choked", &S::pis2},
};

// The flows of a state as ratios to the design's.
struct Flows {
    double core = 0;   // core air
    double bypass = 0; // bypass air
};

struct Evaluation {
    const MatchContext& c;
    const OperatingPoint& p;

    const CalcState& d() const { return c.design; }

    // Inlet and fan at a fan pressure ratio.
    void fan(CalcState& s, double piv) const {
        s = d();
        s.H = p.H;
        s.Mp = p.Mp;
        s.Tg = p.Tg;
        s.piv = piv;
        DirectProperties direct;
        const std::unique_ptr<GasModel> gas = gasModelOf(c.flags, s, direct);
        cycle::fanInlet(s, *gas, c.flags);
    }

    // The compressor's shaft at a pressure ratio, behind the fan of s; the
    // fan turbine's guide vanes' corrected flow over the design's, less 1.
    // The core air flow cancels: both guide vanes carry the same gas.
    double compressorShaft(CalcState& s, double pik) const {
        s.pik = pik;
        DirectProperties direct;
        const std::unique_ptr<GasModel> gas = gasModelOf(c.flags, s, direct);
        cycle::compressorShaft(s, *gas, cycle::offTakesOf(c.flags));
        return (s.pg / d().pg) * (d().ptk / s.ptk) *
                   std::sqrt((s.Ttk / d().Ttk) * (d().Tg / s.Tg)) -
               1;
    }

    // The core air flow from the compressor turbine's guide vanes, and the
    // bypass air flow from the bypass nozzle, fed from the fan through the duct.
    Flows flows(CalcState& s) const {
        Flows f;
        f.core = (s.pg / d().pg) * ((1 + d().gT) / (1 + s.gT)) * std::sqrt(d().Tg / s.Tg);
        DirectProperties direct;
        const std::unique_ptr<GasModel> gas = gasModelOf(c.flags, s, direct);
        cycle::Nozzle bypass(c.flags.convergingNozzle, s.fis2);
        bypass.run(cycle::Duct{s.sigma2}.run(cycle::flowAt(s.pvn, s.Tvn)), s.pn, *gas);
        f.bypass = (bypass.ps * properties::q(bypass.lambdas, s.kAir)) /
                   (d().ps2 * properties::q(d().lambdas2, d().kAir)) * std::sqrt(d().Tvn / s.Tvn);
        return f;
    }

    double bypassRatio(const Flows& f) const { return d().m * (f.bypass / f.core); }

    // The core nozzle's flow parameter G sqrt(Ttv)/(ps1 q(lambdas1)) over the
    // design's, less 1, with the fan turbine and the nozzle of state s at
    // bypass ratio m; G = core air (1 + gT (1 - deltaotb)).
    double coreNozzle(CalcState& s, double coreFlow, double m) const {
        s.m = m;
        DirectProperties direct;
        const std::unique_ptr<GasModel> gas = gasModelOf(c.flags, s, direct);
        cycle::fanShaft(s, *gas);
        cycle::Nozzle core(c.flags.convergingNozzle, s.fis1);
        const Flow exit =
            gas->constantProperties()
                ? cycle::flowAt(s.ptv, s.Ttv, Composition{GasKind::combustion, s.gT, 0})
                : cycle::coreExit(s);
        core.run(exit, s.pn, *gas);
        return coreNozzleResidual(s, coreFlow, core.ps, core.lambdas);
    }

    double coreNozzleResidual(const CalcState& s, double coreFlow, double ps1,
                              double lambdas1) const {
        const double gas = (1 + s.gT * (1 - s.deltaotb)) / (1 + d().gT * (1 - d().deltaotb));
        const double exit = (d().ps1 * properties::q(d().lambdas1, d().kGas)) /
                            (ps1 * properties::q(lambdas1, s.kGas));
        return coreFlow * gas * std::sqrt(s.Ttv / d().Ttv) * exit - 1;
    }
};

void solveTurbofan(const MatchContext& c, const OperatingPoint& p, OperatingState& out) {
    const Evaluation e{c, p};
    CalcState s;
    // The compressor's pressure ratio behind the fan of s; the last one found
    // starts the next search.
    double pik = c.design.pik;
    matching::Slope compressorSlope;
    QString innerFailure;
    const auto solveCompressor = [&]() {
        const auto residual = [&](double x) { return e.compressorShaft(s, x); };
        const matching::Root root =
            matching::risingRoot(residual, pik, residual(pik), 1.0, {48, 1e-14}, &compressorSlope);
        if (root.outcome != matching::Root::found) {
            innerFailure = matching::searchFailure(root, "compressor");
            return false;
        }
        pik = root.x;
        e.compressorShaft(s, pik);
        return true;
    };
    double lastPiv = 0; // of the last evaluation, whose state s holds
    const auto coreResidual = [&](double piv) {
        lastPiv = piv;
        e.fan(s, piv);
        if (!solveCompressor())
            return std::nan("");
        const Flows f = e.flows(s);
        return e.coreNozzle(s, f.core, e.bypassRatio(f));
    };

    const double piv0 = c.design.piv;
    const matching::Root root =
        matching::risingRoot(coreResidual, piv0, coreResidual(piv0), 1.0, {44, 1e-12});
    if (root.outcome != matching::Root::found) {
        out.reason = root.outcome == matching::Root::below || innerFailure.isEmpty()
                         ? matching::searchFailure(root, "fan")
                         : innerFailure;
        return;
    }

    // The point itself: the unknowns of the last evaluation at the root, then
    // the whole design cycle with them.
    const double piv = root.x;
    if (piv != lastPiv && std::isnan(coreResidual(piv))) {
        out.reason = innerFailure;
        return;
    }
    const Flows f = e.flows(s);
    const double m = e.bypassRatio(f);
    // Core and bypass air over the design's core air.
    const double Gv = c.design.Gv * (f.core * (1 + m)) / (1 + c.design.m);
    CalcState& o = out.cycle;
    o = c.design;
    o.H = p.H;
    o.Mp = p.Mp;
    o.Tg = p.Tg;
    o.piv = piv;
    o.pik = pik;
    o.m = m;
    o.Gv = Gv;
    DirectProperties direct;
    runCycle(c.engine, o, direct, c.flags);
    if (!(std::abs(e.coreNozzleResidual(o, f.core, o.ps1, o.lambdas1)) <=
          matching::conditionTolerance)) {
        out.reason = matching::notMatchedAt(o, nozzles);
        return;
    }
    out.matched = true;
}

} // namespace

extern const MatchingModel turbofanMatching = {&turbofanEngine, extras, nozzles, solveTurbofan};
