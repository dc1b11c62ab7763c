#include "gui/reportdocument.h"

#include "cycle/gasinputs.h"
#include "gui/enginetabcontroller.h"
#include "gui/gasdescription.h"
#include "gui/runmarks.h"
#include "gui/stationchart.h"
#include "gui/tsplot.h"
#include "gui/windowtr.h"
#include "outputs/numbertext.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <utility>

#ifndef PYRMOX_VERSION
#define PYRMOX_VERSION "unknown"
#endif

namespace {

// Pages and drawings are laid out in pixels of 1/96 inch, the unit of HTML,
// CSS and SVG.
constexpr double layoutDpi = 96;
constexpr double leastMargin = 20; // mm
// The width of a drawing in a browser, in those pixels.
constexpr double browserFigureWidth = 640;
const char figurePrefix[] = "report-figure:";
constexpr int figureObjectType = QTextFormat::UserObject + 20;
constexpr int figureIndexProperty = QTextFormat::UserProperty + 20;

const char styleSheet[] =
    "body { font-family: sans-serif; font-size: 10pt; }\n"
    "h1 { font-size: 16pt; margin-bottom: 4pt; }\n"
    "h2 { font-size: 12pt; margin-top: 14pt; margin-bottom: 4pt; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { border: 1px solid #8c8c8c; padding-top: 2px; padding-bottom: 2px; "
    "padding-left: 6px; padding-right: 6px; }\n"
    "th { background-color: #dde6f0; text-align: left; }\n"
    "table.finding { margin-bottom: 4pt; }\n";

// A finding stands out as the window's banner does: red for an error, amber
// for a warning (text, ground, frame).
struct FindingColours {
    const char* text;
    const char* ground;
    const char* frame;
};
constexpr FindingColours errorColours{"#8e1b1b", "#fdecea", "#d32f2f"};
constexpr FindingColours warningColours{"#6b4500", "#fff3dc", "#e69500"};

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// "π_c, Pa" -> "π<sub>c</sub>"; the unit is a column of its own.
QString symbolHtml(const char* caption) {
    QString symbol = windowTr(caption).simplified();
    const int comma = symbol.lastIndexOf(QLatin1String(", "));
    if (comma >= 0)
        symbol.truncate(comma);
    const int underscore = symbol.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return escaped(symbol);
    return escaped(symbol.left(underscore)) + QStringLiteral("<sub>") +
           escaped(symbol.mid(underscore + 1)) + QStringLiteral("</sub>");
}

QString unitHtml(const char* caption, Quantity quantity, UnitSystem units) {
    // A product of units reads with a middle dot on paper.
    return escaped(captionUnit(caption, quantity, units).replace(QLatin1Char('*'), QChar(0x00B7)));
}

QString tableHead() {
    return QStringLiteral("<table class=\"data\" width=\"100%\" border=\"1\" cellspacing=\"0\" "
                          "cellpadding=\"3\"><thead><tr><th width=\"16%\">%1</th><th>%2</th>"
                          "<th width=\"16%\">%3</th><th width=\"14%\">%4</th></tr></thead>")
        .arg(windowTr("Symbol"), windowTr("Meaning"), windowTr("Value"), windowTr("Unit"));
}

QString tableRow(const QString& symbol, const QString& meaning, const QString& value,
                 const QString& unit) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td>%4</td></tr>")
        .arg(symbol, meaning, value, unit);
}

// An input of the Run as its field shows it in the units shown: the text
// typed, a text a switch of units wrote in its place, or a value the Run wrote
// back into it.
QString fieldText(const EngineTabController& tab, const TabRun& run, int i, UnitSystem units) {
    if (!tab.runMarks().outOfDate()) // the fields still hold the Run's inputs
        return tab.inputTexts().value(i);
    // Changed since: as typed for the Run, or as a switch of units writes it.
    if (run.units == units && i < run.texts.size())
        return run.texts[i];
    return inputTextInUnits(tab.engine().inputs[std::size_t(i)], run.inputs.value(i), units, 6);
}

