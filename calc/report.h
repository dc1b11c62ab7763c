#pragma once

#include "calcstate.h"

#include <QString>

// The plain-text performance report of the last Run: a fixed line layout in
// which each engine type keeps its own lines. Qt Core only, so that any front
// end writes the same report.
QString reportText(const CalcState& state, const QString& engineType);
