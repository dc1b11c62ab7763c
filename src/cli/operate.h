#pragma once

#include "cli/options.h"
#include "cli/writer.h"

#include <cstdio>

// The command line's off-design runs (--operate): the design point from the
// inputs, the operating point from the design's H, Mp and Tg with the values
// given, and sweeps of those. Writes the results through the writer and messages to err;
// returns the exit status: 0 done, 1 a file could not be written, 3 the single
// operating point (or, with --report, the last one) could not be matched, 4
// the single point has an error finding (with --strict, also a warning). The
// physical check's findings go as a design point's do: on err in text format,
// as "status" and "findings" in JSON, a status column in CSV.
int runOperating(const Options& o, Writer& writer, std::FILE* err);
