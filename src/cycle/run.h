#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/findings.h"

#include <QList>
#include <QStringList>
#include <memory>

// One Run of an engine, for every front end: the window (whose property
// requests go through its calculators), the command line, studies and solvers.

// The textbook model's fuel: kJ/kg and kg of air per kg of fuel.
inline constexpr double textbookHeatingValue = 42900.0;
inline constexpr double textbookStoichiometricAir = 14.8;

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

// The gas model of the flags' settings: the textbook model over the state's
// constants, or the real-gas model of the settings' fuel and day, the state's
// heating value and stoichiometric air then the fuel's (the textbook model
// puts back its own).
std::unique_ptr<GasModel> gasModelOf(const EngineFlags& flags, CalcState& s,
                                     PropertyRequests& requests);

// The engine's cycle alone, with the flags' gas model and the properties
// asked through `requests`.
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
