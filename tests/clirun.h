#pragma once

// The command-line runner in this process: its exit status and what it wrote
// on standard output and standard error.
#include "cli/cli.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

struct CliOutput {
    int status;
    QString out, err;
};

// All that was written to a temporary file, which is closed.
inline QString readAll(std::FILE* file) {
    std::rewind(file);
    QByteArray bytes;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.append(chunk, int(n));
    std::fclose(file);
    return QString::fromUtf8(bytes);
}

inline CliOutput cli(const QStringList& arguments) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = runCommandLine(arguments, out, err);
    return {status, readAll(out), readAll(err)};
}
