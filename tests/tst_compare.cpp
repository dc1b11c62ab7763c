// The Compare panel and what goes with it: changes against kept Runs, the
// panel's CSV, references per engine, put-back, the station chart's overlay,
// kept points in design files, Copy results and the sensitivity window.
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "gui/comparecommands.h"
#include "gui/comparepanel.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/inputhistory.h"
#include "gui/referenceoverlay.h"
#include "gui/runmarks.h"
#include "gui/sensitivitywindow.h"
#include "gui/tablayout.h"
#include "gui/unitchoice.h"
#include "outputs/comparison.h"
#include "outputs/csvtable.h"
#include "outputs/designfile.h"
#include "testsupport.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include <qcustomplot.h>

#include <cmath>

// Registers GasSettings with Qt's meta-type system so it can be a QTest data column in
// gasSettingsDiffer_data.
Q_DECLARE_METATYPE(GasSettings)

namespace {

// Adds shortcuts to WindowFixture's main window w: the Compare panel, the engine tabs and their
// input fields.
struct CompareFixture : WindowFixture {
    ComparePanel* panel() const { return w.findChild<ComparePanel*>(); }
    // The tab index is converted to std::size_t for the controller container's at().
    EngineTabController* tab(int i) const { return w.tabControllers().at(std::size_t(i)); }
    // The engine tabs widget is found by its object name.
    QTabWidget* tabs() const { return w.findChild<QTabWidget*>(QStringLiteral("jet_engine")); }
    // Sets an input field's text as a user would type it. An unknown stem ends the test with
    // qFatal rather than writing a wrong field.
    void setInput(int t, const char* stem, const QString& text) {
        const int i = inputIndex(tab(t)->engine(), QLatin1String(stem));
        if (i < 0)
            qFatal("no input %s", stem);
        tab(t)->widgets().inputs[i]->setText(text);
    }
    // Clicks the tab's Run button, so the Run takes the same path as in use.
    void runTab(int t) { tab(t)->widgets().run->click(); }
    // The row of a result in the panel's table and CSV is the stem's position among
    // resultColumns(engine).
    int resultRow(const Engine& engine, const char* stem) const {
        const QVector<const ResultField*> columns = resultColumns(engine);
        for (int r = 0; r < columns.size(); ++r)
            if (qstrcmp(columns[r]->stem, stem) == 0)
                return r;
        qFatal("no result %s", stem);
    }
};

// Reads a result from a Run's state through the field's pointer to member. The tests then compare
// the table with the computed numbers, not with displayed texts.
double resultOf(const TabRun& run, const Engine& engine, const char* stem) {
    for (const ResultField& r : engine.results)
        if (qstrcmp(r.stem, stem) == 0)
            return run.state.*(r.value);
    qFatal("no result %s", stem);
}

} // namespace

class TestCompare : public QObject {
    Q_OBJECT

private slots:
    void changes_data() {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("percent"); // NaN: none
        const double nan = std::nan("");
        QTest::newRow("rise") << 110.0 << 100.0 << 10.0 << 10.0;
        QTest::newRow("fall") << 90.0 << 100.0 << -10.0 << -10.0;
        // The percent is taken against the reference's magnitude: -90 against -100 is +10 and +10
        // %, not -10 %.
        QTest::newRow("negative reference, rise") << -90.0 << -100.0 << 10.0 << 10.0;
        // A zero reference gives a change but no percent.
        QTest::newRow("reference 0") << 5.0 << 0.0 << 5.0 << nan;
        QTest::newRow("current not a number") << nan << 1.0 << nan << nan;
        // A NaN or infinite operand makes both the change and the percent NaN.
        QTest::newRow("reference infinite") << 1.0 << HUGE_VAL << nan << nan;
    }
    void changes() {
        QFETCH(double, current);
        QFETCH(double, reference);
        QFETCH(double, change);
        QFETCH(double, percent);
        // The leading :: selects the free function, because the fetched local double is also named
        // change.
        const double d = ::change(current, reference);
        const double p = changePercent(current, reference);
        // NaN never equals itself, so NaN cases are checked with isnan. Finite percents use
        // qFuzzyCompare.
        QVERIFY(std::isnan(change) ? std::isnan(d) : d == change);
        QVERIFY(std::isnan(percent) ? std::isnan(p) : qFuzzyCompare(p, percent));
    }

