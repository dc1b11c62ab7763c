#pragma once

#include "cycle/engine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The command line as the runner reads it: every argument is checked before
// anything is computed or written.

enum class Format { text, csv, json };

// One varied input: `points` values from `from` to `to`, both included.
struct Sweep {
    int input; // index in the engine's input table
    double from, to;
    qint64 points;
    double at(qint64 k) const {
        return points == 1 ? from : from + (to - from) * double(k) / double(points - 1);
    }
};

struct Options {
    const Engine* engine = nullptr;
    QList<double> inputs; // in the order of the engine's input table
    EngineFlags flags;
    Format format = Format::text;
    QString reportFile;
    QVector<Sweep> sweeps;
    bool strict = false; // warnings of the physical check count as errors
};

// A bad command line: the message and status 2.
struct Usage {
    QString message;
};

// Reads the arguments; throws Usage for a bad command line.
Options parseOptions(const QStringList& arguments);

// The engine of a command-line name; throws Usage (with the nearest name) if
// there is none.
const Engine* engineArgument(const QString& name);
