// Goal seeks and optima at the engine level, without a window: every answer
// is checked against a brute-force scan of the same cycle and by Runs of its
// own at the answer; searches that cannot succeed say why; points where a
// result is not finite, cancelling and the evaluation limit.
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "enginetests.h"
#include "outputs/solve.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Wraps inputIndex so that an unknown stem aborts the run through qFatal instead of giving -1,
// which the helpers below would use as a list index.
int inputOf(const Engine& engine, const QString& stem) {
    const int i = inputIndex(engine, stem);
    if (i < 0)
        qFatal("%s has no input %s", engine.id, qPrintable(stem));
    return i;
}

// Does the same for results, through solveResultIndex.
int resultOf(const Engine& engine, const QString& stem) {
    const int i = solveResultIndex(engine, stem);
    if (i < 0)
        qFatal("%s has no result %s", engine.id, qPrintable(stem));
    return i;
}

// "pik" for the input's own range, "pik=5:20" for a range given.
SolveVariable variableOf(const Engine& engine, const QString& text) {
    // The range starts as the input's own, taken from defaultSolveRange, and is replaced only when
    // the text has '='.
    SolveVariable v;
    v.input = inputOf(engine, text.section(QLatin1Char('='), 0, 0));
    defaultSolveRange(engine.inputs[std::size_t(v.input)], v.from, v.to);
    if (text.contains(QLatin1Char('='))) {
        // For "pik=5:20", the text between '=' and ':' gives from = 5, and the text after the
        // first ':' gives to = 20.
        v.from = text.section(QLatin1Char('='), 1).section(QLatin1Char(':'), 0, 0).toDouble();
        v.to = text.section(QLatin1Char(':'), 1).toDouble();
    }
    return v;
}

// "Tt<=1100" or "P>=50000".
SolveConstraint constraintOf(const Engine& engine, const QString& text) {
    // A text containing "<=" is an upper limit and any other is read as ">=": "Tt<=1100" splits
    // into Tt and 1100, and "P>=50000" into P and 50000.
    const bool atMost = text.contains(QLatin1String("<="));
    const QStringList parts = text.split(atMost ? QLatin1String("<=") : QLatin1String(">="));
    // The braces give the result's index, whether the limit is an upper one, and the bound.
    return {resultOf(engine, parts[0]), atMost, parts[1].toDouble()};
}

// The engine's defaults with "NAME=VALUE ..." changed.
QList<double> baseOf(const Engine& engine, const QString& changes) {
    QList<double> inputs = defaultInputs(engine);
    // Splits at blanks and skips empty parts, so an empty string leaves the defaults and doubled
    // blanks do no harm.
    for (const QString& c : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        inputs[inputOf(engine, c.section(QLatin1Char('='), 0, 0))] =
            c.section(QLatin1Char('='), 1).toDouble();
    return inputs;
}

// Builds the question the solver gets: base inputs, kind, result, and the varied inputs and limits
// in the order given. The flags stay default, and the caller sets a goal's target afterwards.
SolveSpec specOf(const QString& id, SolveKind kind, const QString& result, const QStringList& vary,
                 const QStringList& constraints = {}, const QString& changes = {}) {
    const Engine& engine = engineOf(id);
    SolveSpec spec;
    spec.engine = &engine;
    spec.base = baseOf(engine, changes);
    spec.kind = kind;
    spec.result = resultOf(engine, result);
    for (const QString& v : vary)
        spec.vary << variableOf(engine, v);
    for (const QString& c : constraints)
        spec.constraints << constraintOf(engine, c);
    return spec;
}

// A Run of its own: the result and the constrained results at some inputs.
struct Check {
    // The result being solved for, kept as read even when it is not finite.
    double value;
    // One constrained result per limit, in the order of spec.constraints.
    QVector<double> limits;
    bool broken = false; // an error in the physical check
    // A point counts only if the result is finite, its physical check has no error and each limit
    // is finite with a margin of at least 0; a negative margin is a missed limit.
    bool feasible(const SolveSpec& spec) const {
        if (!std::isfinite(value) || broken)
            return false;
        for (int j = 0; j < spec.constraints.size(); ++j)
            if (!std::isfinite(limits[j]) || spec.constraints[j].margin(limits[j]) < 0)
                return false;
        return true;
    }
};

Check runAt(const SolveSpec& spec, const QList<double>& inputs) {
    // A fresh state with the gas constants set before every Run, so nothing carries over from an
    // earlier point.
    CalcState s;
    setGasConstants(s);
    const Findings findings = runEngine(*spec.engine, s, inputs, spec.flags).findings;
    // broken is set when the findings' status is error, however good the numbers are.
    Check c{s.*(spec.engine->results[std::size_t(spec.result)].value),
            {},
            pointStatus(findings) == PointStatus::error};
    for (const SolveConstraint& k : spec.constraints)
        c.limits << s.*(spec.engine->results[std::size_t(k.result)].value);
    return c;
}

QList<double> inputsAt(const SolveSpec& spec, const QVector<double>& x) {
    // Starts from the base and replaces the varied inputs in the order of spec.vary, so x needs
    // one value per varied input.
    QList<double> inputs = spec.base;
    for (int i = 0; i < spec.vary.size(); ++i)
        inputs[spec.vary[i].input] = x[i];
    return inputs;
}

// The number an optimum makes small.
double merit(const SolveSpec& spec, double value) {
    // A maximum is negated so that smaller is always better: a Pud of 900 being maximised has a
    // merit of −900.
    return spec.kind == SolveKind::maximum ? -value : value;
}

// The best feasible merit over a grid of `steps` + 1 values per varied input.
double scanBest(const SolveSpec& spec, int steps) {
    const int n = spec.vary.size();
    // HUGE_VAL stays the answer when no grid point is feasible.
    double best = HUGE_VAL;
    QVector<double> x(n);
    // (steps + 1)^n points: 2001 for one input at 2000 steps, 14641 for two at 120, and 29791 for
    // three at 30.
    const int points = int(std::pow(steps + 1, n));
    for (int index = 0; index < points; ++index) {
        // The index is read as a number in base steps + 1, one digit per input, and each digit
        // picks a value from from to to. With steps 2 and two inputs, index 5 has the digits 2 and
        // 1, which give the first input its to and the second its midpoint.
        for (int i = 0, rest = index; i < n; ++i, rest /= steps + 1)
            x[i] = spec.vary[i].from +
                   (spec.vary[i].to - spec.vary[i].from) * (rest % (steps + 1)) / steps;
        const Check c = runAt(spec, inputsAt(spec, x));
        if (c.feasible(spec))
            best = std::min(best, merit(spec, c.value));
    }
    return best;
}

} // namespace

