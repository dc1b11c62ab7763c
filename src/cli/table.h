#pragma once

#include "cli/options.h"
#include "cli/writer.h"
#include "cycle/calcstate.h"
#include "cycle/entropy.h"
#include "cycle/run.h"
#include "outputs/csvtable.h"

#include <QList>
#include <QStringList>
#include <QVector>

#include <string>

// The runs of the command line in the chosen format: an aligned text block
// (or a row per point of a sweep, with its status), CSV rows with a header, or
// a JSON object per run and line. Each run's findings are as the physical
// check gave them (with --strict, warnings already made errors).
class RunTable {
public:
    RunTable(const Options& o, Writer& out);
    // The run is a search's answer: the columns "solution" and "evaluations"
    // (CSV) or the key "solution" (JSON) say how it was found. Before begin().
    void setSolution(const QString& status, int evaluations);
    void begin();
    void row(const CalcState& s, const QList<double>& inputs, const RunOutcome& outcome);

private:
    void textRow(const QList<double>& inputs, PointStatus status);
    void textBlock(const QList<double>& inputs);
    void json(const QList<double>& inputs, const RunOutcome& outcome);
    // The stations and the results of the row, in the run's units.
    void readRow(const CalcState& s);
    QString shown(int result) const; // a result's text as the text forms write it

    const Options& o;
    Writer& out;
    CsvTable csv;
    QVector<const ResultField*> results;
    QVector<double> values;           // of the row being written, in the run's units
    QVector<StationEntropy> stations; // with --stations, of the row being written
    std::string line;
    QString solutionStatus; // empty: not a search
    int solutionEvaluations = 0;
};

// The key "flags" of a run's JSON object, with its leading comma: the two
// switches and, in the real-gas model, "gas": the model, the fuel and the
// settings the engine takes, in the units given.
void writeFlagsJson(Writer& out, const Engine& engine, const EngineFlags& flags, UnitSystem units);

// The keys "status" and "findings" of a run's JSON object, each with its
// leading comma: the gravest finding and every finding's severity, place
// and message in the units given.
void writeFindingsJson(Writer& out, const Findings& findings, UnitSystem units);

// The inputs of an engine with their defaults, units and accepted ranges.
void listInputs(const Engine& engine, Writer& out, UnitSystem units = UnitSystem::si);
