#include "outputs/sensitivity.h"

#include "cycle/run.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"

#include <cmath>
#include <limits>

namespace {

constexpr double notFinite = std::numeric_limits<double>::quiet_NaN();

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
    for (int i = 0; i < int(engine.inputs.size()); ++i)
        if (inputs.value(i) != 0 && !std::isnan(inputs.value(i)))
            varied << i;
    values.fill(notFinite, varied.size() * columns.size());
    baseValues.fill(notFinite, columns.size());
}

bool Sensitivity::compute() {
    const std::atomic<bool> never{false};
    std::atomic<int> done{0};
    return compute(never, done);
}

bool Sensitivity::compute(const std::atomic<bool>& cancel, std::atomic<int>& done) {
    finished = false;
    done.store(0, std::memory_order_relaxed);
    baseValues = resultsAt(*model, base, options, columns);
    done.store(1, std::memory_order_relaxed);
    for (int row = 0; row < varied.size(); ++row) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        QList<double> stepped = base;
        const double x = base[varied[row]];
        stepped[varied[row]] = x * (1 + sensitivityStep);
        const QVector<double> plus = resultsAt(*model, stepped, options, columns);
        stepped[varied[row]] = x * (1 - sensitivityStep);
        const QVector<double> minus = resultsAt(*model, stepped, options, columns);
        for (int c = 0; c < columns.size(); ++c)
            values[row * columns.size() + c] = sensitivityPercent(plus[c], minus[c], baseValues[c]);
        done.store(1 + 2 * (row + 1), std::memory_order_relaxed);
    }
    finished = true;
    return true;
}

std::string Sensitivity::csv() const {
    std::string out = "input";
    for (const ResultField* r : columns)
        out += ',' + csvCell(columnName(r->stem, r->caption));
    out += '\n';
    for (int row = 0; row < varied.size(); ++row) {
        out += csvCell(QLatin1String(model->inputs[std::size_t(varied[row])].stem));
        for (int c = 0; c < columns.size(); ++c) {
            out += ',';
            if (std::isfinite(percent(row, c)))
                appendNumber(out, percent(row, c));
        }
        out += '\n';
    }
    return out;
}

QString Sensitivity::tabSeparated() const {
    QString out = QStringLiteral("input");
    for (const ResultField* r : columns)
        out += QLatin1Char('\t') + columnName(r->stem, r->caption);
    out += QLatin1Char('\n');
    for (int row = 0; row < varied.size(); ++row) {
        out += QLatin1String(model->inputs[std::size_t(varied[row])].stem);
        for (int c = 0; c < columns.size(); ++c) {
            out += QLatin1Char('\t');
            if (std::isfinite(percent(row, c)))
                out += numberText(percent(row, c));
        }
        out += QLatin1Char('\n');
    }
    return out;
}
