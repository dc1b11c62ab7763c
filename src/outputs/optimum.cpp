#include "outputs/optimum.h"

#include "outputs/solveevaluator.h"

#include <QCoreApplication>

#include <boost/math/tools/minima.hpp>
#include <nlopt.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double stepFraction = 1e-3; // of an input: the step of the final search
constexpr double gain = 1e-6;         // relative: the least improvement that counts
constexpr int brentBits = 26;         // half of a double's digits: all a minimum can resolve
constexpr std::uintmax_t brentIterations = 200;
constexpr int localStarts = 3;         // best samples that COBYLA starts from
constexpr int cobylaEvaluations = 500; // per start
constexpr int maxSamples = 1000;       // a grid larger than this gives way to a Halton set
constexpr double penaltyCap = 1e3;     // of the relative violation in a penalised objective

QString tr(const char* text) {
    return QCoreApplication::translate("Solve", text);
}

// Samples per input of the starting grid: fewer the more inputs vary.
int gridSteps(int dimensions) {
    switch (dimensions) {
    case 1:
        return 33;
    case 2:
        return 11;
    case 3:
        return 7;
    case 4:
        return 5;
    default:
        return 3;
    }
}

// The k-th point of the Halton sequence in [0, 1]^n, a well-spread set of
// points in any number of dimensions.
std::vector<double> halton(int k, int dimensions) {
    static constexpr int primes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                     43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};
    std::vector<double> u(static_cast<std::size_t>(dimensions));
    for (int d = 0; d < dimensions; ++d) {
        const int base = primes[d % int(std::size(primes))];
        double f = 1, r = 0;
        for (int i = k; i > 0; i /= base) {
            f /= base;
            r += f * (i % base);
        }
        u[d] = r;
    }
    return u;
}

// Thrown through Brent's method once a search for a feasible point has one.
struct FeasibleFound {};

class Optimum {
public:
    explicit Optimum(SolveEvaluator& cycle)
        : cycle(cycle)
        , spec(cycle.spec())
        , n(cycle.dimensions()) {}

