#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/flow.h"
#include "cycle/offdesign.h"

#include <QString>

// The matching model of one engine, used by OffDesign: which of its
// components run on maps and how each reads the state, its nozzles, and its
// own unknowns and conditions beyond those every engine shares. One row per
// engine (its own file); the solver (mapmatching.cpp) is shared.

// What a matching starts from: the design's state (inputs and results) and flags.
struct MatchContext {
    const Engine& engine;
    EngineFlags flags;
    const CalcState& design;
};

// A gas or air flow through a component, kg/s, at a state of the engine.
using FlowOf = double (*)(const MatchContext& c, const CalcState& s);

// A compressor or turbine on its map, and the state's values it sets and reads.
//  - A compressor's pressure ratio and efficiency are inputs of the cycle,
//    set from its map at its spool's speed and R-line; its corrected flow is
//    a condition.
//  - A turbine's efficiency is an unknown, its pressure ratio the cycle's
//    result (the shaft's work balance); its efficiency and corrected flow on
//    the map at that pressure ratio are conditions.
struct MatchedComponent {
    MapComponentRow row;
    StateValue pressureRatio;
    StateValue efficiency;
    StateValue inletP, inletT; // total, at its entry
    FlowOf flow;               // air through a compressor, gas through a turbine
};

// A propelling nozzle: its throat (and of a converging-diverging nozzle its
// exit) area is the design's, and the flow reaching it must pass them.
struct MatchedNozzle {
    const char* stem; // of its flag: "nozzleChoked"
    const char* name; // "internal nozzle"
    const char* tooltip;
    StateValue pressureRatio;  // total over ambient
    StateValue inletP, inletT; // total, at its entry
    FlowOf flow;               // gas (or air) through it
    // Its stream's gas, for its k and R; none: air (a bypass nozzle).
    Composition (*gas)(const CalcState& s) = nullptr;
    // The state's value that holds a converging-diverging nozzle's exit over
    // throat area off the design (0 at design: it expands fully).
    StateValue exitAreaRatio = nullptr;
};

// One of an engine's own unknowns: a value of the state, taken relative to
// the design's (so that every unknown is about 1).
struct MatchedUnknown {
    StateValue value;
};

struct MatchingModel {
    const Engine* engine;
    Rows<ResultField> extraResults; // values of the state beyond the tab's results
    // The first spool is the gas generator's: its speed is the throttle N.
    Rows<SpoolRow> spools;
    // A spool held at its design speed (a free turbine under the propeller's
    // governor): its index, or -1.
    int governedSpool = -1;
    Rows<MatchedComponent> components;
    Rows<MatchedNozzle> nozzles; // at most two
    Rows<MatchedUnknown> unknowns;
    // The engine's own conditions, as residuals about 0, `conditionCount` of
    // them (as many as its own unknowns, less one for each nozzle it does not
    // have a flow condition for).
    int conditionCount = 0;
    void (*conditions)(const MatchContext& c, const OperatingPoint& p, const CalcState& s,
                       double* residuals) = nullptr;
    // Sets what an operating point changes in the state besides H, Mp and Tg
    // before the cycle runs (an afterburner's temperature); none: nothing.
    void (*prepare)(const MatchContext& c, const OperatingPoint& p, CalcState& s) = nullptr;
    // The throat area of a nozzle at an operating point over the design's (a
    // nozzle that opens with its afterburner); none: 1.
    double (*throatScale)(const MatchContext& c, const OperatingPoint& p, int nozzle) = nullptr;
};

namespace matching {

// The largest relative error of a matching condition that a solved point may
// keep; the solver reaches about 1e-12.
inline constexpr double conditionTolerance = 1e-9;

// Mass flow through a nozzle of throat area `throat` and exit area `exit`
// (0: converging, the throat is the exit) per unit throat area, kg/(s m^2),
// from its entry's total pressure p0 (Pa) and temperature T0 (K) into ambient
// pressure pn, for a gas of k and R (J/(kg K)). Continuous across the
// critical pressure ratio: below it the exit (or, of a converging-diverging
// nozzle, the subsonic exit at ambient pressure) passes the flow, above it the
// throat chokes.
double nozzleFlowDensity(double p0, double T0, double pn, double k, double R,
                         double exitOverThroat);

// The critical pressure ratio, total over static, of a gas of k.
double criticalPressureRatio(double k);

} // namespace matching
