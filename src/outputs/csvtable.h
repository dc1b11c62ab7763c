#pragma once

#include "cycle/engine.h"
#include "cycle/findings.h"
#include "cycle/units.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <string>
#include <vector>

// The CSV form of runs of one engine, shared by the command-line runner and
// the parametric study: a header row of "name (unit)" cells, inputs first in
// table order, then the results, then "status" (ok, warning or error: the
// gravest finding of the physical check) and "messages" (of the inputs out
// of range); one row per run.

// A CSV cell, quoted where the text holds a comma, a quote or a line break.
std::string csvCell(const QString& text);

// "name (unit)", or the name alone where the caption has no unit; the unit
// in the system's units.
QString columnName(const char* stem, const char* caption, Quantity quantity = Quantity::none,
                   UnitSystem units = UnitSystem::si);

// The results of an engine, without those written back into an input field.
QVector<const ResultField*> resultColumns(const Engine& engine);

class CsvTable {
public:
    explicit CsvTable(const Engine& engine);

    const QVector<const ResultField*>& results() const { return columns; }
    // The units the header names (the rows' values are already in them).
    void setUnits(UnitSystem system) { units = system; }
    // Columns of further values between the results and "messages".
    void setExtraColumns(const QStringList& names) { extraNames = names; }
    void appendHeader(std::string& out) const;
    // results: one value per entry of results(), in that order; extra: one
    // per extra column.
    void appendRow(std::string& out, const QList<double>& inputs, const double* results,
                   PointStatus status, const QStringList& messages,
                   const QVector<double>& extra = {});

private:
    struct InputCell {
        double value = 0;
        std::string text; // with its comma
    };

    const Engine& engine;
    QVector<const ResultField*> columns;
    QStringList extraNames;
    UnitSystem units = UnitSystem::si;
    std::vector<InputCell> inputCells; // a sweep changes few inputs; the others keep their text
};