    SolveAnswer run();

private:
    std::vector<double> toInputs(const double* u) const {
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            x[i] = cycle.from(i) + u[i] * (cycle.to(i) - cycle.from(i));
        return x;
    }
    std::vector<double> toUnit(const std::vector<double>& x) const {
        std::vector<double> u(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            u[i] = (x[i] - cycle.from(i)) / (cycle.to(i) - cycle.from(i));
        return u;
    }
    // Feasible points by their merit, then finite ones by their violation.
    bool ranksBefore(const SolvePoint& a, const SolvePoint& b) const {
        if (a.feasible() != b.feasible())
            return a.feasible();
        if (a.feasible())
            return cycle.merit(a) < cycle.merit(b);
        if (a.finite != b.finite)
            return a.finite;
        return a.violation < b.violation;
    }
    // A number for Brent's method: the merit where feasible, else more than
    // any sample's merit, growing with the violation.
    double penalised(const SolvePoint& p) const {
        if (p.feasible())
            return cycle.merit(p);
        const double excess = p.finite ? std::min(p.violation, penaltyCap) : penaltyCap;
        return worstMerit + (std::abs(worstMerit) + 1) * (1 + excess);
    }
    bool improves(const SolvePoint& q, const SolvePoint& p) const {
        const double m = cycle.merit(p);
        return q.feasible() && cycle.merit(q) < m - gain * std::abs(m);
    }

    void sample();
    void lineSearch();
    void cobyla(SolvePoint start, bool toFeasible);
    QString ranges() const;
    SolvePoint polish(SolvePoint p);
    SolveAnswer failure() const;

    SolveEvaluator& cycle;
    const SolveSpec& spec;
    const int n;
    std::vector<SolvePoint> samples;
    double spacing = 0;    // of the grid, in the unit cube
    double worstMerit = 0; // of the samples with a finite value: penalties lie above it
};

// The starting samples: a grid over the ranges (a Halton set where a grid
// would be too large) and the inputs' values before the search.
void Optimum::sample() {
    const int k = gridSteps(n);
    const double points = std::pow(double(k), double(n));
    spacing = 1.0 / (k - 1);
    std::vector<double> u(static_cast<std::size_t>(n));
    if (points <= maxSamples) {
        for (int index = 0; index < int(points); ++index) {
            for (int i = 0, rest = index; i < n; ++i, rest /= k)
                u[i] = double(rest % k) / (k - 1);
            samples.push_back(cycle.at(toInputs(u.data())));
        }
    } else {
        spacing = std::pow(double(maxSamples), -1.0 / n);
        for (int index = 1; index <= maxSamples; ++index)
            samples.push_back(cycle.at(toInputs(halton(index, n).data())));
    }
    std::vector<double> start(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        start[i] = spec.base.value(spec.vary[i].input);
    samples.push_back(cycle.at(start));

    std::sort(samples.begin(), samples.end(),
              [this](const SolvePoint& a, const SolvePoint& b) { return ranksBefore(a, b); });
    worstMerit = 0;
    bool first = true;
    for (const SolvePoint& p : samples)
        if (p.finite && (first || cycle.merit(p) > worstMerit)) {
            worstMerit = cycle.merit(p);
            first = false;
        }
}

// One input: Brent's method between the neighbours of the best sample; where
// no sample is feasible, first towards the least violation.
void Optimum::lineSearch() {
    const auto around = [this](double x) {
        const double h = spacing * (cycle.to(0) - cycle.from(0));
        return std::pair{std::max(cycle.from(0), x - h), std::min(cycle.to(0), x + h)};
    };
    if (!cycle.best()) {
        const auto [a, b] = around(cycle.leastViolated()->x[0]);
        try {
            std::uintmax_t iterations = brentIterations;
            boost::math::tools::brent_find_minima(
                [this](double x) {
                    const SolvePoint p = cycle.at({x});
                    if (p.feasible())
                        throw FeasibleFound{};
                    return p.finite ? p.violation : HUGE_VAL;
                },
                a, b, brentBits, iterations);
        } catch (const FeasibleFound&) {
        }
        if (!cycle.best())
            return;
    }
    const auto [a, b] = around(cycle.best()->x[0]);
    std::uintmax_t iterations = brentIterations;
    boost::math::tools::brent_find_minima([this](double x) { return penalised(cycle.at({x})); }, a,
                                          b, brentBits, iterations);
}

// Several inputs: COBYLA in the unit cube of the ranges, the objective scaled
// by its size at the start and each limit by its own size. With `toFeasible`
// it looks for any point that meets every limit instead.
void Optimum::cobyla(SolvePoint start, bool toFeasible) {
    struct Problem {
        Optimum* self;
        bool toFeasible;
        double scale;
        std::vector<double> lastU;
        std::optional<SolvePoint> last;
        std::optional<SearchStopped> stopped;

        const SolvePoint& at(unsigned dimensions, const double* u) {
            if (!last || !std::equal(u, u + dimensions, lastU.begin())) {
                try {
                    last = self->cycle.at(self->toInputs(u));
                } catch (const SearchStopped& s) {
                    stopped = s;
                    throw nlopt::forced_stop();
                }
                lastU.assign(u, u + dimensions);
            }
            if (toFeasible && last->feasible())
                throw nlopt::forced_stop();
            return *last;
        }
    };
    struct Limit {
        Problem* problem;
        int index;
    };

    const double startMerit = cycle.merit(start);
    Problem problem{
        this, toFeasible,   start.finite && startMerit != 0 ? std::abs(startMerit) : 1.0,
        {},   std::nullopt, std::nullopt};
    nlopt::opt opt(nlopt::LN_COBYLA, unsigned(n));
    opt.set_lower_bounds(0.0);
    opt.set_upper_bounds(1.0);
    opt.set_initial_step(0.5 * spacing);
    opt.set_xtol_abs(1e-10);
    opt.set_ftol_rel(1e-14);
    opt.set_maxeval(cobylaEvaluations);

    std::vector<Limit> limits;
    if (toFeasible) {
        // The sum of the squared relative shortfalls; 0 where every limit is met.
        opt.set_min_objective(
            [](unsigned dimensions, const double* u, double*, void* data) {
                auto* problem = static_cast<Problem*>(data);
                const SolvePoint& p = problem->at(dimensions, u);
                if (!p.finite)
                    return penaltyCap * penaltyCap;
                double sum = 0;
                const QVector<SolveConstraint>& constraints = problem->self->spec.constraints;
                for (int j = 0; j < constraints.size(); ++j) {
                    const double v = p.results[j];
                    const double limit = constraints[j].limit;
                    const double shortfall = std::isfinite(v)
                                                 ? std::max(0.0, -constraints[j].margin(v)) /
                                                       (limit != 0 ? std::abs(limit) : 1.0)
                                                 : penaltyCap;
                    sum += shortfall * shortfall;
                }
                return sum;
            },
            &problem);
    } else {
        opt.set_min_objective(
            [](unsigned dimensions, const double* u, double*, void* data) {
                auto* problem = static_cast<Problem*>(data);
                const SolvePoint& p = problem->at(dimensions, u);
                if (!p.finite)
                    return problem->self->worstMerit / problem->scale + 1;
                return problem->self->cycle.merit(p) / problem->scale;
            },
            &problem);
        limits.reserve(std::size_t(spec.constraints.size()));
        for (int j = 0; j < spec.constraints.size(); ++j)
            limits.push_back({&problem, j});
        for (Limit& limit : limits)
            opt.add_inequality_constraint(
                [](unsigned dimensions, const double* u, double*, void* data) {
                    auto* l = static_cast<Limit*>(data);
                    const SolvePoint& p = l->problem->at(dimensions, u);
                    const SolveConstraint& c = l->problem->self->spec.constraints[l->index];
                    const double v = p.results[std::size_t(l->index)];
                    return std::isfinite(v)
                               ? -c.margin(v) / (c.limit != 0 ? std::abs(c.limit) : 1.0)
                               : 1.0;
                },
                &limit, 0.0);
    }

    std::vector<double> u = toUnit(start.x);
    double minimum = 0;
    try {
        opt.optimize(u, minimum);
    } catch (const nlopt::forced_stop&) {
        if (problem.stopped)
            throw *problem.stopped;
    } catch (const std::exception&) {
        // A failure of the method (rounding, say) leaves the points seen so far.
    }
}

// Steps of 0.1 % of one input at a time, within the ranges, while one improves
// the merit by more than the least gain; a step that does goes on doubling.
// After each round that moved, the whole move is repeated and doubled while
// it gains (a pattern move, which follows a valley across the axes).
SolvePoint Optimum::polish(SolvePoint p) {
    const auto tryStep = [this](SolvePoint& from, std::vector<double> x) {
        if (x == from.x)
            return false;
        SolvePoint q = cycle.at(std::move(x));
        if (!improves(q, from))
            return false;
        from = std::move(q);
        return true;
    };
    for (bool moved = true; moved;) {
        moved = false;
        const std::vector<double> roundStart = p.x;
        for (int i = 0; i < n; ++i)
            for (const double direction : {1.0, -1.0}) {
                double step =
                    stepFraction * (p.x[i] != 0 ? std::abs(p.x[i]) : cycle.to(i) - cycle.from(i));
                for (;; step *= 2) {
                    std::vector<double> x = p.x;
                    x[i] = std::clamp(x[i] + direction * step, cycle.from(i), cycle.to(i));
                    if (!tryStep(p, std::move(x)))
                        break;
                    moved = true;
                }
            }
        if (!moved || n == 1)
            continue;
        std::vector<double> move(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            move[i] = p.x[i] - roundStart[i];
        for (;;) {
            std::vector<double> x = p.x;
            for (int i = 0; i < n; ++i)
                x[i] = std::clamp(x[i] + move[i], cycle.from(i), cycle.to(i));
            if (!tryStep(p, std::move(x)))
                break;
            for (double& m : move)
                m *= 2;
        }
    }
    return p;
}

// "pik from 1 to 50, m from 1 to 20", in the question's units and names.
QString Optimum::ranges() const {
    QStringList parts;
    for (int i = 0; i < n; ++i) {
        const InputField& f = spec.engine->inputs[std::size_t(spec.vary[i].input)];
        const QString unit = captionUnit(f.caption, f.quantity, spec.units);
        parts << tr("%1 from %2 to %3")
                         .arg(solveName(spec, f.stem, f.caption),
                              solveNumber(toUnits(f.quantity, spec.units, cycle.from(i))),
                              solveNumber(toUnits(f.quantity, spec.units, cycle.to(i)))) +
                     (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    }
    return parts.join(QLatin1String(", "));
}

SolveAnswer Optimum::failure() const {
    const ResultField& r = spec.engine->results[std::size_t(spec.result)];
    const SolvePoint* nearest = cycle.leastViolated();
    if (!nearest && cycle.sawBroken())
        return cycle.answer(samples.front(), SolveStatus::infeasible,
                            tr("no point in the ranges (%1) passes the physical check (%2)")
                                .arg(ranges(), cycle.brokenText()));
    if (!nearest)
        return cycle.answer(samples.front(), SolveStatus::infeasible,
                            tr("%1 is not finite anywhere in the ranges (%2)")
                                .arg(solveName(spec, r.stem, r.caption), ranges()));
    return cycle.answer(*nearest, SolveStatus::infeasible,
                        tr("the constraints cannot all be met: the point nearest to them, %1, "
                           "misses %2")
                            .arg(cycle.where(nearest->x), cycle.missedLimits(*nearest)));
}

SolveAnswer Optimum::run() {
    sample();
    if (!cycle.leastViolated())
        return failure();
    if (n == 1) {
        lineSearch();
    } else {
        for (int k = 0; k < localStarts && k < int(samples.size()); ++k)
            if (k == 0 || samples[k].feasible())
                cobyla(samples[k], false);
        if (!cycle.best()) {
            cobyla(*cycle.leastViolated(), true);
            if (cycle.best())
                cobyla(*cycle.best(), false);
        }
    }
    if (!cycle.best())
        return failure();
    return cycle.answer(polish(*cycle.best()), SolveStatus::converged);
}

} // namespace

SolveAnswer findOptimum(SolveEvaluator& cycle) {
    return Optimum(cycle).run();
}
