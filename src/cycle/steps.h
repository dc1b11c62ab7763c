#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"

// Cycle steps that several engines share. Each reads and writes the named
// values of the state and asks for properties through the request interface.
namespace cycle {

// Critical pressure ratio of a converging nozzle and the static-to-total
// pressure ratio in its choked exit.
inline constexpr double criticalPressureRatio = 1.85;
inline constexpr double chokedStaticRatio = 0.54;

// How an engine writes its square roots. They differ only where the argument
// is -inf (a nozzle total pressure of 0): sqrt gives NaN, a power of 0.5 +inf.
enum class Root { power, sqrt };

// Velocity coefficient of the flight speed, from the Mach number.
double flightLambda(const CalcState& s, Root root);

// Compressor from the inlet state (pin, Tin): pk, Tk.
void compressor(CalcState& s, double pin, double Tin);

// Combustion chamber: pg and the fuel-air ratio gT from the heat balance,
// with the four enthalpy requests at Tg, Tk, Tg and TStd.
void combustionChamber(CalcState& s, PropertyRequests& r);

// Pressure ratio of a turbine that drives the compressor on one shaft, the
// cooling air taken out of its flow.
double singleShaftTurbineRatio(const CalcState& s);

// Total temperature behind a turbine of efficiency kpd and pressure ratio pi.
double turbineExitTemperature(double Tin, double kpd, double pi, double k);

// A converging nozzle chokes once its pressure ratio is supercritical; a NaN
// ratio is not.
bool choked(double pis, bool convergingNozzle);

// Isentropic exit velocity coefficient of a nozzle fully expanded to pisInv.
double expandedLambda(double pisInv, double k, Root root);

// The exit of a nozzle fed with total pressure p0; the caller stores what its
// engine keeps. The last gas-dynamic request is that of the exit's lambdas.
struct NozzleExit {
    double pis;       // total over ambient pressure
    double pisInv;    // its inverse
    double lambdasId; // velocity coefficient of the ideal expansion
    double lambdas;   // the actual one, with the velocity coefficient fi
    double psStat;    // static pressure in the exit, Pa
    double ps;        // total pressure in the exit, Pa
};

// A converging nozzle, choked when its pressure ratio is supercritical, or
// (not converging) one that expands fully to ambient pressure; gas of k.
NozzleExit convergingNozzle(const CalcState& s, PropertyRequests& r, double p0, double k, double fi,
                            bool converging, Root root);

// Stores an exit as the state's single nozzle: pis, pisInv, lambdasId,
// lambdas, psStat and ps.
void storeNozzle(CalcState& s, const NozzleExit& n);

// A converging-diverging nozzle that always expands fully to ambient
// pressure. Its exit total pressure is what the velocity loss leaves: the
// ideal expansion's pi taken with kIdeal.
NozzleExit expandingNozzle(const CalcState& s, PropertyRequests& r, double p0, double k,
                           double kIdeal, double fi, Root root);

// Afterburner heat balance from the entry temperature Tin to Tf: gTf, fuel
// per kilogram of the air entering, with the enthalpy requests at Tf, Tin,
// Tf, Tin and TStd. The core gas carries the chamber's fuel gT per kilogram
// of core air; coreShare is the air entering per kilogram of core air. The
// engine names its own values of the entry enthalpies.
void afterburner(CalcState& s, PropertyRequests& r, double Tin, StateValue hAirIn,
                 StateValue hGasIn, double coreShare);

// The gas generator of both turbofans, from the ambient state to the exit of
// the fan turbine: inlet, fan, core compressor, combustion chamber, the
// compressor turbine and the fan turbine. In parts below, for the off-design
// matching, which solves each shaft on its own.
void twoShaftCore(CalcState& s, PropertyRequests& r, bool subsonicInlet);

// Ambient, flight and inlet exit (pv, Tv), then the fan exit (pvn, Tvn).
void fanInlet(CalcState& s, PropertyRequests& r, bool subsonicInlet);

// Pressure ratio and exit state of the compressor turbine (pitk, ptk, Ttk)
// and of the fan turbine (pitv, ptv, Ttv), from their shafts' work balances.
void compressorTurbine(CalcState& s);
void fanTurbine(CalcState& s);

// Equivalent pressure ratio of the fan and core compressor together, for the
// engine-mass estimate of the turbofans.
double turbofanEquivalentRatio(const CalcState& s);

// Static sea level: where the engine-mass estimate applies (exact zeros).
bool staticSeaLevel(const CalcState& s);

} // namespace cycle
