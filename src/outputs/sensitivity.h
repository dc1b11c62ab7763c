#pragma once

#include "cycle/engine.h"
#include "cycle/units.h"

#include <QList>
#include <QString>
#include <QVector>

#include <atomic>
#include <string>

// The sensitivity of a design point: for each input that is not zero, the
// change in % of every result for a +1 % change of that input, by a central
// difference of ±0.5 %:
//
//     S = 100 · (R(x·1.005) − R(x·0.995)) / R(x)
//
// the other inputs and the flags as given. An input at a bound of its
// accepted range, where one of those steps would leave the range (an
// efficiency of 1), takes the one-sided difference of +1 % inside it:
//
//     S = 100 · (R(x) − R(x·0.99)) / R(x)     at the upper bound (backward)
//     S = 100 · (R(x·1.01) − R(x)) / R(x)     at the lower bound (forward)
//
// Widget-free, so that it runs in a worker thread; each of the 2·n + 1
// points is a Run on a fresh state.

constexpr double sensitivityStep = 0.005; // relative, either side

// How an input's row was differenced.
enum class SensitivityDifference { central, backward, forward };

// "central", "backward" or "forward", as the CSV and JSON forms write it.
const char* sensitivityDifferenceName(SensitivityDifference difference);

class Sensitivity {
public:
    Sensitivity(const Engine& engine, const QList<double>& inputs, EngineFlags flags);

    const Engine& engine() const { return *model; }
    const QList<double>& point() const { return base; }
    EngineFlags flags() const { return options; }
    // The inputs varied: indices into the engine's input table, those at 0 left out.
    const QVector<int>& inputs() const { return varied; }
    // The results, as the command line's columns.
    const QVector<const ResultField*>& results() const { return columns; }
    // The results at the point itself.
    double baseValue(int column) const { return baseValues.value(column); }
    // % of result `column` per +1 % of varied input `row`; NaN where either
    // step or the point itself gives no finite value, or the result is 0 there.
    double percent(int row, int column) const { return values[row * columns.size() + column]; }
    // How the row of varied input `row` was differenced; one-sided only at a
    // bound of the input's accepted range.
    SensitivityDifference difference(int row) const { return differences.value(row); }
    bool oneSided(int row) const { return difference(row) != SensitivityDifference::central; }
    bool anyOneSided() const;
    // "kpdk is at the upper bound of its range (1): one-sided difference, ...",
    // the input named by `name`, its bound in the system's units; empty for
    // a central row.
    QString oneSidedNote(int row, const QString& name, UnitSystem units = UnitSystem::si) const;
    // Whether every step was run (compute() may be cancelled).
    bool complete() const { return finished; }

    // Runs the point and both steps of every varied input; stops early once
    // `cancel` is set, `done` counting the Runs finished (of runCount()).
    bool compute(const std::atomic<bool>& cancel, std::atomic<int>& done);
    bool compute();
    int runCount() const { return 1 + 2 * varied.size(); }

    // The table as CSV: "input" then a column per result by its name (a %
    // has no unit), then "difference" (central, backward or forward), a row
    // per varied input; numbers as the command line writes them, empty where
    // not finite.
    std::string csv() const;
    // The same as tab-separated text for pasting into a spreadsheet.
    QString tabSeparated() const;

private:
    const Engine* model;
    QList<double> base;
    EngineFlags options;
    QVector<int> varied;
    QVector<const ResultField*> columns;
    QVector<double> baseValues;
    QVector<double> values; // row-major: varied input, result
    QVector<SensitivityDifference> differences;
    bool finished = false;
};

// The sensitivity from the two stepped results and the point's: NaN unless
// all three are finite and the point's is not 0.
double sensitivityPercent(double plus, double minus, double atPoint);
