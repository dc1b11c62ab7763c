/*
 * Computes, for each nonzero input, the percentage change of every result column per +1 % of that
 * input. The constructor picks the varied inputs, fills the table with NaN and chooses each row's
 * difference by testing the ±0.5 % steps against the input's range. compute() then runs the point
 * and the steps, each on a fresh CalcState, and stores the percentages row by row. oneSidedNote,
 * csv and tabSeparated only read that table, writing empty cells where a value is not finite.
 */
#include "outputs/sensitivity.h"

#include "cycle/run.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

constexpr double notFinite = std::numeric_limits<double>::quiet_NaN();

// Runs the engine once on a new state, with the gas constants set first, and reads each column
// through its member pointer, in the order of the columns.
QVector<double> resultsAt(const Engine& engine, const QList<double>& inputs, EngineFlags flags,
                          const QVector<const ResultField*>& columns) {
    CalcState s;
    setGasConstants(s);
    runEngine(engine, s, inputs, flags);
    QVector<double> out(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        out[c] = s.*(columns[c]->value);
    return out;
}

} // namespace

const char* sensitivityDifferenceName(SensitivityDifference difference) {
    switch (difference) {
    case SensitivityDifference::central:
        return "central";
    case SensitivityDifference::backward:
        return "backward";
    case SensitivityDifference::forward:
        return "forward";
    }
    return "";
}

// Example: plus 101, minus 99 and a point value of 200 give 100 · 2 / 200 = 1 %. A zero or
// non-finite point value gives NaN, and the last check turns an overflowing quotient into NaN too.
double sensitivityPercent(double plus, double minus, double atPoint) {
    if (!std::isfinite(plus) || !std::isfinite(minus) || !std::isfinite(atPoint) || atPoint == 0)
        return notFinite;
    const double percent = 100 * (plus - minus) / atPoint;
    return std::isfinite(percent) ? percent : notFinite;
}

Sensitivity::Sensitivity(const Engine& engine, const QList<double>& inputs, EngineFlags flags)
    : model(&engine)
    , base(inputs)
    , options(flags)
    , columns(resultColumns(engine)) {
    // QList::value gives 0 past the end of the list, so missing inputs are left out together with
    // zero and NaN ones.
    for (int i = 0; i < int(engine.inputs.size()); ++i)
        if (inputs.value(i) != 0 && !std::isnan(inputs.value(i)))
            varied << i;
    // Rows × columns of NaN, so a row that compute() never reaches stays not finite.
    values.fill(notFinite, varied.size() * columns.size());
    // A step that leaves the accepted range turns the difference to the
    // other side; an input already outside it keeps the central one.
    for (const int i : varied) {
        const InputRange& range = engine.inputs[std::size_t(i)].range;
        const double x = inputs.value(i);
        const auto inside = [&range](double v) { return v >= range.low && v <= range.high; };
        // Example: an efficiency x = 1 with an upper bound of 1 gives plus 1.005, outside, and
        // minus 0.995, inside, so the row becomes backward.
        const double plus = x * (1 + sensitivityStep), minus = x * (1 - sensitivityStep);
        SensitivityDifference d = SensitivityDifference::central;
        // When both steps leave the range, or x itself is outside, the row stays central.
        if (inside(x) && !inside(plus) && inside(minus))
            d = SensitivityDifference::backward;
        else if (inside(x) && inside(plus) && !inside(minus))
            d = SensitivityDifference::forward;
        differences << d;
    }
    baseValues.fill(notFinite, columns.size());
}

bool Sensitivity::compute() {
    // A cancel flag that is never set and a counter that no one reads.
    const std::atomic<bool> never{false};
    std::atomic<int> done{0};
    return compute(never, done);
}

