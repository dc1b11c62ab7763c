/*
 * Tests parametric studies of the engine models. StudySpec and StudyResults are computed directly
 * with atomic cancel and progress counters, and StudyWindow is driven through its widgets, with a
 * WindowFixture main window as the reference. A StudyWindow starts computing a default study when
 * constructed, so each window test waits with WAIT_COMPUTED, then sets axes, calls compute and
 * waits again before reading results. Plot quantities number the two varied inputs 0 and 1 and
 * results from 2, so result column c is quantity 2 + c. Modal message boxes are answered by a 10
 * ms timer, and Watchdog guards waits that could hang.
 */
#include "cli/cli.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "gui/carpetplot.h"
#include "gui/studytext.h"
#include "gui/studywindow.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"
#include "outputs/study.h"
#include "testsupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <qcustomplot.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

using Axes = QVector<StudyAxis>;
// Registered so QTest data columns can carry a list of study axes and the engine flags.
Q_DECLARE_METATYPE(Axes)
Q_DECLARE_METATYPE(EngineFlags)

namespace {

// Writes v through appendNumber into text for a window field. The exact comparison in
// pointsEqualSingleRuns relies on the Run reading back the same input the study used.
QString shortest(double v) {
    std::string text;
    appendNumber(text, v);
    return QString::fromStdString(text);
}

// One value per engine input, in the order of engine.inputs, so index i of the list is input i as
// inputIndex returns it; this is the base point of a study.
QList<double> defaults(const Engine& engine) {
    QList<double> base;
    for (const InputField& f : engine.inputs)
        base << inputNumber(QString::fromUtf8(f.defaultText));
    return base;
}

// Looks an input up by its stem. qFatal aborts the whole run on an unknown stem, so a misspelt
// stem never passes as some other index.
int inputIndex(const Engine& engine, const char* stem) {
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        if (qstrcmp(engine.inputs[i].stem, stem) == 0)
            return int(i);
    qFatal("no input %s", stem);
}

// Index of a result among the study's columns, not a plot quantity: callers add 2 to plot it and
// use the index itself for StudyResults::result.
int resultColumn(const StudyResults& r, const char* stem) {
    for (int c = 0; c < r.columns().size(); ++c)
        if (qstrcmp(r.columns()[c]->stem, stem) == 0)
            return c;
    qFatal("no result %s", stem);
}

// Two NaNs count as equal, because a point that fails in the study must fail the same way in the
// single Run; otherwise plain ==.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The curves of one line family of the plot (0: constant first input,
// 1: constant second input), by line name.
QMap<QString, int> familyPoints(QCustomPlot* plot, int family) {
    // Adds up data sizes per curve name, so a line broken into several curves by NaN gaps counts
    // all its points once under its name. Plottables that are not QCPCurve are skipped.
    QMap<QString, int> points;
    for (int i = 0; i < plot->plottableCount(); ++i) {
        auto* curve = qobject_cast<QCPCurve*>(plot->plottable(i));
        if (curve && curve->property("family").toInt() == family)
            points[curve->name()] += curve->data()->size();
    }
    return points;
}

} // namespace

// Waits for the window's study to be on screen (or cancelled).
#define WAIT_COMPUTED(study) QTRY_VERIFY_WITH_TIMEOUT(!(study).isComputing(), 60000)

// Parametric studies: every point is a Run of its own, the carpet plot, the
// exports, the range report, cancelling, and the main window left alone.
class TestStudy : public QObject {
    Q_OBJECT

private slots:
    // Each point of a study equals a Run of the main window with the point's
    // inputs typed in: every result and every range message.
    void pointsEqualSingleRuns_data() {
        // Each row picks an engine by tab index, one or two varied inputs and the inlet and nozzle
        // switches. The point count is the product of the steps, e.g. 3 × 2 = 6 for the first row.
        QTest::addColumn<int>("tab");
        QTest::addColumn<Axes>("axes");
        QTest::addColumn<EngineFlags>("flags");
        // Builds an axis on the tab's engine from an input stem, its bounds and a step count.
        const auto axis = [](int tab, const char* stem, double from, double to, int steps) {
            return StudyAxis{inputIndex(*engines()[std::size_t(tab)], stem), from, to, steps};
        };
        QTest::newRow("turbojet, pik by Tg")
            << 0 << Axes{axis(0, "pik", 4, 20, 3), axis(0, "Tg", 1000, 1600, 2)} << EngineFlags{};
        QTest::newRow("turbojet (ab), Mp, supersonic inlet")
            << 1 << Axes{axis(1, "Mp", 0, 2.5, 4)} << EngineFlags{false, true};
        QTest::newRow("turbofan, m by piv, expanding nozzles")
            << 2 << Axes{axis(2, "m", 1, 8, 3), axis(2, "piv", 1.5, 2.5, 3)}
            << EngineFlags{true, false};
        // This grid reaches past the input ranges, so non-empty range messages are compared as
        // well as results.
        QTest::newRow("turbofan (ab), out of ranges")
            << 3 << Axes{axis(3, "H", 0, 30000, 3), axis(3, "Mp", 2, 3.5, 2)} << EngineFlags{};
        QTest::newRow("turboprop, Tg by pik")
            << 4 << Axes{axis(4, "Tg", 1000, 1600, 2), axis(4, "pik", 5, 25, 3)} << EngineFlags{};
    }

