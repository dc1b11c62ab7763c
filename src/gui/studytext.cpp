/*
 * Turns a study's fields into the text the study window shows: symbols taken from the translated
 * captions, names that join symbol, meaning and unit, tooltips that join meaning and stem, and a
 * point's details as HTML. The study's quantities are numbered with the varied inputs first, in
 * axis order, then each result column. quantityKind, quantity, quantityLabel and quantityToolTip
 * all split a number q at the axis count in the same way. Values are held in SI and converted to
 * the requested units only on output.
 */
#include "gui/studytext.h"

#include "cycle/engine.h"
#include "outputs/numbertext.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The field tooltips are translated in the main window's context, where they show first.
QString meaning(const char* tooltip) {
    return QCoreApplication::translate("MainWindow", tooltip);
}

QString capitalized(QString text) {
    // Only the first character is raised, and an empty text is returned unchanged.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The caption before its unit, translated as the window shows it.
QString symbolPart(const char* caption) {
    QString symbol = QCoreApplication::translate("MainWindow", caption);
    // The unit follows the caption's last ", ", so "Total Pressure, Pa" gives "Total Pressure". A
    // caption without ", " is kept whole, with its whitespace simplified.
    const int comma = symbol.lastIndexOf(QLatin1String(", "));
    if (comma >= 0)
        symbol.truncate(comma);
    return symbol.simplified();
}

const InputField& variedInput(const StudyResults& results, int axis) {
    // The axis's input index picks the engine field that the axis varies.
    return results.spec().engine->inputs[std::size_t(results.spec().axes[axis].input)];
}

} // namespace

QString symbolText(const char* caption) {
    return symbolPart(caption);
}

QString symbolHtml(const char* caption) {
    const QString symbol = symbolPart(caption);
    // Only the first underscore starts the subscript: everything after it, including any further
    // underscores, goes into a single <sub>. Each part is escaped on its own, so the tags
    // themselves stay markup.
    const int underscore = symbol.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return symbol.toHtmlEscaped();
    return symbol.left(underscore).toHtmlEscaped() + QStringLiteral("<sub>") +
           symbol.mid(underscore + 1).toHtmlEscaped() + QStringLiteral("</sub>");
}

QString quantityName(const char* caption, const char* tooltip, Quantity quantity,
                     UnitSystem units) {
    const QString symbol = symbolPart(caption);
    const QString what = meaning(tooltip).simplified();
    // The meaning is added after a dash only when it says more than the symbol. An empty meaning,
    // or one equal to the symbol ignoring case, leaves the symbol alone.
    QString name = symbol.compare(what, Qt::CaseInsensitive) == 0 || what.isEmpty()
                       ? symbol
                       : symbol + QStringLiteral(" — ") + what;
    const QString unit = captionUnit(caption, quantity, units);
    return unit.isEmpty() ? name : name + QStringLiteral(", ") + unit;
}

QString quantityTip(const char* stem, const char* tooltip) {
    // Gives the meaning with its first letter raised, followed by the internal stem in
    // parentheses.
    return QStringLiteral("%1 (%2)").arg(capitalized(meaning(tooltip)), QLatin1String(stem));
}

int quantityCount(const StudyResults& results) {
    return int(results.spec().axes.size()) + int(results.columns().size());
}

Quantity quantityKind(const StudyResults& results, int q) {
    const int varied = int(results.spec().axes.size());
    // For example, with two axes, q 0 and 1 are the varied inputs and q 2 is result column 0.
    return q < varied ? variedInput(results, q).quantity : results.columns()[q - varied]->quantity;
}

double quantity(const StudyResults& results, int point, int q, UnitSystem units) {
    const int varied = int(results.spec().axes.size());
    // A varied input reads the axis value at the point, and a result reads its column; both stay
    // SI until converted below.
    const double si = q < varied ? results.axisValue(point, q) : results.result(point, q - varied);
    return toUnits(quantityKind(results, q), units, si);
}

QString quantityLabel(const StudyResults& results, int q, UnitSystem units) {
    const int varied = int(results.spec().axes.size());
    if (q < varied)
        return quantityName(variedInput(results, q).caption, variedInput(results, q).tooltip,
                            variedInput(results, q).quantity, units);
    const ResultField& f = *results.columns()[q - varied];
    return quantityName(f.caption, f.tooltip, f.quantity, units);
}

