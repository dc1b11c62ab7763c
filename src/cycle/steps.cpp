/*
 * Runs the element sequences that the engines share and copies each element's results into the
 * state's named fields. The two-shaft gas generator is split into fanInlet, compressorShaft and
 * fanShaft. These pass data to one another only through the state (pvn, Tvn, coreAir, pk, Tk, gT,
 * ptk, Ttk), so they must run in that order. coreExit then reads what fanShaft stored.
 */
#include "cycle/steps.h"

#include <cmath>

namespace cycle {

void keep(CalcState& s, const FreeStream& air) {
    s.Tn = air.T;
    s.pn = air.p;
    s.an = air.a;
    s.Vp = air.V;
    s.lambdap = air.lambda;
}

void keep(CalcState& s, const Inlet& inlet, const Flow& exit) {
    s.sigmavh = inlet.recovery;
    s.pv = exit.Pt;
    s.Tv = exit.Tt;
}

void keep(CalcState& s, const CombustionChamber& chamber, const Flow& exit) {
    s.pg = exit.Pt;
    s.gT = chamber.balance.fuelAir;
    s.hAirTg = chamber.balance.hAirOut;
    s.hAirTk = chamber.balance.hAirIn;
    s.hGasTg = chamber.balance.hGasOut;
    s.hGasTStd = chamber.balance.hGasStd;
}

void keep(CalcState& s, const Afterburner& burner, const Flow& exit, StateValue hAirIn,
          StateValue hGasIn) {
    s.pf = exit.Pt;
    s.gTf = burner.balance.fuelAir;
    s.hAirTf = burner.balance.hAirOut;
    // hAirIn and hGasIn are member pointers chosen by the caller, so the afterburner's entry
    // enthalpies land under the engine's own names.
    s.*hAirIn = burner.balance.hAirIn;
    s.hGasTf = burner.balance.hGasOut;
    s.*hGasIn = burner.balance.hGasIn;
    s.hGasTStd = burner.balance.hGasStd;
}

void keep(CalcState& s, const Nozzle& n) {
    s.pis = n.pis;
    s.pisInv = n.pisInv;
    s.lambdasId = n.lambdasId;
    s.lambdas = n.lambdas;
    s.psStat = n.psStat;
    s.ps = n.ps;
    s.Cs = n.Cs;
}

void keep(CalcState& s, const Performance& p) {
    s.Pud = p.Pud;
    s.Cud = p.Cud;
    s.P = p.P;
    s.Le = p.Le;
    s.kpde = p.kpde;
    s.kpdp = p.kpdp;
    s.kpdo = p.kpdo;
    // Without the flag, the state keeps whatever kpdter it already held.
    if (p.idealCycleEfficiency)
        s.kpdter = p.kpdter;
}

Intake intake(CalcState& s, GasModel& gas, Root root, Inlet inlet) {
    Intake in;
    in.air = FlightCondition{s.H, s.Mp, root}.run(gas);
    keep(s, in.air);
    in.exit = inlet.run(in.air, gas);
    keep(s, inlet, in.exit);
    return in;
}

Inlet inletOf(const EngineFlags& flags, Inlet own) {
    // A recovery of zero or below keeps the engine's own inlet.
    if (flags.gas.realGas() && flags.gas.sigmain > 0)
        return Inlet::ofRecovery(flags.gas.sigmain);
    return own;
}

OffTakes offTakesOf(const EngineFlags& flags) {
    if (!flags.gas.realGas())
        return {};
    return {flags.gas.bleed, flags.gas.Pto};
}

TurbineExit singleShaftCore(CalcState& s, GasModel& gas, const Flow& entry,
                            const OffTakes& offTakes) {
    const Compressor compressor{s.pik, s.kpdk};
    Flow compressed = compressor.run(entry, gas);
    // The bleed leaves after compression: the compressor works on the full flow, while the chamber
    // and turbine work on what remains.
    compressed.W -= offTakes.bleed;
    s.pk = compressed.Pt;
    s.Tk = compressed.Tt;

    CombustionChamber chamber{s.Tg, s.etaks, s.sigmaks};
    const Flow burnt = chamber.run(compressed, gas);
    keep(s, chamber, burnt);
    s.alfa = chamber.excessAir(gas);

    Turbine turbine{s.kpdt, s.kpdm, s.deltaotb};
    turbine.coolingAir = compressed;
    // kW times 1000 over kg/s gives J/kg, so 100 kW with Gv 200 kg/s is 500 J per kg of air.
    turbine.offTake = offTakes.power * 1000 / s.Gv; // J per kg of air
    const Flow expanded = turbine.driveCompressor(burnt, compressor, entry, gas);
    return {expanded, turbine.pressureRatio};
}

Flow flowAt(double Pt, double Tt, Composition gas) {
    Flow f;
    f.Pt = Pt;
    f.Tt = Tt;
    f.gas = gas;
    return f;
}

void fanInlet(CalcState& s, GasModel& gas, const EngineFlags& flags) {
    const Flow entry =
        intake(s, gas, Root::power, inletOf(flags, Inlet::ofModel(flags.subsonicInlet))).exit;
    // The fan compresses all the air; the core compressor only the core stream.
    const Flow fan = Compressor{s.piv, s.kpdv}.run(entry, gas);
    s.pvn = fan.Pt;
    s.Tvn = fan.Tt;
}

void compressorShaft(CalcState& s, GasModel& gas, const OffTakes& offTakes) {
    const Flow fan = flowAt(s.pvn, s.Tvn);
    Flow compressed = Compressor{s.pik, s.kpdk}.run(fan, gas);
    compressed.W -= offTakes.bleed;
    s.coreAir = compressed.W;
    s.pk = compressed.Pt;
    s.Tk = compressed.Tt;
    CombustionChamber chamber{s.Tg, s.etaks, s.sigmaks};
    const Flow burnt = chamber.run(compressed, gas);
    keep(s, chamber, burnt);
    s.alfa = chamber.excessAir(gas);
    // The fan turbine behind takes the same gas: the cooling air rejoins
    // behind it.
    Turbine turbine{s.kpdtk, s.kpdmtk, s.deltaotb, false};
    // Gv is the total air, so core air is Gv/(1+m). For example, 100 kW with m 3 and Gv 200 kg/s
    // gives 100000 × 4 / 200 = 2000 J per kg of core air.
    turbine.offTake = offTakes.power * 1000 * (1 + s.m) / s.Gv; // J per kg of core air
    const Flow exit = turbine.drive(burnt, 1, fan, compressed, gas);
    s.pitk = turbine.pressureRatio;
    s.ptk = exit.Pt;
    s.Ttk = exit.Tt;
}

void fanShaft(CalcState& s, GasModel& gas) {
    // The entry is rebuilt from the state as combustion gas at the chamber's fuel-air ratio gT,
    // with no bypass air, carrying coreAir.
    Flow entry = flowAt(s.ptk, s.Ttk, Composition{GasKind::combustion, s.gT, 0});
    entry.W = s.coreAir;
    Turbine turbine{s.kpdtv, s.kpdmtv, s.deltaotb};
    turbine.coolingAir = flowAt(s.pk, s.Tk);
    // With the factor 1+m, the turbine supplies the fan's work from inlet (pv, Tv) to fan exit
    // (pvn, Tvn) on the core air plus m kg of bypass air per kg of it.
    const Flow exit = turbine.drive(entry, 1 + s.m, flowAt(s.pv, s.Tv), flowAt(s.pvn, s.Tvn), gas);
    s.pitv = turbine.pressureRatio;
    s.ptv = exit.Pt;
    s.Ttv = exit.Tt;
    s.coreFuel = exit.fuel();
}

void twoShaftCore(CalcState& s, GasModel& gas, const EngineFlags& flags) {
    fanInlet(s, gas, flags);
    compressorShaft(s, gas, offTakesOf(flags));
    fanShaft(s, gas);
}

Flow coreExit(const CalcState& s) {
    Flow core = flowAt(s.ptv, s.Ttv, Composition{GasKind::combustion, s.coreFuel / s.coreAir, 0});
    core.W = s.coreAir;
    return core;
}

double turbofanEquivalentRatio(const CalcState& s) {
    const double x = (s.kAir - 1) / s.kAir;
    // With x = (k−1)/k, the result is (m(piv^x − 1) + pik^x)^(1/x). When m is 0 or piv is 1, this
    // reduces to pik.
    return std::pow(s.m * (std::pow(s.piv, x) - 1) + std::pow(s.pik, x), s.kAir / (s.kAir - 1));
}

bool staticSeaLevel(const CalcState& s) {
    // The comparison is exact, so an altitude of 0.1 m already counts as not static sea level.
    return s.Mp == 0 && s.H == 0;
}

} // namespace cycle
