#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/findings.h"

#include <QList>
#include <QStringList>

// One Run of an engine, for every front end: the window (whose property
// requests go through its calculators), the command line, studies and solvers.

// The fixed gas constants, stored in this order by every calculation context.
void setGasConstants(CalcState& s);

// The request interface answered at once by the property formulas.
class DirectProperties : public PropertyRequests {
public:
    Atmosphere atmosphere(double H) override;
    double inletRecovery(double Mp, bool subsonic) override;
    Enthalpies enthalpies(double T) override;
    GasDynamics gasDynamics(double lambda, double k) override;
};

// The engine's cycle alone, with the textbook gas model over the state's
// constants and the properties asked through `requests`.
void runCycle(const Engine& engine, CalcState& s, PropertyRequests& requests, EngineFlags flags);

// What a Run says besides its results.
struct RunOutcome {
    // The messages of the inputs out of their accepted ranges, in input
    // order: the calculation goes on with the values as given.
    QStringList messages;
    // What the physical check after the cycle found: errors first, the
    // first of them the cause (cycle/findings.h).
    Findings findings;
};

// The numbers into the engine's named inputs (by position; missing ones are
// 0) and the cycle, its properties asked through `requests`.
RunOutcome runEngine(const Engine& engine, CalcState& s, const QList<double>& inputs,
                     EngineFlags flags, PropertyRequests& requests);

// The same with the property formulas called directly.
RunOutcome runEngine(const Engine& engine, CalcState& s, const QList<double>& inputs,
                     EngineFlags flags);
