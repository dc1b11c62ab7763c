#include "outputs/goalseek.h"

#include "outputs/solveevaluator.h"

#include <QCoreApplication>

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int scanIntervals = 32;       // of the range, when its ends do not bracket the target
constexpr int rescanIntervals = 16;     // of a bracket with a point that is not finite inside
constexpr int rescans = 4;              // of nested brackets before giving up
constexpr double goalMet = 1e-9;        // relative to the target
constexpr double bracketClosed = 1e-12; // relative to the input
constexpr double closeTo = 1e-13;       // where TOMS 748 stops, a little inside that
constexpr double jump = 1e-6;           // of the result's size: a larger miss at a closed bracket
constexpr std::uintmax_t maxIterations = 200;

QString tr(const char* text) {
    return QCoreApplication::translate("Solve", text);
}

struct Sample {
    SolvePoint p;
    double f = 0; // the result less the target
    double x() const { return p.x[0]; }
    bool finite() const { return p.finite; }
};

// Two samples with finite results on either side of the target (or at it).
bool crosses(const Sample& a, const Sample& b) {
    return a.finite() && b.finite() && ((a.f <= 0 && b.f >= 0) || (a.f >= 0 && b.f <= 0));
}

using Bracket = std::pair<Sample, Sample>;

struct NotFinite {
    double x;
};

class GoalSeek {
public:
    explicit GoalSeek(SolveEvaluator& cycle)
        : cycle(cycle)
        , spec(cycle.spec())
        , start(std::clamp(spec.base.value(spec.vary[0].input), cycle.from(0), cycle.to(0))) {}

    SolveAnswer run();

private:
    Sample sample(double x) {
        Sample s{cycle.at({x}), 0};
        s.f = s.p.value - spec.target;
        return s;
    }
    void keep(const Sample& s) {
        if (!best || std::abs(s.f) < std::abs(best->f))
            best = s;
    }
    double span() const { return cycle.to(0) - cycle.from(0); }
    bool closed(double a, double b, double tolerance) const {
        return b - a <= tolerance * std::max({std::abs(a), std::abs(b), span()});
    }
    std::optional<Bracket> bracketIn(const Sample& lo, const Sample& hi, int intervals);
    std::optional<Bracket> edgeBracket(Sample finite, Sample other);
    Bracket refine(const Bracket& bracket);
    SolveAnswer noCrossing(const Sample& lo, const Sample& hi) const;
    QString resultName() const {
        const ResultField& r = spec.engine->results[std::size_t(spec.result)];
        return solveName(spec, r.stem, r.caption);
    }
    QString input(double x) const { return cycle.where({x}); }
    // The result at a point that does not count: not finite, or broken.
    QString notUsable(const SolvePoint& p) const;
    // The two ends of a closed bracket with the digits that tell them apart.
    QString between(double a, double b) const;

    SolveEvaluator& cycle;
    const SolveSpec& spec;
    const double start;         // the input's value before the search: the nearest crossing wins
    std::optional<Sample> best; // of the refinement: the least miss of the target
};

// The bracket of the range: its ends, else the crossing between neighbouring
// samples nearest the start, else one at the edge of a region where the result
// is not finite.
std::optional<Bracket> GoalSeek::bracketIn(const Sample& lo, const Sample& hi, int intervals) {
    if (crosses(lo, hi))
        return Bracket{lo, hi};
    std::vector<Sample> samples{lo};
    for (int k = 1; k < intervals; ++k)
        samples.push_back(sample(lo.x() + (hi.x() - lo.x()) * k / intervals));
    samples.push_back(hi);

    std::vector<Bracket> found;
    for (std::size_t k = 0; k + 1 < samples.size(); ++k)
        if (crosses(samples[k], samples[k + 1]))
            found.push_back({samples[k], samples[k + 1]});
    const auto distance = [this](const Bracket& b) {
        return std::abs(0.5 * (b.first.x() + b.second.x()) - start);
    };
    const auto nearest = [&] {
        return *std::min_element(
            found.begin(), found.end(),
            [&](const Bracket& a, const Bracket& b) { return distance(a) < distance(b); });
    };
    if (!found.empty())
        return nearest();
    for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
        const Sample &a = samples[k], &b = samples[k + 1];
        if (a.finite() != b.finite())
            if (auto edge = a.finite() ? edgeBracket(a, b) : edgeBracket(b, a))
                found.push_back(*edge);
    }
    if (!found.empty())
        return nearest();
    return std::nullopt;
}

// Bisection between a finite and a non-finite sample towards the edge of the
// finite region, until a finite point crosses the target or the two meet.
std::optional<Bracket> GoalSeek::edgeBracket(Sample finite, Sample other) {
    while (!closed(std::min(finite.x(), other.x()), std::max(finite.x(), other.x()), closeTo)) {
        Sample mid = sample(0.5 * (finite.x() + other.x()));
        if (!mid.finite()) {
            other = std::move(mid);
        } else if (crosses(finite, mid)) {
            return finite.x() < mid.x() ? Bracket{finite, mid} : Bracket{mid, finite};
        } else {
            finite = std::move(mid);
        }
    }
    return std::nullopt;
}

