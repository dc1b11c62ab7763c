#pragma once

#include "outputs/solve.h"

class SolveEvaluator;

// The values of the varied inputs that make a result least (or greatest)
// while every constraint is met. The range is sampled first; one input is
// then refined by Brent's method, several by COBYLA from the best samples.
// Points where a result is not finite are infeasible. A final search in steps
// of 0.1 % of each input (within its range) leaves an answer that no such
// feasible step improves by more than 1e-6 relative. Throws SearchStopped.
SolveAnswer findOptimum(SolveEvaluator& cycle);
