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

// The single-shaft gas generator behind an inlet: compressor (pk, Tk),
// chamber (pg, gT, alfa and its enthalpies) and the turbine that drives the
// compressor (kpdt, kpdm, deltaotb); the turbine's exit and pressure ratio.
struct TurbineExit {
    Flow flow;
    double pressureRatio;
};
TurbineExit singleShaftCore(CalcState& s, GasModel& gas, const Flow& entry);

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
void fanInlet(CalcState& s, GasModel& gas, bool subsonicInlet);
// Core compressor, chamber and compressor turbine (pitk, ptk, Ttk).
void compressorShaft(CalcState& s, GasModel& gas);
// The fan turbine, from the fan's work on the core and bypass air (pitv, ptv,
// Ttv).
void fanShaft(CalcState& s, GasModel& gas);
// All of it.
void twoShaftCore(CalcState& s, GasModel& gas, bool subsonicInlet);

// Equivalent pressure ratio of the fan and core compressor together, for the
// engine-mass estimate of the turbofans.
double turbofanEquivalentRatio(const CalcState& s);

// Static sea level: where the engine-mass estimate applies (exact zeros).
bool staticSeaLevel(const CalcState& s);

} // namespace cycle