    // Two hand-set Runs of the turbojet: the table's change of each result is
    // the second Run's value less the kept first's, and the inputs that
    // differ are named.
    void deltasOfTwoRuns() {
        CompareFixture f;
        ComparePanel* panel = f.panel();
        QVERIFY(panel);
        // The panel starts hidden; keeping and comparing work without showing it.
        QVERIFY(panel->isHidden());
        const Engine& engine = f.tab(0)->engine();
        f.setInput(0, "pik", QStringLiteral("6.4"));
        f.runTab(0);
        // Copies the Run before the next Run replaces it.
        const TabRun first = *f.tab(0)->lastRun();
        // Keeps the first Run as Reference 1.
        QVERIFY(panel->keepCurrent());
        f.setInput(0, "pik", QStringLiteral("12"));
        // Two inputs change while Gv stays, so the inputs text must name exactly those two.
        f.setInput(0, "Tg", QStringLiteral("1500"));
        f.runTab(0);
        const TabRun second = *f.tab(0)->lastRun();

        const ComparisonTable table = panel->table();
        QCOMPARE(table.header.mid(0, 4),
                 (QStringList{"result", "unit", "current", QStringLiteral("Reference 1")}));
        // Columns 4 and 5 of each row are the change and the percent.
        for (const char* stem : {"P", "Cud", "Tk", "pk"}) {
            const QStringList& row = table.rows[f.resultRow(engine, stem)];
            const double now = resultOf(second, engine, stem);
            const double then = resultOf(first, engine, stem);
            // Each checked result must really change, else a zero change would pass trivially.
            QVERIFY2(now != then, stem);
            QCOMPARE(row[0], QLatin1String(stem));
            QCOMPARE(row[2].toDouble(), now);
            QCOMPARE(row[3].toDouble(), then);
            QCOMPARE(row[4].toDouble(), now - then);
            QVERIFY(qFuzzyCompare(row[5].toDouble(), 100 * (now - then) / std::abs(then)));
        }
        const QString inputs = panel->findChild<QLabel*>(QStringLiteral("compareInputs"))->text();
        // Each differing input reads old → new. Tg starts from the default 1400.
        QVERIFY2(inputs.contains(QStringLiteral("pik 6.4 → 12")), qPrintable(inputs));
        QVERIFY2(inputs.contains(QStringLiteral("Tg 1400 → 1500")), qPrintable(inputs));
        QVERIFY2(!inputs.contains(QStringLiteral("Gv")), qPrintable(inputs));

        // The changes beyond the threshold are marked, the others not.
        auto* grid = panel->findChild<QTableWidget*>(QStringLiteral("compareTable"));
        const int pn = f.resultRow(engine, "pn"), P = f.resultRow(engine, "P");
        // Column 5 is the percent. Thrust's change exceeds the default threshold, so its cell is
        // bold.
        QVERIFY(grid->item(P, 5)->font().bold());
        QVERIFY(!grid->item(pn, 5)->font().bold()); // the ambient stays
        // Raising the threshold to 1000 removes the mark at once, without a new Run.
        panel->setThreshold(1000);
        QVERIFY(!grid->item(P, 5)->font().bold());
    }

    // The CSV of the panel: a header, a row per result, numbers as the
    // command line writes them, through the safe writer.
    void panelCsv() {
        CompareFixture f;
        ComparePanel* panel = f.panel();
        const Engine& engine = f.tab(0)->engine();
        f.runTab(0);
        QVERIFY(panel->keepCurrent());
        // The name has a comma and quotes, to test CSV quoting: the field is quoted and inner
        // quotes are doubled.
        panel->renameReference(0, QStringLiteral("base, \"ground\""));
        // Halving the air flow halves the thrust, so the thrust's percent must be -50.
        f.setInput(0, "Gv", QStringLiteral("50"));
        f.runTab(0);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("compare.csv"));
        QString error;
        QVERIFY2(panel->exportCsv(file, &error), qPrintable(error));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = in.readAll().split('\n');
        // One header line, one line per result, and the empty part after the final line break.
        QCOMPARE(lines.size(), resultColumns(engine).size() + 2);
        // Each reference adds its name, "<name> change" and "<name> change (%)", each quoted
        // because of the comma.
        QCOMPARE(lines[0], QByteArray("result,unit,current,\"base, \"\"ground\"\"\","
                                      "\"base, \"\"ground\"\" change\","
                                      "\"base, \"\"ground\"\" change (%)\""));
        const QList<QByteArray> thrust = lines[1 + f.resultRow(engine, "P")].split(',');
        // Only the header holds quoted commas, so a data row splits into six fields.
        QCOMPARE(thrust.size(), 6);
        QCOMPARE(thrust[0], QByteArray("P"));
        QCOMPARE(thrust[1], QByteArray("N"));
        const double now = thrust[2].toDouble(), then = thrust[3].toDouble();
        QVERIFY(std::abs(now - then / 2) < 1e-6 * then); // half the air, half the thrust
        QCOMPARE(thrust[4].toDouble(), now - then);
        QVERIFY(std::abs(thrust[5].toDouble() + 50) < 1e-9);
        // The file ends with a line break.
        QVERIFY(lines.last().isEmpty());