QString inputTable(const EngineTabController& tab, const TabRun& run, UnitSystem units) {
    const Engine& engine = tab.engine();
    QString html = tableHead();
    for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
        const InputField& f = engine.inputs[i];
        html += tableRow(symbolHtml(f.caption), escaped(windowTr(f.tooltip)),
                         escaped(fieldText(tab, run, int(i), units)),
                         unitHtml(f.caption, f.quantity, units));
    }
    // The switches, as the calculation read them.
    const auto flagRow = [&](const char* name, const char* what, bool reads, const char* chosen) {
        QString meaning = windowTr(what);
        if (!reads)
            meaning += QLatin1Char(' ') + windowTr("(not used by this engine)");
        html += tableRow(escaped(windowTr(name)), escaped(meaning), escaped(windowTr(chosen)),
                         QString());
    };
    flagRow("Inlet type", "model of the inlet's pressure recovery", engine.readsSubsonicInlet,
            run.flags.subsonicInlet ? "Subsonic" : "Supersonic");
    flagRow("Nozzle type", "shape of the exhaust nozzle", engine.readsConvergingNozzle,
            run.flags.convergingNozzle ? "Converging" : "Converging/Diverging");
    // The real-gas model's settings and fuel-air ratios; the textbook model
    // adds nothing.
    if (run.flags.gas.realGas()) {
        QStringList line{gasSettingsHtml(engine, run.flags.gas, units)};
        for (const ResultField* f : gasResults(engine))
            line << QStringLiteral("%1 = %2").arg(
                symbolHtml(f->caption),
                escaped(resultText(run.state.*(f->value), f->format, f->precision, 0)));
        html += tableRow(escaped(windowTr("Gas model")),
                         escaped(windowTr("gas properties the calculation used")),
                         line.join(QStringLiteral("; ")), QString());
    }
    return html + QStringLiteral("</table>");
}

QString resultTable(const Engine& engine, const TabRun& run, UnitSystem units) {
    QString html = tableHead();
    for (const ResultField& f : engine.results) {
        if (!f.caption)
            continue; // written back into an input, which the input table shows
        // As the field shows it: its maximum length kept in SI.
        html +=
            tableRow(symbolHtml(f.caption), escaped(windowTr(f.tooltip)),
                     escaped(resultText(toUnits(f.quantity, units, run.state.*(f.value)), f.format,
                                        precisionInUnits(f.quantity, units, f.format, f.precision),
                                        units == UnitSystem::si ? f.maxLength : 0)),
                     unitHtml(f.caption, f.quantity, units));
    }
    return html + QStringLiteral("</table>");
}

// Every finding of the physical check, errors first, each in a box coloured
// as the window's banner; or a line saying that it found nothing.
QString findingsHtml(const Findings& found, UnitSystem units) {
    if (found.isEmpty())
        return QStringLiteral("<p>%1</p>")
            .arg(escaped(windowTr("The physical check found nothing: every result has a "
                                  "physical meaning.")));
    Findings ordered = found;
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const Finding& f) { return f.severity == Severity::error; });
    QString html;
    for (const Finding& f : ordered) {
        const FindingColours& c = f.severity == Severity::error ? errorColours : warningColours;
        html += QStringLiteral("<table class=\"finding\" width=\"100%\" border=\"2\" "
                               "cellspacing=\"0\" cellpadding=\"6\" style=\"border-color: %1; "
                               "border-style: solid;\"><tr><td bgcolor=\"%2\" "
                               "style=\"color: %3;\"><b>%4</b> %5</td></tr></table>\n")
                    .arg(QLatin1String(c.frame), QLatin1String(c.ground), QLatin1String(c.text),
                         escaped(findingHeading(f)), escaped(f.message(units)));
    }
    return html;
}

QString checkText(const TabRun& run) {
    if (run.outcome.messages.isEmpty())
        return QStringLiteral("<p>%1</p>")
            .arg(escaped(run.outcome.findings.isEmpty()
                             ? windowTr("Every input was within its accepted range.")
                             : windowTr("No input was outside its accepted range; what the "
                                        "physical check found is listed at the top.")));
    QString html =
        QStringLiteral("<p>%1</p><ul>")
            .arg(escaped(
                windowTr("These inputs were outside their accepted ranges; the calculation went on "
                         "with them as given:")));
    for (const QString& message : run.outcome.messages)
        html += QStringLiteral("<li>%1</li>").arg(escaped(message));
    return html + QStringLiteral("</ul>");
}

