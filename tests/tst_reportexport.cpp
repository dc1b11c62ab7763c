/*
 * Checks the report handed in from the window's ReportCommands as PDF, as HTML and on a printer.
 * Each test builds a WindowFixture, brings up a tab, types inputs, runs it and exports into one
 * QTemporaryDir held by the test object. PDFs are read back through the poppler command-line tools
 * pdftotext, pdfimages and pdfinfo. HTML is read as text, with regular expressions for table cells
 * and an XML reader for its drawing. The helpers in the anonymous namespace collect what the tab
 * shows (input texts, captioned results, switches and the check's messages), so a report is
 * compared with the window rather than with stored numbers.
 */
#include "cycle/inputs.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/reportcommands.h"
#include "gui/unitchoice.h"
#include "gui/windowtr.h"
#include "outputs/numbertext.h"
#include "testsupport.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <qcustomplot.h>

namespace {

// A poppler tool's standard output.
QString poppler(const QString& tool, const QStringList& arguments) {
    // The tool is waited on for up to 30 seconds. A timeout, a failed start or a nonzero exit
    // returns a marker holding the tool's standard error in place of output, so the caller's
    // contains or match check fails and prints that marker.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    // "-" as the output file makes pdftotext write to standard output.
    return poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

QString contents(const QString& path) {
    QFile file(path);
    // An unreadable file yields "<missing>", which holds none of the expected texts, so checks
    // fail rather than pass on an empty page.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<missing>");
}

ReportCommands* reportsOf(const MainWindow& w) {
    // Returns the first ReportCommands found among the window's descendants, or null when there is
    // none.
    return w.findChild<ReportCommands*>();
}

// Declared ahead because expectedTexts uses them before they are defined below.
QStringList shownInputs(const EngineTabController& tab);
QStringList shownResults(const EngineTabController& tab);

// The texts a report must hold for the tab's last Run: every input value and
// result as its field shows it, the switches and the input check's messages.
QStringList expectedTexts(const EngineTabController& tab) {
    // The tab must have been run: lastRun is dereferenced without a check.
    const TabRun& run = *tab.lastRun();
    // The nozzle texts are used only with contains, so "Converging/" only needs to be the start of
    // what the report writes.
    QStringList texts{
        QStringLiteral("Input data"), QStringLiteral("Result"),
        run.flags.subsonicInlet ? QStringLiteral("Subsonic") : QStringLiteral("Supersonic"),
        run.flags.convergingNozzle ? QStringLiteral("Converging") : QStringLiteral("Converging/")};
    return texts + shownInputs(tab) + shownResults(tab) + run.outcome.messages;
}

// The texts of the tab's input fields and of its result fields.
QStringList shownInputs(const EngineTabController& tab) {
    return tab.inputTexts();
}

QStringList shownResults(const EngineTabController& tab) {
    // Only results with a caption are counted. Index i into the engine's results is also the index
    // into the tab's result widgets.
    QStringList texts;
    for (std::size_t i = 0; i < tab.engine().results.size(); ++i)
        if (tab.engine().results[i].caption)
            texts << tab.widgets().results[int(i)]->text();
    return texts;
}

// The right-aligned cells (the values) of the table that follows a heading.
QStringList valueCells(const QString& page, const QString& heading) {
    // The search for </table> starts at the heading, so it finds the end of that section's own
    // table. If either is missing, a one-item marker list naming the heading is returned, and the
    // comparison fails on it.
    const int from = page.indexOf(QStringLiteral("<h2>%1</h2>").arg(heading));
    const int to = page.indexOf(QLatin1String("</table>"), from);
    if (from < 0 || to < 0)
        return {QStringLiteral("<no table %1>").arg(heading)};
    QStringList cells;
    // [^<]* stops at the first tag, so only cells holding plain text are captured.
    const QRegularExpression value(QStringLiteral("<td align=\"right\">([^<]*)</td>"));
    for (auto m = value.globalMatch(page.mid(from, to - from)); m.hasNext();)
        cells << m.next().captured(1);
    return cells;
}

// Words of a PDF's pages drawn across the page's footer ("page 1 of 2") or
// below it.
QStringList wordsOverTheFooter(const QString& pdf) {
    // With -bbox, pdftotext writes each word inside a <word> element carrying its box. y grows
    // downward from the top of the page, so a larger yMin lies lower on the page.
    const QString boxes =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QStringList over;
    // Splitting on "<page " gives one chunk per page. The chunk before the first page has no
    // "page" word and is skipped by the footer test below.
    for (const QString& page : boxes.split(QLatin1String("<page "), Qt::SkipEmptyParts)) {
        struct Word {
            double top, bottom;
            QString text;
        };
        QVector<Word> words;
        const Word* footer = nullptr;
        for (auto m = word.globalMatch(page); m.hasNext();) {
            const auto w = m.next();
            words << Word{w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3)};
        }
        for (const Word& w : words)
            if (w.text == QLatin1String("page"))
                footer = &w; // the last: a figure may say "page" too
        if (!footer)
            continue;
        // A word counts as over the footer if it starts below the footer's bottom, or if it
        // reaches down into the footer's line while starting more than 2 points above it. Example:
        // with the footer at top 800 and bottom 810, a word at 795 to 805 counts, but one at 799
        // to 809 is taken as part of the footer's own line.
        for (const Word& w : words)
            if (w.top > footer->bottom || (w.bottom > footer->top && w.top < footer->top - 2))
                over << w.text;
    }
    return over;
}

// Shown texts are escaped the way the page writes them, so a value holding <, > or & is still
// compared.
QStringList escapedAll(const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts)
        out << t.toHtmlEscaped();
    return out;
}

