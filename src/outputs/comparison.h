#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/units.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>

// Kept reference points and their changes against the point on screen, for
// the compare panel and its exports. Widget-free.

// A Run kept for comparison under a name: its inputs as typed, the flags and
// the state right after it (results and station values).
struct KeptPoint {
    QString name;
    const Engine* engine = nullptr;
    QStringList texts;    // the inputs as typed, in SI
    QList<double> inputs; // as the Run read them
    EngineFlags flags;
    CalcState state;

    double result(const ResultField& r) const { return state.*(r.value); }
};

// A kept point made again from its inputs and flags alone (as a design file
// holds it): the Run is repeated on a fresh state.
KeptPoint keptPointOf(const QString& name, const Engine& engine, const QStringList& texts,
                      EngineFlags flags);

// The change from a reference value to the current one: absolute, and in % of
// the reference's magnitude; NaN where either is not finite (and the % also
// where the reference is 0).
double change(double current, double reference);
double changePercent(double current, double reference);

// The inputs whose values differ between two points of one engine, each as
// "pik 6.4 → 8" (the reference first); a flag that the engine reads and that
// differs as "nozzle converging → converging-diverging".
// The values are written in `units`.
QStringList differingInputs(const KeptPoint& reference, const QList<double>& inputs,
                            EngineFlags flags, UnitSystem units = UnitSystem::si);

// Kept points per engine, up to maxPerEngine each, in the order kept.
class KeptPoints {
public:
    static constexpr int maxPerEngine = 8;

    QVector<KeptPoint> of(const Engine& engine) const;
    int count(const Engine& engine) const;
    bool isEmpty() const { return points.isEmpty(); }
    const QVector<KeptPoint>& all() const { return points; }
    // False (nothing kept) when the engine has its maximum already.
    bool keep(const KeptPoint& point);
    // The i-th point of the engine.
    void rename(const Engine& engine, int i, const QString& name);
    void remove(const Engine& engine, int i);
    void clear() { points.clear(); }
    // A name not used by the engine's points: "Reference 1", "Reference 2", ...
    QString freeName(const Engine& engine, const QString& stem) const;

private:
    int indexOf(const Engine& engine, int i) const;
    QVector<KeptPoint> points;
};

// The comparison table of one engine: a row per result (name, unit, current
// value), then per kept point its value, change and change in %. `current`
// null: no current Run (the current cells empty). Values, changes and units
// in `units`.
struct ComparisonTable {
    QStringList header;
    QVector<QStringList> rows;
};
ComparisonTable comparisonTable(const Engine& engine, const CalcState* current,
                                const QVector<KeptPoint>& kept, UnitSystem units = UnitSystem::si);
// The table as CSV (numbers as the command-line runner writes them) and as
// tab-separated text.
std::string comparisonCsv(const ComparisonTable& table);
QString comparisonTabSeparated(const ComparisonTable& table);
