/*
 * Turns a search's trial points into cycle runs and keeps what the search and its failure reasons
 * need. Each call to at holds the varied inputs within their ranges, writes them into one reused
 * input list, runs the engine from a copy of the gas-constant state and scores the constraints. It
 * counts evaluations, throws SearchStopped on cancel or once maxEvaluations runs are done, and
 * tracks the best feasible point, the least violated finite point and the first broken one.
 * answer, where, valueText, missedLimits and brokenText then word a point in the spec's units and
 * names.
 */
#include "outputs/solveevaluator.h"

#include "cycle/run.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// The scale of a limit's shortfall: the limit itself, or 1 for a limit of 0.
double limitScale(double limit) {
    // A relative shortfall lets limits of different sizes be compared: with Tt <= 1100 and Tt =
    // 1135, the margin is -35 and the shortfall is 35 / 1100, about 0.032; a limit of 0 leaves the
    // shortfall absolute.
    return std::abs(limit) > 0 ? std::abs(limit) : 1.0;
}

} // namespace

QString solveNumber(double v) {
    if (!std::isfinite(v))
        return QCoreApplication::translate("Solve", "not finite");
    return QString::number(v, 'g', 7);
}

QString solveName(const SolveSpec& spec, const char* stem, const char* caption) {
    if (!spec.symbols || !caption)
        return QLatin1String(stem);
    // The caption before its unit, translated as the window shows it.
    QString symbol = QCoreApplication::translate("MainWindow", caption);
    // Only the text before the last ", " is kept, so a caption without one stays whole; simplified
    // then trims and collapses whitespace.
    const int comma = symbol.lastIndexOf(QLatin1String(", "));
    if (comma >= 0)
        symbol.truncate(comma);
    return symbol.simplified();
}

QString solveValue(const SolveSpec& spec, const char* stem, const char* caption, Quantity quantity,
                   double si) {
    // The unit is left off when the value is not finite, since solveNumber then prints words, not
    // a number.
    const QString unit = captionUnit(caption, quantity, spec.units);
    return QStringLiteral("%1 = %2").arg(solveName(spec, stem, caption),
                                         solveNumber(toUnits(quantity, spec.units, si))) +
           (unit.isEmpty() || !std::isfinite(si) ? QString() : QLatin1Char(' ') + unit);
}

SolveEvaluator::SolveEvaluator(const SolveSpec& spec, const std::atomic<bool>* cancel,
                               SolveProgressFunction progress)
    : s(spec)
    , cancel(cancel)
    , progress(std::move(progress))
    , inputs(spec.base) {
    // The gas constants are set once here; every point copies this state, so nothing from one run
    // carries into the next.
    setGasConstants(fresh);
    // A short base is padded with zeros so that any varied input's index can be written.
    while (inputs.size() < int(s.engine->inputs.size()))
        inputs << 0.0;
}

