#pragma once

#include "cli/options.h"

#include <QString>

#include <cstdio>

// The files a run writes must not be what it reads or where its results go:
// a report written over the design it runs, two outputs into one file, or a
// file that is standard output itself would spoil each other.

// Whether two names are the same file: the same device and inode where both
// exist, else the same place once links and "." or ".." are followed.
bool sameFile(const QString& a, const QString& b);

// What is wrong with the output files of the options when the results go to
// `out`; empty when nothing is.
QString outputFileConflict(const Options& options, std::FILE* out);