        // Copy: the same table, tab-separated.
        panel->copyTable();
        const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        // Copy separates with tabs, so the header has six fields despite the comma in the name.
        QCOMPARE(copied[0].split(QLatin1Char('\t')).size(), 6);
    }

    // Bad states: nothing to keep before a Run; no more than eight per engine;
    // a reference shows only against its own engine's tab.
    void badStates() {
        CompareFixture f;
        ComparePanel* panel = f.panel();
        // Before any Run there is nothing to keep, and the panel's message asks for a Run.
        QVERIFY(!panel->keepCurrent());
        QVERIFY(panel->message().contains(QStringLiteral("Run")));
        QVERIFY(panel->keptPoints().isEmpty());

        f.runTab(0);
        // maxPerEngine keeps succeed; the next one is refused with a message naming 8.
        for (int k = 0; k < KeptPoints::maxPerEngine; ++k)
            QVERIFY(panel->keepCurrent());
        QVERIFY(!panel->keepCurrent());
        QCOMPARE(panel->keptPoints().count(f.tab(0)->engine()), KeptPoints::maxPerEngine);
        QVERIFY(panel->message().contains(QStringLiteral("8")));

        // Tab 2 holds another engine, so the turbojet's references must not show there.
        f.tabs()->setCurrentIndex(2);
        f.runTab(2);
        QCOMPARE(panel->table().header.size(), 3); // no reference of another engine
        QVERIFY(panel->findChild<QListWidget*>(QStringLiteral("compareList"))->count() == 0);
        QVERIFY(!hasReferenceOverlay(f.tab(2)->widgets().chart));
        QVERIFY(panel->keepCurrent()); // the turbofan has its own eight
        // Its first kept point adds three columns: value, change and percent.
        QCOMPARE(panel->table().header.size(), 6);
    }

    // A name edited in the list renames the point; an empty name keeps the old one.
    void renameInTheList() {
        CompareFixture f;
        ComparePanel* panel = f.panel();
        f.runTab(0);
        QVERIFY(panel->keepCurrent());
        auto* list = panel->findChild<QListWidget*>(QStringLiteral("compareList"));
        const Watchdog watchdog;
        // Surrounding spaces are trimmed from the edited name. QTRY_COMPARE waits until the rename
        // arrives.
        list->item(0)->setText(QStringLiteral("  take-off  "));
        QTRY_COMPARE(panel->keptPoints().all()[0].name, QStringLiteral("take-off"));
        // The empty name is refused, and the item's text goes back to the old name.
        list->item(0)->setText(QString());
        QTRY_COMPARE(list->item(0)->text(), QStringLiteral("take-off"));
        QVERIFY(!watchdog.fired());
        QCOMPARE(panel->keptPoints().all()[0].name, QStringLiteral("take-off"));
        // Column 3 of the table header carries the reference's name.
        QCOMPARE(panel->table().header[3], QStringLiteral("take-off"));
    }

    // Put back fills the fields and the flags as one step of Undo; no Run.
    void putBack() {
        CompareFixture f;
        ComparePanel* panel = f.panel();
        f.setInput(0, "pik", QStringLiteral("9.5"));
        // The second flag is the converging nozzle, as the checks after put-back show.
        f.w.setFlags({true, false});
        f.runTab(0);
        QVERIFY(panel->keepCurrent());
        f.setInput(0, "pik", QStringLiteral("4"));
        f.w.setFlags({true, true});
        const int pik = inputIndex(f.tab(0)->engine(), QStringLiteral("pik"));
        // Put back restores the inputs and flags of reference 0 but does not start a Run.
        panel->putBackReference(0);
        QCOMPARE(f.tab(0)->widgets().inputs[pik]->text(), QStringLiteral("9.5"));
        QVERIFY(!f.w.convergingNozzle);
        QVERIFY(!f.tab(0)->runMarks().outOfDate()); // the kept Run's own inputs again
        // A single undo() restores the field and the flag together, and the marks go out of date
        // again.
        f.tab(0)->history()->stack()->undo();
        QCOMPARE(f.tab(0)->widgets().inputs[pik]->text(), QStringLiteral("4"));
        QVERIFY(f.w.convergingNozzle);
        QVERIFY(f.tab(0)->runMarks().outOfDate());
    }

    // In US units the panel, its CSV, the differing inputs and the overlay
    // show the kept SI values converted; a point kept in one system is put
    // back right in the other.
    void inUsUnits() {
        CompareFixture f;
        ComparePanel* panel = f.panel();
        const Engine& engine = f.tab(0)->engine();
        const int tg = inputIndex(engine, QStringLiteral("Tg"));
        f.setInput(0, "Tg", QStringLiteral("1400"));
        f.runTab(0);
        const TabRun first = *f.tab(0)->lastRun();
        QVERIFY(panel->keepCurrent());

        // Switching units rewrites the tab's fields: 1400 K reads 2520 °R.
        f.w.unitChoice()->setUnits(UnitSystem::us);
        QCoreApplication::processEvents(); // the panel follows after the tabs
        QCOMPARE(f.tab(0)->widgets().inputs[tg]->text(), QStringLiteral("2520"));
        f.setInput(0, "Tg", QStringLiteral("2700")); // 1500 K
        f.runTab(0);
        const TabRun second = *f.tab(0)->lastRun();

        const QStringList row = panel->table().rows[f.resultRow(engine, "Tk")];
        QCOMPARE(row[1], QStringLiteral("°R"));
        // Tk is a temperature: the current and the kept Run both show 1.8 times their kelvin
        // values. The kept SI state is converted only for display.
        QVERIFY(qFuzzyCompare(row[2].toDouble(), 1.8 * resultOf(second, engine, "Tk")));
        QVERIFY(qFuzzyCompare(row[3].toDouble(), 1.8 * resultOf(first, engine, "Tk")));
        const QString inputs = panel->findChild<QLabel*>(QStringLiteral("compareInputs"))->text();
        QVERIFY2(inputs.contains(QStringLiteral("Tg 2520 → 2700")), qPrintable(inputs));
        QCustomPlot* chart = f.tab(0)->widgets().chart;
        QVERIFY(hasReferenceOverlay(chart));
        // Graph 3 is the second reference curve. Its value at point 2 must be the kept Run's Tk in
        // °R.
        const int compressor = 2;
        QVERIFY(qFuzzyCompare(chart->graph(3)->data()->at(compressor)->value,
                              1.8 * resultOf(first, engine, "Tk")));

        // Kept in US, put back in SI; kept in SI, put back in US.
        QVERIFY(panel->keepCurrent());
        f.w.unitChoice()->setUnits(UnitSystem::si);
        QCoreApplication::processEvents(); // no Run: the switch alone shows SI
        QCOMPARE(panel->table().rows[f.resultRow(engine, "Tk")][1], QStringLiteral("K"));
        // Reference 1 was kept at 2700 °R; put back in SI, it reads 1500.
        panel->putBackReference(1);
        QCOMPARE(f.tab(0)->widgets().inputs[tg]->text(), QStringLiteral("1500"));
        f.w.unitChoice()->setUnits(UnitSystem::us);
        QCoreApplication::processEvents();
        // Reference 0 was kept in SI at 1400 K. inputValues() gives SI numbers, so the US text
        // must convert back to exactly 1400.
        panel->putBackReference(0);
        QCOMPARE(f.tab(0)->inputValues()[tg], 1400.0);
    }

    // A Run of the same inputs after a unit switch differs from the kept one
    // only by the rounding of the converted texts: no input is named as
    // different, and no change shows a sign of its own when it rounds to 0.
    void sameInputsInOtherUnits_data() {
        QTest::addColumn<int>("keptIn"); // UnitSystem
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("temperature");
        // The texts are rounded when converted on the switch, so the later Run's inputs differ
        // slightly from the kept ones.
        QTest::newRow("kept in SI") << int(UnitSystem::si) << "11000"
                                    << "1400.4";
        QTest::newRow("kept in US") << int(UnitSystem::us) << "36089"
                                    << "2520.7";
    }

    void sameInputsInOtherUnits() {
        QFETCH(int, keptIn);
        QFETCH(QString, height);
        QFETCH(QString, temperature);
        CompareFixture f;
        f.w.unitChoice()->setUnits(UnitSystem(keptIn));
        f.setInput(0, "H", height);
        f.setInput(0, "Tg", temperature);
        f.runTab(0);
        QVERIFY(f.panel()->keepCurrent());
        // Switches to the other system, so the fields now show converted, rounded texts.
        f.w.unitChoice()->setUnits(keptIn == int(UnitSystem::si) ? UnitSystem::us : UnitSystem::si);
        QCoreApplication::processEvents();
        // Runs again with the converted texts as they stand.
        f.runTab(0);
        QCoreApplication::processEvents();
        const QString inputs =
            f.panel()->findChild<QLabel*>(QStringLiteral("compareInputs"))->text();
        // Despite the rounding, no input is listed as different.
        QVERIFY2(inputs.startsWith(QStringLiteral("No input differs")), qPrintable(inputs));
        const auto* grid = f.panel()->findChild<QTableWidget*>();
        QVERIFY(grid);
        // Columns from 2 on hold numbers. A text that reads as 0 must not start with a minus sign.
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 2; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->item(r, c)) {
                    const QString text = item->text();
                    QVERIFY2(!(text.startsWith(QLatin1Char('-')) && text.toDouble() == 0),
                             qPrintable(text));
                }
    }

    // The gas model and the real-gas settings the engine takes are named
    // among the inputs that differ; settings the textbook model ignores and
    // an engine does not take are not.
    void gasSettingsDiffer_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<GasSettings>("reference");
        QTest::addColumn<GasSettings>("now");
        QTest::addColumn<QStringList>("differ");
        // Default GasSettings is the textbook model. The other settings are set on copies of it.
        GasSettings textbook, real, hot, bled, ignored;
        real.model = hot.model = bled.model = GasModelKind::real;
        hot.dTisa = 15;
        bled.bleed = 0.02;
        ignored.dTisa = 15; // textbook: not read
        QTest::newRow("model") << "turbojet" << textbook << real
                               << QStringList{QStringLiteral("gas model textbook → real")};
        QTest::newRow("hot day") << "turbojet" << real << hot
                                 << QStringList{QStringLiteral("dTisa 0 → 15")};
        QTest::newRow("textbook ignores settings")
            << "turbojet" << textbook << ignored << QStringList();
        // A bleed change on an engine that takes no bleed names nothing.
        QTest::newRow("ramjet takes no bleed") << "ramjet" << real << bled << QStringList();
        QTest::newRow("turbofan bleed")
            << "turbofan" << real << bled << QStringList{QStringLiteral("bleed 0 → 0.02")};
    }
    void gasSettingsDiffer() {
        QFETCH(QString, engine);
        QFETCH(GasSettings, reference);
        QFETCH(GasSettings, now);
        QFETCH(QStringList, differ);
        KeptPoint kept;
        kept.engine = engineNamed(engine);
        QVERIFY(kept.engine);
        // The kept point and the current state share the same inputs, so only the gas settings can
        // differ.
        kept.inputs = defaultInputs(*kept.engine);
        kept.flags.gas = reference;
        QCOMPARE(differingInputs(kept, kept.inputs, EngineFlags(true, true, now)), differ);
    }

    // The overlay's two dashed graphs and the legend exist only while a
    // reference is kept; the chart's own graphs and ranges are as before.
    void overlayOnlyWhileKept() {
        CompareFixture f;
        ComparePanel* panel = f.panel();
        QCustomPlot* chart = f.tab(0)->widgets().chart;
        f.runTab(0);
        // Only the Run's own two curves exist before anything is kept.
        QCOMPARE(chart->graphCount(), 2);
        QVERIFY(!chart->legend->visible());
        // The axis ranges are saved to check that they come back once the reference is gone.
        const QCPRange pressures = chart->yAxis->range(), temperatures = chart->yAxis2->range();

        QVERIFY(panel->keepCurrent());
        QCOMPARE(chart->graphCount(), 4);
        QVERIFY(hasReferenceOverlay(chart));
        QVERIFY(chart->legend->visible());
        // Overlay graphs 2 and 3 mirror graphs 0 and 1: same colour and axis, dashed, one point
        // per station.
        for (int g = 2; g < 4; ++g) {
            QCOMPARE(chart->graph(g)->pen().style(), Qt::DashLine);
            QCOMPARE(chart->graph(g)->pen().color(), chart->graph(g - 2)->pen().color());
            QCOMPARE(chart->graph(g)->valueAxis(), chart->graph(g - 2)->valueAxis());
            QCOMPARE(chart->graph(g)->dataCount(), int(f.tab(0)->engine().stations.size()));
            QVERIFY(chart->graph(g)->name().contains(QStringLiteral("Reference 1")));
        }

        // A later Run redraws the chart's curves and keeps the reference.
        f.setInput(0, "Tg", QStringLiteral("1600"));
        f.runTab(0);
        QCOMPARE(chart->graphCount(), 4);
        QVERIFY(hasReferenceOverlay(chart));
        // The temperature axis grows to fit the new Tg of 1600.
        QVERIFY(chart->yAxis2->range().upper >= 1600);

        panel->removeReference(0);
        QCOMPARE(chart->graphCount(), 2);
        QVERIFY(!chart->legend->visible());
        f.setInput(0, "Tg", QStringLiteral("1400"));
        f.runTab(0);
        // After the reference is removed and Tg is back at 1400, both ranges return to their first
        // values.
        QCOMPARE(chart->yAxis->range(), pressures);
        QCOMPARE(chart->yAxis2->range(), temperatures);

        // Before a tab's first Run a kept point (from a design) draws alone.
        CompareFixture g;
        KeptPoints points;
        points.keep(keptPointOf(QStringLiteral("old"), g.tab(1)->engine(),
                                defaultDesign().texts(g.tab(1)->engine()), EngineFlags()));
        g.panel()->setKeptPoints(points);
        QCustomPlot* other = g.tab(1)->widgets().chart;
        QVERIFY(hasReferenceOverlay(other));
        // The tab's own curve, graph 0, has no data yet; only the overlay is drawn.
        QCOMPARE(other->graph(0)->dataCount(), 0);
        g.runTab(1);
        QCOMPARE(other->graphCount(), 4);
        QVERIFY(other->graph(0)->dataCount() > 0);
        // After the Run, graph 0 is the tab's own solid curve, and the overlay remains.
        QCOMPARE(other->graph(0)->pen().style(), Qt::SolidLine);
    }

    // Kept points are saved with the design and come back on opening it; a
    // design without any writes no list; the panel's change marks the design.
    void designFiles() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kept.pyrmox"));
        const QString plain = dir.filePath(QStringLiteral("plain.pyrmox"));
        {
            CompareFixture f;
            QStringList told;
            // The sink collects any message the design commands would show; none is expected.
            f.w.designs()->setMessageSink([&](const QString& m) { told << m; });
            // plain is saved before any point is kept.
            QVERIFY(f.w.designs()->saveTo(plain));
            f.setInput(0, "pik", QStringLiteral("7.5"));
            f.w.setFlags({true, false});
            f.runTab(0);
            QVERIFY(f.panel()->keepCurrent());
            f.panel()->renameReference(0, QStringLiteral("cruise"));
            QVERIFY(f.w.designs()->saveTo(file));
            f.panel()->removeReference(0);
            // Removing the point after saving must mark the design as modified.
            QVERIFY(f.w.designs()->isModified());
            QVERIFY(told.isEmpty());
        }
        QFile in(plain);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QVERIFY(!in.readAll().contains("keptPoints"));

        CompareFixture g;
        QStringList told;
        g.w.designs()->setMessageSink([&](const QString& m) { told << m; });
        QVERIFY(g.w.designs()->open(file));
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
        const QVector<KeptPoint> kept = g.panel()->keptPoints().all();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].name, QStringLiteral("cruise"));
        // The loaded point refers to the same engine object the tab uses.
        QCOMPARE(kept[0].engine, &g.tab(0)->engine());
        QCOMPARE(kept[0].texts[inputIndex(*kept[0].engine, QStringLiteral("pik"))],
                 QStringLiteral("7.5"));
        QVERIFY(!kept[0].flags.convergingNozzle);
        QVERIFY(kept[0].state.P > 0); // computed again
        // Opening a design does not count as a change.
        QVERIFY(!g.w.designs()->isModified());

        // Another design replaces them: here one without kept points.
        QVERIFY(g.w.designs()->open(plain));
        QVERIFY(g.panel()->keptPoints().isEmpty());
    }

    void designFileReading_data() {
        QTest::addColumn<QByteArray>("references");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("ignored");
        QTest::newRow("two, inputs partly given")
            << QByteArray(R"([{"name":"a","engine":"turbofan","inputs":{"m":"5"}},)"
                          R"({"name":"b","engine":"turbojet","flags":{"convergingNozzle":false}}])")
            << true << 2 << QStringList();
        // Unknown members are reported as paths, in the exact order given here, and the point is
        // still read.
        QTest::newRow("unknown members left out")
            << QByteArray(R"([{"name":"a","engine":"turbojet","colour":"red","inputs":{"x":"1"}}])")
            << true << 1 << QStringList{"keptPoints[0].inputs.x", "keptPoints[0].colour"};
        // keptPoints must be an array, else the whole design is refused.
        QTest::newRow("not a list") << QByteArray(R"({"name":"a"})") << false << 0 << QStringList();
        QTest::newRow("unknown engine") << QByteArray(R"([{"name":"a","engine":"no-such-engine"}])")
                                        << false << 0 << QStringList();
        QTest::newRow("name missing")
            << QByteArray(R"([{"engine":"turbojet"}])") << false << 0 << QStringList();
        // Input values must be strings; a number makes the file unreadable.
        QTest::newRow("input not a text")
            << QByteArray(R"([{"name":"a","engine":"turbojet","inputs":{"pik":8}}])") << false << 0
            << QStringList();
    }
    void designFileReading() {
        QFETCH(QByteArray, references);
        QFETCH(bool, readable);
        QFETCH(int, count);
        QFETCH(QStringList, ignored);
        const QByteArray text =
            R"({"format":"pyrmox-design","version":1,"keptPoints":)" + references + "}";
        Design design;
        QStringList left;
        QString error;
        // left receives the paths of the members left out.
        QCOMPARE(readDesign(text, &design, &left, &error), readable);
        if (!readable) {
            // The error names keptPoints.
            QVERIFY(error.contains(QStringLiteral("keptPoints")));
            return;
        }
        QCOMPARE(design.references.size(), count);
        QCOMPARE(left, ignored);
        // Written and read back, the same.
        Design again;
        // Writing and reading back must give the same inputs and the same references.
        QVERIFY(readDesign(designText(design), &again, nullptr, nullptr));
        QVERIFY(sameInputs(design, again));
        QCOMPARE(again.references, design.references);
    }

    // Edit > Copy results: a row per input and per shown result with symbol,
    // meaning, value and unit, as text and as an HTML table.
    void copyResults() {
        CompareFixture f;
        auto* commands = f.w.findChild<CompareCommands*>();
        QVERIFY(commands);
        QVERIFY(f.w.menuBar()
                    ->findChild<QMenu*>(QStringLiteral("menuEdit"))
                    ->actions()
                    .contains(commands->copyResultsAction()));
        f.setInput(0, "Gv", QStringLiteral("55.5"));
        f.runTab(0);
        commands->copyResultsAction()->trigger();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasText());
        QVERIFY(data->hasHtml());
        const Engine& engine = f.tab(0)->engine();
        // Empty lines are skipped when counting rows.
        const QStringList rows = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One header row, then one row per input and per shown result.
        QCOMPARE(rows.size(), 1 + int(engine.inputs.size()) + resultColumns(engine).size());
        // The row of Gv is its input index plus 1, for the header.
        const int gv = 1 + inputIndex(engine, QStringLiteral("Gv"));
        // The first column holds the symbol G_a, not the stem Gv.
        QCOMPARE(rows[gv].split(QLatin1Char('\t')),
                 (QStringList{"G_a", "air mass flow", "55.5", "kg/s"}));
        const QString thrust = f.tab(0)->widgets().results[f.resultRow(engine, "P")]->text();
        QVERIFY(!thrust.isEmpty());
        // The result row's value is the text shown in the tab's field, so the copy and the display
        // agree.
        QVERIFY(rows.contains(QStringLiteral("P\tthrust\t%1\tN").arg(thrust)));
        // The HTML table has one <tr> per text row, the header included.
        QCOMPARE(data->html().count(QStringLiteral("<tr>")), rows.size());
    }

    // The window's actions: View > Compare shows and hides the dock, also
    // from the Calculation toolbar; Tools > Sensitivity... opens its window.
    void actions() {
        CompareFixture f;
        auto* commands = f.w.findChild<CompareCommands*>();
        QAction* compare = commands->compareAction();
        QVERIFY(f.w.menuBar()
                    ->findChild<QMenu*>(QStringLiteral("menuView"))
                    ->actions()
                    .contains(compare));
        QVERIFY(f.w.findChild<QToolBar*>(QStringLiteral("calculationBar"))
                    ->actions()
                    .contains(compare));
        QVERIFY(compare->isCheckable());
        QVERIFY(!compare->isChecked());
        // The window must be shown first, since Qt reports a dock as visible only when its window
        // is.
        f.w.show();
        compare->trigger();
        QVERIFY(f.panel()->isVisible());
        compare->trigger();
        // A second trigger hides the dock again.
        QVERIFY(!f.panel()->isVisible());
        QVERIFY(f.w.menuBar()
                    ->findChild<QMenu*>(QStringLiteral("menuTools"))
                    ->actions()
                    .contains(commands->sensitivityAction()));
    }

    // The sensitivity window computes in the background and shows a row per
    // non-zero input, the largest entry of each column marked; Cancel stops it.
    void sensitivityWindow() {
        const Engine& engine = *engines()[2];
        const QList<double> inputs = defaultInputs(engine);
        SensitivityWindow window(engine, inputs, EngineFlags());
        const Watchdog watchdog;
        QEventLoop loop;
        connect(&window, &SensitivityWindow::finished, &loop, [&] { loop.exit(0); });
        // If computing already finished in the constructor, exec() would wait for a signal already
        // sent, so the loop runs only while computing.
        if (window.isComputing())
            QCOMPARE(loop.exec(), 0);
        QVERIFY(!watchdog.fired());
        QVERIFY(window.table());
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("sensitivityTable"));
        // The same table is computed in the foreground to know the expected rows, columns and
        // largest entry.
        Sensitivity expected(engine, inputs, EngineFlags());
        expected.compute();
        QCOMPARE(grid->rowCount(), expected.inputs().size());
        QCOMPARE(grid->columnCount(), expected.results().size());
        const int P = f_column(expected, "P");
        int marked = 0, largest = 0;
        // Counts bold cells in column P and finds the row of largest magnitude there. The strict >
        // keeps the first of equal entries.
        for (int row = 0; row < grid->rowCount(); ++row) {
            marked += grid->item(row, P)->font().bold();
            if (std::abs(expected.percent(row, P)) > std::abs(expected.percent(largest, P)))
                largest = row;
        }
        // Exactly one cell of the column is marked, and it is the largest.
        QCOMPARE(marked, 1);
        QVERIFY(grid->item(largest, P)->font().bold());

        SensitivityWindow cancelled(engine, inputs, EngineFlags());
        // Cancelled right after construction.
        cancelled.cancel();
        QEventLoop wait;
        connect(&cancelled, &SensitivityWindow::finished, &wait, [&] { wait.exit(0); });
        if (cancelled.isComputing())
            QCOMPARE(wait.exec(), 0);
        QVERIFY(!watchdog.fired());
        // A cancelled window has no table, so there is no CSV to write.
        QVERIFY(!cancelled.table());
        QString error;
        QVERIFY(!cancelled.exportCsv(QStringLiteral("never.csv"), &error));
    }

private:
    // Finds a result stem's column in a Sensitivity table; an unknown stem ends the test with
    // qFatal.
    static int f_column(const Sensitivity& t, const char* stem) {
        for (int c = 0; c < t.results().size(); ++c)
            if (qstrcmp(t.results()[c]->stem, stem) == 0)
                return c;
        qFatal("no result %s", stem);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets, clipboard and dock need. The .moc include
// follows because TestCompare is a Q_OBJECT declared in this .cpp.
QTEST_MAIN(TestCompare)
#include "tst_compare.moc"
