/*
 * Builds the clipboard form of a tab. It gathers a row for every input and every captioned result,
 * then writes the same rows twice: as tab-separated text, and as an HTML table whose caption is
 * the engine's description.
 */
#include "gui/resultsclipboard.h"

#include "gui/enginetabcontroller.h"
#include "gui/studytext.h"
#include "gui/windowtr.h"

#include <QLineEdit>
#include <QMimeData>

namespace {

struct Row {
    QString symbol, meaning, value, unit;
};

} // namespace

QMimeData* resultsMimeData(const EngineTabController& tab) {
    const Engine& engine = tab.engine();
    const EngineTabWidgets& w = tab.widgets();
    QVector<Row> rows;
    for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
        const InputField& f = engine.inputs[i];
        rows << Row{symbolText(f.caption), QLatin1String(f.tooltip), w.inputs[int(i)]->text(),
                    captionUnit(f.caption, f.quantity, tab.units())};
    }
    for (std::size_t i = 0; i < engine.results.size(); ++i) {
        const ResultField& r = engine.results[i];
        if (!r.caption) // written back into an input field, already listed
            continue;
        rows << Row{symbolText(r.caption), QLatin1String(r.tooltip),
                    tab.lastRun() ? w.results[int(i)]->text() : QString(),
                    captionUnit(r.caption, r.quantity, tab.units())};
    }

    const QStringList header{windowTr("Symbol"), windowTr("Meaning"), windowTr("Value"),
                             windowTr("Unit")};
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                  "<caption>%1</caption><tr>")
                       .arg(QString::fromUtf8(engine.description).toHtmlEscaped());
    for (const QString& h : header)
        html += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        // Tabs or line breaks inside a cell would split it.
        const auto clean = [](QString s) {
            return s.replace(QLatin1Char('\t'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
        };
        // clean takes each string by value, so the row keeps its tabs and line breaks for the
        // HTML, where they only need escaping.
        text += QStringList{clean(r.symbol), clean(r.meaning), clean(r.value), clean(r.unit)}.join(
                    QLatin1Char('\t')) +
                QLatin1Char('\n');
        // Every cell is HTML-escaped, so a symbol or unit holding < or & stays text; values are
        // right-aligned.
        html +=
            QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td>%4</td></tr>")
                .arg(r.symbol.toHtmlEscaped(), r.meaning.toHtmlEscaped(), r.value.toHtmlEscaped(),
                     r.unit.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");
    // Allocated without a parent, so the caller takes ownership, as QClipboard::setMimeData does
    // when given it.
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(html);
    return data;
}