SolvePoint SolveEvaluator::at(std::vector<double> x) {
    // Both stops are checked before the run and count grows only after it, so at most
    // maxEvaluations runs happen; the throw unwinds through whatever search is calling.
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw SearchStopped{SolveStatus::cancelled};
    if (count >= s.maxEvaluations)
        throw SearchStopped{SolveStatus::iterationLimit};
    for (int i = 0; i < dimensions(); ++i) {
        // Clamping writes back into x, so the returned point, and any best point kept from it,
        // holds the values actually run.
        x[i] = std::clamp(x[i], from(i), to(i));
        inputs[s.vary[i].input] = x[i];
    }
    CalcState state = fresh;
    // The findings' status only: their words are wanted for a reason at most.
    const RunOutcome outcome = runEngine(*s.engine, state, inputs, s.flags);
    ++count;

    SolvePoint p;
    p.x = std::move(x);
    p.value = state.*(s.engine->results[std::size_t(s.result)].value);
    p.broken = pointStatus(outcome.findings) == PointStatus::error;
    p.finite = std::isfinite(p.value) && !p.broken;
    // Only the first broken point with a finite value is kept; later ones never replace it.
    if (p.broken && std::isfinite(p.value) && !firstBroken) {
        firstBroken = outcome.findings.first();
        firstBrokenAt = p.x;
    }
    for (const SolveConstraint& c : s.constraints) {
        const double v = state.*(s.engine->results[std::size_t(c.result)].value);
        p.results.push_back(v);
        const double shortfall =
            std::isfinite(v) ? std::max(0.0, -c.margin(v)) / limitScale(c.limit) : HUGE_VAL;
        p.violation = std::max(p.violation, shortfall);
    }

    // The strict comparison keeps the earlier point when two have equal merit.
    if (p.feasible() && (!bestPoint || merit(p) < merit(*bestPoint)))
        bestPoint = std::make_unique<SolvePoint>(p);
    if (p.finite && (!leastViolatedPoint || p.violation < leastViolatedPoint->violation))
        leastViolatedPoint = std::make_unique<SolvePoint>(p);
    if (progress)
        progress({count, p.finite ? p.value : std::nan(""),
                  bestPoint ? bestPoint->value : std::nan("")});
    return p;
}

// Smaller is always better: a goal seek for 100 scores a value of 97 as 3, and a maximum is
// negated so one minimising search serves all three kinds.
double SolveEvaluator::merit(const SolvePoint& p) const {
    switch (s.kind) {
    case SolveKind::goal:
        return std::abs(p.value - s.target);
    case SolveKind::minimum:
        return p.value;
    case SolveKind::maximum:
        return -p.value;
    }
    return p.value;
}

SolveAnswer SolveEvaluator::answer(const SolvePoint& p, SolveStatus status,
                                   const QString& reason) const {
    SolveAnswer a;
    a.status = status;
    a.reason = reason;
    // The answer starts from the spec's base rather than the reused input list, which holds the
    // last point run, not necessarily p.
    a.inputs = s.base;
    while (a.inputs.size() < int(s.engine->inputs.size()))
        a.inputs << 0.0;
    for (int i = 0; i < dimensions() && std::size_t(i) < p.x.size(); ++i)
        a.inputs[s.vary[i].input] = p.x[i];
    a.value = p.value;
    for (const double v : p.results)
        a.constraintValues << v;
    a.evaluations = count;
    return a;
}

QString SolveEvaluator::where(const std::vector<double>& x) const {
    QStringList parts;
    for (int i = 0; i < dimensions() && std::size_t(i) < x.size(); ++i) {
        const InputField& f = s.engine->inputs[std::size_t(s.vary[i].input)];
        parts << solveValue(s, f.stem, f.caption, f.quantity, x[i]);
    }
    return parts.join(QLatin1String(", "));
}

QString SolveEvaluator::valueText(int result, double value) const {
    const ResultField& r = s.engine->results[result];
    return solveValue(s, r.stem, r.caption, r.quantity, value);
}

QString SolveEvaluator::missedLimits(const SolvePoint& p) const {
    QStringList missed;
    for (int j = 0; j < s.constraints.size(); ++j) {
        const SolveConstraint& c = s.constraints[j];
        const ResultField& r = s.engine->results[std::size_t(c.result)];
        // p.results is indexed like s.constraints, so p has to come from at with this same spec.
        const double v = p.results[j];
        if (!std::isfinite(v) || c.margin(v) < 0)
            missed << QStringLiteral("%1 %2 %3 (%4)")
                          .arg(solveName(s, r.stem, r.caption),
                               c.atMost ? QStringLiteral("<=") : QStringLiteral(">="),
                               valueText(c.result, c.limit).section(QLatin1String(" = "), 1),
                               valueText(c.result, v));
    }
    return missed.join(QLatin1String(", "));
}

QString SolveEvaluator::brokenText() const {
    if (!firstBroken)
        return QString();
    return QCoreApplication::translate("Solve", "at %1: %2")
        .arg(where(firstBrokenAt), findingLine(*firstBroken, s.units));
}
