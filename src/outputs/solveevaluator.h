#pragma once

#include "cycle/calcstate.h"
#include "outputs/solve.h"

#include <limits>
#include <memory>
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
    bool finite = false;                                     // the value is a number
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

    // Texts for the reasons: "pik = 12.5, m = 4", "P = 60000 N",
    // "Tt <= 1100 K (Tt = 1135.2 K)" for each limit missed at the point.
    QString where(const std::vector<double>& x) const;
    QString valueText(int result, double value) const;
    QString missedLimits(const SolvePoint& p) const;

private:
    const SolveSpec& s;
    const std::atomic<bool>* cancel;
    SolveProgressFunction progress;
    CalcState fresh; // the gas constants only: every point starts from it
    QList<double> inputs;
    int count = 0;
    std::unique_ptr<SolvePoint> bestPoint;
    std::unique_ptr<SolvePoint> leastViolatedPoint;
};

// Text of a number in a reason: seven significant digits.
QString solveNumber(double v);
