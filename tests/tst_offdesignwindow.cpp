// The off-design window: opened from Tools on the tabs whose engine has
// off-design operation, the design and operating results side by side, the
// maps computed in the background (with Cancel), their plots and exports.
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "enginetests.h"
#include "gui/enginetabcontroller.h"
#include "gui/offdesignplots.h"
#include "gui/offdesigntable.h"
#include "gui/offdesignwindow.h"
#include "gui/studytext.h"
#include "gui/unitchoice.h"
#include "offdesignpoints.h"
#include "outputs/numbertext.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <qcustomplot.h>

#include <cmath>
#include <optional>
#include <variant>

Q_DECLARE_METATYPE(OperatingPoint)
Q_DECLARE_METATYPE(std::optional<OperatingPoint>)
Q_DECLARE_METATYPE(UnitSystem)

namespace {

// Waits, under a watchdog, until the window's maps are computed.
#define WAIT_MAPS(window)                                                                          \
    do {                                                                                           \
        Watchdog watchdog(60000);                                                                  \
        QTRY_VERIFY_WITH_TIMEOUT(!(window).isComputing(), 50000);                                  \
        QVERIFY(!watchdog.fired());                                                                \
    } while (false)

QString cell(const OffDesignTable* table, const QString& stem, int column) {
    const int row = table->rowOf(stem);
    if (row < 0)
        qFatal("no row %s", qPrintable(stem));
    return table->item(row, column)->text();
}

// The number of points drawn on the plottables of an axis rect, and those of
// them that are lines (graphs and curves with more than one point).
int linesIn(QCustomPlot* plot, QCPAxisRect* rect) {
    int lines = 0;
    for (int i = 0; i < plot->plottableCount(); ++i) {
        QCPAbstractPlottable* p = plot->plottable(i);
        if (p->keyAxis()->axisRect() != rect)
            continue;
        if (auto* g = qobject_cast<QCPGraph*>(p); g && g->dataCount() > 1)
            ++lines;
        if (auto* c = qobject_cast<QCPCurve*>(p); c && c->dataCount() > 1)
            ++lines;
    }
    return lines;
}

// The one-point graph named `name`, if any: a marked point.
QCPGraph* mark(QCustomPlot* plot, const QString& prefix) {
    for (int i = 0; i < plot->graphCount(); ++i)
        if (plot->graph(i)->dataCount() == 1 && plot->graph(i)->name().startsWith(prefix))
            return plot->graph(i);
    return nullptr;
}

} // namespace

class TestOffDesignWindow : public QObject {
    Q_OBJECT

private slots:
    // Tools > Off-design... follows the tab on screen: enabled where the
    // engine's off-design is computed, disabled with a reason elsewhere; it
    // opens on the tab's inputs as typed and the window's flags.
    void toolsActionFollowsTheTab() {
        WindowFixture f;
        auto* tabs = f.w.findChild<QTabWidget*>("jet_engine");
        auto* action = f.w.findChild<QAction*>("actionOff_design");
        QVERIFY(action);
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            const bool on = hasOffDesign(*engines()[std::size_t(t)]);
            QCOMPARE(action->isEnabled(), on);
            if (on)
                continue;
            QVERIFY(action->toolTip().startsWith("Off-design is available on the "));
            for (const QString& id : offDesignEngineIds())
                QVERIFY(action->toolTip().contains(engineOf(qPrintable(id)).title));
        }

