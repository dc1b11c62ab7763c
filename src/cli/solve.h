#pragma once

#include "cli/options.h"
#include "cli/writer.h"
#include "outputs/solve.h"

// The lines after the text block of a search's answer: how it was found, the
// goal or optimum, and each limit's value and margin.
void writeSolution(const Options& o, const SolveAnswer& answer, Writer& out);
