#pragma once

#include "cycle/matching.h"

// The flows through the components that the engines' matching models share,
// kg/s, at a state; the gas of a stream. A turbofan's air flow Gv is the fan's,
// the core taking Gv/(1 + m); the bleed of the real-gas settings leaves behind
// the compressor, and the turbine cooling air rejoins behind the turbines'
// guide vanes.
namespace matchflows {

double allAir(const MatchContext& c, const CalcState& s);    // Gv: the first compressor's
double coreAir(const MatchContext& c, const CalcState& s);   // a turbofan's core, Gv/(1 + m)
double bypassAir(const MatchContext& c, const CalcState& s); // a turbofan's bypass

// Through the chamber: past the bleed; of a single-shaft engine and of a
// turbofan's core.
double chamberAir(const MatchContext& c, const CalcState& s);
double coreChamberAir(const MatchContext& c, const CalcState& s);

// Through the turbines' guide vanes, the cooling air not yet back, and
// through a nozzle behind them with it back; single shaft and turbofan core.
double turbineGas(const MatchContext& c, const CalcState& s);
double coreTurbineGas(const MatchContext& c, const CalcState& s);
double nozzleGas(const MatchContext& c, const CalcState& s);
double coreNozzleGas(const MatchContext& c, const CalcState& s);

// The main chamber's gas.
Composition burnt(const CalcState& s);

} // namespace matchflows