bool Sensitivity::compute(const std::atomic<bool>& cancel, std::atomic<int>& done) {
    // Cleared first, so that complete() is false after a cancelled run.
    finished = false;
    done.store(0, std::memory_order_relaxed);
    // The point is run first: every percentage divides by its results, and one-sided rows use them
    // as one of their two sides.
    baseValues = resultsAt(*model, base, options, columns);
    done.store(1, std::memory_order_relaxed);
    // Cancelling is checked only between rows; rows already done keep their values.
    for (int row = 0; row < varied.size(); ++row) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        QList<double> stepped = base;
        const double x = base[varied[row]];
        // The whole step of 1 % on the side inside the range, else ±0.5 %.
        const SensitivityDifference d = differences[row];
        // Example with x = 1: forward steps to 1.01 and uses the point's results for the lower
        // side, backward uses them for the upper side and steps to 0.99, and central steps to
        // 1.005 and 0.995.
        stepped[varied[row]] = d == SensitivityDifference::forward ? x * (1 + 2 * sensitivityStep)
                               : d == SensitivityDifference::backward ? x
                                                                      : x * (1 + sensitivityStep);
        const QVector<double> plus = d == SensitivityDifference::backward
                                         ? baseValues
                                         : resultsAt(*model, stepped, options, columns);
        stepped[varied[row]] = d == SensitivityDifference::backward  ? x * (1 - 2 * sensitivityStep)
                               : d == SensitivityDifference::forward ? x
                                                                     : x * (1 - sensitivityStep);
        const QVector<double> minus = d == SensitivityDifference::forward
                                          ? baseValues
                                          : resultsAt(*model, stepped, options, columns);
        for (int c = 0; c < columns.size(); ++c)
            values[row * columns.size() + c] = sensitivityPercent(plus[c], minus[c], baseValues[c]);
        // Counts two Runs per row even when a one-sided row ran only one, so that done reaches
        // runCount() at the end.
        done.store(1 + 2 * (row + 1), std::memory_order_relaxed);
    }
    finished = true;
    return true;
}

bool Sensitivity::anyOneSided() const {
    for (int row = 0; row < varied.size(); ++row)
        if (oneSided(row))
            return true;
    return false;
}

// The range is converted to the chosen units before its bound is printed; a central row gives
// empty text.
QString Sensitivity::oneSidedNote(int row, const QString& name, UnitSystem units) const {
    const InputField& f = model->inputs[std::size_t(varied[row])];
    const InputRange range = rangeInUnits(f.range, f.quantity, units);
    const QString unit = captionUnit(f.caption, f.quantity, units);
    const auto bound = [&unit](double v) {
        return numberText(v) + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    };
    switch (difference(row)) {
    case SensitivityDifference::central:
        break;
    case SensitivityDifference::backward:
        return QCoreApplication::translate(
                   "Sensitivity",
                   "%1 is at the upper bound of its range (%2): one-sided difference, "
                   "100 · (R(x) − R(0.99 x)) / R(x)")
            .arg(name, bound(range.high));
    case SensitivityDifference::forward:
        return QCoreApplication::translate(
                   "Sensitivity",
                   "%1 is at the lower bound of its range (%2): one-sided difference, "
                   "100 · (R(1.01 x) − R(x)) / R(x)")
            .arg(name, bound(range.low));
    }
    return QString();
}

// Names go through csvCell; a non-finite percentage leaves its cell empty between the commas.
std::string Sensitivity::csv() const {
    std::string out = "input";
    for (const ResultField* r : columns)
        out += ',' + csvCell(QLatin1String(r->stem));
    out += ",difference\n";
    for (int row = 0; row < varied.size(); ++row) {
        out += csvCell(QLatin1String(model->inputs[std::size_t(varied[row])].stem));
        for (int c = 0; c < columns.size(); ++c) {
            out += ',';
            if (std::isfinite(percent(row, c)))
                appendNumber(out, percent(row, c));
        }
        out += ',';
        out += sensitivityDifferenceName(difference(row));
        out += '\n';
    }
    return out;
}

// The same layout as csv(), with tabs, no quoting of names and numbers written by numberText.
QString Sensitivity::tabSeparated() const {
    QString out = QStringLiteral("input");
    for (const ResultField* r : columns)
        out += QLatin1Char('\t') + QLatin1String(r->stem);
    out += QStringLiteral("\tdifference\n");
    for (int row = 0; row < varied.size(); ++row) {
        out += QLatin1String(model->inputs[std::size_t(varied[row])].stem);
        for (int c = 0; c < columns.size(); ++c) {
            out += QLatin1Char('\t');
            if (std::isfinite(percent(row, c)))
                out += numberText(percent(row, c));
        }
        out += QLatin1Char('\t') + QLatin1String(sensitivityDifferenceName(difference(row)));
        out += QLatin1Char('\n');
    }
    return out;
}
