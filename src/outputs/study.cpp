/*
 * Runs a parametric study and turns its numbers into tables. StudySpec maps a flat point index to
 * one step per axis, with the last axis varying fastest, and to a full input list. StudyResults
 * fills per-point result values, statuses and out-of-range flags by running the engine on each
 * point from a fresh copy of the gas-constant state; range reports, CSV and tab-separated text
 * read back those arrays. Findings are not stored but found again by rerunning a point. Until
 * compute has run, values are NaN, statuses ok and flags false.
 */
#include "outputs/study.h"

#include "cycle/inputs.h"
#include "cycle/run.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

// The first and last steps return the ends exactly; for 0 to 11000 in 12 values, k = 3 gives 11000
// * 3 / 11 = 3000.
double gridValue(double from, double to, qint64 k, qint64 count) {
    if (count <= 1 || k <= 0)
        return from;
    if (k >= count - 1)
        return to;
    const double n = double(count - 1);
    double v = from + (to - from) * double(k) / n;
    if (!std::isfinite(v)) { // the span, or a multiple of it, overflows
        const double t = double(k) / n;
        // With ends near the largest doubles the span itself is infinite, while weighting each end
        // separately stays finite.
        v = from * (1 - t) + to * t;
    }
    // Rounding may step just past an end; the clamp holds every value between them, whichever end
    // is larger.
    return std::clamp(v, std::min(from, to), std::max(from, to));
}

double StudyAxis::at(int k) const {
    return gridValue(from, to, k, steps);
}

int StudySpec::pointCount() const {
    int n = 1;
    // Axes with fewer than one step count as one; axes of 10 and 20 steps give 200 points.
    for (const StudyAxis& a : axes)
        n *= std::max(1, a.steps);
    return n;
}

int StudySpec::stepAt(int point, int axis) const {
    // The stride is the product of the later axes' steps: with axes of 10 and 20, point 47 is step
    // 47 / 20 = 2 of axis 0 and step 47 % 20 = 7 of axis 1.
    int stride = 1;
    for (int a = axes.size() - 1; a > axis; --a)
        stride *= std::max(1, axes[a].steps);
    return point / stride % std::max(1, axes[axis].steps);
}

QList<double> StudySpec::inputsAt(int point) const {
    QList<double> inputs = base;
    for (int a = 0; a < axes.size(); ++a)
        inputs[axes[a].input] = axes[a].at(stepAt(point, a));
    return inputs;
}

StudyAxis defaultAxis(const Engine& engine, int input, double base, int steps) {
    const InputRange& range = engine.inputs[std::size_t(input)].range;
    const double low = std::isfinite(range.low) ? range.low : 0.0;
    const double high = std::isfinite(range.high) ? range.high : HUGE_VAL;
    // A base of 4 gives 3 to 5 before clamping.
    StudyAxis axis{input, 0.75 * base, 1.25 * base, steps};
    if (base == 0) {
        axis.from = 0;
        axis.to = std::isfinite(high) ? high : 1.0;
    }
    // The clamp bounds are widened to take in the base, so a base outside the accepted range still
    // lies within its own axis.
    axis.from = std::clamp(axis.from, std::min(low, base), std::max(high, base));
    axis.to = std::clamp(axis.to, std::min(low, base), std::max(high, base));
    // If both ends meet, the axis is widened upward so it still spans a width, even past the
    // accepted range.
    if (axis.from == axis.to) // a base at the edge of its range
        axis.to = axis.from + (base == 0 ? 1.0 : std::abs(base) * 0.25);
    // Three significant digits read better than 4.800000000000001.
    const auto round3 = [](double v) { return v == 0 ? v : QString::number(v, 'g', 3).toDouble(); };
    axis.from = round3(axis.from);
    axis.to = round3(axis.to);
    return axis;
}

// Values are point-major with one slot per result column; flags hold one per point and input.
StudyResults::StudyResults(const StudySpec& spec)
    : grid(spec)
    , resultFields(resultColumns(*spec.engine))
    , points(spec.pointCount())
    , values(std::size_t(points) * std::size_t(resultFields.size()),
             std::numeric_limits<double>::quiet_NaN())
    , outOfRangeFlags(std::size_t(points) * spec.engine->inputs.size(), false)
    , statuses(std::size_t(points), PointStatus::ok) {
    // Padding the copied base with zeros lets inputsAt and inputAt cover every input.
    while (grid.base.size() < int(grid.engine->inputs.size()))
        grid.base << 0.0;
}

double StudyResults::axisValue(int point, int axis) const {
    return grid.axes[axis].at(grid.stepAt(point, axis));
}

double StudyResults::inputAt(int point, int input) const {
    // Searching from the last axis matches inputsAt, where a later axis on the same input writes
    // last and wins.
    for (int a = grid.axes.size() - 1; a >= 0; --a)
        if (grid.axes[a].input == input)
            return axisValue(point, a);
    // An index beyond the base gives 0 through QList::value.
    return grid.base.value(input);
}

QStringList StudyResults::messages(int point, UnitSystem units) const {
    QStringList out;
    for (std::size_t i = 0; i < grid.engine->inputs.size(); ++i)
        if (outOfRangeAt(point, int(i)))
            out << rangeMessageInUnits(grid.engine->inputs[i], units);
    return out;
}

