#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/findings.h"
#include "cycle/units.h"

#include <QString>

// The plain-text performance report of the last Run: a fixed line layout in
// which each engine type keeps its own lines. Qt Core only, so that any front
// end writes the same report.
// Before any Run no engine is named, and the lines that every engine has are
// written with an empty name.
// In US units the values and units of the lines are converted; SI is the
// report as it has always read.
QString reportText(const CalcState& state, const QString& engineType,
                   UnitSystem units = UnitSystem::si);
QString reportText(const CalcState& state, const Engine* engine, UnitSystem units = UnitSystem::si);

// The findings of the physical check of that Run, to follow the report's
// lines: a heading of their own, one line each and the closing line. Empty
// when there are none, so that a clean point's report is as it always was.
QString findingsReport(const Findings& findings, UnitSystem units = UnitSystem::si);

// In the real-gas model, the block that names it and its settings (those the
// engine takes) and gives the fuel-air ratios of the Run; empty in the
// textbook model, whose report stays as it is.
QString gasModelReport(const Engine& engine, const CalcState& state, const GasSettings& gas,
                       UnitSystem units = UnitSystem::si);