QString quantityToolTip(const StudyResults& results, int q) {
    const int varied = int(results.spec().axes.size());
    if (q < varied)
        return quantityTip(variedInput(results, q).stem, variedInput(results, q).tooltip);
    const ResultField& f = *results.columns()[q - varied];
    return quantityTip(f.stem, f.tooltip);
}

QString pointHtml(const StudyResults& results, int point, UnitSystem units) {
    const StudySpec& spec = results.spec();
    // Points are numbered from 1 for the reader.
    QString html = QCoreApplication::translate("StudyWindow", "<p><b>Point %1 of %2</b></p>")
                       .arg(point + 1)
                       .arg(results.pointCount());
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    // Symbol, value and unit; the meaning and the internal name in the
    // symbol's tooltip (a column of meanings would not fit beside the plot).
    const auto row = [&html, units](const char* stem, const char* caption, const char* tooltip,
                                    Quantity quantity, const QString& value, bool bold) {
        // A varied input's row is bold in both its symbol and its value: %1 and %3 open and close
        // the bold in each cell.
        const QString open = bold ? QStringLiteral("<b>") : QString();
        const QString close = bold ? QStringLiteral("</b>") : QString();
        html += QStringLiteral("<tr><td><span title=\"%6\">%1%2%3</span></td>"
                               "<td align=\"right\">%1%4%3</td><td>%5</td></tr>")
                    .arg(open, symbolHtml(caption), close, value,
                         captionUnit(caption, quantity, units).toHtmlEscaped(),
                         quantityTip(stem, tooltip).toHtmlEscaped());
    };
    html += QStringLiteral("<tr><td colspan=\"3\"><i>%1</i></td></tr>")
                .arg(QCoreApplication::translate("StudyWindow", "Inputs"));
    for (std::size_t i = 0; i < spec.engine->inputs.size(); ++i) {
        const InputField& f = spec.engine->inputs[i];
        bool varied = false;
        for (const StudyAxis& a : spec.axes)
            varied = varied || a.input == int(i);
        row(f.stem, f.caption, f.tooltip, f.quantity,
            inputText(toUnits(f.quantity, units, results.inputAt(point, int(i)))), varied);
    }
    html += QStringLiteral("<tr><td colspan=\"3\"><i>%1</i></td></tr>")
                .arg(QCoreApplication::translate("StudyWindow", "Results"));
    for (int r = 0; r < results.columns().size(); ++r) {
        const ResultField& f = *results.columns()[r];
        // Results use their own format and a precision adjusted for the units, as the table model
        // does.
        row(f.stem, f.caption, f.tooltip, f.quantity,
            resultText(toUnits(f.quantity, units, results.result(point, r)), f.format,
                       precisionInUnits(f.quantity, units, f.format, f.precision), 0),
            false);
    }
    html += QStringLiteral("</table>");
    // Findings are coloured by severity, with one colour for errors and another for every other
    // severity.
    for (const Finding& f : results.findings(point))
        html += QStringLiteral("<p style=\"color:%1\">%2</p>")
                    .arg(QLatin1String(f.severity == Severity::error ? "#b00000" : "#8a5a00"),
                         findingLine(f, units).toHtmlEscaped());
    const QStringList messages = results.messages(point, units);
    if (!messages.isEmpty())
        html += QStringLiteral("<p style=\"color:#a02000\">%1</p>")
                    .arg(messages.join(QStringLiteral("<br>"))
                             .toHtmlEscaped()
                             .replace(QStringLiteral("&lt;br&gt;"), QStringLiteral("<br>")));
    return html;
}

QString pointName(const StudyResults& results, int point, UnitSystem units) {
    QStringList parts;
    const StudySpec& spec = results.spec();
    // A point is named only by its varied inputs, as "stem value" pairs in axis order. Since a
    // stays below the axis count, quantityKind gives that axis's input quantity.
    for (int a = 0; a < spec.axes.size(); ++a)
        parts << QStringLiteral("%1 %2").arg(
            QLatin1String(spec.engine->inputs[std::size_t(spec.axes[a].input)].stem),
            inputText(toUnits(quantityKind(results, a), units, results.axisValue(point, a))));
    return parts.join(QStringLiteral(", "));
}