        tabs->setCurrentIndex(2); // Turbofan
        f.field("lineEdit_Tg_tf")->setText("1450");
        f.click("radioButton_condiv_tf");
        action->trigger();
        auto* window = f.w.findChild<OffDesignWindow*>();
        QVERIFY(window);
        QCOMPARE(window->engine().engine().id, "turbofan");
        QCOMPARE(window->engine().designPoint().Tg, 1450.0);
        QVERIFY(!window->engine().flags().convergingNozzle);
        WAIT_MAPS(*window);
        delete window;
    }

    // The table puts the design beside the operating point, with the change
    // in per cent; the results are the solver's.
    void resultsSideBySide_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<OperatingPoint>("point");
        QTest::newRow("turbojet, throttled") << "turbojet" << OperatingPoint{0, 0, 1200};
        // Throttled below the design's Tg: at the design's Tg the compressor
        // would over-speed at 11 km.
        const Engine& turbofan = engineOf("turbofan");
        const double Tg = defaultInputs(turbofan)[inputIndex(turbofan, "Tg")];
        QTest::newRow("turbofan, cruise") << "turbofan" << OperatingPoint{11000, 0.8, 0.85 * Tg};
    }
    void resultsSideBySide() {
        QFETCH(QString, engine);
        QFETCH(OperatingPoint, point);
        const Engine& e = engineOf(qPrintable(engine));
        OffDesignWindow window(e, defaultInputs(e), {});
        window.setOperatingPoint(point.H, point.Mp, point.Tg);
        QVERIFY(window.compute());
        QVERIFY(window.operating().matched);
        const OperatingState expected = OffDesign(e, defaultInputs(e), {}).operate(point);
        const auto* table = window.findChild<OffDesignTable*>("results");
        const double designP = window.engine().design().cycle.P;
        QCOMPARE(cell(table, "P", OffDesignTable::design), resultText(designP, 'f', 0, 0));
        QCOMPARE(cell(table, "P", OffDesignTable::operating),
                 resultText(expected.cycle.P, 'f', 0, 0));
        QCOMPARE(cell(table, "P", OffDesignTable::change),
                 QString::number(100 * (expected.cycle.P - designP) / designP, 'f', 2));
        QCOMPARE(cell(table, "Tg", OffDesignTable::operating), inputText(point.Tg));
        QCOMPARE(cell(table, "Gvc", OffDesignTable::operating),
                 resultText(expected.Gvc, 'f', 2, 0));
        const QString flag = engine == "turbojet" ? "nozzleChoked" : "nozzleChoked1";
        QCOMPARE(cell(table, flag, OffDesignTable::operating),
                 QString(expected.choked[0] ? "choked" : "not choked"));
        QVERIFY(window.findChild<QLabel*>("status")->text().startsWith("Matched"));
        // A long name, cut in its narrow column, reads whole in its tooltip.
        const QTableWidgetItem* meaning = table->item(table->rowOf("Cud"), OffDesignTable::meaning);
        QCOMPARE(meaning->text(), QStringLiteral("specific fuel consumption, kg/(N*h)"));
        QCOMPARE(meaning->toolTip(), meaning->text());
        WAIT_MAPS(window);
    }

    // A point without a match shows its reason and no numbers; a field that
    // is not a number computes nothing.
    void unmatchedAndUnreadable() {
        const Engine& e = engineOf("turbojet");
        OffDesignWindow window(e, defaultInputs(e), {});
        window.setOperatingPoint(0, 0, 500);
        QVERIFY(window.compute());
        const auto* status = window.findChild<QLabel*>("status");
        QVERIFY2(status->text().startsWith("Not matched: the engine would run below idle"),
                 qPrintable(status->text()));
        const auto* table = window.findChild<OffDesignTable*>("results");
        QCOMPARE(cell(table, "P", OffDesignTable::operating), QStringLiteral("–"));
        QCOMPARE(cell(table, "P", OffDesignTable::change), QString());
        WAIT_MAPS(window);

        window.findChild<QLineEdit*>("operatingTg")->setText("hot");
        QVERIFY(!window.compute());
        QVERIFY(!window.isComputing());
        QVERIFY2(status->text().contains("turbine inlet temperature"), qPrintable(status->text()));
        window.setOperatingPoint(0, 0, 1300);
        window.findChild<QLineEdit*>("altitudes")->setText("0, ten");
        QVERIFY(!window.compute());
        QVERIFY(status->text().contains("altitudes"));
    }

    // The maps: a line per altitude in both parts of the envelope, the
    // throttle and operating lines through their points, the design and the
    // operating point marked; every point the solver's own.
    void mapsAndPlots() {
        const Engine& e = engineOf("turbojet");
        OffDesignWindow window(e, defaultInputs(e), {});
        window.setOperatingPoint(0, 0, 1250);
        window.setEnvelope({0, 5000, 10000}, 0, 0.8, 9);
        window.setThrottle(1000, 1400, 9);
        window.show();
        QVERIFY(window.compute());
        QVERIFY(window.isComputing());
        WAIT_MAPS(window);
        const OffDesignMaps* maps = window.maps();
        QVERIFY(maps);
        QCOMPARE(int(maps->envelope().size()), 3 * 9);
        QCOMPARE(int(maps->throttle().size()), 9);
        const MapPoint& p = maps->envelopeAt(1, 4); // 5000 m, Mach 0.4
        QCOMPARE(p.point.H, 5000.0);
        QCOMPARE(p.point.Tg, 1250.0);
        const OperatingState solved = window.engine().operate(p.point);
        QCOMPARE(p.P, solved.cycle.P);
        QCOMPARE(p.Cud, solved.cycle.Cud);

        auto* envelope =
            qobject_cast<FlightEnvelopePlot*>(window.plot(OffDesignWindow::flightEnvelope));
        QVERIFY(envelope);
        QCOMPARE(linesIn(envelope, envelope->thrustRect()), 3);
        QCOMPARE(linesIn(envelope, envelope->consumptionRect()), 3);
        QCOMPARE(envelope->legend->itemCount(), 3);

        QCustomPlot* throttle = window.plot(OffDesignWindow::throttleLine);
        QCOMPARE(linesIn(throttle, throttle->axisRect()), 1);
        QCPGraph* operatingMark = mark(throttle, "operating point");
        QVERIFY(operatingMark);
        QCOMPARE(operatingMark->data()->begin()->key, window.operating().cycle.P / 1000);
        QVERIFY(mark(throttle, "design point")); // same flight condition as the design

        QCustomPlot* line = window.plot(OffDesignWindow::operatingLine);
        QCPGraph* design = mark(line, "design point");
        QVERIFY(design);
        QCOMPARE(design->data()->begin()->key, window.engine().design().Gvc);
        QCOMPARE(design->data()->begin()->value, window.engine().design().cycle.pik);

        // Another flight condition: the design is no longer on the throttle line.
        window.setOperatingPoint(8000, 0.6, 1250);
        QVERIFY(window.compute());
        WAIT_MAPS(window);
        QVERIFY(!mark(window.plot(OffDesignWindow::throttleLine), "design point"));
        QVERIFY(mark(window.plot(OffDesignWindow::operatingLine), "design point"));
    }

    // Long maps run in the background: the progress moves, the window
    // answers, Cancel keeps the maps shown before.
    void cancelLongMaps() {
        const Engine& e = engineOf("turbofan");
        OffDesignWindow window(e, defaultInputs(e), {});
        window.show();
        WAIT_MAPS(window);
        const OffDesignMaps* before = window.maps();
        QVERIFY(before);
        QVector<double> altitudes;
        for (int h = 0; h < 50; ++h)
            altitudes << 400 * h;
        window.setEnvelope(altitudes, 0, 0.9, 2000);
        QVERIFY(window.compute());
        auto* progress = window.findChild<QProgressBar*>("progress");
        {
            Watchdog watchdog(30000);
            QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 20000);
            QVERIFY(progress->isVisible());
            window.showPlot(OffDesignWindow::operatingLine); // the window answers
            window.findChild<QPushButton*>("cancel")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!window.isComputing(), 20000);
            QVERIFY(!watchdog.fired());
        }
        QCOMPARE(window.maps(), before);
        QVERIFY(!progress->isVisible());
        QVERIFY(window.findChild<QLabel*>("mapStatus")->text().startsWith("Cancelled"));

        // A window closed while its maps run waits for its worker.
        auto* closing = new OffDesignWindow(e, defaultInputs(e), {});
        closing->setEnvelope(altitudes, 0, 0.9, 2000);
        closing->compute(); // supersedes the first maps, whose worker is still ending
        QVERIFY(closing->isComputing());
        delete closing;
    }

    // Each plot as PNG, SVG and PDF, and its data as CSV.
    void exports_data() {
        QTest::addColumn<int>("plot");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("rows");
        QTest::newRow("flight envelope")
            << int(OffDesignWindow::flightEnvelope)
            << "H (m),Mp,Tg (K),P (N),Cud (kg/(N*h)),status,messages" << 2 * 5;
        QTest::newRow("throttle line")
            << int(OffDesignWindow::throttleLine)
            << "H (m),Mp,Tg (K),P (N),Cud (kg/(N*h)),status,messages" << 4;
        QTest::newRow("operating line")
            << int(OffDesignWindow::operatingLine)
            << "point,H (m),Mp,Tg (K),Gvc (kg/s),pik,status,messages" << 1 + 4;
    }
    void exports() {
        QFETCH(int, plot);
        QFETCH(QString, header);
        QFETCH(int, rows);
        const Engine& e = engineOf("turbojet");
        OffDesignWindow window(e, defaultInputs(e), {});
        window.setEnvelope({0, 11000}, 0, 0.8, 5);
        window.setThrottle(400, 1400, 4);
        window.show();
        QVERIFY(window.compute());
        WAIT_MAPS(window);
        const auto which = OffDesignWindow::Plot(plot);
        window.showPlot(which);
        QTemporaryDir dir;
        const QList<QPair<QString, QByteArray>> pictures{
            {"plot.png", "\x89PNG"}, {"plot.svg", "<?xml"}, {"plot.pdf", "%PDF"}};
        for (const auto& picture : pictures) {
            QVERIFY(window.savePlot(which, dir.filePath(picture.first)));
            QFile file(dir.filePath(picture.first));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.read(5).startsWith(picture.second), qPrintable(picture.first));
        }
        // At 150 dots per inch, the plot's pixels each 150/96 pixels wide.
        const QSize png = QImage(dir.filePath("plot.png")).size();
        QVERIFY(std::abs(png.width() - window.plot(which)->width() * 150 / 96.0) <= 1);

        QVERIFY(window.exportCsv(which, dir.filePath("data.csv")));
        QFile csv(dir.filePath("data.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), header);
        QCOMPARE(lines.size(), 1 + rows);
        if (which != OffDesignWindow::flightEnvelope) {
            // The throttle line from 400 K: a point without a match, its reason kept.
            const QString first = lines[which == OffDesignWindow::operatingLine ? 2 : 1];
            QVERIFY2(first.contains(",400,nan,nan,") && first.contains("would run below idle"),
                     qPrintable(first));
        }
    }

    // Opened while US units are shown, the window reads and shows feet,
    // degrees Rankine, pounds: the design point shown reads back as the
    // design point itself; a value typed is in the units shown; the table,
    // the plots and the CSV name and hold the same units.
    void inUsUnits() {
        WindowFixture f;
        f.w.unitChoice()->setUnits(UnitSystem::us);
        f.w.findChild<QAction*>("actionOff_design")->trigger(); // on the Turbojet tab
        auto* window = f.w.findChild<OffDesignWindow*>();
        QVERIFY(window);
        WAIT_MAPS(*window);
        const OperatingState& design = window->engine().design();
        QCOMPARE(window->findChild<QLineEdit*>("operatingTg")->text(), QStringLiteral("2520"));
        QCOMPARE(window->findChild<QLineEdit*>("altitudes")->text(),
                 QStringLiteral("0, 10000, 20000, 30000, 36000"));
        QCOMPARE(window->operating().cycle.Tg, design.cycle.Tg); // not a rounded 1400 K
        QCOMPARE(window->maps()->spec().altitudes.value(1), 3048.0);

        const auto* table = window->findChild<OffDesignTable*>("results");
        QVERIFY(cell(table, "P", OffDesignTable::meaning).endsWith(", lbf"));
        QVERIFY(cell(table, "Tg", OffDesignTable::meaning).endsWith(", °R"));
        const double lbf = toUnits(Quantity::force, UnitSystem::us, design.cycle.P);
        QVERIFY(std::abs(cell(table, "P", OffDesignTable::design).toDouble() - lbf) < 0.1);

        QCustomPlot* throttle = window->plot(OffDesignWindow::throttleLine);
        QCOMPARE(throttle->xAxis->label(), QStringLiteral("Thrust P, lbf"));
        QCPGraph* both = mark(throttle, "design and operating point, T_g 2520 °R");
        QVERIFY(both);
        QCOMPARE(both->data()->begin()->key, lbf);

        QTemporaryDir dir;
        QVERIFY(window->exportCsv(OffDesignWindow::flightEnvelope, dir.filePath("e.csv")));
        QFile csv(dir.filePath("e.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n');
        QCOMPARE(lines.value(0),
                 QStringLiteral("H (ft),Mp,Tg (°R),P (lbf),Cud (lbm/(lbf*h)),status,messages"));
        QVERIFY2(lines.value(1).startsWith("0,0,2520,"), qPrintable(lines.value(1)));

        window->findChild<QLineEdit*>("operatingH")->setText("30000");
        QVERIFY(window->compute());
        QVERIFY(std::abs(window->operating().cycle.H - 9144) < 1e-9);
        QCOMPARE(cell(table, "H", OffDesignTable::operating), QStringLiteral("30000"));
        WAIT_MAPS(*window);
        delete window;
    }

    // An operating point's physical check shows as the main window's banner
    // does, never as a green "Matched": the first finding, red for an error,
    // amber for a warning, every finding in its tooltip; the rows at fault
    // are marked; the throttle and operating lines cross a point with an
    // error. An engine may have no such point within the window's reach (a
    // lit afterburner keeps the thrust up until the engine runs below idle):
    // its row is skipped, but some engine must have one.
    void findingsOfTheOperatingPoint_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<OperatingPoint>>("point");
        for (const PointStatus status : {PointStatus::error, PointStatus::warning}) {
            const char* name = status == PointStatus::error ? "an error" : "a warning";
            int found = 0;
            for (const QString& id : offDesignEngineIds()) {
                const Engine& e = engineOf(qPrintable(id));
                const std::optional<OperatingPoint> p =
                    pointWith(OffDesign(e, defaultInputs(e), defaultsFlags(e)), status, false);
                found += p.has_value();
                QTest::addRow("%s, %s", qPrintable(id), name) << id << int(status) << p;
            }
            if (found == 0)
                QTest::addRow("no engine, %s", name)
                    << QString() << int(status) << std::optional<OperatingPoint>();
        }
    }
    void findingsOfTheOperatingPoint() {
        QFETCH(QString, engine);
        QFETCH(int, status);
        QFETCH(std::optional<OperatingPoint>, point);
        QVERIFY2(!engine.isEmpty(), "no engine has a point with such a finding");
        if (!point)
            QSKIP("no point of the scan has such a finding at this engine's default design");
        const Engine& e = engineOf(qPrintable(engine));
        OffDesignWindow window(e, defaultInputs(e), defaultsFlags(e));
        const OperatingPoint& p = *point;
        window.setOperatingPoint(p.H, p.Mp, p.Tg);
        window.setThrottle(p.Tg, p.Tg + 20, 2);
        QVERIFY(window.compute());
        const Findings& findings = window.operating().findings;
        QVERIFY(!findings.isEmpty());
        const bool error = PointStatus(status) == PointStatus::error;

        const auto* label = window.findChild<QLabel*>("status");
        QCOMPARE(label->property("look").toString(), QString(error ? "error" : "warning"));
        QCOMPARE(label->text(), QStringLiteral("%1 at the %2: %3")
                                    .arg(error ? "Error" : "Warning", findingPlace(findings[0]),
                                         findings[0].message()));
        QVERIFY(label->styleSheet().contains(error ? "#fdecea" : "#fff3dc"));
        for (const Finding& f : findings)
            QVERIFY(label->toolTip().contains(f.message().toHtmlEscaped()));

        // The first value at fault among the table's rows.
        const auto* table = window.findChild<OffDesignTable*>("results");
        int marked = 0;
        for (int r = 0; r < table->rowCount(); ++r)
            if (const std::optional<Severity> mark = table->markOf(r)) {
                ++marked;
                if (error)
                    QVERIFY(*mark == Severity::error || marked > 1);
            }
        QVERIFY(marked > 0);

        WAIT_MAPS(window);
        QVERIFY(window.maps()->throttle().front().status == PointStatus(status));
        for (const OffDesignWindow::Plot plot :
             {OffDesignWindow::throttleLine, OffDesignWindow::operatingLine}) {
            QCPGraph* crosses = mark(window.plot(plot), "no physical meaning");
            QCOMPARE(crosses != nullptr, error);
        }
        QCOMPARE(window.findChild<QLabel*>("mapStatus")->text().contains("physical meaning"),
                 error);
    }

    // The window says which design it shows and follows the tab: a change
    // of the tab's inputs or of a switch its engine reads makes it say that
    // its design is no longer the tab's, a change back takes that back, and
    // "Take inputs from the window" makes the tab's inputs the design.
    void followsTheTab_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& id : offDesignEngineIds())
            QTest::newRow(qPrintable(id)) << id;
    }
    void followsTheTab() {
        QFETCH(QString, engine);
        WindowFixture f;
        const Engine& e = engineOf(qPrintable(engine));
        f.w.findChild<QTabWidget*>("jet_engine")->setCurrentIndex(engineIndex(e));
        f.w.setFlags(defaultsFlags(e));
        f.w.findChild<QAction*>("actionOff_design")->trigger();
        auto* window = f.w.findChild<OffDesignWindow*>();
        QVERIFY(window);
        // Designed with the window's flags, which the engine's defaults need.
        QCOMPARE(window->engine().flags().subsonicInlet, f.w.flags().subsonicInlet);
        QCOMPARE(window->engine().flags().convergingNozzle, f.w.flags().convergingNozzle);
        QVERIFY(window->engine().design().matched);
        const QString tab = QStringLiteral("the %1 tab's inputs at").arg(e.title);
        QVERIFY2(window->windowTitle().contains(tab), qPrintable(window->windowTitle()));
        QVERIFY(window->findChild<QLabel*>("design")->text().contains(tab));
        auto* notice = window->findChild<QLabel*>("designNotice");
        QVERIFY(notice->isHidden());

        const EngineTabController& controller = *f.w.tabControllers()[std::size_t(engineIndex(e))];
        QLineEdit* Tg = controller.widgets().inputs[inputIndex(e, "Tg")];
        const QString typed = Tg->text();
        Tg->setText("1300");
        QVERIFY(window->isOutOfDate());
        QVERIFY(!notice->isHidden());
        QVERIFY2(notice->text().contains("have changed"), qPrintable(notice->text()));
        Tg->setText(typed);
        QVERIFY(!window->isOutOfDate());
        QVERIFY(notice->isHidden());

        // A switch that the engine reads.
        f.w.setFlags({!f.w.flags().subsonicInlet, f.w.flags().convergingNozzle});
        QCOMPARE(window->isOutOfDate(), e.readsSubsonicInlet);
        f.w.setFlags({!f.w.flags().subsonicInlet, f.w.flags().convergingNozzle});
        QVERIFY(!window->isOutOfDate());

        WAIT_MAPS(*window);
        Tg->setText("1300");
        window->findChild<QPushButton*>("takeInputs")->click();
        QVERIFY(!window->isOutOfDate());
        QVERIFY(notice->isHidden());
        QCOMPARE(window->engine().designInputs(), controller.inputValues());
        QCOMPARE(window->engine().designPoint().Tg, 1300.0);
        QCOMPARE(window->operating().cycle.Tg, 1300.0); // starts from the new design point
        WAIT_MAPS(*window);
        QCOMPARE(window->maps()->spec().throttleTg.to, 1300.0);
        delete window;
    }

    // The table names each row by the symbol its field shows on the tab;
    // the command-line name stays in its tooltip and finds the row.
    void tableShowsTheSymbols_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& id : offDesignEngineIds())
            QTest::newRow(qPrintable(id)) << id;
    }
    void tableShowsTheSymbols() {
        QFETCH(QString, engine);
        const Engine& e = engineOf(qPrintable(engine));
        OffDesignWindow window(e, defaultInputs(e), {});
        const auto* table = window.findChild<OffDesignTable*>("results");
        for (const OperatingColumn& c : window.engine().columns()) {
            const int row = table->rowOf(QLatin1String(c.stem));
            QVERIFY2(row >= 0, c.stem);
            const QTableWidgetItem* symbol = table->item(row, OffDesignTable::symbol);
            QCOMPARE(symbol->text(), c.caption ? symbolText(c.caption) : QString());
            QVERIFY(symbol->toolTip().contains(QLatin1String(c.stem)));
        }
        for (int i = 0; i < operatingValueCount; ++i) {
            const InputField& f = e.inputs[std::size_t(inputIndex(e, operatingName(i)))];
            QCOMPARE(table->item(table->rowOf(f.stem), OffDesignTable::symbol)->text(),
                     symbolText(f.caption));
        }
        WAIT_MAPS(window);
    }

    // The envelope's legend stays inside the plot and off both axis rects,
    // on a 1366 x 768 screen and at twice the scale (half the room), however
    // many altitudes: the window scrolls rather than cut it.
    void envelopeLegendInsideThePlot_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("altitudes");
        QTest::newRow("1366 x 768, five altitudes") << QSize(1298, 700) << 5;
        QTest::newRow("1366 x 768, twelve altitudes") << QSize(1298, 700) << 12;
        QTest::newRow("scale 2, five altitudes") << QSize(649, 350) << 5;
        QTest::newRow("scale 2, twelve altitudes") << QSize(649, 350) << 12;
    }
    void envelopeLegendInsideThePlot() {
        QFETCH(QSize, size);
        QFETCH(int, altitudes);
        const Engine& e = engineOf(qPrintable(offDesignEngineIds().value(0)));
        OffDesignWindow window(e, defaultInputs(e), {});
        QVector<double> H;
        for (int a = 0; a < altitudes; ++a)
            H << 1000.0 * a;
        window.setEnvelope(H, 0, 0.9, 4);
        window.setThrottle(1000, 1400, 2);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.compute());
        WAIT_MAPS(window);
        auto* plot =
            qobject_cast<FlightEnvelopePlot*>(window.plot(OffDesignWindow::flightEnvelope));
        QCoreApplication::processEvents(); // the layouts follow the legend's rows
        plot->replot();
        QCOMPARE(plot->legend->itemCount() >= altitudes, true);
        // Where the names are drawn: the legend's outer margin may lose a
        // pixel to the layout's rounding at the plot's edge, which shows nothing.
        const QRect legend = plot->legend->rect();
        QVERIFY2(plot->rect().contains(legend), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                               .arg(legend.x())
                                                               .arg(legend.y())
                                                               .arg(legend.width())
                                                               .arg(legend.height())
                                                               .arg(plot->width())
                                                               .arg(plot->height())));
        for (const QCPAxisRect* rect : {plot->thrustRect(), plot->consumptionRect()})
            QVERIFY(!rect->rect().intersects(legend));
    }

    // The compressor map page lists the engine's compressors; on each one's
    // scaled map a line per map speed, the surge line, the operating line
    // through the throttle line's points, the design point and the operating
    // point where the solver puts that compressor, with its surge margin;
    // flows in the window's units. The spool speeds show beside the point.
    // An engine without a compressor shows an empty plot.
    void compressorMapPlot_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<UnitSystem>("units");
        const QStringList ids = offDesignEngineIds();
        for (const QString& id : ids)
            QTest::newRow(qPrintable(id)) << id << UnitSystem::si;
        QTest::addRow("%s, US units", qPrintable(ids.value(0))) << ids.value(0) << UnitSystem::us;
    }
    void compressorMapPlot() {
        QFETCH(QString, engine);
        QFETCH(UnitSystem, units);
        const Engine& e = engineOf(qPrintable(engine));
        OffDesignWindow window(e, defaultInputs(e), defaultsFlags(e), units);
        const OffDesign& od = window.engine();
        const OperatingPoint design = od.designPoint();
        const int throttlePoints = 5;
        window.setOperatingPoint(design.H, design.Mp, design.Tg - 60);
        window.setThrottle(design.Tg - 200, design.Tg, throttlePoints);
        window.showPlot(OffDesignWindow::compressorMap);
        window.resize(1298, 700); // on a 1366 x 768 screen
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.compute());
        const OperatingState& operating = window.operating();
        QVERIFY(operating.matched);
        WAIT_MAPS(window);
        QVERIFY(!window.findChild<QPushButton*>("exportCsv")->isEnabled());

        // The spool speeds, as the table writes them.
        const auto* speeds = window.findChild<QLabel*>("spoolSpeeds");
        QCOMPARE(operating.spoolSpeeds.size(), int(od.spools().size()));
        for (const double n : operating.spoolSpeeds)
            QVERIFY2(speeds->text().contains(resultText(n, 'f', 4, 0)), qPrintable(speeds->text()));

        auto* choice = window.findChild<QComboBox*>("offDesignMapChoice");
        auto* plot = window.findChild<QCustomPlot*>("offDesignMapPlot");
        QVERIFY(choice && plot);
        QCOMPARE(window.plot(OffDesignWindow::compressorMap), plot);
        QStringList compressors, listed;
        QVector<int> components;
        for (int i = 0; i < od.maps().size(); ++i)
            if (od.maps()[i].row.kind == MapComponentRow::compressor) {
                compressors << od.maps()[i].row.name;
                components << i;
            }
        for (int k = 0; k < choice->count(); ++k)
            listed << choice->itemText(k);
        QCOMPARE(listed, compressors);
        if (compressors.isEmpty()) {
            // An engine without a compressor: an empty plot.
            QCOMPARE(plot->plottableCount(), 0);
            return;
        }

        const auto flow = [units](double wc) { return toUnits(Quantity::massFlow, units, wc); };
        const auto at = [](const QCPCurve* curve, int i) {
            return QPointF(curve->data()->at(i)->key, curve->data()->at(i)->value);
        };
        for (int k = 0; k < choice->count(); ++k) {
            choice->setCurrentIndex(k);
            const int c = components[k];
            const auto& map = std::get<maps::CompressorMap>(od.maps()[c].map);
            const int speedLines = int(map.tables().speeds.size());
            QCOMPARE(plot->plottableCount(), speedLines + 4);
            QCPCurve *surge = nullptr, *line = nullptr;
            int speedsDrawn = 0;
            for (int i = 0; i < plot->plottableCount(); ++i) {
                auto* curve = qobject_cast<QCPCurve*>(plot->plottable(i));
                if (!curve)
                    continue;
                if (curve->name().startsWith("speed ")) {
                    ++speedsDrawn;
                    QVERIFY(curve->dataCount() >= 2);
                }
                if (curve->name() == "surge line")
                    surge = curve;
                if (curve->name() == "operating line")
                    line = curve;
            }
            QCOMPARE(speedsDrawn, speedLines);
            QVERIFY(surge && line);
            QCOMPARE(surge->dataCount(), speedLines);
            // The design's Tg ends the throttle line: that point is the design's.
            const ComponentOperation& d = od.design().components[c];
            QCOMPARE(line->dataCount(), throttlePoints);
            QCOMPARE(at(line, throttlePoints - 1), QPointF(flow(d.flow), d.pressureRatio));

            QCPGraph* designMark = mark(plot, "design point");
            QVERIFY(designMark);
            QCOMPARE(designMark->data()->begin()->key, flow(d.flow));
            QCOMPARE(designMark->data()->begin()->value, d.pressureRatio);
            const ComponentOperation& o = operating.components[c];
            QCPGraph* operatingMark = mark(plot, "operating point");
            QVERIFY(operatingMark);
            QCOMPARE(operatingMark->data()->begin()->key, flow(o.flow));
            QCOMPARE(operatingMark->data()->begin()->value, o.pressureRatio);
            QCPItemText* margin = nullptr;
            for (int i = 0; i < plot->itemCount(); ++i)
                if (auto* text = qobject_cast<QCPItemText*>(plot->item(i));
                    text && text->text() == QStringLiteral("SM %1 %").arg(
                                                resultText(100 * o.surgeMargin, 'f', 1, 0)))
                    margin = text;
            QVERIFY(margin);
            // Whole, however near the map's right edge the point lies.
            QVERIFY(margin->right->pixelPosition().x() <= plot->axisRect()->rect().right());
        }
        QTemporaryDir dir;
        QVERIFY(!window.exportCsv(OffDesignWindow::compressorMap, dir.filePath("map.csv")));
        QVERIFY(!QFile::exists(dir.filePath("map.csv")));
    }

    // A write that fails says why and leaves no file.
    void exportFailure() {
        const Engine& e = engineOf("turbojet");
        OffDesignWindow window(e, defaultInputs(e), {});
        WAIT_MAPS(window);
        QTemporaryDir dir;
        Watchdog watchdog;
        QString shown;
        int boxes = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                ++boxes;
                box->accept();
            }
        });
        answer.start(10);
        QVERIFY(!window.exportCsv(OffDesignWindow::throttleLine, dir.filePath("missing/t.csv")));
        QVERIFY(!window.savePlot(OffDesignWindow::throttleLine, dir.filePath("missing/t.png")));
        QVERIFY(!watchdog.fired());
        QCOMPARE(boxes, 2);
        QVERIFY2(shown.startsWith("Cannot write the file") && shown.contains("t.png"),
                 qPrintable(shown));
    }
};

QTEST_MAIN(TestOffDesignWindow)
#include "tst_offdesignwindow.moc"
