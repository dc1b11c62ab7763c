/*
 * Computes the mass flows the matching models read at each component from a state's air flow Gv,
 * bypass ratio m, the bleed of the flags' off-takes, and the fractions deltaotb and gT.
 */
#include "cycle/matchflows.h"

#include "cycle/steps.h"

namespace matchflows {

namespace {

double pastBleed(const MatchContext& c, double air) {
    return air * (1 - cycle::offTakesOf(c.flags).bleed);
}

} // namespace

double allAir(const MatchContext&, const CalcState& s) {
    return s.Gv;
}

double coreAir(const MatchContext&, const CalcState& s) {
    // With Gv 30 kg/s and m 2, the core takes 10 and the bypass 20.
    return s.Gv / (1 + s.m);
}

double bypassAir(const MatchContext&, const CalcState& s) {
    return s.Gv * s.m / (1 + s.m);
}

double chamberAir(const MatchContext& c, const CalcState& s) {
    return pastBleed(c, s.Gv);
}

double coreChamberAir(const MatchContext& c, const CalcState& s) {
    return pastBleed(c, coreAir(c, s));
}

double turbineGas(const MatchContext& c, const CalcState& s) {
    // With chamber air 10 kg/s, deltaotb 0.05 and gT 0.02, the turbine passes 10*0.95*1.02 = 9.69
    // and the nozzle 10*(1 + 0.019) = 10.19: the 0.5 kg/s held back is in again.
    return chamberAir(c, s) * (1 - s.deltaotb) * (1 + s.gT);
}

double coreTurbineGas(const MatchContext& c, const CalcState& s) {
    return coreChamberAir(c, s) * (1 - s.deltaotb) * (1 + s.gT);
}

double nozzleGas(const MatchContext& c, const CalcState& s) {
    return chamberAir(c, s) * (1 + s.gT * (1 - s.deltaotb));
}

double coreNozzleGas(const MatchContext& c, const CalcState& s) {
    return coreChamberAir(c, s) * (1 + s.gT * (1 - s.deltaotb));
}

Composition burnt(const CalcState& s) {
    return {GasKind::combustion, s.gT, 0};
}

} // namespace matchflows