    void pointsEqualSingleRuns() {
        QFETCH(int, tab);
        QFETCH(Axes, axes);
        QFETCH(EngineFlags, flags);
        const Engine& engine = *engines()[std::size_t(tab)];
        // The defaults are the base; at each point the row's axes override the inputs they vary.
        StudySpec spec{&engine, defaults(engine), flags, axes};
        StudyResults study(spec);
        std::atomic<bool> cancel{false};
        std::atomic<int> done{0};
        // With cancel never set, compute must succeed and count every point in done.
        QVERIFY(study.compute(cancel, done));
        QCOMPARE(done.load(), study.pointCount());

        WindowFixture f;
        // The window gets the same tab and switches as the study, so each Run computes the same
        // engine with the same flags.
        f.w.findChild<QTabWidget*>("jet_engine")->setCurrentIndex(tab);
        f.w.subsonicInlet = flags.subsonicInlet;
        f.w.convergingNozzle = flags.convergingNozzle;
        const QString suffix = QLatin1String(layoutOf(engine).inputSuffix);
        for (int p = 0; p < study.pointCount(); ++p) {
            const QList<double> inputs = spec.inputsAt(p);
            // Types every input of the point, varied or not, into the tab's field named lineEdit_
            // + stem + the layout's suffix.
            for (std::size_t i = 0; i < engine.inputs.size(); ++i)
                f.field("lineEdit_" + QLatin1String(engine.inputs[i].stem) + suffix)
                    ->setText(shortest(inputs[int(i)]));
            // Cleared before each Run so the comparison sees only this point's messages.
            f.messages.clear();
            f.click(QLatin1String(layoutOf(engine).run.name));
            QCOMPARE(study.messages(p), f.messages);
            for (int c = 0; c < study.columns().size(); ++c) {
                // value points to a CalcState member, so the Run's result for column c is read
                // from the window's state.
                const double run = f.w.state.*(study.columns()[c]->value);
                QVERIFY2(same(study.result(p, c), run),
                         qPrintable(QString("point %1, %2: %3 != %4")
                                        .arg(p)
                                        .arg(study.columns()[c]->stem)
                                        .arg(study.result(p, c))
                                        .arg(run)));
            }
        }
    }

    // The inputs out of range are listed once each, with their part of the grid.
    void rangeReport_data() {
        QTest::addColumn<QString>("base"); // "stem=value" changed from the defaults
        QTest::addColumn<QStringList>("report");
        QTest::newRow("all in range") << QString() << QStringList();
        // Mp=0 would be out of range as a base value, but Mp is the varied input, so its base
        // reaches no point and only the grid's part is reported.
        QTest::newRow("varied input") << "Mp=0"
                                      << QStringList{"Mp 3.5 … 4 (2 of 5 points) — Flying speed is "
                                                     "out of range (0 < Mp < 3)!"};
        // An out-of-range input that is not varied applies to every point, so it is reported for
        // all five.
        QTest::newRow("base input too")
            << "kpdk=0.05"
            << QStringList{
                   "Mp 3.5 … 4 (2 of 5 points) — Flying speed is out of range (0 < Mp < 3)!",
                   "kpdk 0.05 (all 5 points) — Efficiency of compressor is out of range "
                   "(0.2 < eff < 1)!"};
    }

    void rangeReport() {
        QFETCH(QString, base);
        QFETCH(QStringList, report);
        StudySpec spec{&engineOf("turbojet"), defaults(engineOf("turbojet")), {}, {}};
        const int mp = inputIndex(engineOf("turbojet"), "Mp");
        // Mp from 2 in five points: up to 3 gives 2, 2.25, 2.5, 2.75 and 3, all in range; up to 4
        // gives 2, 2.5, 3, 3.5 and 4, of which 3.5 and 4 are reported.
        spec.axes << StudyAxis{mp, 2, report.isEmpty() ? 3.0 : 4.0, 5};
        if (!base.isEmpty())
            spec.base[inputIndex(engineOf("turbojet"), qPrintable(base.section('=', 0, 0)))] =
                base.section('=', 1).toDouble();
        StudyResults study(spec);
        std::atomic<bool> cancel{false};
        std::atomic<int> done{0};
        QVERIFY(study.compute(cancel, done));
        // The report reads in the order of the range messages; sort both to compare sets.
        QStringList got = study.rangeReport();
        got.sort();
        report.sort();
        QCOMPARE(got, report);
    }

