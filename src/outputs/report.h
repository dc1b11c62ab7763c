#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"

#include <QString>

// The plain-text performance report of the last Run: a fixed line layout in
// which each engine type keeps its own lines. Qt Core only, so that any front
// end writes the same report.
// Before any Run no engine is named, and the lines that every engine has are
// written with an empty name.
QString reportText(const CalcState& state, const QString& engineType);
QString reportText(const CalcState& state, const Engine* engine);
