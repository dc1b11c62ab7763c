#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/matchsolver.h"
#include "cycle/offdesign.h"

#include <QString>

// The matching model of one engine, used by OffDesign: what the engine
// reports beyond its tab's results and how its operating point is solved.

// A nozzle, choked when its pressure ratio is supercritical.
struct MatchedNozzle {
    const char* stem; // of its flag: "nozzleChoked"
    const char* name; // "internal nozzle"
    const char* tooltip;
    StateValue pressureRatio; // total over ambient
};

// What a solver starts from: the design's state (inputs and results) and flags.
struct MatchContext {
    const Engine& engine;
    EngineFlags flags;
    const CalcState& design;
};

struct MatchingModel {
    const Engine* engine;
    Rows<ResultField> extraResults; // values of the state beyond the tab's results
    Rows<MatchedNozzle> nozzles;    // at most two
    // Fills out.cycle with the operating point's state and out.matched, or
    // out.reason when the point cannot be matched.
    void (*solve)(const MatchContext& c, const OperatingPoint& p, OperatingState& out);
};

namespace matching {

// The largest relative error of a matching condition that a solved point may
// keep; the solver reaches about 1e-15.
inline constexpr double conditionTolerance = 1e-9;

// Why a point cannot be matched, in words (context "OffDesign").
QString belowOne(const char* what);    // "the %1 pressure ratio would fall below 1"
QString cannotDrive(const char* what); // "the turbine cannot drive the %1"
QString belowIdle(const char* what);   // no pressure ratio matches: below idle
QString belowAmbient();
QString notConverged();
// A solved point whose conditions do not hold: where a nozzle's pressure ratio
// is about critical its flow jumps, and no point between matches.
QString notMatchedAt(const CalcState& s, Rows<MatchedNozzle> nozzles);
QString notFiniteText();
// The reason of a failed search for the pressure ratio of `what`.
QString searchFailure(const Root& root, const char* what);

// Total gas flow parameter of a nozzle exit, per unit of air: sqrt(T)/(p q(lambda)).
double nozzleFlowFunction(double T0, double p, double lambda, double k);

} // namespace matching
