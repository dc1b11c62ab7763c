#pragma once

#include <QStringList>

#include <cstdio>

// The command-line runner: one engine, its inputs as NAME=VALUE, the two
// option flags, output as text, CSV or JSON, sweeps of one or two inputs, a
// goal seek or optimum.
// Writes results to out and messages to err; returns the exit status:
// 0 done, 1 a file could not be written, 2 bad command line, 3 a search failed
// or an operating point was not matched, 4 a single run with an error finding
// of the physical check.
int runCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err);
