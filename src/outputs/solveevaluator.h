#pragma once

#include "cycle/calcstate.h"
#include "cycle/findings.h"
#include "outputs/solve.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

// The cycle as the searches see it: a function of the varied inputs that
// gives the goal's or objective's result and the constrained results, counts
// its evaluations, stops the search when it is cancelled or out of
// evaluations, and keeps the best points seen.

// A point of a search and what the cycle gave there.
struct SolvePoint {
    std::vector<double> x; // the varied inputs, in the order of SolveSpec::vary
    double value = std::numeric_limits<double>::quiet_NaN(); // the goal's or objective's result
    std::vector<double> results;                             // each constraint's result
    // The value is a number and the physical check found no error: a point
    // that can be an answer. A broken point (an error) never is, whatever
    // its numbers.
    bool finite = false;
    bool broken = false;
    // The worst shortfall of a constraint, relative to its limit: 0 when every
    // limit is met, infinite where a constrained result is not finite.
    double violation = 0;
    bool feasible() const { return finite && violation == 0; }
};

// Thrown through a search that has to stop: cancelled or out of evaluations.
struct SearchStopped {
    SolveStatus status;
};

class SolveEvaluator {
public:
    SolveEvaluator(const SolveSpec& spec, const std::atomic<bool>* cancel,
                   SolveProgressFunction progress);

    const SolveSpec& spec() const { return s; }
    int dimensions() const { return s.vary.size(); }
    double from(int i) const { return s.vary[i].from; }
    double to(int i) const { return s.vary[i].to; }

    // Runs the cycle with the varied inputs at x, each first held within its
    // range. Throws SearchStopped.
    SolvePoint at(std::vector<double> x);
    int evaluations() const { return count; }

    // The number a search makes small: the objective (negated for a maximum)
    // or, for a goal seek, the distance from the target.
    double merit(const SolvePoint& p) const;
    // The feasible point of least merit so far, or null.
    const SolvePoint* best() const { return bestPoint.get(); }
    // The point with a finite value and the least violation so far, or null.
    const SolvePoint* leastViolated() const { return leastViolatedPoint.get(); }

    // The answer at a point; every input of the engine, with the varied ones at x.
    SolveAnswer answer(const SolvePoint& p, SolveStatus status, const QString& reason = {}) const;

    // Texts for the reasons, in the question's units and names: "pik = 12.5, m = 4",
    // "P = 60000 N", "Tt <= 1100 K (Tt = 1135.2 K)" for each limit missed at
    // the point.
    QString where(const std::vector<double>& x) const;
    QString valueText(int result, double value) const;
    QString missedLimits(const SolvePoint& p) const;
    // Whether a point with a finite value had an error in the physical check,
    // and the first such error with where it was: "at Tg = 900 K: error at
    // the nozzle: ..." (worded only here, when a reason asks for it).
    bool sawBroken() const { return firstBroken.has_value(); }
    QString brokenText() const;

private:
    const SolveSpec& s;
    const std::atomic<bool>* cancel;
    SolveProgressFunction progress;
    CalcState fresh; // the gas constants only: every point starts from it
    QList<double> inputs;
    int count = 0;
    std::unique_ptr<SolvePoint> bestPoint;
    std::unique_ptr<SolvePoint> leastViolatedPoint;
    std::optional<Finding> firstBroken;
    std::vector<double> firstBrokenAt;
};

// Text of a number in a reason: seven significant digits.
QString solveNumber(double v);

// An input or result in a reason, as the question names it: its name ("pik") or
// its field's symbol ("π_c").
QString solveName(const SolveSpec& spec, const char* stem, const char* caption);
// "pik = 12.5", "T_g = 2160 °R": a value (SI) named, in the question's units.
QString solveValue(const SolveSpec& spec, const char* stem, const char* caption, Quantity quantity,
                   double si);
