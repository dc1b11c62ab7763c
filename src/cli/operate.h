#pragma once

#include "cli/options.h"
#include "cli/writer.h"

#include <cstdio>

// The command line's off-design runs (--operate): the design point from the
// inputs, the operating point from the design's H, Mp and Tg with the values
// given, and sweeps of those. Writes the results through the writer and messages to err;
// returns the exit status: 0 done, 1 a file could not be written, 3 the single
// operating point (or, with --report, the last one) could not be matched.
int runOperating(const Options& o, Writer& writer, std::FILE* err);
