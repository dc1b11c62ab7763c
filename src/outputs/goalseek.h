#pragma once

#include "outputs/solve.h"

class SolveEvaluator;

// The value of one input that gives a result its target: a bracket where the
// result crosses the target (the range's ends, else a scan of the range),
// closed by TOMS 748. Met when the result is within a relative 1e-9 of the
// target, or when the bracket has closed to a relative 1e-12 around a
// crossing without a jump. Throws SearchStopped.
SolveAnswer seekGoal(SolveEvaluator& cycle);
