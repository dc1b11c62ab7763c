#pragma once

#include "cycle/engine.h"
#include "cycle/findings.h"
#include "cycle/units.h"

#include <QIODevice>
#include <QList>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <string>
#include <vector>

// A parametric study: one engine run over a grid of one or two varied inputs
// around a base point. Widget-free, so that it runs in a worker thread; every
// point is a Run of its own, on a fresh calculation state.

// The k-th of `count` evenly spaced values from `from` to `to` (k from 0),
// as studies and the command line's sweeps take them: both ends exactly as
// given, steps exact where the span allows (0 to 11000 in 12: 0, 1000, ...),
// and no overflow anywhere between the largest numbers.
double gridValue(double from, double to, qint64 k, qint64 count);

struct StudyAxis {
    int input = 0; // index in the engine's input table
    double from = 0;
    double to = 0;
    int steps = 1; // values from `from` to `to`, both included
    double at(int k) const;
};

// The largest grid a study computes: the table, plot and memory stay usable.
constexpr int studyMaxSteps = 1000;
constexpr int studyMaxPoints = 250000;

struct StudySpec {
    const Engine* engine = nullptr;
    QList<double> base; // every input, in the engine's table order
    EngineFlags flags;
    QVector<StudyAxis> axes; // one or two; the last varies fastest

    int pointCount() const;
    // Index of the grid step of an axis at a point.
    int stepAt(int point, int axis) const;
    QList<double> inputsAt(int point) const;
};

// The default range of a varied input: a quarter either side of the base
// value, within the input's accepted range; from 0 up where the base is 0.
StudyAxis defaultAxis(const Engine& engine, int input, double base, int steps);

// Every result of every point of a study, filled by computeStudy().
class StudyResults {
public:
    explicit StudyResults(const StudySpec& spec);

    const StudySpec& spec() const { return grid; }
    const QVector<const ResultField*>& columns() const { return resultFields; }
    int pointCount() const { return points; }
    double result(int point, int column) const {
        return values[std::size_t(point) * std::size_t(resultFields.size()) + std::size_t(column)];
    }
    // The value of varied input `axis` at a point.
    double axisValue(int point, int axis) const;
    // The value of any input at a point.
    double inputAt(int point, int input) const;
    // The range messages of a point, as a single Run with its inputs gives them.
    QStringList messages(int point, UnitSystem units = UnitSystem::si) const;
    // The gravest finding of the physical check of a point.
    PointStatus status(int point) const { return statuses[std::size_t(point)]; }
    // The points of the grid with that status.
    int pointsWith(PointStatus status) const;
    // The findings of a point, as a single Run with its inputs gives them.
    Findings findings(int point) const;

    // Computes every point in grid order. Stops early once `cancel` is set;
    // `done` counts the points finished. Returns whether all were computed.
    bool compute(const std::atomic<bool>& cancel, std::atomic<int>& done);

    // The inputs out of their accepted ranges, once each, with the part of the
    // grid where they are: "Mp 2.5 … 3.5 (40 of 100 points) — <message>".
    // The values, units and messages of this and the forms below in the
    // system's units.
    QStringList rangeReport(UnitSystem units = UnitSystem::si) const;

    // The table in the command-line runner's CSV form; false when a write fails.
    bool writeCsv(QIODevice& out, UnitSystem units = UnitSystem::si) const;
    // The same columns as tab-separated text, for pasting into a spreadsheet.
    QString tabSeparated(UnitSystem units = UnitSystem::si) const;

private:
    StudySpec grid;
    QVector<const ResultField*> resultFields;
    int points = 0;
    std::vector<double> values; // point-major, one per result column
    // Per point, one flag per input: out of its accepted range.
    std::vector<bool> outOfRangeFlags;
    std::vector<PointStatus> statuses; // per point
    bool outOfRangeAt(int point, int input) const {
        return outOfRangeFlags[std::size_t(point) * grid.engine->inputs.size() +
                               std::size_t(input)];
    }
};
