/*
 * Writes the lines that follow a search's answer. It prints a blank line, the number of cycle
 * evaluations, and the result reached, either beside its target or as the minimum or maximum. Then
 * comes one "require" line per constraint, giving the constraint's value and its margin. Each
 * line's label is padded to 10 characters, and every value is converted from SI to the run's
 * units.
 */
#include "cli/solve.h"

#include "outputs/numbertext.h"

namespace {

// A value (SI) of a result in the run's units, with its unit.
QString withUnit(double value, const ResultField& r, UnitSystem units) {
    const QString number = numberText(toUnits(r.quantity, units, value));
    const QString unit = captionUnit(r.caption, r.quantity, units);
    // A result without a unit gets no trailing space.
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

} // namespace

void writeSolution(const Options& o, const SolveAnswer& answer, Writer& out) {
    const SolveSpec& s = o.search;
    const ResultField& r = o.engine->results[std::size_t(s.result)];
    const auto line = [&out](const char* label, const QString& text) {
        out << QString::fromLatin1(label).leftJustified(10) << ' ' << text;
        out.endRecord();
    };
    out.endRecord();
    line("solution",
         QStringLiteral("converged after %1 cycle evaluations").arg(answer.evaluations));
    const QString value =
        QStringLiteral("%1 = %2").arg(QLatin1String(r.stem), withUnit(answer.value, r, o.units));
    switch (s.kind) {
    case SolveKind::goal:
        // The target is converted to the run's units too, but it is printed without a unit.
        line("goal", value + QStringLiteral(" (target %1)")
                                 .arg(numberText(toUnits(r.quantity, o.units, s.target))));
        break;
    case SolveKind::minimum:
        line("minimum", value);
        break;
    case SolveKind::maximum:
        line("maximum", value);
        break;
    }
    for (int j = 0; j < s.constraints.size(); ++j) {
        const SolveConstraint& c = s.constraints[j];
        const ResultField& limited = o.engine->results[std::size_t(c.result)];
        // If there are fewer constraint values than constraints, QList::value returns 0 for the
        // missing index.
        const double v = answer.constraintValues.value(j);
        line("require",
             QStringLiteral("%1: %2 = %3, margin %4")
                 .arg(constraintText(*o.engine, c, o.units), QLatin1String(limited.stem),
                      withUnit(v, limited, o.units), withUnit(c.margin(v), limited, o.units)));
    }
}