// The tab's chart drawn anew at the figure's size, not the widget as it may
// have been dragged or zoomed.
ReportFigure stationChart(const EngineTabController& tab, const CalcState& s) {
    QVector<QString> labels;
    QVector<double> pressures, temperatures;
    for (const Station& station : tab.engine().stations) {
        labels << windowTr(station.label);
        pressures << s.*(station.pressure);
        temperatures << s.*(station.temperature);
    }
    const QString pressureName = windowTr(tab.widgets().layout->pressureName);
    const QString temperatureName = windowTr(tab.widgets().layout->temperatureName);
    const UnitSystem units = tab.units();
    ReportFigure figure;
    figure.aspect = 0.45;
    figure.paint = [=](QCPPainter* painter, const QSizeF& size) {
        QCustomPlot plot;
        QFont font = QApplication::font();
        font.setPixelSize(12); // the same on every device
        plot.setFont(font);
        plot.resize(size.toSize());
        drawStationChart(&plot, pressureName, temperatureName, labels, pressures, temperatures,
                         units);
        painter->setMode(QCPPainter::pmVectorized);
        painter->setMode(QCPPainter::pmNonCosmetic);
        plot.toPainter(painter, plot.width(), plot.height());
    };
    return figure;
}

// The tab's T–s diagram drawn anew at the figure's size, labelled as on the tab.
ReportFigure tsFigure(const EngineTabController& tab, const CalcState& s, const GasSettings& gas) {
    TsPlot::Diagram d{
        tsDiagram(tab.engine(), s, gas), {}, TsPlot::coreColour, TsPlot::bypassColour, {}};
    for (const TsStation& row : tab.engine().tsStations)
        d.labels << windowTr(row.label);
    const UnitSystem units = tab.units();
    ReportFigure figure;
    figure.aspect = 0.6;
    figure.paint = [=](QCPPainter* painter, const QSizeF& size) {
        TsPlot plot;
        QFont font = QApplication::font();
        font.setPixelSize(12); // the same on every device
        // Without ligatures, "specific" searched in a PDF viewer is the word as written.
        font.setStyleStrategy(QFont::PreferNoShaping);
        plot.setFont(font);
        for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
            axis->setTickLabelFont(font);
            axis->setLabelFont(font);
        }
        plot.legend->setFont(font);
        plot.setUnits(units);
        plot.resize(size.toSize());
        plot.setDiagrams({d});
        painter->setMode(QCPPainter::pmVectorized);
        painter->setMode(QCPPainter::pmNonCosmetic);
        plot.toPainter(painter, plot.width(), plot.height());
    };
    return figure;
}

QString svgOf(const ReportFigure& figure) {
    const QSize size(int(browserFigureWidth), int(browserFigureWidth * figure.aspect));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(int(layoutDpi));
    QCPPainter painter;
    if (painter.begin(&svg)) {
        figure.paint(&painter, QSizeF(size));
        painter.end();
    }
    QString text = QString::fromUtf8(buffer.data());
    // Inline in HTML: no XML prolog, and a width that follows the page.
    const int start = text.indexOf(QLatin1String("<svg"));
    text = start >= 0 ? text.mid(start) : QString();
    text.replace(QRegularExpression(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\"")),
                 QStringLiteral("<svg width=\"%1\" height=\"%2\" style=\"max-width: 100%; "
                                "height: auto;\"")
                     .arg(size.width())
                     .arg(size.height()));
    return text;
}

// Draws the figures of a document laid out for pages: the placeholders are
// replaced by objects of this type, drawn through the report's painter (a
// QCustomPlot draws only through its own kind of painter).
class FigureObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit FigureObject(const QVector<ReportSection>& sections)
        : sections(sections) {}

    QCPPainter* painter = nullptr; // the painter of the pages

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        const double width = doc->pageSize().width();
        return QSizeF(width, width * figureAt(format).aspect);
    }

    void drawObject(QPainter* target, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const ReportFigure& figure = figureAt(format);
        // Only on the page that shows it: a plot sets clips of its own, so
        // the page's clip would not keep it off the others.
        if (target != painter || !figure.paint ||
            (painter->hasClipping() && !painter->clipBoundingRect().intersects(rect)))
            return;
        painter->save();
        painter->translate(rect.topLeft());
        figure.paint(painter, rect.size());
        painter->restore();
    }