    // With two varied inputs the plot draws a line for each value of either,
    // through every finite point; NaN points leave gaps.
    void carpetFamilies_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Axes>("axes");
        QTest::addColumn<QString>("x"); // result stems, or "#0" for the first varied input
        QTest::addColumn<QString>("y");
        QTest::addColumn<int>("families"); // which are drawn: bit 0 first, bit 1 second
        const auto axis = [](int tab, const char* stem, double from, double to, int steps) {
            return StudyAxis{inputIndex(*engines()[std::size_t(tab)], stem), from, to, steps};
        };
        // Three values of the first input by four of the second: 12 points, three lines in family
        // 0 and four in family 1.
        const Axes turbofan{axis(2, "pik", 10, 30, 3), axis(2, "m", 2, 8, 4)};
        QTest::newRow("thrust against fuel consumption") << 2 << turbofan << "Cud"
                                                         << "Pud" << 3;
        // With the first varied input on x, only family 1 is expected and family 0 must draw no
        // curve.
        QTest::newRow("against the first input") << 2 << turbofan << "#0"
                                                 << "Pud" << 2;
        // A bypass duct that loses too much leaves no mixed flow: NaN results.
        QTest::newRow("with gaps")
            << 3 << Axes{axis(3, "sigma2", 0.4, 0.96, 4), axis(3, "Tg", 1300, 1700, 3)} << "Cud"
            << "Pud" << 3;
    }

    void carpetFamilies() {
        QFETCH(int, tab);
        QFETCH(Axes, axes);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(int, families);
        const Engine& engine = *engines()[std::size_t(tab)];
        // The window computes its default study on construction; waiting for it first keeps that
        // run apart from the one started below.
        StudyWindow study(engine, defaults(engine), {});
        WAIT_COMPUTED(study);
        // Both axes are replaced before a single compute, so the grid is axes[0].steps ×
        // axes[1].steps.
        for (int a = 0; a < 2; ++a)
            study.setAxis(a, axes[a].input, axes[a].from, axes[a].to, axes[a].steps);
        study.compute();
        WAIT_COMPUTED(study);
        const StudyResults& r = *study.results();
        QCOMPARE(r.pointCount(), axes[0].steps * axes[1].steps);
        // Turns a column string into a plot quantity: "#0" or "#1" is a varied input, any other
        // string a result stem shifted by 2.
        const auto quantity = [&](const QString& name) {
            return name.startsWith('#') ? name.mid(1).toInt()
                                        : 2 + resultColumn(r, qPrintable(name));
        };
        const int xq = quantity(x), yq = quantity(y);
        study.setPlotQuantities(xq, yq);
        QCustomPlot* plot = study.plotWidget();

        // Value of quantity q at point p: quantities 0 and 1 come from the grid, higher ones from
        // the result columns.
        const auto value = [&](int p, int q) {
            return q < 2 ? r.axisValue(p, q) : r.result(p, q - 2);
        };
        for (int family = 0; family < 2; ++family) {
            const QMap<QString, int> lines = familyPoints(plot, family);
            // A family whose bit is clear in families must have no curves at all.
            if (!(families & (1 << family))) {
                QVERIFY(lines.isEmpty());
                continue;
            }
            // Line names are the varied input's symbol and its value printed with six significant
            // digits, e.g. 1300 gives "<symbol> = 1300".
            const QString symbol =
                symbolText(engine.inputs[std::size_t(axes[family].input)].caption);
            QMap<QString, int> expected; // finite points on each line
            for (int p = 0; p < r.pointCount(); ++p) {
                const QString name =
                    QString("%1 = %2").arg(symbol, QString::number(r.axisValue(p, family), 'g', 6));
                // A point counts on a line only when both its x and y are finite; the others are
                // the gaps.
                if (std::isfinite(value(p, xq)) && std::isfinite(value(p, yq)))
                    expected[name] += 1;
            }
            QCOMPARE(lines, expected);
        }
        // No curve holds a point that is not finite, and every drawn line is named on the plot.
        int labels = 0;
        // Every QCPItemText on the plot counts as a line label, so there must be as many as there
        // are distinct line names in both families.
        for (int i = 0; i < plot->itemCount(); ++i)
            labels += qobject_cast<QCPItemText*>(plot->item(i)) ? 1 : 0;
        int lineCount = 0;
        for (int family = 0; family < 2; ++family)
            lineCount += familyPoints(plot, family).size();
        QCOMPARE(labels, lineCount);
        // Checks every curve, in a family or not, for non-finite keys or values.
        for (int i = 0; i < plot->plottableCount(); ++i)
            if (auto* curve = qobject_cast<QCPCurve*>(plot->plottable(i)))
                for (const QCPCurveData& d : *curve->data())
                    QVERIFY(std::isfinite(d.key) && std::isfinite(d.value));
        QVERIFY(!plot->xAxis->label().isEmpty() && !plot->yAxis->label().isEmpty());
        // The gap row only tests something if some but not all of its y values are NaN; this check
        // guards the data choice itself.
        if (QTest::currentDataTag() == QLatin1String("with gaps")) {
            int nan = 0;
            for (int p = 0; p < r.pointCount(); ++p)
                nan += std::isnan(value(p, yq)) ? 1 : 0;
            QVERIFY2(nan > 0 && nan < r.pointCount(), "the case needs some NaN points");
        }
    }

    // The export is byte for byte the command-line runner's CSV of the same
    // sweep; the clipboard gets the same table, tab-separated.
    void csvExport() {
        QTemporaryDir dir;
        // These flags and --converging-diverging below must select the same engine settings, or
        // the bytes would differ.
        StudyWindow study(engineOf("turbojet"), defaults(engineOf("turbojet")), {true, false});
        WAIT_COMPUTED(study);
        // pik 4…20 in five steps by Mp 0…3.5 in three gives 15 points, the same grid as the two
        // --sweep arguments written stem=from:to:steps.
        study.setAxis(0, inputIndex(engineOf("turbojet"), "pik"), 4, 20, 5);
        study.setAxis(1, inputIndex(engineOf("turbojet"), "Mp"), 0, 3.5, 3);
        study.compute();
        WAIT_COMPUTED(study);
        const QString file = dir.filePath("study.csv");
        QVERIFY(study.exportCsv(file));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));

        // The runner writes to FILE streams; temporary files collect its output so it can be read
        // back whole.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        QCOMPARE(runCommandLine({"turbojet", "--format", "csv", "--converging-diverging", "--sweep",
                                 "pik=4:20:5", "--sweep", "Mp=0:3.5:3"},
                                out, err),
                 0);
        // The stream's position is at its end after writing, so it is rewound before reading.
        std::rewind(out);
        QByteArray expected;
        char chunk[4096];
        // Reads 4096-byte chunks until fread returns 0.
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
            expected.append(chunk, int(n));
        std::fclose(out);
        std::fclose(err);
        QCOMPARE(written.readAll(), expected);

        const Watchdog watchdog;
        // copyTable works in the background and signals copied when done; the spy waits for that,
        // the watchdog for a hang.
        QSignalSpy copied(&study, &StudyWindow::copied);
        study.copyTable();
        QVERIFY(copied.wait(30000));
        QVERIFY(!watchdog.fired());
        // One header row plus 15 points; the header has as many tab-separated fields as the CSV
        // header has comma-separated ones.
        const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 1 + 15);
        QCOMPARE(rows[0].split('\t').size(),
                 QString(expected).section('\n', 0, 0).split(',').size());
        QCOMPARE(rows[15].split('\t').first(), QString("0")); // H of the last point
    }

    // Points without physical meaning: each as a single Run finds it, counted
    // under the study, crossed on the plot or left out of its lines, on a red
    // ground in the table, and with its findings in the point's view.
    void nonPhysicalPoints() {
        // An afterburning turbofan at H 5000 and Mp 0.9, varied over pik 5.25…8.75 by Tg
        // 1130…1880: 40 points. The assertions below need a mix of statuses on this grid.
        const Engine& engine = engineOf("turbofan-ab");
        QList<double> base = defaults(engine);
        base[inputIndex(engine, "H")] = 5000;
        base[inputIndex(engine, "Mp")] = 0.9;
        StudyWindow study(engine, base, {});
        WAIT_COMPUTED(study);
        study.setAxis(0, inputIndex(engine, "pik"), 5.25, 8.75, 8);
        study.setAxis(1, inputIndex(engine, "Tg"), 1130, 1880, 5);
        study.compute();
        WAIT_COMPUTED(study);
        const StudyResults& r = *study.results();
        QVector<int> errors;
        for (int p = 0; p < r.pointCount(); ++p) {
            // A fresh CalcState with gas constants set, run through runEngine with the point's
            // inputs and no flags, gives the single-run status the study must match.
            CalcState s;
            setGasConstants(s);
            const PointStatus single =
                pointStatus(runEngine(engine, s, r.spec().inputsAt(p), {}).findings);
            QCOMPARE(r.status(p), single);
            QCOMPARE(r.findings(p).isEmpty(), single == PointStatus::ok);
            if (single == PointStatus::error)
                errors << p;
        }
        // Some of each kind, and among the errors some with finite results.
        const int pud = 2 + resultColumn(r, "Pud"), pik = 0;
        int finiteErrors = 0;
        for (const int p : errors)
            finiteErrors += std::isfinite(r.result(p, pud - 2)) ? 1 : 0;
        // Needs errors with a finite Pud, which can be crossed, errors without one, and points
        // that are not errors.
        QVERIFY(finiteErrors > 0 && errors.size() > finiteErrors && errors.size() < r.pointCount());
        QCOMPARE(r.pointsWith(PointStatus::error), errors.size());
        QVERIFY2(study.findChild<QLabel*>("status")->text().endsWith(
                     QStringLiteral("%1 of the %2 points have no physical meaning.")
                         .arg(errors.size())
                         .arg(r.pointCount())),
                 qPrintable(study.findChild<QLabel*>("status")->text()));

        // Crossed: the lines as ever, the crosses on the errors drawn.
        study.setPlotQuantities(pik, pud);
        QCustomPlot* plot = study.plotWidget();
        // Counts the points of the cross curve, the one tagged with family -2.
        const auto crossed = [plot] {
            for (int i = 0; i < plot->plottableCount(); ++i) {
                auto* curve = qobject_cast<QCPCurve*>(plot->plottable(i));
                if (curve && curve->property("family").toInt() == -2)
                    return curve->data()->size();
            }
            return 0;
        };
        // Counts the points on the lines of both families together.
        const auto linePoints = [plot] {
            int points = 0;
            for (int family = 0; family < 2; ++family)
                for (const int n : familyPoints(plot, family))
                    points += n;
            return points;
        };
        int finite = 0;
        for (int p = 0; p < r.pointCount(); ++p)
            finite += std::isfinite(r.result(p, pud - 2)) ? 1 : 0;
        // Only errors with a finite Pud can be placed on the plot, so that is how many crosses
        // there are.
        QCOMPARE(crossed(), finiteErrors);
        QCOMPARE(linePoints(), finite); // the family of constant pik is left out here

        // Hidden: left out of the lines, no crosses, not to be picked.
        auto* how = study.findChild<QComboBox*>("nonPhysical");
        how->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand.
        emit how->activated(1);
        QCOMPARE(crossed(), 0);
        QCOMPARE(linePoints(), finite - finiteErrors);
        // pointNear at an error's pixel position must not return that error, since hidden points
        // cannot be picked.
        for (const int p : errors)
            if (std::isfinite(r.result(p, pud - 2)))
                QVERIFY(qobject_cast<CarpetPlot*>(plot)->pointNear(
                            QPointF(plot->xAxis->coordToPixel(r.axisValue(p, 0)),
                                    plot->yAxis->coordToPixel(r.result(p, pud - 2)))) != p);

        // The table, and the point view of an error.
        const QAbstractItemModel* model = study.findChild<QTableView*>("table")->model();
        const int columns = model->columnCount();
        // The status column is the second to last of the table.
        QCOMPARE(model->headerData(columns - 2, Qt::Horizontal).toString(),
                 QStringLiteral("status"));
        const int e = errors.first();
        QCOMPARE(model->data(model->index(e, columns - 2)).toString(), QStringLiteral("error"));
        QVERIFY(model->data(model->index(e, 0), Qt::BackgroundRole).isValid());
        // Finds the first point whose status is ok, to serve as the unshaded reference row.
        int clean = 0;
        while (clean < r.pointCount() && r.status(clean) != PointStatus::ok)
            ++clean;
        QVERIFY(clean < r.pointCount());
        QCOMPARE(model->data(model->index(clean, columns - 2)).toString(), QStringLiteral("ok"));
        QVERIFY(!model->data(model->index(clean, 0), Qt::BackgroundRole).isValid());
        // Selecting the error shows its findings in the point view.
        study.selectPoint(e);
        QVERIFY(study.findChild<QTextBrowser*>("point")->toPlainText().contains("error at the "));
    }

    // A write that fails says why, once, and leaves an earlier file whole.
    void csvExportFailure() {
        QTemporaryDir dir;
        StudyWindow study(engineOf("turbojet"), defaults(engineOf("turbojet")), {});
        WAIT_COMPUTED(study);
        Watchdog watchdog;
        QString shown;
        int boxes = 0;
        // exportCsv shows its message box modally and blocks; the timer answers the box from the
        // event loop every 10 ms and counts how many appeared.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                ++boxes;
                box->accept();
            }
        });
        answer.start(10);
        // The subdirectory "missing" does not exist in the new temporary directory, so the file
        // cannot be written.
        QVERIFY(!study.exportCsv(dir.filePath("missing/study.csv")));
        QVERIFY(!watchdog.fired());
        QCOMPARE(boxes, 1);
        QVERIFY2(shown.startsWith("Cannot write the file") && shown.contains("study.csv"),
                 qPrintable(shown));
    }

    // Over a file-size limit, as on a full disk, every export says which file
    // and why, once, and leaves the earlier file byte for byte.
    void exportsOverASizeLimit_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << "study.csv";
        QTest::newRow("png") << "plot.png";
        QTest::newRow("svg") << "plot.svg";
        QTest::newRow("pdf") << "plot.pdf";
    }

    void exportsOverASizeLimit() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        // A file already in place, whose bytes must survive the failed export.
        const QByteArray earlier = "an earlier export\n";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
        }
        StudyWindow study(engineOf("turbojet"), defaults(engineOf("turbojet")), {});
        study.show();
        WAIT_COMPUTED(study);
        Watchdog watchdog;
        QStringList shown;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->accept();
            }
        });
        answer.start(10);
        bool done = true;
        {
            // While in scope, FileSizeLimit caps written files at the old size plus 10 bytes; the
            // export is expected to exceed that and fail with EFBIG. The scope ends before the
            // checks read the file.
            FileSizeLimit limit(earlier.size() + 10);
            done = name.endsWith(".csv") ? study.exportCsv(file) : study.savePlot(file);
        }
        QVERIFY(!watchdog.fired());
        QVERIFY(!done);
        QCOMPARE(shown.size(), 1);
        // The message names the path and the system's text for EFBIG.
        QVERIFY2(shown[0].contains(file) && shown[0].contains(qt_error_string(EFBIG)),
                 qPrintable(shown[0]));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
        // Only the original file is in the directory, hidden files included, so no partial or
        // temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void savePlot_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        // Each format is recognised by the first bytes of the file.
        QTest::newRow("png") << "plot.png" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "plot.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "plot.pdf" << QByteArray("%PDF");
    }

    void savePlot() {
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        QTemporaryDir dir;
        StudyWindow study(engineOf("turbofan"), defaults(engineOf("turbofan")), {});
        study.show();
        WAIT_COMPUTED(study);
        QVERIFY(study.savePlot(dir.filePath(name), 192));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(magic.size()) == magic);
        if (name.endsWith("png")) // 192 dpi: twice the plot's size on screen
            QCOMPARE(QImage(dir.filePath(name)).size(), study.plotWidget()->size() * 2);
    }

    // A large study is cancelled while the window is used; the results shown
    // before stay. A window closed mid-study ends its worker first.
    void cancelMidStudy() {
        StudyWindow study(engineOf("turbofan-ab"), defaults(engineOf("turbofan-ab")), {});
        study.show();
        WAIT_COMPUTED(study);
        const StudyResults* before = study.results();
        QVERIFY(before);
        // 1000 × 250 = 250000 points, enough to be cancelled while running.
        study.setAxis(0, inputIndex(engineOf("turbofan-ab"), "H"), 0, 20000, 1000);
        study.setAxis(1, inputIndex(engineOf("turbofan-ab"), "Mp"), 0, 2, 250);
        study.compute();
        QVERIFY(study.isComputing());
        auto* progress = study.findChild<QProgressBar*>("progress");
        // A progress value above 0 shows the worker has finished some points.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 20000);
        QVERIFY(progress->isVisible());
        // The window answers while the worker runs.
        study.setPlotQuantities(0, 3);
        study.selectPoint(5);
        QCOMPARE(study.selectedPoint(), 5);
        study.findChild<QPushButton*>("cancel")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!study.isComputing(), 20000);
        // Cancelling keeps the earlier results object itself, the same pointer as before.
        QCOMPARE(study.results(), before);
        QVERIFY(!progress->isVisible());
        QVERIFY(study.findChild<QLabel*>("status")->text().startsWith("Cancelled"));

        // Allocated on the heap so it can be deleted while its worker runs; the test passes if
        // delete returns with both computations ended.
        auto* closing =
            new StudyWindow(engineOf("turbofan-ab"), defaults(engineOf("turbofan-ab")), {});
        closing->setAxis(0, inputIndex(engineOf("turbofan-ab"), "H"), 0, 20000, 1000);
        closing->setAxis(1, inputIndex(engineOf("turbofan-ab"), "Mp"), 0, 2, 250);
        closing->compute();
        closing->compute(); // supersedes the first, whose worker is still ending
        QVERIFY(closing->isComputing());
        delete closing;
    }

    // Opening a study, computing and picking points changes nothing in the
    // main window; putting a point back writes its inputs and flags into the
    // tab, and the next Run computes that point.
    void mainWindowUntouched() {
        WindowFixture f;
        QStringList menus;
        for (QAction* a : f.w.menuBar()->actions())
            menus << a->text();
        // The study adds no menu of its own to the main window's menu bar.
        QCOMPARE(menus,
                 (QStringList{"&File", "&Edit", "&View", "&Calculation", "&Tools", "&Help",
                              "&About"}));

        auto* tabs = f.w.findChild<QTabWidget*>("jet_engine");
        tabs->setCurrentIndex(2);
        // A Run with m = 4 on the turbofan tab gives the state and the fields the study will start
        // from.
        f.run("QPushButton_run_tf", {{"lineEdit_m_tf", "4"}});
        // A byte copy of the whole state, compared with memcmp later, so any write to it shows.
        const QByteArray state(reinterpret_cast<const char*>(&f.w.state), sizeof f.w.state);
        // Texts of every line edit outside study windows, keyed by object name.
        const auto texts = [&f] {
            QStringList all;
            for (QLineEdit* e : f.w.findChildren<QLineEdit*>())
                if (!e->window()->inherits("StudyWindow"))
                    all << e->objectName() + '=' + e->text();
            return all;
        };
        const QStringList before = texts();
        auto* chart =
            f.w.findChild<QCustomPlot*>(QLatin1String(layoutOf(engineOf("turbofan")).chartName));
        QVERIFY(chart);
        const int chartPoints = chart->graph(0)->data()->size();

        // The study opens on the current tab's engine, with the tab's fields as its base.
        f.w.findChild<QAction*>("actionParametric_study")->trigger();
        auto* study = f.w.findChild<StudyWindow*>();
        QVERIFY(study);
        QCOMPARE(&study->engine(), &engineOf("turbofan"));
        WAIT_COMPUTED(*study);
        QCOMPARE(study->results()->spec().base[inputIndex(engineOf("turbofan"), "m")], 4.0);
        // A click near a point of the plot picks it.
        const int pud = resultColumn(*study->results(), "Pud");
        QVERIFY(std::isfinite(study->results()->result(7, pud)));
        study->setPlotQuantities(0, 2 + pud);
        QCustomPlot* plot = study->plotWidget();
        // Clicks 3 pixels right of and 2 pixels above point 7's position; a click that close must
        // pick the point.
        const QPoint at(qRound(plot->xAxis->coordToPixel(study->results()->axisValue(7, 0))) + 3,
                        qRound(plot->yAxis->coordToPixel(study->results()->result(7, pud))) - 2);
        QTest::mouseClick(plot, Qt::LeftButton, {}, at);
        QCOMPARE(study->selectedPoint(), 7);
        study->setPlotQuantities(1, 4);

        QVERIFY(std::memcmp(state.constData(), &f.w.state, sizeof f.w.state) == 0);
        QCOMPARE(texts(), before);
        QCOMPARE(chart->graph(0)->data()->size(), chartPoints);
        // The switches are still as the Run left them.
        QVERIFY(f.w.subsonicInlet && f.w.convergingNozzle);
        QVERIFY(f.messages.isEmpty());
        QVERIFY(!f.w.findChild<QAction*>("actionUndo")->isEnabled());

        // Back into the window: the fields change, and the switches return to
        // the study's flags; the state waits for Run.
        f.click("radioButton_supersonic_tf");
        QVERIFY(!f.w.subsonicInlet);
        // Another tab is shown, so put-back must switch back to the study's own tab, index 2.
        tabs->setCurrentIndex(0);
        study->findChild<QPushButton*>("putBack")->click();
        QCOMPARE(tabs->currentIndex(), 2);
        QVERIFY(f.w.subsonicInlet);
        const QList<double> point = study->results()->spec().inputsAt(7);
        // Each field holds the point's input formatted by inputText.
        for (std::size_t i = 0; i < engineOf("turbofan").inputs.size(); ++i)
            QCOMPARE(
                f.text("lineEdit_" + QLatin1String(engineOf("turbofan").inputs[i].stem) + "_tf"),
                inputText(point[int(i)]));
        QVERIFY(std::memcmp(state.constData(), &f.w.state, sizeof f.w.state) == 0);
        // Undo takes the put-back back whole, the switches with the fields.
        QAction* undo = f.w.findChild<QAction*>("actionUndo");
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(texts(), before);
        QVERIFY(!f.w.subsonicInlet);
        QVERIFY(f.w.findChild<QRadioButton*>("radioButton_supersonic_tf")->isChecked());
        // Redo applies the put-back again, subsonic switch included.
        f.w.findChild<QAction*>("actionRedo")->trigger();
        QVERIFY(f.w.subsonicInlet);
        QVERIFY(f.w.findChild<QRadioButton*>("radioButton_subsonic_tf")->isChecked());
        QCOMPARE(f.text("lineEdit_m_tf"), inputText(point[inputIndex(engineOf("turbofan"), "m")]));

        // Run now computes point 7, so its Pud equals the study's exactly.
        f.click("QPushButton_run_tf");
        QCOMPARE(f.w.state.Pud, study->results()->result(7, pud));
        study->close();
    }

    // "Take inputs from the window": the tab's inputs and the window's switches
    // as they are now become the base point, and the study is computed anew.
    void takeInputsFromTheWindow() {
        WindowFixture f;
        auto* tabs = f.w.findChild<QTabWidget*>("jet_engine");
        tabs->setCurrentIndex(1);
        f.w.findChild<QAction*>("actionParametric_study")->trigger();
        auto* study = f.w.findChild<StudyWindow*>();
        QVERIFY(study);
        WAIT_COMPUTED(*study);
        const int gv = inputIndex(engineOf("turbojet-ab"), "Gv");
        // The study starts from the tab's fields, Gv 100, with a subsonic inlet.
        QCOMPARE(study->results()->spec().base[gv], 100.0);
        QVERIFY(study->results()->spec().flags.subsonicInlet);

        f.field("lineEdit_Gv_tjab")->setText("37.5");
        f.click("radioButton_supersonic_tjab");
        tabs->setCurrentIndex(4); // the study keeps to its own tab
        // The base label still shows the flags the study was computed with, not the switch just
        // changed in the window.
        QVERIFY(study->findChild<QLabel*>("base")->text().contains("subsonic inlet"));
        // The spy is made before the click so the computed signal cannot be missed.
        QSignalSpy computed(study, &StudyWindow::computed);
        study->findChild<QPushButton*>("takeInputs")->click();
        QVERIFY(computed.wait(60000));
        QCOMPARE(study->results()->spec().base[gv], 37.5);
        QVERIFY(!study->results()->spec().flags.subsonicInlet);
        QVERIFY(study->findChild<QLabel*>("base")->text().contains("supersonic inlet"));
        // Gv is not varied: every point has the new value.
        QCOMPARE(study->results()->inputAt(study->results()->pointCount() - 1, gv), 37.5);
        study->close();
    }

    // The editor of a varied input: a new input gets the default range around
    // its base value, Enter in from or to computes, the second input's box
    // turns its row on and off, and a range that cannot be computed says why.
    void axisEditor() {
        const Engine& engine = engineOf("turbojet");
        QList<double> base = defaults(engine);
        const int tg = inputIndex(engine, "Tg"), kpdk = inputIndex(engine, "kpdk");
        StudyWindow study(engine, base, {});
        study.show();
        WAIT_COMPUTED(study);
        auto* input1 = study.findChild<QComboBox*>("input1");
        auto* from1 = study.findChild<QLineEdit*>("from1");
        auto* to1 = study.findChild<QLineEdit*>("to1");
        auto* steps1 = study.findChild<QSpinBox*>("steps1");
        // Steps and bounds are set first: choosing an input replaces the bounds but keeps the
        // steps.
        steps1->setValue(7);
        from1->setText("1");
        to1->setText("2");
        // Chosen as a person does, through the list.
        input1->setCurrentIndex(kpdk);
        emit input1->activated(kpdk);
        // defaultAxis around the base value with seven steps gives the bounds the editor must
        // show, formatted by numberText.
        const StudyAxis range = defaultAxis(engine, kpdk, base[kpdk], 7);
        QCOMPARE(from1->text(), numberText(range.from));
        QCOMPARE(to1->text(), numberText(range.to));
        QVERIFY(from1->text() != "1" && to1->text() != "2");
        QCOMPARE(steps1->value(), 7);

        // Return in either bound starts one computation, which may already be over when checked,
        // hence isComputing or one computed signal.
        for (QLineEdit* edit : {from1, to1}) {
            QSignalSpy computed(&study, &StudyWindow::computed);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(study.isComputing() || computed.count() == 1);
            WAIT_COMPUTED(study);
            QCOMPARE(computed.count(), 1);
            QCOMPARE(study.results()->spec().axes[0].input, kpdk);
            QCOMPARE(study.results()->spec().axes[0].steps, 7);
        }

        auto* second = study.findChild<QCheckBox*>("secondInput");
        QVERIFY(second->isChecked());
        const QStringList row{"input2", "from2", "to2", "steps2"};
        second->click();
        for (const QString& name : row)
            QVERIFY2(!study.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
        // With the second row off, the study varies one input.
        study.compute();
        WAIT_COMPUTED(study);
        QCOMPARE(study.results()->spec().axes.size(), 1);
        second->click();
        for (const QString& name : row)
            QVERIFY2(study.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));

        auto* status = study.findChild<QLabel*>("status");
        const StudyResults* before = study.results();
        // Tg on the second axis and from1 empty: compute refuses without starting and names the
        // first input's symbol.
        study.setAxis(1, tg, 1000, 1600, 3);
        from1->clear();
        study.compute();
        QVERIFY(!study.isComputing());
        QCOMPARE(status->text(), QStringLiteral("The range of η_c needs two numbers."));
        // setAxis refills from1, so this compute gets as far as the check that the two inputs
        // differ.
        study.setAxis(0, tg, 1000, 1500, 3);
        study.compute();
        QVERIFY(!study.isComputing());
        QCOMPARE(status->text(), QStringLiteral("The two varied inputs must differ."));
        // Neither refusal replaced the results.
        QCOMPARE(study.results(), before);
    }

    // Inputs and results go by the symbols of the window's captions, with
    // their meaning; the internal names are in the tooltips and the CSV.
    void symbolsWithMeanings() {
        const Engine& engine = engineOf("turbofan");
        StudyWindow study(engine, defaults(engine), {});
        WAIT_COMPUTED(study);
        auto* input1 = study.findChild<QComboBox*>("input1");
        const int pik = inputIndex(engine, "pik");
        QCOMPARE(input1->itemText(pik), QStringLiteral("π_c — pressure ratio of compressor"));
        QCOMPARE(input1->itemData(pik, Qt::ToolTipRole).toString(),
                 QStringLiteral("Pressure ratio of compressor (pik)"));
        // H and Mp are listed by their captions alone.
        QCOMPARE(input1->itemText(inputIndex(engine, "H")), QStringLiteral("Altitude, m"));
        QCOMPARE(input1->itemText(inputIndex(engine, "Mp")), QStringLiteral("Flying speed, M"));

        const StudyResults& r = *study.results();
        const int pud = resultColumn(r, "Pud");
        auto* y = study.findChild<QComboBox*>("yQuantity");
        QCOMPARE(y->currentText(), QStringLiteral("P_sp — specific thrust, N*s/kg"));
        QCOMPARE(y->currentData(Qt::ToolTipRole).toString(),
                 QStringLiteral("Specific thrust (Pud)"));
        QCOMPARE(study.plotWidget()->yAxis->label(), y->currentText());

        auto* table = study.findChild<QTableView*>("table");
        // Table columns are all engine inputs followed by the results, so a result's column is the
        // input count plus its index.
        const int column = int(engine.inputs.size()) + pud;
        QCOMPARE(table->model()->headerData(column, Qt::Horizontal).toString(),
                 QStringLiteral("P_sp, N*s/kg"));
        QCOMPARE(table->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Specific thrust (Pud)"));
        QCOMPARE(table->model()->headerData(pik, Qt::Horizontal).toString(), QStringLiteral("π_c"));

        // The point view: the symbol with its subscript set low, its meaning
        // and internal name in its tooltip.
        study.selectPoint(0);
        const QTextDocument* point = study.findChild<QTextBrowser*>("point")->document();
        QStringList tips;
        // Collects the text of each subscript fragment with its tooltip.
        for (QTextBlock b = point->begin(); b != point->end(); b = b.next())
            for (auto f = b.begin(); !f.atEnd(); ++f) {
                const QTextCharFormat format = f.fragment().charFormat();
                if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
                    tips << f.fragment().text() + ": " + format.toolTip();
            }
        QVERIFY2(tips.contains("c: Pressure ratio of compressor (pik)"),
                 qPrintable(tips.join('|')));
        QVERIFY2(tips.contains("sp: Specific thrust (Pud)"), qPrintable(tips.join('|')));

        // The CSV keeps the internal names.
        QBuffer csv;
        csv.open(QIODevice::WriteOnly);
        QVERIFY(r.writeCsv(csv));
        QVERIFY(csv.data().startsWith("H (m),Mp (M),pik,"));
    }

    // A large table goes to the clipboard without holding up the window.
    void copyInTheBackground() {
        const Engine& engine = engineOf("turbojet");
        StudyWindow study(engine, defaults(engine), {});
        study.show();
        WAIT_COMPUTED(study);
        // 400 × 100 = 40000 points.
        study.setAxis(0, inputIndex(engine, "pik"), 4, 20, 400);
        study.setAxis(1, inputIndex(engine, "Tg"), 1000, 1600, 100);
        study.compute();
        WAIT_COMPUTED(study);
        QCOMPARE(study.results()->pointCount(), 40000);
        QApplication::clipboard()->clear();
        auto* copy = study.findChild<QPushButton*>("copy");
        const Watchdog watchdog(60000);
        QSignalSpy copied(&study, &StudyWindow::copied);
        copy->click();
        // Right after the click the copy has started but not finished, and the button stays off
        // until it ends.
        QVERIFY(study.isCopying());
        QVERIFY(!copy->isEnabled());
        study.copyTable();    // a second Copy meanwhile adds nothing
        study.selectPoint(3); // the window answers meanwhile
        QCOMPARE(study.selectedPoint(), 3);
        QVERIFY(copied.wait(60000));
        QVERIFY(!watchdog.fired());
        QCOMPARE(copied.count(), 1);
        QVERIFY(copy->isEnabled());
        const QString text = QApplication::clipboard()->text();
        // One newline per line: the header and 40000 rows.
        QCOMPARE(text.count('\n'), 1 + 40000);
        QVERIFY(text.startsWith("H (m)\tMp (M)\tpik\t"));
    }

    // However small the screen, the window fits on it; its content scrolls.
    void fitsTheScreen() {
        const Engine& engine = engineOf("turbofan-ab");
        StudyWindow study(engine, defaults(engine), {});
        study.show();
        // The available geometry leaves out the screen areas the desktop reserves.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(study.height() < screen.height() && study.width() < screen.width(),
                 qPrintable(QString("%1 x %2 on %3 x %4")
                                .arg(study.width())
                                .arg(study.height())
                                .arg(screen.width())
                                .arg(screen.height())));
        QVERIFY(study.findChild<QScrollArea*>("studyScroll"));
        // Lets the default study finish before the window goes out of scope.
        WAIT_COMPUTED(study);
    }
};

QTEST_MAIN(TestStudy)
#include "tst_study.moc"
