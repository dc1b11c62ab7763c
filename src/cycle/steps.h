#pragma once

#include "cycle/calcstate.h"
#include "cycle/elements/afterburner.h"
#include "cycle/elements/combustionchamber.h"
#include "cycle/elements/compressor.h"
#include "cycle/elements/duct.h"
#include "cycle/elements/flightcondition.h"
#include "cycle/elements/freeturbine.h"
#include "cycle/elements/inlet.h"
#include "cycle/elements/mixer.h"
#include "cycle/elements/nozzle.h"
#include "cycle/elements/performance.h"
#include "cycle/elements/splitter.h"
#include "cycle/elements/turbine.h"
#include "cycle/engine.h"
#include "cycle/gasmodel.h"

// What the engines' compositions share: the elements' results kept under the
// state's names that the window, report and command line read, and the
// two-shaft gas generator of both turbofans in parts, for the off-design
// matching, which solves each shaft on its own.
namespace cycle {

// The flight condition and an inlet, kept in the state (Tn, pn, an, Vp,
// lambdap, sigmavh, pv, Tv): the free stream and the inlet's exit.
struct Intake {
    FreeStream air;
    Flow exit;
};
Intake intake(CalcState& s, GasModel& gas, Root root, Inlet inlet);

// The engine's own inlet, or one of the fixed recovery the real-gas settings
// give.
Inlet inletOf(const EngineFlags& flags, Inlet own);

// What the real-gas settings take from a compressor: the customer bleed
// (fraction of the air leaving it) and the shaft power off-take, kW; none in
// the textbook model.
struct OffTakes {
    double bleed = 0;
    double power = 0; // kW
};
OffTakes offTakesOf(const EngineFlags& flags);

// The single-shaft gas generator behind an inlet: compressor (pk, Tk),
// chamber (pg, gT, alfa and its enthalpies) and the turbine that drives the
// compressor (kpdt, kpdm, deltaotb); the turbine's exit and pressure ratio.
struct TurbineExit {
    Flow flow;
    double pressureRatio;
};
TurbineExit singleShaftCore(CalcState& s, GasModel& gas, const Flow& entry,
                            const OffTakes& offTakes = {});

// The free stream: Tn, pn, an, Vp and lambdap.
void keep(CalcState& s, const FreeStream& air);

// The inlet's exit: sigmavh, pv and Tv.
void keep(CalcState& s, const Inlet& inlet, const Flow& exit);

// The main chamber: pg, gT and its enthalpies.
void keep(CalcState& s, const CombustionChamber& chamber, const Flow& exit);

// The afterburner: pf, gTf and its enthalpies (the entry's under the names
// the engine gives them).
void keep(CalcState& s, const Afterburner& burner, const Flow& exit, StateValue hAirIn,
          StateValue hGasIn);

// The single nozzle: pis, pisInv, lambdasId, lambdas, psStat, ps and Cs (the
// engines that show the surplus pressure keep deltaps themselves).
void keep(CalcState& s, const Nozzle& nozzle);

// Thrust and efficiencies: Pud, Cud, P, Le, kpde, kpdp, kpdo (and kpdter when
// computed).
void keep(CalcState& s, const Performance& performance);

// The flow of the state's station (pressure, temperature) of a gas.
Flow flowAt(double Pt, double Tt, Composition gas = {});

// The two-shaft gas generator: ambient, flight and inlet (pv, Tv), then the
// fan (pvn, Tvn).
void fanInlet(CalcState& s, GasModel& gas, const EngineFlags& flags);
// Core compressor, chamber and compressor turbine (pitk, ptk, Ttk), the bleed
// leaving behind the compressor, the off-take from its shaft (coreAir).
void compressorShaft(CalcState& s, GasModel& gas, const OffTakes& offTakes = {});
// The fan turbine, from the fan's work on the core and bypass air (pitv, ptv,
// Ttv, coreFuel).
void fanShaft(CalcState& s, GasModel& gas);
// All of it.
void twoShaftCore(CalcState& s, GasModel& gas, const EngineFlags& flags);
// The core stream behind the fan turbine, the cooling air rejoined.
Flow coreExit(const CalcState& s);

// Equivalent pressure ratio of the fan and core compressor together, for the
// engine-mass estimate of the turbofans.
double turbofanEquivalentRatio(const CalcState& s);

// Static sea level: where the engine-mass estimate applies (exact zeros).
bool staticSeaLevel(const CalcState& s);

} // namespace cycle