private:
    const ReportFigure& figureAt(const QTextFormat& format) const {
        static const ReportFigure none;
        const int i = format.property(figureIndexProperty).toInt();
        return i >= 0 && i < sections.size() ? sections[i].figure : none;
    }

    const QVector<ReportSection>& sections;
};

// The image placeholders of the figures become figure objects.
void placeFigures(QTextDocument& doc) {
    QVector<std::pair<int, int>> places; // position, section
    for (QTextBlock block = doc.begin(); block != doc.end(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString name = fragment.charFormat().toImageFormat().name();
            if (fragment.charFormat().isImageFormat() &&
                name.startsWith(QLatin1String(figurePrefix)))
                places << std::make_pair(fragment.position(),
                                         name.mid(int(qstrlen(figurePrefix))).toInt());
        }
    for (int i = places.size() - 1; i >= 0; --i) {
        QTextCursor cursor(&doc);
        cursor.setPosition(places[i].first);
        cursor.setPosition(places[i].first + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setObjectType(figureObjectType);
        format.setProperty(figureIndexProperty, places[i].second);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
}

bool holdsFigure(const QTextBlock& block) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().objectType() == figureObjectType)
            return true;
    return false;
}

// A section with a figure that would run over the foot of a page starts the
// next one, heading, text and figure together where they fit on one page;
// else the figure alone does, where it would run over.
void keepFiguresWhole(QTextDocument& doc) {
    const double page = doc.pageSize().height();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const auto onOnePage = [page](double top, double bottom) {
        return std::floor(top / page) == std::floor((bottom - 1) / page);
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!holdsFigure(block))
            continue;
        const QRectF figure = layout->blockBoundingRect(block);
        QTextBlock start = block;
        for (QTextBlock b = block.previous(); b.isValid(); b = b.previous())
            if (b.blockFormat().headingLevel() > 0) {
                const double top = layout->blockBoundingRect(b).top();
                if (figure.bottom() - top <= page)
                    start = onOnePage(top, figure.bottom()) ? QTextBlock() : b;
                break;
            }
        if (start == block && onOnePage(figure.top(), figure.bottom()))
            continue;
        if (!start.isValid())
            continue;
        QTextBlockFormat breakBefore;
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(start).mergeBlockFormat(breakBefore);
    }
}

} // namespace

ReportDocument::ReportDocument(const EngineTabController& tab, const QString& designName)
    : engineTitle(windowTr(tab.engine().title))
    , designName(designName)
    , made(QDateTime::currentDateTime()) {
    const Engine& engine = tab.engine();
    const TabRun& run = *tab.lastRun();
    // What the check found comes first, as the window's banner stands over its fields.
    sections << ReportSection{
        windowTr("Physical check"), findingsHtml(run.outcome.findings, tab.units()), {}};
    sections << ReportSection{windowTr("Input data"), inputTable(tab, run, tab.units()), {}};
    sections << ReportSection{windowTr("Result"), resultTable(engine, run, tab.units()), {}};
    sections << ReportSection{
        windowTr("Stations"),
        QStringLiteral("<p>%1</p>")
            .arg(escaped(windowTr("Total pressure (blue, left axis) and total temperature "
                                  "(red, right axis) along the engine."))),
        stationChart(tab, run.state)};
    if (engine.tsStations.size() > 0)
        sections << ReportSection{
            windowTr("T\u2013s diagram"),
            QStringLiteral("<p>%1</p>")
                .arg(escaped(windowTr("Temperature over specific entropy: each station a point, "
                                      "each process a line, the isentropic end of each "
                                      "compression and expansion dashed, the closing of the "
                                      "cycle dotted."))),
            tsFigure(tab, run.state, run.flags.gas)};
    sections << ReportSection{windowTr("Input check"), checkText(run), {}};
}

QString ReportDocument::title() const {
    return windowTr("%1: design-point performance").arg(engineTitle);
}

