/*
 * Checks a solve question and runs it. solveSpecProblems gathers every problem with the engine,
 * result, target, varied inputs, their ranges and the constraints. solve refuses a question with
 * any problem, marking it infeasible, and otherwise builds a SolveEvaluator and hands it to
 * seekGoal or findOptimum. When the search throws SearchStopped, the answer is built from the best
 * feasible point seen, or else from the least violated one.
 */
#include "outputs/solve.h"

#include "outputs/csvtable.h"
#include "outputs/goalseek.h"
#include "outputs/optimum.h"
#include "outputs/solveevaluator.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Solve", text);
}

// A result counts only when its index is in the engine's table and it has a caption;
// solveResultIndex keeps the same rule.
bool usableResult(const Engine& engine, int result) {
    return result >= 0 && result < int(engine.results.size()) &&
           engine.results[std::size_t(result)].caption;
}

} // namespace

// An unbounded low end starts at 0. Example: low −inf and high 1 give 0 to 1 and true; false when
// the high end is not finite or not above the start.
bool defaultSolveRange(const InputField& field, double& from, double& to) {
    from = std::isfinite(field.range.low) ? field.range.low : 0.0;
    to = field.range.high;
    return std::isfinite(to) && from < to;
}

int solveResultIndex(const Engine& engine, const QString& stem) {
    for (std::size_t i = 0; i < engine.results.size(); ++i)
        if (engine.results[i].caption && stem == QLatin1String(engine.results[i].stem))
            return int(i);
    return -1;
}

// Example form: "stem <= limit unit", with the limit converted to the chosen units and the unit
// left out when the caption has none.
QString constraintText(const Engine& engine, const SolveConstraint& constraint, UnitSystem units) {
    const ResultField& r = engine.results[std::size_t(constraint.result)];
    const QString unit = captionUnit(r.caption, r.quantity, units);
    return QStringLiteral("%1 %2 %3")
               .arg(QLatin1String(r.stem),
                    constraint.atMost ? QStringLiteral("<=") : QStringLiteral(">="),
                    solveNumber(toUnits(r.quantity, units, constraint.limit))) +
           (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

const char* solveStatusName(SolveStatus status) {
    switch (status) {
    case SolveStatus::converged:
        return "converged";
    case SolveStatus::noSignChange:
        return "no sign change";
    case SolveStatus::infeasible:
        return "infeasible";
    case SolveStatus::iterationLimit:
        return "iteration limit";
    case SolveStatus::cancelled:
        return "cancelled";
    }
    return "";
}

QStringList solveSpecProblems(const SolveSpec& spec) {
    QStringList problems;
    // Without an engine nothing else can be checked, so this is the only problem given.
    if (!spec.engine)
        return {tr("no engine")};
    const Engine& engine = *spec.engine;
    if (!usableResult(engine, spec.result))
        problems << tr("no result to solve for");
    if (spec.kind == SolveKind::goal && !std::isfinite(spec.target))
        problems << tr("the target is not a finite number");
    if (spec.vary.isEmpty())
        problems << tr("no input to vary");
    if (spec.kind == SolveKind::goal && spec.vary.size() > 1)
        problems << tr("a goal seek varies one input");
    for (int i = 0; i < spec.vary.size(); ++i) {
        const SolveVariable& v = spec.vary[i];
        // The checks below look up the field, so a bad index skips them.
        if (v.input < 0 || v.input >= int(engine.inputs.size())) {
            problems << tr("no such input to vary");
            continue;
        }
        const InputField& f = engine.inputs[std::size_t(v.input)];
        const QString name = solveName(spec, f.stem, f.caption);
        // A bound in the question's units; an unbounded end as -inf.
        const auto shown = [&](double si) {
            return std::isfinite(si) ? solveNumber(toUnits(f.quantity, spec.units, si))
                                     : QStringLiteral("-inf");
        };
        const QString unit = captionUnit(f.caption, f.quantity, spec.units);
        // A later duplicate is reported once for each earlier entry of the same input.
        for (int k = 0; k < i; ++k)
            if (spec.vary[k].input == v.input)
                problems << tr("%1 is varied twice").arg(name);
        // The range must be finite and run strictly upward; from equal to to is refused too.
        if (!std::isfinite(v.from) || !std::isfinite(v.to) || !(v.from < v.to))
            problems << tr("the range of %1 must run from a smaller to a larger finite number")
                            .arg(name);
        else if (v.from < f.range.low || v.to > f.range.high) {
            const InputRange accepted = rangeInUnits(f.range, f.quantity, spec.units);
            problems << tr("the range of %1, %2 to %3, goes beyond its accepted range (%4 to %5)")
                            .arg(name, shown(v.from), shown(v.to),
                                 std::isfinite(accepted.low) ? solveNumber(accepted.low)
                                                             : QStringLiteral("-inf"),
                                 solveNumber(accepted.high) +
                                     (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
        }
    }
    for (const SolveConstraint& c : spec.constraints) {
        if (!usableResult(engine, c.result))
            problems << tr("no such result to limit");
        else if (!std::isfinite(c.limit)) {
            const ResultField& r = engine.results[std::size_t(c.result)];
            problems << tr("the limit of %1 is not a finite number")
                            .arg(solveName(spec, r.stem, r.caption));
        }
    }
    // A search needs at least one cycle evaluation.
    if (spec.maxEvaluations < 1)
        problems << tr("no cycle evaluations allowed");
    return problems;
}

SolveAnswer solve(const SolveSpec& spec, const std::atomic<bool>* cancel,
                  const SolveProgressFunction& progress) {
    const QStringList problems = solveSpecProblems(spec);
    // A refused question runs no cycle: its answer keeps the base inputs and joins every problem
    // with "; ".
    if (!problems.isEmpty()) {
        SolveAnswer answer;
        answer.status = SolveStatus::infeasible;
        answer.reason = problems.join(QLatin1String("; "));
        answer.inputs = spec.base;
        return answer;
    }
    SolveEvaluator cycle(spec, cancel, progress);
    try {
        return spec.kind == SolveKind::goal ? seekGoal(cycle) : findOptimum(cycle);
    } catch (const SearchStopped& stop) {
        // A feasible best point comes first; without one, the point that breaks the constraints
        // least is reported.
        const SolvePoint* best = cycle.best() ? cycle.best() : cycle.leastViolated();
        const QString reason =
            stop.status == SolveStatus::cancelled
                ? tr("cancelled after %1 cycle evaluations").arg(cycle.evaluations())
                : tr("the iteration limit was reached (%1 cycle evaluations) before the search "
                     "converged")
                      .arg(cycle.evaluations());
        if (best)
            return cycle.answer(*best, stop.status, reason);
        // When no point was evaluated, the answer is built from an empty SolvePoint with the
        // status and reason.
        SolveAnswer answer = cycle.answer(SolvePoint{}, stop.status, reason);
        return answer;
    }
}