class TestSolve : public QObject {
    Q_OBJECT

private slots:
    // One input such that a result meets its target, on every engine: the
    // answer meets the target to 1e-9 and lies where a scan of 400 steps
    // sees the result cross it.
    void goalSeek_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("result");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("vary");
        QTest::addColumn<QString>("changes");
        QTest::newRow("turbojet thrust by air flow") << "turbojet"
                                                     << "P" << 60000.0 << "Gv"
                                                     << "";
        QTest::newRow("turbojet specific thrust by pressure ratio, not finite at 1")
            << "turbojet"
            << "Pud" << 800.0 << "pik"
            << "";
        QTest::newRow("turbojet-ab specific thrust by afterburner temperature")
            << "turbojet-ab"
            << "Pud" << 1000.0 << "Tf"
            << "H=11000 Mp=0.9";
        // m=1:6 sets the range explicitly; the other rows search over the input's own range.
        QTest::newRow("turbofan consumption by bypass ratio, a range given")
            << "turbofan"
            << "Cud" << 0.05 << "m=1:6"
            << "";
        QTest::newRow("turbofan-ab mixed temperature by bypass ratio") << "turbofan-ab"
                                                                       << "Tsm" << 600.0 << "m"
                                                                       << "";
        QTest::newRow("turboprop power by air flow, at altitude") << "turboprop"
                                                                  << "Ne" << 5000.0 << "Gv"
                                                                  << "H=6000 Mp=0.5";
        QTest::newRow("turboprop turbine temperature by chamber temperature")
            << "turboprop"
            << "Tt" << 900.0 << "Tg=800:2000"
            << "";
    }
    void goalSeek() {
        QFETCH(QString, engine);
        QFETCH(QString, result);
        QFETCH(double, target);
        QFETCH(QString, vary);
        QFETCH(QString, changes);
        // A goal varies exactly one input, carried by the one-element list.
        SolveSpec spec = specOf(engine, SolveKind::goal, result, {vary}, {}, changes);
        spec.target = target;
        const SolveAnswer answer = solve(spec);
        QVERIFY2(answer.converged(), qPrintable(answer.reason));
        // A converged answer carries no reason text.
        QVERIFY(answer.reason.isEmpty());

        const SolveVariable& v = spec.vary[0];
        const double x = answer.inputs[v.input];
        // The answer must lie in the range that was searched.
        QVERIFY(x >= v.from && x <= v.to);
        const double value = runAt(spec, answer.inputs).value;
        // The reported value must match the test's own Run at the answer's inputs.
        QCOMPARE(answer.value, value);
        // The tolerance is relative: for a thrust target of 60000 N the result must be within 6e-5
        // N.
        QVERIFY2(std::abs(value - target) <= 1e-9 * std::abs(target),
                 qPrintable(QString::number(value, 'g', 17)));
        QVERIFY(!runAt(spec, answer.inputs).broken);

        // Uses 400 equal intervals over the range; for Gv from 1 to 2000 kg/s, each is about 5
        // kg/s wide.
        const int steps = 400;
        bool bracketed = false;
        // The first interval's left end is at from, and each later step reuses the previous right
        // end.
        double previous = runAt(spec, inputsAt(spec, {v.from})).value;
        for (int k = 1; k <= steps && !bracketed; ++k) {
            const double a = v.from + (v.to - v.from) * (k - 1) / steps;
            const double b = v.from + (v.to - v.from) * k / steps;
            const double next = runAt(spec, inputsAt(spec, {b})).value;
            // An interval brackets the answer when both ends are finite, the result minus the
            // target changes sign or reaches 0 across it, and the answer lies inside. A crossing
            // elsewhere in the range does not count.
            bracketed = std::isfinite(previous) && std::isfinite(next) &&
                        (previous - target) * (next - target) <= 0 && x >= a && x <= b;
            previous = next;
        }
        QVERIFY2(bracketed, "the scan sees no crossing around the answer");
        // Only the varied input changed.
        QList<double> others = answer.inputs;
        // Putting the varied input back to its base value must give the base list exactly.
        others[v.input] = spec.base[v.input];
        QCOMPARE(others, spec.base);
    }

    // Least or greatest results on every engine, with and without limits:
    // the answer meets every limit, is at least as good as the best point of
    // a brute-force grid and not far better, and no step of 0.1 % of one
    // input within its range improves it by more than 1e-6.
    void optimum_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("maximum");
        QTest::addColumn<QStringList>("vary");
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QString>("changes");
        // scanSteps falls as more inputs vary, which keeps the grid of (steps + 1)^n Runs in the
        // thousands to tens of thousands.
        QTest::addColumn<int>("scanSteps");
        QTest::newRow("turbojet best specific thrust by pressure ratio")
            << "turbojet"
            << "Pud" << true << QStringList{"pik"} << QStringList{} << "" << 2000;
        QTest::newRow("turbojet least consumption at cruise, turbine limit")
            << "turbojet"
            << "Cud" << false << QStringList{"pik", "Tg"} << QStringList{"Tt<=900", "Pud>=300"}
            << "H=11000 Mp=0.8" << 120;
        QTest::newRow("turbojet least thrust within a band of turbine temperature no sample hits")
            << "turbojet"
            << "P" << false << QStringList{"pik"} << QStringList{"Tt>=1000", "Tt<=1003"} << ""
            << 4000;
        QTest::newRow("turbojet-ab best specific thrust, two inputs")
            << "turbojet-ab"
            << "Pud" << true << QStringList{"pik", "Tf=1500:2200"} << QStringList{} << "" << 120;
        QTest::newRow("turbofan least consumption by bypass ratio, turbine floor")
            << "turbofan"
            << "Cud" << false << QStringList{"m"} << QStringList{"Ttv>=700"} << "" << 2000;
        QTest::newRow("turbofan least consumption, pressure ratio and bypass ratio")
            << "turbofan"
            << "Cud" << false << QStringList{"pik", "m"} << QStringList{"Ttv<=600", "Pud>=300"}
            << "" << 120;
        QTest::newRow("turbofan-ab least consumption, three inputs, mixer limit")
            << "turbofan-ab"
            << "Cud" << false << QStringList{"m=1:4", "pik=5:30", "piv=1.5:4"}
            << QStringList{"Tsm<=900"} << "" << 30;
        QTest::newRow("turboprop best specific power by pressure ratio")
            << "turboprop"
            << "Neud" << true << QStringList{"pik"} << QStringList{} << "" << 2000;
        QTest::newRow("turboprop least consumption, two inputs, power floor")
            << "turboprop"
            << "Ceud" << false << QStringList{"pik=5:30", "Tg=1000:1600"} << QStringList{"Ne>=1000"}
            << "" << 120;
    }
    void optimum() {
        QFETCH(QString, engine);
        QFETCH(QString, result);
        QFETCH(bool, maximum);
        QFETCH(QStringList, vary);
        QFETCH(QStringList, limits);
        QFETCH(QString, changes);
        QFETCH(int, scanSteps);
        // No target is set; an optimum uses the kind, the result and the limits.
        const SolveSpec spec = specOf(engine, maximum ? SolveKind::maximum : SolveKind::minimum,
                                      result, vary, limits, changes);
        const SolveAnswer answer = solve(spec);
        QVERIFY2(answer.converged(), qPrintable(answer.reason));

        const Check at = runAt(spec, answer.inputs);
        QCOMPARE(answer.value, at.value);
        // Each reported constrained value must match the test's own Run, in the same order.
        QCOMPARE(answer.constraintValues, at.limits);
        QVERIFY2(at.feasible(spec), "a limit is missed at the answer");

        const double found = merit(spec, at.value);
        const double grid = scanBest(spec, scanSteps);
        // The answer may be worse than the grid's best by no more than 1e-4 of it. For a best Pud
        // of 900, a merit of −900, the answer's merit must be at most −899.91.
        QVERIFY2(found <= grid + 1e-4 * std::abs(grid),
                 qPrintable(QStringLiteral("%1 against %2 on the grid").arg(found).arg(grid)));
        // Nor may it be better by more than 2 %, at least −918 in the same case, so an answer far
        // beyond anything the grid reaches fails.
        QVERIFY2(found >= grid - 2e-2 * std::abs(grid),
                 qPrintable(QStringLiteral("%1 against %2 on the grid").arg(found).arg(grid)));

        for (int i = 0; i < spec.vary.size(); ++i)
            for (const double direction : {1.0, -1.0}) {
                const SolveVariable& v = spec.vary[i];
                QList<double> step = answer.inputs;
                // Each varied input moves by ±0.1 % of its value, clamped into its range, so a
                // step at a bound stays on it.
                step[v.input] = std::clamp(step[v.input] * (1 + direction * 1e-3), v.from, v.to);
                const Check c = runAt(spec, step);
                // Steps that miss a limit or fail the physical check are skipped; a feasible step
                // may not improve the merit by more than 1e-6 of it.
                if (c.feasible(spec))
                    QVERIFY2(merit(spec, c.value) >= found - 1e-6 * std::abs(found),
                             qPrintable(QStringLiteral("a step of %1 improves the answer")
                                            .arg(QLatin1String(
                                                spec.engine->inputs[std::size_t(v.input)].stem))));
            }
    }

    // Searches that cannot succeed say why, with the numbers that show it,
    // and leave the inputs in their ranges.
    void failures_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("result");
        QTest::addColumn<double>("target");
        QTest::addColumn<QStringList>("vary");
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QString>("changes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("reasonHas");
        // kind and status are carried as ints and cast back in the test.
        const int goal = int(SolveKind::goal), minimum = int(SolveKind::minimum);
        // The reason must name Gv's own range, 1 to 2000 kg/s, and the result at its ends.
        QTest::newRow("thrust out of reach")
            << "turbojet" << goal << "P" << 1e9 << QStringList{"Gv"} << QStringList{} << ""
            << int(SolveStatus::noSignChange)
            << QStringList{"no sign change", "Gv = 1 kg/s", "Gv = 2000 kg/s", "P = "};
        QTest::newRow("turbine limit below every point, one input")
            << "turbojet" << minimum << "Cud" << 0.0 << QStringList{"pik"} << QStringList{"Tt<=100"}
            << "" << int(SolveStatus::infeasible)
            << QStringList{"cannot all be met", "Tt <= 100 K", "Tt = "};
        QTest::newRow("two limits that exclude each other, two inputs")
            << "turbofan" << minimum << "Cud" << 0.0 << QStringList{"pik", "m"}
            << QStringList{"P>=1e7", "Ttv<=2000"} << "" << int(SolveStatus::infeasible)
            << QStringList{"cannot all be met", "P >= 1e+07 N", "P = "};
        QTest::newRow("goal met where a limit is not")
            << "turbojet" << goal << "P" << 60000.0 << QStringList{"Gv"} << QStringList{"P<=1000"}
            << "" << int(SolveStatus::infeasible) << QStringList{"goal is met", "P <= 1000 N"};
        // The base bypass ratio of 20 is set with the fan ratio from 2.5 to 3, and the reason must
        // say the result is not finite anywhere in that range.
        QTest::newRow("not finite anywhere in the range")
            << "turbofan" << goal << "Cud" << 0.05 << QStringList{"piv=2.5:3"} << QStringList{}
            << "m=20" << int(SolveStatus::infeasible) << QStringList{"not finite anywhere"};
        QTest::newRow("optimum not finite anywhere")
            << "turbofan" << minimum << "Cud" << 0.0 << QStringList{"piv=2.5:3", "pik=10:20"}
            << QStringList{} << "m=20" << int(SolveStatus::infeasible)
            << QStringList{"not finite anywhere", "piv from 2.5 to 3"};
        // Too cool a chamber for thrust at Mach 0.8: finite numbers, every
        // point with an error in the physical check.
        QTest::newRow("optimum only on broken points")
            << "turbojet" << minimum << "Cud" << 0.0 << QStringList{"Tg=690:720"} << QStringList{}
            << "Mp=0.8" << int(SolveStatus::infeasible)
            << QStringList{
                   "no point in the ranges (Tg from 690 to 720 K) passes the physical check",
                   "error at the engine"};
        QTest::newRow("optimum of two inputs only on broken points")
            << "turbojet" << minimum << "Cud" << 0.0 << QStringList{"Tg=690:720", "fis=0.5:0.6"}
            << QStringList{} << "Mp=0.8" << int(SolveStatus::infeasible)
            << QStringList{"passes the physical check", "error at the engine"};
        QTest::newRow("goal only on broken points")
            << "turbojet" << goal << "Pud" << -40.0 << QStringList{"Tg=690:720"} << QStringList{}
            << "Mp=0.8" << int(SolveStatus::infeasible)
            << QStringList{"no point from Tg = 690 K to Tg = 720 K passes the physical check",
                           "error at the engine"};
        // Tg from 650 to 740 crosses −50 only where the physical check has an error, so the search
        // reports no sign change and says that such points do not count.
        QTest::newRow("goal crossed only where the point is broken")
            << "turbojet" << goal << "Pud" << -50.0 << QStringList{"Tg=650:740"} << QStringList{}
            << "Mp=0.8" << int(SolveStatus::noSignChange)
            << QStringList{"no sign change", "physical check finds an error do not count"};
    }
    void failures() {
        QFETCH(QString, engine);
        QFETCH(int, kind);
        QFETCH(QString, result);
        QFETCH(double, target);
        QFETCH(QStringList, vary);
        QFETCH(QStringList, limits);
        QFETCH(QString, changes);
        QFETCH(int, status);
        QFETCH(QStringList, reasonHas);
        SolveSpec spec = specOf(engine, SolveKind(kind), result, vary, limits, changes);
        spec.target = target;
        const SolveAnswer answer = solve(spec);
        QCOMPARE(int(answer.status), status);
        QVERIFY(!answer.converged());
        for (const QString& part : reasonHas)
            QVERIFY2(answer.reason.contains(part), qPrintable(answer.reason));
        for (const SolveVariable& v : spec.vary)
            QVERIFY(answer.inputs[v.input] >= v.from && answer.inputs[v.input] <= v.to);
        // These searches fail after making Runs, unlike the refused questions of specProblems,
        // which make none.
        QVERIFY(answer.evaluations > 0);
    }

    // Where the result is not finite in part of the range, the answer lies
    // in the finite part: the turbofan's fan cannot be driven at high bypass
    // and fan ratios together.
    void notFiniteRegions() {
        // A bypass ratio of 10 with the fan ratio from 1 to 3 puts a part where the result is not
        // finite at the high end of the range.
        SolveSpec goal = specOf("turbofan", SolveKind::goal, "Cud", {"piv=1:3"}, {}, "m=10");
        goal.target = 0.04;
        const SolveAnswer g = solve(goal);
        QVERIFY2(g.converged(), qPrintable(g.reason));
        // The answer must meet 0.04 to within 1e-9 of it.
        QVERIFY(std::abs(runAt(goal, g.inputs).value - 0.04) <= 1e-9 * 0.04);
        // The far end of the range is not finite.
        QVERIFY(!std::isfinite(runAt(goal, inputsAt(goal, {3.0})).value));

        const SolveSpec optimum = specOf("turbofan", SolveKind::minimum, "Cud", {"m", "piv=1:3"});
        // The bypass ratio varies over its own range; the answer must be finite and no more than
        // 0.01 % above the best of a 61 × 61 grid.
        const SolveAnswer o = solve(optimum);
        QVERIFY2(o.converged(), qPrintable(o.reason));
        QVERIFY(std::isfinite(runAt(optimum, o.inputs).value));
        QVERIFY(o.value <= scanBest(optimum, 60) * (1 + 1e-4));
    }

    // A goal that a result reaches only by jumping across it (the specific
    // consumption through the point where the specific thrust is 0) is not
    // met: the side without thrust fails the physical check and does not count.
    void jumpIsNoCrossing() {
        SolveSpec spec =
            specOf("turbojet", SolveKind::goal, "Cud", {"Tg=500:700"}, {}, "H=11000 Mp=0.8");
        // A target of 0 lies between the values at the two ends, so a sign check on the raw
        // numbers alone would find a bracket.
        spec.target = 0;
        const Check low = runAt(spec, inputsAt(spec, {500})),
                    high = runAt(spec, inputsAt(spec, {700}));
        QVERIFY(low.value < 0 && high.value > 0); // negative thrust at the cooler end
        const SolveAnswer answer = solve(spec);
        // The search must still report no sign change, because the cool side fails the physical
        // check.
        QCOMPARE(int(answer.status), int(SolveStatus::noSignChange));
        QVERIFY2(answer.reason.contains(QLatin1String("gives no thrust")),
                 qPrintable(answer.reason));
    }

    // A point whose physical check has an error is never an answer, however
    // good its numbers: the least consumption of every engine over its
    // chamber temperature at Mach 0.8, whose cool end gives no thrust (and
    // consumptions of any size and sign), and of the turbojet over two inputs.
    void brokenPointsNeverCount_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("vary");
        for (const Engine* e : engines()) {
            // Takes the first captioned result measured as a specific or power-specific fuel
            // consumption.
            const ResultField* consumption = nullptr;
            for (const ResultField& r : e->results)
                if (r.caption && !consumption &&
                    (r.quantity == Quantity::specificFuelConsumption ||
                     r.quantity == Quantity::powerSpecificFuelConsumption))
                    consumption = &r;
            // Takes the first temperature input as the chamber's.
            const InputField* chamber = nullptr;
            for (const InputField& f : e->inputs)
                if (f.quantity == Quantity::temperature && !chamber)
                    chamber = &f;
            // Only engines with both and with an Mp input get a row, since every row sets Mp=0.8.
            if (consumption && chamber && inputIndex(*e, "Mp") >= 0)
                QTest::newRow(e->id)
                    << QString::fromLatin1(e->id) << QString::fromLatin1(consumption->stem)
                    << QStringList{QString::fromLatin1(chamber->stem)};
        }
        QTest::newRow("turbojet, two inputs") << "turbojet"
                                              << "Cud" << QStringList{"Tg", "fis"};
    }
    void brokenPointsNeverCount() {
        QFETCH(QString, engine);
        QFETCH(QString, result);
        QFETCH(QStringList, vary);
        // Each row sets Mp=0.8 and varies its inputs over their own ranges.
        const SolveSpec spec = specOf(engine, SolveKind::minimum, result, vary, {}, "Mp=0.8");
        const SolveAnswer answer = solve(spec);
        QVERIFY2(answer.converged(), qPrintable(answer.reason));
        // Makes a Run of its own instead of using runAt, to keep the findings for the message;
        // findings.value(0) gives a default finding when there are none.
        CalcState s;
        setGasConstants(s);
        const Findings findings = runEngine(*spec.engine, s, answer.inputs, spec.flags).findings;
        QVERIFY2(pointStatus(findings) != PointStatus::error,
                 qPrintable(findingLine(findings.value(0)) + " at " + result + " = " +
                            QString::number(answer.value)));
        // The answer's consumption must be positive, which a broken point's need not be.
        QVERIFY(answer.value > 0);
    }

    // A goal that a result jumps across is named where the bracket closed on
    // the jump, not at a point of the scan: the turbofan's specific thrust
    // jumps where the fan's nozzle chokes.
    void jumpNamesItsBracket_data() {
        QTest::addColumn<QString>("range");
        QTest::newRow("narrow") << "piv=1.9:2.1";
        QTest::newRow("wider") << "piv=1.5:2.5";
        QTest::newRow("wide") << "piv=1:3";
    }
    void jumpNamesItsBracket() {
        QFETCH(QString, range);
        SolveSpec spec = specOf("turbofan", SolveKind::goal, "Pud", {range});
        // 376 lies inside the jump of Pud near piv 2, as the check before the bisection shows.
        spec.target = 376;
        // The jump by bisection, to a few ulps.
        double below = 2.0, above = 2.01;
        const auto pud = [&](double piv) { return runAt(spec, inputsAt(spec, {piv})).value; };
        QVERIFY(pud(below) < spec.target && pud(above) > spec.target);
        // Keeps pud(below) under the target and pud(above) at or over it, halving until the gap is
        // at most 4e-15 of above, about 8e-15 at piv 2.
        while (above - below > 4e-15 * above) {
            const double mid = 0.5 * (below + above);
            (pud(mid) < spec.target ? below : above) = mid;
        }
        // A change of more than 1 across so narrow a gap is a jump.
        QVERIFY(pud(above) - pud(below) > 1); // a jump, not a steep slope

        const SolveAnswer answer = solve(spec);
        QCOMPARE(int(answer.status), int(SolveStatus::noSignChange));
        // Pulls the two piv values out of the reason, with the '(' after the second marking where
        // it ends.
        const QRegularExpressionMatch m =
            QRegularExpression("jumps across the target between piv = ([0-9.e+-]+) and "
                               "([0-9.e+-]+) \\(")
                .match(answer.reason);
        QVERIFY2(m.hasMatch(), qPrintable(answer.reason));
        const double a = m.captured(1).toDouble(), b = m.captured(2).toDouble();
        // The named pair must be in order, at most 1e-9 apart, and must overlap the bisected gap.
        QVERIFY2(a < b && a <= above && b >= below && b - a <= 1e-9, qPrintable(answer.reason));
        const double at = answer.inputs[spec.vary[0].input];
        // For each of the three ranges, the answer's input must lie within 1e-9 of the lower side
        // of the jump, so the spacing of the scan cannot move it.
        QVERIFY2(std::abs(at - below) <= 1e-9, qPrintable(QString::number(at, 'g', 17)));
    }

    // Reasons name values in the units and by the symbols of the front end
    // that asked.
    void reasonsInUnits_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("result");
        QTest::addColumn<double>("target");
        QTest::addColumn<QStringList>("vary");
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QStringList>("reasonHas");
        const int goal = int(SolveKind::goal), minimum = int(SolveKind::minimum);
        QTest::newRow("no sign change")
            << goal << "P" << 1e9 << QStringList{"Gv"} << QStringList{} << ""
            << QStringList{"P does not cross 2.248089e+08 lbf", "G_a = 2.204623 lbm/s",
                           "G_a = 4409.245 lbm/s"};
        QTest::newRow("limit never met")
            << minimum << "Cud" << 0.0 << QStringList{"pik"} << QStringList{"Tt<=100"} << ""
            << QStringList{"T_t <= 180 °R (T_t = ", " °R)", "π_c = "};
        QTest::newRow("only broken points")
            << minimum << "Cud" << 0.0 << QStringList{"Tg=690:720"} << QStringList{} << "Mp=0.8"
            << QStringList{"T_g from 1242 to 1296 °R", "at T_g = 1242 °R: error at the engine",
                           " lbf"};
        QTest::newRow("range beyond the accepted one")
            << minimum << "Cud" << 0.0 << QStringList{"Tg=100:500"} << QStringList{} << ""
            << QStringList{"the range of T_g, 180 to 900, goes beyond its accepted range (360 to "
                           "5400 °R)"};
    }
    void reasonsInUnits() {
        QFETCH(int, kind);
        QFETCH(QString, result);
        QFETCH(double, target);
        QFETCH(QStringList, vary);
        QFETCH(QStringList, limits);
        QFETCH(QString, changes);
        QFETCH(QStringList, reasonHas);
        SolveSpec spec = specOf("turbojet", SolveKind(kind), result, vary, limits, changes);
        spec.target = target;
        // With US units and symbols, kg/s is shown as lbm/s (1 kg/s as 2.204623), K as °R (100 K
        // as 180) and N as lbf, and stems are shown as symbols such as T_g for Tg.
        spec.units = UnitSystem::us;
        spec.symbols = true;
        const SolveAnswer answer = solve(spec);
        QVERIFY(!answer.converged());
        for (const QString& part : reasonHas)
            QVERIFY2(answer.reason.contains(part), qPrintable(answer.reason));
        // No SI unit or bare stem may remain; N is matched with a blank before it and a blank,
        // comma or parenthesis after it.
        for (const char* si : {" K", " N ", " N,", " N)", "kg/s", " Pa", "Tg ", "Gv ", "pik "})
            QVERIFY2(!answer.reason.contains(QLatin1String(si)), qPrintable(answer.reason));
    }

    // Cancel from the progress report, and from another thread.
    void cancel() {
        const SolveSpec spec = specOf("turbofan", SolveKind::minimum, "Cud", {"pik", "m"});
        std::atomic<bool> stop{false};
        int reports = 0;
        // The report at the 7th evaluation sets the flag, and the search must stop there with
        // exactly 7 evaluations and no later report.
        const SolveAnswer fromReport = solve(spec, &stop, [&](const SolveProgress& p) {
            reports = p.evaluations;
            if (p.evaluations == 7)
                stop = true;
        });
        QCOMPARE(int(fromReport.status), int(SolveStatus::cancelled));
        QCOMPARE(fromReport.evaluations, 7);
        QCOMPARE(reports, 7);

        std::atomic<bool> stopLater{false};
        std::atomic<int> seen{0};
        SolveAnswer fromThread;
        // From evaluation 20 on, the worker's report spins until the main thread sets stopLater,
        // so the flag is always set while the search is held.
        std::thread worker([&] {
            fromThread = solve(spec, &stopLater, [&](const SolveProgress& p) {
                seen = p.evaluations;
                // Hold the search until the other thread has cancelled it.
                while (p.evaluations >= 20 && !stopLater)
                    std::this_thread::yield();
            });
        });
        // Waits for the worker to reach the held report; seen and stopLater are atomic because
        // both threads read and write them.
        while (seen < 20)
            std::this_thread::yield();
        stopLater = true;
        // join orders the worker's write of fromThread before the reads below.
        worker.join();
        QCOMPARE(int(fromThread.status), int(SolveStatus::cancelled));
        // Allows one evaluation past the held one.
        QVERIFY(fromThread.evaluations <= 21);
    }

    // The evaluation limit ends a search as such, never as converged.
    void iterationLimit_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("vary");
        QTest::newRow("goal") << int(SolveKind::goal) << QStringList{"pik"};
        QTest::newRow("one input") << int(SolveKind::maximum) << QStringList{"pik"};
        QTest::newRow("two inputs") << int(SolveKind::maximum) << QStringList{"pik", "Tg"};
    }
    void iterationLimit() {
        QFETCH(int, kind);
        QFETCH(QStringList, vary);
        SolveSpec spec = specOf("turbojet", SolveKind(kind), "Pud", vary);
        spec.target = 800;
        // With a limit of 12, the search must stop after exactly 12 Runs with the limit's status,
        // never as converged.
        spec.maxEvaluations = 12;
        const SolveAnswer answer = solve(spec);
        QCOMPARE(int(answer.status), int(SolveStatus::iterationLimit));
        QCOMPARE(answer.evaluations, 12);
        QVERIFY(answer.reason.contains(QLatin1String("iteration limit")));
    }

    // Questions that no search can answer are refused before any Run.
    void specProblems_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("vary");
        QTest::addColumn<QString>("problem");
        const int goal = int(SolveKind::goal), minimum = int(SolveKind::minimum);
        QTest::newRow("range beyond the accepted one")
            << "turbojet" << goal << QStringList{"pik=0.5:20"} << "beyond its accepted range";
        QTest::newRow("range reversed")
            << "turbojet" << goal << QStringList{"pik=20:5"} << "from a smaller to a larger";
        QTest::newRow("goal with two inputs")
            << "turbojet" << goal << QStringList{"pik", "Tg"} << "one input";
        QTest::newRow("input twice")
            << "turbojet" << minimum << QStringList{"pik", "pik=5:6"} << "varied twice";
        QTest::newRow("nothing varied") << "turbojet" << minimum << QStringList{} << "no input";
    }
    void specProblems() {
        QFETCH(QString, engine);
        QFETCH(int, kind);
        QFETCH(QStringList, vary);
        QFETCH(QString, problem);
        // The result is Cud throughout, so only the varied inputs make each question unanswerable.
        SolveSpec spec = specOf(engine, SolveKind(kind), "Cud", vary);
        const QStringList problems = solveSpecProblems(spec);
        QVERIFY2(problems.join(QLatin1Char('\n')).contains(problem),
                 qPrintable(problems.join(QLatin1Char('\n'))));
        const SolveAnswer answer = solve(spec);
        QVERIFY(!answer.converged());
        // A refused question makes no Run, so it reports 0 evaluations.
        QCOMPARE(answer.evaluations, 0);
    }

    // Results written back into an input field are no results to solve for;
    // inputs without a lower bound are searched from 0.
    void namesAndRanges() {
        const Engine& tfab = engineOf("turbofan-ab");
        // Tf is no result to solve for on turbofan-ab, while Tsm is one.
        QCOMPARE(solveResultIndex(tfab, "Tf"), -1);
        QVERIFY(solveResultIndex(tfab, "Tsm") >= 0);
        double from = -1, to = -1;
        // defaultSolveRange returns true and writes both ends: 0 to 25000 for H, and 1 to 50 for
        // pik.
        QVERIFY(defaultSolveRange(tfab.inputs[std::size_t(inputOf(tfab, "H"))], from, to));
        QCOMPARE(from, 0.0);
        QCOMPARE(to, 25000.0);
        QVERIFY(defaultSolveRange(tfab.inputs[std::size_t(inputOf(tfab, "pik"))], from, to));
        QCOMPARE(from, 1.0);
        QCOMPARE(to, 50.0);
    }
};

QTEST_GUILESS_MAIN(TestSolve)
#include "tst_solve.moc"
