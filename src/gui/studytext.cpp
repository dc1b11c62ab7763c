#include "gui/studytext.h"

#include "cycle/engine.h"
#include "outputs/numbertext.h"

#include <QCoreApplication>

namespace {

// The field tooltips are translated in the main window's context, where they show first.
QString tooltipText(const char* tooltip) {
    QString text = QCoreApplication::translate("MainWindow", tooltip);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

QString quantityName(const char* stem, const char* caption, const char* tooltip) {
    const QString unit = unitOfCaption(caption);
    const QString name = tooltipText(tooltip) + QLatin1Char(' ') + QLatin1String(stem);
    return unit.isEmpty() ? name : name + QStringLiteral(", ") + unit;
}

int quantityCount(const StudyResults& results) {
    return int(results.spec().axes.size()) + int(results.columns().size());
}

double quantity(const StudyResults& results, int point, int q) {
    const int varied = int(results.spec().axes.size());
    return q < varied ? results.axisValue(point, q) : results.result(point, q - varied);
}

QString quantityLabel(const StudyResults& results, int q) {
    const int varied = int(results.spec().axes.size());
    if (q < varied) {
        const InputField& f =
            results.spec().engine->inputs[std::size_t(results.spec().axes[q].input)];
        return quantityName(f.stem, f.caption, f.tooltip);
    }
    const ResultField& f = *results.columns()[q - varied];
    return quantityName(f.stem, f.caption, f.tooltip);
}

QString pointHtml(const StudyResults& results, int point) {
    const StudySpec& spec = results.spec();
    QString html = QCoreApplication::translate("StudyWindow", "<p><b>Point %1 of %2</b></p>")
                       .arg(point + 1)
                       .arg(results.pointCount());
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    const auto row = [&html](const QString& name, const QString& value, const QString& unit,
                             bool bold) {
        const QString open = bold ? QStringLiteral("<b>") : QString();
        const QString close = bold ? QStringLiteral("</b>") : QString();
        html += QStringLiteral("<tr><td>%1%2%3</td><td align=\"right\">%1%4%3</td><td>%5</td></tr>")
                    .arg(open, name.toHtmlEscaped(), close, value, unit.toHtmlEscaped());
    };
    html += QStringLiteral("<tr><td colspan=\"3\"><i>%1</i></td></tr>")
                .arg(QCoreApplication::translate("StudyWindow", "Inputs"));
    for (std::size_t i = 0; i < spec.engine->inputs.size(); ++i) {
        const InputField& f = spec.engine->inputs[i];
        bool varied = false;
        for (const StudyAxis& a : spec.axes)
            varied = varied || a.input == int(i);
        row(QLatin1String(f.stem), inputText(results.inputAt(point, int(i))),
            unitOfCaption(f.caption), varied);
    }
    html += QStringLiteral("<tr><td colspan=\"3\"><i>%1</i></td></tr>")
                .arg(QCoreApplication::translate("StudyWindow", "Results"));
    for (int r = 0; r < results.columns().size(); ++r) {
        const ResultField& f = *results.columns()[r];
        row(QLatin1String(f.stem), resultText(results.result(point, r), f.format, f.precision, 0),
            unitOfCaption(f.caption), false);
    }
    html += QStringLiteral("</table>");
    for (const Finding& f : results.findings(point))
        html += QStringLiteral("<p style=\"color:%1\">%2</p>")
                    .arg(QLatin1String(f.severity == Severity::error ? "#b00000" : "#8a5a00"),
                         findingLine(f).toHtmlEscaped());
    const QStringList messages = results.messages(point);
    if (!messages.isEmpty())
        html += QStringLiteral("<p style=\"color:#a02000\">%1</p>")
                    .arg(messages.join(QStringLiteral("<br>"))
                             .toHtmlEscaped()
                             .replace(QStringLiteral("&lt;br&gt;"), QStringLiteral("<br>")));
    return html;
}