QString ReportDocument::page(bool forBrowsers) const {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" />"
                                  "<title>%1</title>\n<style type=\"text/css\">\n%2</style>"
                                  "</head>\n<body>\n")
                       .arg(escaped(title()), QLatin1String(styleSheet));
    html += QStringLiteral("<h1>%1</h1>\n").arg(escaped(title()));
    html += QStringLiteral("<p>%1<br />%2<br />%3</p>\n")
                .arg(windowTr("Design: %1")
                         .arg(escaped(designName.isEmpty() ? windowTr("(not saved as a design)")
                                                           : designName)),
                     windowTr("Date: %1").arg(made.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                     windowTr("Program: Pyrmox %1").arg(QStringLiteral(PYRMOX_VERSION)));
    for (int i = 0; i < sections.size(); ++i) {
        const ReportSection& section = sections[i];
        html += QStringLiteral("<h2>%1</h2>\n%2\n").arg(escaped(section.title), section.html);
        if (!section.figure.paint)
            continue;
        if (forBrowsers)
            html += QStringLiteral("<p>%1</p>\n").arg(svgOf(section.figure));
        else
            html += QStringLiteral("<p><img src=\"%1%2\" width=\"10\" height=\"10\" /></p>\n")
                        .arg(QLatin1String(figurePrefix))
                        .arg(i);
    }
    return html + QStringLiteral("</body></html>\n");
}

QString ReportDocument::html() const {
    return page(true);
}

bool ReportDocument::print(QPagedPaintDevice* device) const {
    // A printer's own margins are the edge it cannot print on; a document to
    // hand in keeps a margin of its own.
    const QMarginsF given = device->pageLayout().margins(QPageLayout::Millimeter);
    device->setPageMargins(
        QMarginsF(std::max(given.left(), leastMargin), std::max(given.top(), leastMargin),
                  std::max(given.right(), leastMargin), std::max(given.bottom(), leastMargin)),
        QPageLayout::Millimeter);
    // The pages are laid out in pixels of 1/96 inch, as HTML and CSS count,
    // and drawn through a painter scaled to the device.
    const double scale = device->logicalDpiX() / layoutDpi;
    const QRectF device96 = device->pageLayout().paintRectPixels(device->logicalDpiX());
    const QSizeF area(device96.width() / scale, device96.height() / scale);
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    QFont small = font;
    small.setPixelSize(11); // drawn by the painter, which is scaled
    const double footer = 2 * QFontMetricsF(small).height();

    QImage layoutDevice(1, 1, QImage::Format_Mono);
    layoutDevice.setDotsPerMeterX(qRound(layoutDpi / 0.0254));
    layoutDevice.setDotsPerMeterY(qRound(layoutDpi / 0.0254));
    QTextDocument doc;
    FigureObject figures(sections);
    doc.documentLayout()->registerHandler(figureObjectType, &figures);
    doc.documentLayout()->setPaintDevice(&layoutDevice);
    doc.setDefaultFont(font);
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(area.width(), area.height() - footer));
    doc.setHtml(page(false));
    placeFigures(doc);
    // Without ligatures, "efficiency" copied or searched in a PDF viewer is
    // the word as written.
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextCharFormat unshaped;
    unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
    all.mergeCharFormat(unshaped);
    keepFiguresWhole(doc);

    QCPPainter painter;
    if (!painter.begin(device))
        return false;
    painter.scale(scale, scale);
    figures.painter = &painter;
    const double height = doc.pageSize().height();
    const int pages = doc.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !device->newPage())
            return false;
        painter.save();
        painter.setClipRect(QRectF(0, 0, area.width(), height));
        painter.translate(0, -p * height);
        QAbstractTextDocumentLayout::PaintContext context;
        // A line that starts a page touches the foot of the page before: a
        // clip a little inside the page keeps its text off that one.
        context.clip = QRectF(0, p * height + 0.5, area.width(), height - 1);
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(small);
        painter.setPen(Qt::darkGray);
        const QString design =
            designName.isEmpty() ? QString() : designName + QStringLiteral(" \u2013 ");
        painter.drawText(QRectF(0, area.height() - footer / 2, area.width(), footer / 2),
                         Qt::AlignRight | Qt::AlignBottom,
                         design + windowTr("page %1 of %2").arg(p + 1).arg(pages));
    }
    return painter.end();
}

bool ReportDocument::writePdf(QIODevice* device, const QPageLayout& layout) const {
    QPdfWriter pdf(device);
    pdf.setPageLayout(layout);
    pdf.setTitle(title());
    pdf.setCreator(QStringLiteral("Pyrmox %1").arg(PYRMOX_VERSION));
    return print(&pdf);
}

#include "reportdocument.moc"
