#include "cycle/inputs.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/reportcommands.h"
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
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    return poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<missing>");
}

ReportCommands* reportsOf(const MainWindow& w) {
    return w.findChild<ReportCommands*>();
}

// The texts a report must hold for the tab's last Run: every input value and
// result as written, the switches and the input check's messages.
QStringList expectedTexts(const EngineTabController& tab) {
    const TabRun& run = *tab.lastRun();
    QStringList texts{
        QStringLiteral("Input data"), QStringLiteral("Result"),
        run.flags.subsonicInlet ? QStringLiteral("Subsonic") : QStringLiteral("Supersonic"),
        run.flags.convergingNozzle ? QStringLiteral("Converging") : QStringLiteral("Converging/")};
    for (const double v : run.inputs)
        texts << inputText(v);
    for (const ResultField& r : tab.engine().results)
        if (r.caption)
            texts << resultText(run.state.*(r.value), r.format, r.precision, 0);
    return texts + run.outcome.messages;
}

} // namespace

// The report to hand in: what its PDF and HTML hold, drawn as vectors; the
// printer's page; the sections other parts add; when there is none to make.
class TestReportExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void pdfAndHtmlHoldTheRun_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Texts>("inputs"); // stem -> text
        QTest::addColumn<bool>("subsonic");
        QTest::addColumn<bool>("converging");
        QTest::newRow("turbojet") << 0 << Texts{{"H", "11000"}, {"Mp", "0.8"}} << true << true;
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
        QVERIFY(f.w.designs()->saveTo(dir.filePath(name + QLatin1String(".pyrmox"))));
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
        QCOMPARE(images.trimmed().split(QLatin1Char('\n')).size(), 2); // the heading lines

        const QString html = dir.filePath(name + QLatin1String(".html"));
        QVERIFY(reportsOf(f.w)->exportTo(html));
        const QString page = contents(html);
        for (const QString& t : expected)
            QVERIFY2(page.contains(t.toHtmlEscaped()), qPrintable(t));
        QVERIFY(!page.contains(QLatin1String("<img")));
        const int svg = page.indexOf(QLatin1String("<svg"));
        QVERIFY(svg > 0);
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

    // Sections that other parts add (findings, diagrams) follow the report's
    // own, text and drawing alike.
    void addedSections() {
        WindowFixture f;
        f.w.currentTab()->run();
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
        QVERIFY(f.w.designs()->saveTo(design));
        f.w.currentTab()->run();
        QVERIFY(f.w.designs()->open(design));
        QStringList told;
        reportsOf(f.w)->setMessageSink([&](const QString& m) { told << m; });
        QVERIFY(!reportsOf(f.w)->exportTo(dir.filePath(QStringLiteral("stale.pdf"))));
        QCOMPARE(told.size(), 1);
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
