#include "outputs/solveevaluator.h"

#include "cycle/run.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// The scale of a limit's shortfall: the limit itself, or 1 for a limit of 0.
double limitScale(double limit) {
    return std::abs(limit) > 0 ? std::abs(limit) : 1.0;
}

} // namespace

QString solveNumber(double v) {
    if (!std::isfinite(v))
        return QCoreApplication::translate("Solve", "not finite");
    return QString::number(v, 'g', 7);
}

SolveEvaluator::SolveEvaluator(const SolveSpec& spec, const std::atomic<bool>* cancel,
                               SolveProgressFunction progress)
    : s(spec)
    , cancel(cancel)
    , progress(std::move(progress))
    , inputs(spec.base) {
    setGasConstants(fresh);
    while (inputs.size() < int(s.engine->inputs.size()))
        inputs << 0.0;
}

SolvePoint SolveEvaluator::at(std::vector<double> x) {
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw SearchStopped{SolveStatus::cancelled};
    if (count >= s.maxEvaluations)
        throw SearchStopped{SolveStatus::iterationLimit};
    for (int i = 0; i < dimensions(); ++i) {
        x[i] = std::clamp(x[i], from(i), to(i));
        inputs[s.vary[i].input] = x[i];
    }
    CalcState state = fresh;
    runEngine(*s.engine, state, inputs, s.flags);
    ++count;

    SolvePoint p;
    p.x = std::move(x);
    p.value = state.*(s.engine->results[std::size_t(s.result)].value);
    p.finite = std::isfinite(p.value);
    for (const SolveConstraint& c : s.constraints) {
        const double v = state.*(s.engine->results[std::size_t(c.result)].value);
        p.results.push_back(v);
        const double shortfall =
            std::isfinite(v) ? std::max(0.0, -c.margin(v)) / limitScale(c.limit) : HUGE_VAL;
        p.violation = std::max(p.violation, shortfall);
    }

    if (p.feasible() && (!bestPoint || merit(p) < merit(*bestPoint)))
        bestPoint = std::make_unique<SolvePoint>(p);
    if (p.finite && (!leastViolatedPoint || p.violation < leastViolatedPoint->violation))
        leastViolatedPoint = std::make_unique<SolvePoint>(p);
    if (progress)
        progress({count, p.finite ? p.value : std::nan(""),
                  bestPoint ? bestPoint->value : std::nan("")});
    return p;
}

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
        const QString unit = unitOfCaption(f.caption);
        parts << QStringLiteral("%1 = %2").arg(QLatin1String(f.stem), solveNumber(x[i])) +
                     (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    }
    return parts.join(QLatin1String(", "));
}

QString SolveEvaluator::valueText(int result, double value) const {
    const ResultField& r = s.engine->results[result];
    const QString unit = unitOfCaption(r.caption);
    return QStringLiteral("%1 = %2").arg(QLatin1String(r.stem), solveNumber(value)) +
           (unit.isEmpty() || !std::isfinite(value) ? QString() : QLatin1Char(' ') + unit);
}

QString SolveEvaluator::missedLimits(const SolvePoint& p) const {
    QStringList missed;
    for (int j = 0; j < s.constraints.size(); ++j) {
        const SolveConstraint& c = s.constraints[j];
        const double v = p.results[j];
        if (!std::isfinite(v) || c.margin(v) < 0)
            missed << QStringLiteral("%1 (%2)").arg(constraintText(*s.engine, c),
                                                    valueText(c.result, v));
    }
    return missed.join(QLatin1String(", "));
}
