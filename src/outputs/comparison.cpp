/*
 * Builds and compares kept reference points. keptPointOf reruns an engine from typed inputs, and
 * differingInputs lists what changed between a kept point and the current inputs and flags.
 * comparisonTable sets each captioned result beside every kept point's value, change and percent
 * change. KeptPoints stores the points of all engines in one vector, in the order kept, and
 * addresses them per engine by position among that engine's points. The finished table can be
 * written as CSV or as tab-separated text.
 */
#include "outputs/comparison.h"

#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/run.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"

#include <cmath>
#include <limits>

namespace {

constexpr double notFinite = std::numeric_limits<double>::quiet_NaN();

// Converts appendNumber's std::string text into a QString for a table cell.
QString cellNumber(double v) {
    std::string text;
    appendNumber(text, v);
    return QString::fromStdString(text);
}

// A value typed in one unit system is shown in the other to six significant
// digits or more (the digits typed and two more); read back, it differs from
// itself in the digits beyond those. Two values that read the same to 6 to 9
// digits in either system are one input typed in both.
bool sameAfterConversion(Quantity quantity, double a, double b) {
    // A match in either system at any precision from 6 to 9 digits counts. For example, 100 m
    // typed as 328.084 ft reads back as 100.0000032 m, which agrees with 100 at six digits.
    for (const UnitSystem units : {UnitSystem::si, UnitSystem::us}) {
        const double x = toUnits(quantity, units, a), y = toUnits(quantity, units, b);
        for (int digits = 6; digits <= 9; ++digits)
            if (QString::number(x, 'g', digits) == QString::number(y, 'g', digits))
                return true;
    }
    return false;
}

} // namespace

KeptPoint keptPointOf(const QString& name, const Engine& engine, const QStringList& texts,
                      EngineFlags flags) {
    KeptPoint p;
    p.name = name;
    p.engine = &engine;
    p.texts = texts;
    // Reads by index with value(), so a shorter texts list still yields one input per engine
    // input.
    for (int i = 0; i < int(engine.inputs.size()); ++i)
        p.inputs << inputNumber(texts.value(i));
    p.flags = flags;
    // The state starts fresh with gas constants set, so the kept results depend only on these
    // inputs and flags.
    setGasConstants(p.state);
    runEngine(engine, p.state, p.inputs, flags);
    return p;
}

double change(double current, double reference) {
    if (!std::isfinite(current) || !std::isfinite(reference))
        return notFinite;
    // Two finite values can still overflow when subtracted, as in 1e308 − (−1e308), so the
    // difference is checked again.
    const double d = current - reference;
    return std::isfinite(d) ? d : notFinite;
}

double changePercent(double current, double reference) {
    const double d = change(current, reference);
    // A zero reference has no percent change; a NaN d already covers non-finite inputs.
    if (std::isnan(d) || reference == 0)
        return notFinite;
    // Dividing by the magnitude makes the sign follow the change: current 90 against reference
    // −100 gives d = 190 and +190%.
    const double percent = 100 * d / std::abs(reference);
    return std::isfinite(percent) ? percent : notFinite;
}

QStringList differingInputs(const KeptPoint& reference, const QList<double>& inputs,
                            EngineFlags flags, UnitSystem units) {
    QStringList out;
    const Engine& engine = *reference.engine;
    for (int i = 0; i < int(engine.inputs.size()); ++i) {
        const double was = reference.inputs.value(i);
        const double is = inputs.value(i);
        // Equal values, or NaN on both sides, count as unchanged; NaN never compares equal to
        // itself.
        if (was == is || (std::isnan(was) && std::isnan(is)))
            continue;
        const InputField& f = engine.inputs[std::size_t(i)];
        // SI as typed; other units to seven digits, enough to tell the two apart
        const auto text = [&f, units](double si) {
            return units == UnitSystem::si || f.quantity == Quantity::none
                       ? inputText(si)
                       : QString::number(toUnits(f.quantity, units, si), 'g', 7);
        };
        // A value that differs only after a round trip through the other unit system is not
        // listed.
        if (f.quantity != Quantity::none && sameAfterConversion(f.quantity, was, is))
            continue;
        out << QStringLiteral("%1 %2 → %3").arg(QLatin1String(f.stem), text(was), text(is));
    }
    // A flag is listed only when the engine reads it, so a switch the engine ignores adds no line.
    if (engine.readsSubsonicInlet && reference.flags.subsonicInlet != flags.subsonicInlet)
        out << QStringLiteral("inlet %1 → %2")
                   .arg(QLatin1String(reference.flags.subsonicInlet ? "subsonic" : "supersonic"),
                        QLatin1String(flags.subsonicInlet ? "subsonic" : "supersonic"));
    if (engine.readsConvergingNozzle && reference.flags.convergingNozzle != flags.convergingNozzle)
        out << QStringLiteral("nozzle %1 → %2")
                   .arg(QLatin1String(reference.flags.convergingNozzle ? "converging"
                                                                       : "converging-diverging"),
                        QLatin1String(flags.convergingNozzle ? "converging"
                                                             : "converging-diverging"));
    const GasSettings& was = reference.flags.gas;
    const GasSettings& is = flags.gas;
    if (was.model != is.model)
        out << QStringLiteral("gas model %1 → %2")
                   .arg(QLatin1String(gasModelName(was.model)),
                        QLatin1String(gasModelName(is.model)));
    // Fuel and the other gas settings are compared only when both points use a real-gas model; a
    // model change is already listed above.
    if (!was.realGas() || !is.realGas())
        return out;
    if (was.fuel != is.fuel)
        out << QStringLiteral("fuel %1 → %2")
                   .arg(QLatin1String(fuelRow(was.fuel).name),
                        QLatin1String(fuelRow(is.fuel).name));
    for (const GasInput& input : gasInputs()) {
        // Each GasInput names a GasSettings member by pointer, so one loop compares every setting,
        // listing only those the engine takes.
        const double a = was.*input.setting, b = is.*input.setting;
        if (a != b && takesGasInput(engine, input))
            out << QStringLiteral("%1 %2 → %3")
                       .arg(QLatin1String(input.field.stem),
                            QString::number(toUnits(input.field.quantity, units, a), 'g', 7),
                            QString::number(toUnits(input.field.quantity, units, b), 'g', 7));
    }
    return out;
}

