#pragma once

#include "cli/options.h"
#include "cli/writer.h"

#include <cstdio>

// --sensitivity: the sensitivity table of the design point (outputs/sensitivity.h)
// as text (rows inputs, columns results), CSV or a JSON object
// {"engine": ..., "sensitivity": {INPUT: {RESULT: percent, ...}, ...}} with
// null where a value is not finite. The range messages of the point go to err.
void writeSensitivity(const Options& o, Writer& out, std::FILE* err);