int StudyResults::pointsWith(PointStatus status) const {
    return int(std::count(statuses.begin(), statuses.end(), status));
}

Findings StudyResults::findings(int point) const {
    // Points with status ok give no findings without a run; others are rerun from a fresh state
    // with the point's inputs and the grid's flags.
    if (status(point) == PointStatus::ok)
        return {};
    CalcState s;
    setGasConstants(s);
    return runEngine(*grid.engine, s, grid.inputsAt(point), grid.flags).findings;
}

bool StudyResults::compute(const std::atomic<bool>& cancel, std::atomic<int>& done) {
    CalcState fresh;
    setGasConstants(fresh);
    const int columns = resultFields.size();
    // One input list is reused: each point rewrites every varied input, and the rest stay at the
    // base.
    QList<double> inputs = grid.base;
    for (int p = 0; p < points; ++p) {
        // Cancellation is checked, and progress published, every 64 points; a cancelled study
        // returns false and leaves later points at their initial NaN, ok and false.
        if (p % 64 == 0) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            done.store(p, std::memory_order_relaxed);
        }
        for (int a = 0; a < grid.axes.size(); ++a)
            inputs[grid.axes[a].input] = axisValue(p, a);
        CalcState s = fresh;
        statuses[std::size_t(p)] =
            pointStatus(runEngine(*grid.engine, s, inputs, grid.flags).findings);
        double* row = values.data() + std::size_t(p) * std::size_t(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = s.*(resultFields[c]->value);
        const std::size_t n = grid.engine->inputs.size();
        for (std::size_t i = 0; i < n; ++i)
            outOfRangeFlags[std::size_t(p) * n + i] =
                outOfRange(grid.engine->inputs[i].range, inputs.value(int(i)));
    }
    done.store(points, std::memory_order_relaxed);
    return true;
}

QStringList StudyResults::rangeReport(UnitSystem units) const {
    QStringList report;
    for (std::size_t k = 0; k < grid.engine->inputs.size(); ++k) {
        const int input = int(k);
        int count = 0;
        double low = HUGE_VAL, high = -HUGE_VAL;
        // Only flagged points are gathered; their lowest and highest values, converted to the
        // units, become one number when equal or a range.
        for (int p = 0; p < points; ++p)
            if (outOfRangeAt(p, input)) {
                const double v = inputAt(p, input);
                low = std::min(low, v);
                high = std::max(high, v);
                ++count;
            }
        if (count == 0)
            continue;
        const Quantity quantity = grid.engine->inputs[k].quantity;
        low = toUnits(quantity, units, low);
        high = toUnits(quantity, units, high);
        const QString values =
            low == high ? numberText(low)
                        : QStringLiteral("%1 … %2").arg(numberText(low), numberText(high));
        const QString part =
            count == points
                ? QCoreApplication::translate("Study", "all %n points", nullptr, points)
                : QCoreApplication::translate("Study", "%1 of %n points", nullptr, points)
                      .arg(count);
        report << QStringLiteral("%1 %2 (%3) — %4")
                      .arg(QLatin1String(grid.engine->inputs[std::size_t(input)].stem), values,
                           part, rangeMessageInUnits(grid.engine->inputs[k], units));
    }
    return report;
}

bool StudyResults::writeCsv(QIODevice& out, UnitSystem units) const {
    CsvTable csv(*grid.engine);
    csv.setUnits(units);
    std::string text;
    csv.appendHeader(text);
    std::vector<double> shown(std::size_t(resultFields.size()));
    for (int p = 0; p < points; ++p) {
        const double* row = &values[std::size_t(p) * std::size_t(resultFields.size())];
        for (int c = 0; c < resultFields.size(); ++c)
            shown[std::size_t(c)] = toUnits(resultFields[c]->quantity, units, row[c]);
        csv.appendRow(text, inputsToUnits(*grid.engine, grid.inputsAt(p), units), shown.data(),
                      status(p), messages(p, units));
        // Text is written in chunks once past 64 KiB or at the last point; a failed or short write
        // stops with false.
        if (text.size() > (1 << 16) || p + 1 == points) {
            if (out.write(text.data(), qint64(text.size())) != qint64(text.size()))
                return false;
            text.clear();
        }
    }
    // This last write covers a study of no points, where only the header was built.
    return text.empty() || out.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// Builds a header of input columns, result columns, status and messages, then one row per point in
// the same order, with the messages joined by "; ".
QString StudyResults::tabSeparated(UnitSystem units) const {
    QStringList names;
    for (const InputField& f : grid.engine->inputs)
        names << columnName(f.stem, f.caption, f.quantity, units);
    for (const ResultField* r : resultFields)
        names << columnName(r->stem, r->caption, r->quantity, units);
    names << QStringLiteral("status") << QStringLiteral("messages");
    QString text = names.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int p = 0; p < points; ++p) {
        QStringList cells;
        for (const double v : inputsToUnits(*grid.engine, grid.inputsAt(p), units))
            cells << numberText(v);
        for (int c = 0; c < resultFields.size(); ++c)
            cells << numberText(toUnits(resultFields[c]->quantity, units, result(p, c)));
        cells << QLatin1String(statusName(status(p)))
              << messages(p, units).join(QLatin1String("; "));
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}