// The tab of an engine by its command-line name, on screen; null without it.
EngineTabController* showEngine(WindowFixture& f, const QString& id) {
    // The tab index is taken as the engine's index in the registry, so the tab widget must list
    // its tabs in registry order.
    for (int t = 0; t < int(engines().size()); ++t)
        if (QLatin1String(engines()[std::size_t(t)]->id) == id) {
            f.w.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(t);
            return f.w.currentTab();
        }
    return nullptr;
}

// Inputs are keyed by stem. inputIndex turns each stem into a position in the tab's texts, and all
// texts are set together once the replacements are made.
void typeInputs(EngineTabController* c, const Texts& inputs) {
    QStringList texts = c->inputTexts();
    for (auto i = inputs.begin(); i != inputs.end(); ++i)
        texts[inputIndex(c->engine(), i.key())] = i.value();
    c->setInputTexts(texts);
}

} // namespace

// The report to hand in: what its PDF and HTML hold, drawn as vectors; the
// printer's page; the sections other parts add; when there is none to make.
class TestReportExport : public QObject {
    Q_OBJECT

private slots:
    // Every file of every test goes into this directory, so nothing can run without it.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void pdfAndHtmlHoldTheRun_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Texts>("inputs"); // stem -> text
        QTest::addColumn<bool>("subsonic");
        QTest::addColumn<bool>("converging");
        // The tab numbers 0 to 4 follow the registry order of the five engines.
        QTest::newRow("turbojet") << 0 << Texts{{"H", "11000"}, {"Mp", "0.8"}} << true << true;
        // The Run still completes with out-of-range inputs, and its check's messages
        // (run.outcome.messages) must reach both reports.
        QTest::newRow("turbojet (ab), out of range")
            << 1 << Texts{{"Tf", "3000"}, {"pik", "0.5"}} << false << false;
        QTest::newRow("turbofan") << 2 << Texts{{"m", "5"}} << true << false;
        QTest::newRow("turbofan (ab)") << 3 << Texts{{"H", "9000"}, {"Mp", "1.6"}} << false << true;
        QTest::newRow("turboprop") << 4 << Texts{{"H", "6000"}} << true << false;
    }

    void pdfAndHtmlHoldTheRun() {
        QFETCH(int, tab);
        QFETCH(Texts, inputs);
        QFETCH(bool, subsonic);
        QFETCH(bool, converging);
        WindowFixture f;
        f.w.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(tab);
        EngineTabController* c = f.w.currentTab();
        QStringList texts = c->inputTexts();
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            texts[inputIndex(c->engine(), i.key())] = i.value();
        c->setInputTexts(texts);
        f.w.setFlags({subsonic, converging});
        c->run();
        const QString name = QStringLiteral("handin %1").arg(tab);
        // The design is saved under a known name first, so the report's "Design: " line can be
        // expected to carry it.
        QVERIFY(f.w.designs()->saveTo(dir.filePath(name + QLatin1String(".pyrmox"))));
        // Added to the tab's texts: the translated engine title, the design line, the program name
        // without its version, and the station chart's axis label.
        const QStringList expected =
            expectedTexts(*c) +
            QStringList{windowTr(c->engine().title), QStringLiteral("Design: ") + name,
                        QStringLiteral("Program: Pyrmox "), QStringLiteral("Total Pressure, Pa")};

        const QString pdf = dir.filePath(name + QLatin1String(".pdf"));
        QVERIFY(reportsOf(f.w)->exportTo(pdf));
        const QString text = pdfText(pdf);
        for (const QString& t : expected)
            QVERIFY2(text.contains(t), qPrintable(t + QLatin1String(" not in:\n") + text));
        // Vectors only: no picture of the window or the chart.
        const QString images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // With -list, pdfimages prints only its two heading lines plus one row per image, so
        // exactly two lines means the PDF has no images.
        QCOMPARE(images.trimmed().split(QLatin1Char('\n')).size(), 2); // the heading lines

        const QString html = dir.filePath(name + QLatin1String(".html"));
        QVERIFY(reportsOf(f.w)->exportTo(html));
        const QString page = contents(html);
        // Each expected text must appear HTML-escaped, as the page writes it.
        for (const QString& t : expected)
            QVERIFY2(page.contains(t.toHtmlEscaped()), qPrintable(t));
        QVERIFY(!page.contains(QLatin1String("<img")));
        const int svg = page.indexOf(QLatin1String("<svg"));
        QVERIFY(svg > 0);
        // The slice runs from "<svg" through the end of the first "</svg>" (6 is that tag's
        // length) and is parsed as XML. Reading to the end reports any malformed markup in the
        // drawing.
        QXmlStreamReader drawing(page.mid(svg, page.indexOf(QLatin1String("</svg>")) + 6 - svg));
        while (!drawing.atEnd())
            drawing.readNext();
        QVERIFY2(!drawing.hasError(), qPrintable(drawing.errorString()));
    }

    // The printer's paper and margins, a margin of at least 20 mm kept.
    void printerPage_data() {
        QTest::addColumn<int>("size"); // QPageSize::PageSizeId
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("margin"); // mm, all four
        QTest::addColumn<QSizeF>("points"); // of the page
        QTest::addColumn<double>("left");   // points, where the text begins
        QTest::newRow("A4, narrow margins")
            << int(QPageSize::A4) << false << 5.0 << QSizeF(595, 842) << 20 / 25.4 * 72;
        QTest::newRow("A5 landscape, wide margins")
            << int(QPageSize::A5) << true << 30.0 << QSizeF(595, 420) << 30 / 25.4 * 72;
        QTest::newRow("Letter") << int(QPageSize::Letter) << false << 25.0 << QSizeF(612, 792)
                                << 25 / 25.4 * 72;
    }

    void printerPage() {
        QFETCH(int, size);
        QFETCH(bool, landscape);
        QFETCH(double, margin);
        QFETCH(QSizeF, points);
        QFETCH(double, left);
        WindowFixture f;
        f.w.currentTab()->run();
        const QString pdf = dir.filePath(QStringLiteral("printed %1.pdf").arg(size));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
        QVERIFY(reportsOf(f.w)->printTo(printer));

        // pdfinfo prints "Page size: W x H pts". The 1-point tolerance covers fractional sizes
        // such as A4's 595.28 × 841.89.
        const QRegularExpressionMatch page =
            QRegularExpression(QStringLiteral("Page size: *([0-9.]+) x ([0-9.]+) pts"))
                .match(poppler(QStringLiteral("pdfinfo"), {pdf}));
        QVERIFY(page.hasMatch());
        QVERIFY(qAbs(page.captured(1).toDouble() - points.width()) < 1);
        QVERIFY(qAbs(page.captured(2).toDouble() - points.height()) < 1);
        // The title's first word stands at the left margin.
        const QRegularExpressionMatch word =
            QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\""))
                .match(poppler(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
        QVERIFY(word.hasMatch());
        QVERIFY2(qAbs(word.captured(1).toDouble() - left) < 3, qPrintable(word.captured(1)));
    }

    // Every finding of the Run stands at the top of the report, errors first,
    // coloured as the window's banner, and nothing says that all was well.
    void findingsFirst_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Texts>("inputs"); // stem -> text
        QTest::addColumn<bool>("us");
        QTest::addColumn<QString>("gravest"); // "", "warning" or "error"
        // gravest holds the severity of the first finding, and empty means there are no findings
        // at all.
        QTest::newRow("clean") << "turbojet" << Texts() << false << "";
        QTest::newRow("questionable") << "turbojet" << Texts{{"Mp", "1.8"}} << false << "warning";
        QTest::newRow("no physical meaning")
            << "turbojet" << Texts{{"Mp", "2.5"}} << false << "error";
        // The input is typed while US units are chosen, so the messages checked below are rendered
        // with finding.message in those units.
        QTest::newRow("an input at fault, US units")
            << "turbojet" << Texts{{"Tg", "720"}} << true << "error";
        QTest::newRow("mixer streams that do not match")
            << "turbofan-ab" << Texts{{"H", "11000"}, {"Mp", "0.8"}} << false << "error";
    }

    void findingsFirst() {
        QFETCH(QString, engine);
        QFETCH(Texts, inputs);
        QFETCH(bool, us);
        QFETCH(QString, gravest);
        WindowFixture f;
        if (us)
            f.w.unitChoice()->setUnits(UnitSystem::us);
        // An engine id missing from the registry skips the row instead of failing it.
        EngineTabController* c = showEngine(f, engine);
        if (!c)
            QSKIP("no such engine");
        typeInputs(c, inputs);
        c->run();
        const Findings& found = c->lastRun()->outcome.findings;
        // Findings must come gravest first, so the first finding's severity names the whole Run.
        QCOMPARE(found.isEmpty() ? QString() : QLatin1String(severityName(found.first().severity)),
                 gravest);

        const QString html = dir.filePath(QStringLiteral("findings.html"));
        QVERIFY(reportsOf(f.w)->exportTo(html));
        const QString page = contents(html);
        // Every finding must stand before this heading, at the top of the report.
        const int data = page.indexOf(QLatin1String("<h2>Input data</h2>"));
        QVERIFY(data > 0);
        // The all-clear sentence appears exactly when the Run found nothing.
        const bool allWell =
            page.contains(QLatin1String("Every input was within its accepted range"));
        QCOMPARE(allWell, found.isEmpty());
        if (found.isEmpty()) {
            // lastIndexOf searching back from data requires the no-findings note to stand above
            // the input table.
            QVERIFY(page.lastIndexOf(QLatin1String("The physical check found nothing"), data) > 0);
            QVERIFY(!page.contains(QLatin1String("#fdecea")) &&
                    !page.contains(QLatin1String("#fff3dc")));
            return;
        }
        // In the order of the check, every error before any warning, above
        // the inputs, on the banner's ground.
        const UnitSystem units = c->units();
        // at only moves forward through the page, so each finding must appear after the one before
        // it, in the check's order.
        int at = 0;
        bool warned = false;
        for (const Finding& finding : found) {
            const QString heading =
                (finding.severity == Severity::error ? QStringLiteral("Error at the %1:")
                                                     : QStringLiteral("Warning at the %1:"))
                    .arg(findingPlace(finding));
            const QString ground = finding.severity == Severity::error ? QStringLiteral("#fdecea")
                                                                       : QStringLiteral("#fff3dc");
            // The opening of a cell coloured for this severity. The finding's bold heading and
            // message must follow that cell and come before the input data.
            const QString box = QStringLiteral("bgcolor=\"%1\" style=\"color: ").arg(ground);
            const int next = page.indexOf(box, at);
            QVERIFY2(next > at, qPrintable(heading));
            at = page.indexOf(
                QStringLiteral("<b>%1</b> %2")
                    .arg(heading.toHtmlEscaped(), finding.message(units).toHtmlEscaped()),
                next);
            QVERIFY2(at > next && at < data, qPrintable(heading + finding.message(units)));
            // Once a warning has been seen, no error may follow.
            QVERIFY(!(warned && finding.severity == Severity::error));
            warned = warned || finding.severity == Severity::warning;
        }

        // The PDF says the same, first.
        const QString pdf = dir.filePath(QStringLiteral("findings.pdf"));
        QVERIFY(reportsOf(f.w)->exportTo(pdf));
        const QString text = pdfText(pdf);
        // In the PDF, the first heading of the gravest kind must come before "Input data".
        const int first =
            text.indexOf(gravest == QLatin1String("error") ? QLatin1String("Error at the")
                                                           : QLatin1String("Warning at the"));
        QVERIFY2(first > 0 && first < text.indexOf(QLatin1String("Input data")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("Every input was within its accepted range")));
    }

    // Values as the tab's fields show them, in the units shown, whether
    // typed in them or switched to them after the Run; the T–s diagram
    // beside the station chart.
    void valuesAsShownAndTheDiagram_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Texts>("inputs"); // stem -> text, in the units of the Run
        QTest::addColumn<bool>("runInUs");
        QTest::addColumn<bool>("reportInUs");
        // Three rows per engine: run and shown in SI, run in SI and shown in US, and typed and
        // shown in US.
        for (const Engine* e : engines()) {
            const QString id = QLatin1String(e->id);
            QTest::newRow(qPrintable(id + ", SI")) << id << Texts() << false << false;
            QTest::newRow(qPrintable(id + ", run in SI, shown in US"))
                << id << Texts{{"H", "11000"}} << false << true;
            QTest::newRow(qPrintable(id + ", typed in US"))
                << id << Texts{{"H", "30000.5"}} << true << true;
        }
    }

    void valuesAsShownAndTheDiagram() {
        QFETCH(QString, engine);
        QFETCH(Texts, inputs);
        QFETCH(bool, runInUs);
        QFETCH(bool, reportInUs);
        WindowFixture f;
        f.w.unitChoice()->setUnits(runInUs ? UnitSystem::us : UnitSystem::si);
        EngineTabController* c = showEngine(f, engine);
        QVERIFY(c);
        // Engines without an H input keep their defaults, so typeInputs is never asked for a stem
        // the engine lacks.
        if (inputIndex(c->engine(), QStringLiteral("H")) < 0)
            inputs.clear();
        typeInputs(c, inputs);
        c->run();
        // Units are switched after the Run, and the reports must follow what the fields show at
        // export time.
        f.w.unitChoice()->setUnits(reportInUs ? UnitSystem::us : UnitSystem::si);

        const QString html = dir.filePath(QStringLiteral("values.html"));
        QVERIFY(reportsOf(f.w)->exportTo(html));
        const QString page = contents(html);
        const QStringList typed = escapedAll(shownInputs(*c));
        // Only the first cells, one per input, are compared, since the input table may hold more
        // right-aligned cells after them.
        QCOMPARE(valueCells(page, QStringLiteral("Input data")).mid(0, typed.size()), typed);
        QCOMPARE(valueCells(page, QStringLiteral("Result")), escapedAll(shownResults(*c)));

        // An engine with no T–s stations has no diagram to check.
        if (c->engine().tsStations.size() == 0)
            return;
        const int chart = page.indexOf(QLatin1String("<h2>Stations</h2>"));
        const int ts = page.indexOf(QStringLiteral("<h2>T\u2013s diagram</h2>"));
        QVERIFY(chart > 0 && ts > chart);
        const int svg = page.indexOf(QLatin1String("<svg"), ts);
        QVERIFY(svg > ts);
        QVERIFY(page.indexOf(QLatin1String("Specific entropy s"), svg) > svg);
        const QString pdf = dir.filePath(QStringLiteral("values.pdf"));
        QVERIFY(reportsOf(f.w)->exportTo(pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QLatin1String("Specific entropy s")), qPrintable(text));
        // No word of the PDF may run over or below any page's footer.
        const QStringList over = wordsOverTheFooter(pdf);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QLatin1Char(' '))));
        // US units give the temperature axis in degrees Rankine (°R), SI in kelvin.
        QVERIFY2(text.contains(reportInUs ? QStringLiteral("Temperature T, \u00b0R")
                                          : QStringLiteral("Temperature T, K")),
                 qPrintable(text));
    }

    // Sections that other parts add (findings, diagrams) follow the report's
    // own, text and drawing alike.
    void addedSections() {
        WindowFixture f;
        f.w.currentTab()->run();
        // The callback receives the tab being reported. After the first tab's Run, its engine is
        // the turbojet that the check below expects. A section with no HTML body carries only a
        // figure painted into the given size.
        reportsOf(f.w)->addSections([](const EngineTabController& tab) {
            ReportSection findings{
                QStringLiteral("Findings"),
                QStringLiteral("<p>Checked for the %1.</p>").arg(QLatin1String(tab.engine().id)),
                {}};
            ReportSection diagram{QStringLiteral("Diagram"), QString(), {}};
            diagram.figure.paint = [](QCPPainter* painter, const QSizeF& size) {
                painter->drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter,
                                  QStringLiteral("entropy axis"));
            };
            return QVector<ReportSection>{findings, diagram};
        });
        const QString pdf = dir.filePath(QStringLiteral("sections.pdf"));
        const QString html = dir.filePath(QStringLiteral("sections.html"));
        QVERIFY(reportsOf(f.w)->exportTo(pdf));
        QVERIFY(reportsOf(f.w)->exportTo(html));
        // Both outputs are checked the same way: the report's own "Input check" comes before the
        // added Findings section, and both the added text and the figure's label follow it.
        for (const QString& text : {pdfText(pdf), contents(html)}) {
            const int check = text.indexOf(QLatin1String("Input check"));
            const int findings = text.indexOf(QLatin1String("Findings"));
            QVERIFY(check >= 0 && findings > check);
            QVERIFY(text.indexOf(QLatin1String("Checked for the turbojet.")) > findings);
            QVERIFY(text.indexOf(QLatin1String("entropy axis")) > findings);
        }
    }

    // No report of a tab that has not been run, and none into a folder that
    // does not exist: a message says why and no file is left.
    void nothingWritten_data() {
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");
        // A tab that has not been run gets a message mentioning "Run". A missing folder gets a
        // message naming the path.
        QTest::newRow("not run") << false << QStringLiteral("early.pdf") << QStringLiteral("Run");
        QTest::newRow("no such folder, PDF")
            << true << QStringLiteral("gone/report.pdf") << QStringLiteral("gone/report.pdf");
        QTest::newRow("no such folder, HTML")
            << true << QStringLiteral("gone/report.html") << QStringLiteral("gone/report.html");
    }

    void nothingWritten() {
        QFETCH(bool, run);
        QFETCH(QString, file);
        QFETCH(QString, said);
        WindowFixture f;
        if (run)
            f.w.currentTab()->run();
        QStringList told;
        // The sink replaces how messages are shown, so each message can be counted: exactly one is
        // expected.
        reportsOf(f.w)->setMessageSink([&](const QString& m) { told << m; });
        QVERIFY(!reportsOf(f.w)->exportTo(dir.filePath(file)));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(said), qPrintable(told[0]));
        QVERIFY(!QFile::exists(dir.filePath(file)));
    }

    // Opening a design leaves no Run behind, so no report of it.
    void noReportAfterOpeningADesign() {
        WindowFixture f;
        const QString design = dir.filePath(QStringLiteral("opened.pyrmox"));
        // The design is saved before any Run. Opening it after the Run must drop that Run, so no
        // report can be made.
        QVERIFY(f.w.designs()->saveTo(design));
        f.w.currentTab()->run();
        QVERIFY(f.w.designs()->open(design));
        QStringList told;
        reportsOf(f.w)->setMessageSink([&](const QString& m) { told << m; });
        QVERIFY(!reportsOf(f.w)->exportTo(dir.filePath(QStringLiteral("stale.pdf"))));
        QCOMPARE(told.size(), 1);
    }

private:
    // One directory serves every slot. Files that reuse a name across rows are overwritten.
    QTemporaryDir dir;
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
