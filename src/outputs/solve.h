#pragma once

#include "cycle/engine.h"
#include "cycle/units.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <limits>

// The inverse questions about one engine: which value of an input gives a
// result its target (goal seek), and which values of one or more inputs make
// a result least or greatest while other results keep within limits
// (optimum). Widget-free, so that a search runs in a worker thread; every
// point is a Run of its own with the property formulas called directly.

// An input that a search varies, from `from` to `to` (from < to).
struct SolveVariable {
    int input = 0; // index in the engine's input table
    double from = 0;
    double to = 0;
};

// A limit on a result: RESULT <= limit (atMost) or RESULT >= limit.
struct SolveConstraint {
    int result = 0; // index in the engine's result table
    bool atMost = true;
    double limit = 0;
    // How far a value lies inside the limit, in the result's unit: negative
    // when the limit is not met.
    double margin(double value) const { return atMost ? limit - value : value - limit; }
};

enum class SolveKind { goal, minimum, maximum };

struct SolveSpec {
    const Engine* engine = nullptr;
    QList<double> base; // every input, in table order; the varied ones start here
    EngineFlags flags;
    SolveKind kind = SolveKind::goal;
    int result = 0;              // the goal's or the objective's result, index in the result table
    double target = 0;           // the goal's value
    QVector<SolveVariable> vary; // one for a goal seek, one or more for an optimum
    // Limits on results: the optimum keeps within them, a goal seek's answer
    // must meet them.
    QVector<SolveConstraint> constraints;
    int maxEvaluations = 20000; // cycle evaluations before the search gives up
    // How the reasons of a failed search name values: in these units, and
    // inputs and results by their fields' symbols (as a window shows them) or
    // by their names (as the command line takes them).
    UnitSystem units = UnitSystem::si;
    bool symbols = false;
};

enum class SolveStatus {
    converged,
    noSignChange, // goal seek: the result does not cross its target in the range
    // The constraints cannot all be met, or no point gives a finite result
    // that passes the physical check.
    infeasible,
    iterationLimit, // the evaluations ran out first
    cancelled,
};

struct SolveAnswer {
    SolveStatus status = SolveStatus::cancelled;
    QString reason;       // why the search failed; empty when it converged
    QList<double> inputs; // every input at the answer, or at the best point found
    double value = std::numeric_limits<double>::quiet_NaN(); // the result there
    QVector<double> constraintValues;                        // each constraint's result there
    int evaluations = 0;                                     // cycle evaluations of the search
    bool converged() const { return status == SolveStatus::converged; }
};

// What a search reports after every cycle evaluation, from its own thread.
struct SolveProgress {
    int evaluations = 0;
    double value = 0; // the goal's or objective's result at this point; NaN where not finite
    // The best so far: the value closest to the target (goal seek) or the best
    // feasible value (optimum); NaN before there is one.
    double best = 0;
};
using SolveProgressFunction = std::function<void(const SolveProgress&)>;

// Answers a search. `cancel`, when set from another thread, stops it with the
// status cancelled. A spec with problems (solveSpecProblems) is not run.
SolveAnswer solve(const SolveSpec& spec, const std::atomic<bool>* cancel = nullptr,
                  const SolveProgressFunction& progress = {});

// The range a varied input takes when none is given: its accepted range, from
// 0 where that has no lower bound. False when it has no finite upper bound.
bool defaultSolveRange(const InputField& field, double& from, double& to);

// What keeps a spec from being searched (unknown names, ranges reversed or
// outside the accepted ones, a goal seek with other than one input, a value
// that is not finite), one text each; empty when it can run.
QStringList solveSpecProblems(const SolveSpec& spec);

// Index of the result of that name among those a search can use (the results
// with a field of their own), or -1.
int solveResultIndex(const Engine& engine, const QString& stem);

// "Tt <= 1100", with the result's unit where it has one: "Tt <= 1100 K".
// The limit in the system's units.
QString constraintText(const Engine& engine, const SolveConstraint& constraint,
                       UnitSystem units = UnitSystem::si);

// "converged", "no sign change", "infeasible", "iteration limit", "cancelled".
const char* solveStatusName(SolveStatus status);