// TOMS 748 in the bracket; returns the closed bracket and keeps the closest
// sample in `best`. A point inside that is not finite throws NotFinite.
Bracket GoalSeek::refine(const Bracket& bracket) {
    std::vector<Sample> seen{bracket.first, bracket.second};
    keep(bracket.first);
    keep(bracket.second);
    const auto f = [&](double x) {
        seen.push_back(sample(x));
        const Sample& s = seen.back();
        if (!s.finite())
            throw NotFinite{x};
        keep(s);
        // Met well inside the tolerance that is promised: stop here.
        return std::abs(s.f) <= 1e-3 * goalMet * std::abs(spec.target) ? 0.0 : s.f;
    };
    const auto tolerance = [this](double a, double b) { return closed(a, b, closeTo); };
    std::uintmax_t iterations = maxIterations;
    const auto ends =
        boost::math::tools::toms748_solve(f, bracket.first.x(), bracket.second.x(), bracket.first.f,
                                          bracket.second.f, tolerance, iterations);
    const auto at = [&](double x) {
        return *std::find_if(seen.begin(), seen.end(), [x](const Sample& s) { return s.x() == x; });
    };
    return {at(ends.first), at(ends.second)};
}

SolveAnswer GoalSeek::noCrossing(const Sample& lo, const Sample& hi) const {
    // Points with an error in the physical check do not count, and may be
    // where the target lies.
    const QString broken =
        cycle.sawBroken() ? tr("; points where the physical check finds an error do not count (%1)")
                                .arg(cycle.brokenText())
                          : QString();
    return cycle.answer(
        std::abs(lo.f) <= std::abs(hi.f) || !hi.finite() ? lo.p : hi.p, SolveStatus::noSignChange,
        tr("no sign change: %1 does not cross %2 from %3 to %4 (%5 at the one end, %6 at the "
           "other)")
                .arg(resultName(),
                     cycle.valueText(spec.result, spec.target).section(QLatin1String(" = "), 1),
                     cycle.where(lo.p.x), cycle.where(hi.p.x),
                     lo.p.finite ? cycle.valueText(spec.result, lo.p.value) : notUsable(lo.p),
                     hi.p.finite ? cycle.valueText(spec.result, hi.p.value) : notUsable(hi.p)) +
            broken);
}

QString GoalSeek::notUsable(const SolvePoint& p) const {
    return p.broken && std::isfinite(p.value) ? tr("an error in the physical check")
                                              : cycle.valueText(spec.result, p.value);
}

QString GoalSeek::between(double a, double b) const {
    const InputField& f = spec.engine->inputs[std::size_t(spec.vary[0].input)];
    const double shownA = toUnits(f.quantity, spec.units, a);
    const double shownB = toUnits(f.quantity, spec.units, b);
    int digits = 7;
    while (digits < 17 &&
           QString::number(shownA, 'g', digits) == QString::number(shownB, 'g', digits))
        ++digits;
    const QString unit = captionUnit(f.caption, f.quantity, spec.units);
    return tr("%1 = %2 and %3")
               .arg(solveName(spec, f.stem, f.caption), QString::number(shownA, 'g', digits),
                    QString::number(shownB, 'g', digits)) +
           (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

SolveAnswer GoalSeek::run() {
    const Sample lo = sample(cycle.from(0)), hi = sample(cycle.to(0));
    std::optional<Bracket> bracket = bracketIn(lo, hi, scanIntervals);
    if (!bracket && !cycle.leastViolated())
        return cycle.answer(
            lo.p, SolveStatus::infeasible,
            cycle.sawBroken()
                ? tr("no point from %1 to %2 passes the physical check (%3)")
                      .arg(cycle.where(lo.p.x), cycle.where(hi.p.x), cycle.brokenText())
                : tr("%1 is not finite anywhere from %2 to %3")
                      .arg(resultName(), cycle.where(lo.p.x), cycle.where(hi.p.x)));
    if (!bracket)
        return noCrossing(lo, hi);
    const double size = std::max({std::abs(spec.target), std::abs(bracket->first.p.value),
                                  std::abs(bracket->second.p.value)});
    std::optional<Bracket> closedBracket;
    for (int depth = 1; !closedBracket; ++depth) {
        try {
            closedBracket = refine(*bracket);
        } catch (const NotFinite& inside) {
            bracket = depth <= rescans ? bracketIn(bracket->first, bracket->second, rescanIntervals)
                                       : std::nullopt;
            if (!bracket)
                return cycle.answer(
                    best->p, SolveStatus::noSignChange,
                    cycle.sawBroken()
                        ? tr("no sign change of finite values: %1 crosses the target only where "
                             "it is not finite or the physical check finds an error (near %2; "
                             "%3)")
                              .arg(resultName(), input(inside.x), cycle.brokenText())
                        : tr("no sign change of finite values: %1 crosses the target only where "
                             "it is not finite (near %2)")
                              .arg(resultName(), input(inside.x)));
        }
    }

    const double a = closedBracket->first.x(), b = closedBracket->second.x();
    const bool met = std::abs(best->f) <= goalMet * std::abs(spec.target);
    if (!met && !closed(a, b, bracketClosed))
        throw SearchStopped{SolveStatus::iterationLimit};
    // A jump is where the bracket closed, not at the sample that came
    // nearest the target on the way.
    if (!met && std::abs(best->f) > jump * size) {
        const Sample& nearer = std::abs(closedBracket->first.f) <= std::abs(closedBracket->second.f)
                                   ? closedBracket->first
                                   : closedBracket->second;
        return cycle.answer(
            nearer.p, SolveStatus::noSignChange,
            tr("no sign change without a jump: %1 jumps across the target between %2 (%3 on the "
               "one side, %4 on the other)")
                .arg(resultName(), between(a, b),
                     cycle.valueText(spec.result, closedBracket->first.p.value),
                     cycle.valueText(spec.result, closedBracket->second.p.value)));
    }
    if (!best->p.feasible())
        return cycle.answer(best->p, SolveStatus::infeasible,
                            tr("the goal is met at %1, but not %2")
                                .arg(cycle.where(best->p.x), cycle.missedLimits(best->p)));
    return cycle.answer(best->p, SolveStatus::converged);
}

} // namespace

SolveAnswer seekGoal(SolveEvaluator& cycle) {
    return GoalSeek(cycle).run();
}