QVector<KeptPoint> KeptPoints::of(const Engine& engine) const {
    QVector<KeptPoint> out;
    for (const KeptPoint& p : points)
        if (p.engine == &engine)
            out << p;
    return out;
}

int KeptPoints::count(const Engine& engine) const {
    int n = 0;
    for (const KeptPoint& p : points)
        n += p.engine == &engine;
    return n;
}

bool KeptPoints::keep(const KeptPoint& point) {
    // A point without an engine is refused, as is one beyond the engine's limit.
    if (!point.engine || count(*point.engine) >= maxPerEngine)
        return false;
    points << point;
    return true;
}

int KeptPoints::indexOf(const Engine& engine, int i) const {
    for (int k = 0; k < points.size(); ++k)
        if (points[k].engine == &engine && i-- == 0)
            return k;
    return -1;
}

void KeptPoints::rename(const Engine& engine, int i, const QString& name) {
    const int k = indexOf(engine, i);
    // An index past the engine's points gives -1, and nothing changes.
    if (k >= 0)
        points[k].name = name;
}

void KeptPoints::remove(const Engine& engine, int i) {
    const int k = indexOf(engine, i);
    if (k >= 0)
        points.remove(k);
}

QString KeptPoints::freeName(const Engine& engine, const QString& stem) const {
    // Tries "stem 1", "stem 2" and so on and returns the first unused name; the loop ends because
    // there are finitely many points.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(stem).arg(n);
        bool used = false;
        for (const KeptPoint& p : points)
            used = used || (p.engine == &engine && p.name == name);
        if (!used)
            return name;
    }
}

ComparisonTable comparisonTable(const Engine& engine, const CalcState* current,
                                const QVector<KeptPoint>& kept, UnitSystem units) {
    ComparisonTable table;
    table.header << QStringLiteral("result") << QStringLiteral("unit") << QStringLiteral("current");
    for (const KeptPoint& p : kept)
        table.header << p.name << p.name + QStringLiteral(" change")
                     << p.name + QStringLiteral(" change (%)");
    // Only captioned results become rows, the same columns the CSV table uses.
    for (const ResultField* r : resultColumns(engine)) {
        QStringList row;
        row << QLatin1String(r->stem) << captionUnit(r->caption, r->quantity, units);
        // Without a current state, the current and change cells stay empty, but every kept value
        // still fills its cell.
        const double now = current ? toUnits(r->quantity, units, current->*(r->value)) : notFinite;
        row << (current ? cellNumber(now) : QString());
        for (const KeptPoint& p : kept) {
            // Kept results are held in SI and converted here, so the change is taken between two
            // values in the same units.
            const double ref = toUnits(r->quantity, units, p.result(*r));
            row << cellNumber(ref);
            row << (current ? cellNumber(change(now, ref)) : QString());
            row << (current ? cellNumber(changePercent(now, ref)) : QString());
        }
        table.rows << row;
    }
    return table;
}

std::string comparisonCsv(const ComparisonTable& table) {
    std::string out;
    const auto line = [&out](const QStringList& cells) {
        // The first cell gets no leading comma, and csvCell quotes each cell where needed.
        for (int i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + csvCell(cells[i]);
        out += '\n';
    };
    line(table.header);
    for (const QStringList& row : table.rows)
        line(row);
    return out;
}

QString comparisonTabSeparated(const ComparisonTable& table) {
    // Cells are joined without escaping, and every row, like the header, ends with a newline.
    QString out = table.header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : table.rows)
        out += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return out;
}
