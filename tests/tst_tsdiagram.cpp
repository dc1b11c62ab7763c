// The temperature-entropy diagram in the window: a page of its own beside the
// station chart, the same entropies as the command line, labels apart, axes
// that fit the points, pictures of both pages, and the study's overlay of
// chosen points.
#include "cli/cli.h"
#include "cycle/inputs.h"
#include "cycle/run.h"
#include "enginetests.h"
#include "gui/chartpages.h"
#include "gui/enginetabcontroller.h"
#include "gui/studytsoverlay.h"
#include "gui/studywindow.h"
#include "gui/tsplot.h"
#include "outputs/tsdiagram.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <cstdio>

namespace {

// The stations that the command line prints for a run, as JSON objects.
QJsonArray cliStations(const QStringList& arguments) {
    // runCommandLine writes to C stdio streams, so two anonymous temporary files catch its output
    // and its error text; the error file is closed without being read.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status =
        runCommandLine(arguments + QStringList{"--stations", "--format", "json"}, out, err);
    // The stream's position is at the end after the run wrote to it; without the rewind fread
    // would return nothing, the JSON would be empty and the test would fail on the station count
    // rather than on the real cause.
    std::rewind(out);
    QByteArray bytes;
    char chunk[4096];
    // fread returns 0 at end of file, so the loop collects output of any length in 4096-byte
    // pieces.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
        bytes.append(chunk, int(n));
    std::fclose(out);
    std::fclose(err);
    // qFatal ends the whole test program, not only the current row, so a run the command line
    // rejects cannot pass as an empty station list.
    if (status != 0)
        qFatal("pyrmox-cli failed");
    // If the bytes do not parse or hold no "stations" key, the result is an empty array, which the
    // size comparison with the plot then reports.
    return QJsonDocument::fromJson(bytes).object()["stations"].toArray();
}

// Equal to rounding, or both not numbers (a cycle undefined there).
bool close(double a, double b) {
    // The tolerance is 1e-9 relative to b but never below 1e-9 absolute: for b = 0.5 the allowed
    // gap is 1e-9, for b = 1000 it is 1e-6. A NaN against a number fails, because any comparison
    // with NaN is false.
    return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// The tests use the position in engines() as the tab index of the main window, both for the tab
// widget and for its controllers.
const Engine& engineAt(int tab) {
    return *engines()[std::size_t(tab)];
}

} // namespace

// Drives the main window and the study window to check the T-s page against the command line and
// the cycle code, its placement, labels, axes, picture export and the study overlay.
class TestTsDiagram : public QObject {
    Q_OBJECT

    static void tabs() {
        // Adds one data row per engine, named by its id, for tests that need only the tab.
        QTest::addColumn<int>("tab");
        for (std::size_t t = 0; t < engines().size(); ++t)
            QTest::newRow(engines()[t]->id) << int(t);
    }

    static ChartPages* pagesOf(const MainWindow& w, int tab) {
        // The controllers are indexed in the same order as the tabs, so this is the chart pages of
        // the engine at that tab.
        return w.tabControllers()[std::size_t(tab)]->widgets().chartPages;
    }

    // The window on a tab, shown and laid out.
    static void showTab(MainWindow& w, int tab) {
        // Processing events after show lets the layout settle, so the geometry and visibility
        // checks that follow read the final state.
        w.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(tab);
        w.show();
        QApplication::processEvents();
    }

private slots:
    // The points the window plots are the command line's stations, in the
    // same order, for the same inputs and flags.
    void commandLineEqualsThePlot_data() {
        QTest::addColumn<int>("tab");
        // One map serves both sides: its pairs become key=value command-line arguments and, with a
        // prefix and the layout's suffix, the names of the window's line edits.
        QTest::addColumn<Texts>("inputs"); // stem -> text
        QTest::addColumn<bool>("supersonic");
        for (std::size_t t = 0; t < engines().size(); ++t) {
            const QByteArray id = engines()[t]->id;
            QTest::newRow(id + ", defaults")
                << int(t) << Texts() << !defaultsFlags(*engines()[t]).subsonicInlet;
            // A compressor, where there is one, that keeps the ram-heated air cool.
            Texts supersonic{{"H", "15000"}, {"Mp", "1.8"}};
            // A negative index means the engine has no such input; only engines with one get the
            // compressor pressure ratio set.
            if (inputIndex(*engines()[t], QStringLiteral("pik")) >= 0)
                supersonic["pik"] = "4";
            QTest::newRow(id + ", supersonic") << int(t) << supersonic << true;
        }
    }

    void commandLineEqualsThePlot() {
        QFETCH(int, tab);
        QFETCH(Texts, inputs);
        QFETCH(bool, supersonic);
        const Engine& engine = engineAt(tab);
        const TabLayout& layout = layoutOf(engine);
        // The engine id leads the argument list, as the command line expects it first.
        QStringList arguments{QLatin1String(engine.id)};
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            arguments << i.key() + '=' + i.value();
        if (supersonic)
            arguments << "--supersonic-inlet";
        const QJsonArray printed = cliStations(arguments);

        WindowFixture f;
        // The inlet radio button is set before the fields are filled and the run started, so the
        // window runs with the same inlet flag as the command line.
        f.click(supersonic ? "radioButton_supersonic" : "radioButton_subsonic");
        Texts fields;
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            fields["lineEdit_" + i.key() + QLatin1String(layout.inputSuffix)] = i.value();
        f.run(QLatin1String(layout.run.name), fields);
        // Points are read from the T-s page after it is shown; index 0 is the tab's own cycle.
        pagesOf(f.w, tab)->showPage(ChartPages::ts);
        const QVector<QPointF> plotted = pagesOf(f.w, tab)->tsPlot()->stationPoints(0);

        // Equal counts let the stations be compared position by position, in the command line's
        // order.
        QCOMPARE(plotted.size(), printed.size());
        int compared = 0;
        for (int i = 0; i < printed.size(); ++i) {
            const QJsonObject st = printed[i].toObject();
            // A null entropy in the JSON marks an undefined station; the plot must keep a NaN in
            // that slot so the later stations stay aligned.
            if (st["s"].isNull()) {
                QVERIFY(std::isnan(plotted[i].x()));
                continue;
            }
            QVERIFY2(close(plotted[i].x(), st["s"].toDouble()) &&
                         close(plotted[i].y(), st["T"].toDouble()),
                     qPrintable(st["name"].toString()));
            ++compared;
        }
        // At least five stations must be truly compared, or all but one when there are fewer than
        // six: with 4 stations, 3 are needed.
        QVERIFY(compared >= std::min(5, int(printed.size()) - 1));
    }

    // The station chart is the first page and stays where it is; the buttons
    // stand on its top edge; the T-s page takes the chart's place.
    void pagesBesideTheChart_data() { tabs(); }
    void pagesBesideTheChart() {
        QFETCH(int, tab);
        MainWindow w;
        // The window's check messages go to a sink that drops them.
        w.check->setMessageSink([](const QString&) {});
        showTab(w, tab);
        const TabLayout& layout = layoutOf(engineAt(tab));
        ChartPages* pages = pagesOf(w, tab);
        QCustomPlot* chart = pages->plot(ChartPages::stations);
        QCOMPARE(chart->objectName(), QLatin1String(layout.chartName));
        // QRect::right() is x + w - 1, so the right-edge comparison below checks that the buttons
        // end on the chart's last pixel column.
        const QRect place(layout.chartGeometry.x, layout.chartGeometry.y, layout.chartGeometry.w,
                          layout.chartGeometry.h);
        QCOMPARE(pages->currentPage(), ChartPages::stations);
        QVERIFY(chart->isVisible());
        QVERIFY(!pages->tsPlot()->isVisible());

        QWidget* buttons = pages->switcher();
        QVERIFY(buttons->isVisible());
        QCOMPARE(buttons->parentWidget(), chart->parentWidget());
        // bottom() is top + height - 1, so bottom + 1 equal to the chart's top means the buttons
        // sit directly above it with no gap and no overlap.
        QCOMPARE(buttons->geometry().bottom() + 1, place.top());
        QCOMPARE(buttons->geometry().right(), place.right());
        QVERIFY(buttons->parentWidget()->rect().contains(buttons->geometry()));
        QCOMPARE(pages->pageButton(ChartPages::stations)->text(), QStringLiteral("Stations"));
        QCOMPARE(pages->pageButton(ChartPages::ts)->text(), QStringLiteral("T–s"));
        QVERIFY(pages->pageButton(ChartPages::stations)->isChecked());

        // A run straight through the controller must not switch pages.
        w.tabControllers()[std::size_t(tab)]->run();
        QCOMPARE(pages->currentPage(), ChartPages::stations); // a Run keeps the page
        pages->pageButton(ChartPages::ts)->click();
        QApplication::processEvents();
        QVERIFY(!chart->isVisible());
        QVERIFY(pages->tsPlot()->isVisible());
        // The T-s plot takes the exact rectangle of the chart, and the hidden chart keeps its own
        // geometry for when it is shown again.
        QCOMPARE(pages->tsPlot()->geometry(), place);
        QCOMPARE(chart->geometry(), place);
        pages->showPage(ChartPages::stations);
        QVERIFY(pages->pageButton(ChartPages::stations)->isChecked());
        QVERIFY(!pages->pageButton(ChartPages::ts)->isChecked());
        QVERIFY(chart->isVisible());
    }

    // On the tab's plot each station is named, the names apart from each
    // other and inside the axes; the axes show every point with room around.
    void labelsApartAndAxesFit_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Texts>("inputs");
        for (std::size_t t = 0; t < engines().size(); ++t) {
            const QByteArray id = engines()[t]->id;
            QTest::newRow(id + ", defaults") << int(t) << Texts();
            QTest::newRow(id + ", cruise") << int(t) << Texts{{"H", "11000"}, {"Mp", "0.8"}};
        }
    }
    void labelsApartAndAxesFit() {
        QFETCH(int, tab);
        QFETCH(Texts, inputs);
        MainWindow w;
        w.check->setMessageSink([](const QString&) {});
        showTab(w, tab);
        EngineTabController* c = w.tabControllers()[std::size_t(tab)];
        // The defaults with the inlet they are a design point for.
        if (inputs.isEmpty() && !defaultsFlags(c->engine()).subsonicInlet)
            w.findChild<QRadioButton*>(QStringLiteral("radioButton_supersonic"))->click();
        // The texts follow the engine's input order, so only the named inputs are replaced and the
        // rest keep the window's defaults.
        QStringList texts = c->inputTexts();
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            texts[inputIndex(c->engine(), i.key())] = i.value();
        c->setInputTexts(texts);
        c->run();
        ChartPages* pages = pagesOf(w, tab);
        pages->showPage(ChartPages::ts);
        TsPlot* plot = pages->tsPlot();
        QApplication::processEvents();
        // The label rectangles and axis area are read after a replot at the size the shown window
        // gives the plot.
        plot->replot();

        const QVector<QRectF> labels = plot->labelRects();
        int finite = 0; // an undefined mixer leaves the stations from there on out
        for (const QPointF& p : plot->stationPoints(0))
            finite += std::isfinite(p.x()) && std::isfinite(p.y());
        // One label per station that has both coordinates finite.
        QCOMPARE(labels.size(), finite);
        // At least six stations must be drawn, or all of the engine's T-s stations when it has
        // fewer.
        QVERIFY(finite >= std::min(6, int(c->engine().tsStations.size())));
        const QRectF area = plot->axisRect()->rect();
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY2(area.contains(labels[i]), qPrintable(QString::number(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY2(!labels[i].intersects(labels[j]),
                         qPrintable(QStringLiteral("%1 over %2").arg(i).arg(j)));
        }
        QCOMPARE(plot->guideNames().size(), 2);

        const QCPRange s = plot->xAxis->range(), T = plot->yAxis->range();
        for (const QPointF& p : plot->stationPoints(0)) {
            if (!std::isfinite(p.x()))
                continue;
            // Each point must lie inside the range with 5 % kept free on each side: for an entropy
            // range of 0 to 1000, strictly between 50 and 950.
            QVERIFY(p.x() > s.lower + 0.05 * s.size() && p.x() < s.upper - 0.05 * s.size());
            QVERIFY(p.y() > T.lower + 0.05 * T.size() && p.y() < T.upper - 0.05 * T.size());
        }
    }

    // A drag leaves the axes where the user put them until the menu fits
    // them again or the next Run draws a new cycle.
    void dragKeepsTheAxes() {
        MainWindow w;
        showTab(w, 0);
        EngineTabController* c = w.tabControllers()[0];
        c->run();
        ChartPages* pages = pagesOf(w, 0);
        pages->showPage(ChartPages::ts);
        TsPlot* plot = pages->tsPlot();
        QApplication::processEvents();
        // The fitted range is kept to check that a refit and the next run come back to it.
        const QCPRange fitted = plot->xAxis->range();
        QVERIFY(plot->fitted());

        QMenu* menu = pages->contextMenu(ChartPages::ts, plot);
        // The lambda holds the menu variable by reference, so after the reassignment below it
        // searches the new menu; it returns null when no action has that text.
        const auto action = [&menu](const QString& text) -> QAction* {
            for (QAction* a : menu->actions())
                if (a->text() == text)
                    return a;
            return nullptr;
        };
        // While the axes are fitted the fit action is offered but disabled.
        QVERIFY(action("Fit the axes to the cycle") &&
                !action("Fit the axes to the cycle")->isEnabled());
        // The caller owns the menu returned by contextMenu, so each one is deleted after use.
        delete menu;

        // Moving the entropy axis by hand is what turns the fitted state off.
        plot->xAxis->setRange(fitted.lower + 500, fitted.upper + 500);
        plot->replot();
        QVERIFY(!plot->fitted());
        QCOMPARE(plot->xAxis->range().lower, fitted.lower + 500);
        // A refit need only land within 1 % of the fitted width, not exactly on it.
        const auto same = [&fitted](double a, double b) {
            return std::abs(a - b) < 0.01 * fitted.size();
        };
        menu = pages->contextMenu(ChartPages::ts, plot);
        QVERIFY(action("Fit the axes to the cycle")->isEnabled());
        action("Fit the axes to the cycle")->trigger();
        delete menu;
        QVERIFY(plot->fitted());
        QVERIFY(same(plot->xAxis->range().lower, fitted.lower));

        // Even after a manual range far from the cycle, a new run fits the axes again.
        plot->xAxis->setRange(0, 1);
        c->run();
        QVERIFY(plot->fitted());
        QVERIFY(same(plot->xAxis->range().upper, fitted.upper));
    }

    // Either page as PNG, SVG or PDF; the context menu offers it.
    void picturesOfBothPages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        // Two pages times three formats give six rows; each expects the file to begin with its
        // format's signature.
        for (const int page : {int(ChartPages::stations), int(ChartPages::ts)}) {
            const QString p = page == ChartPages::ts ? "ts" : "stations";
            QTest::newRow(qPrintable(p + ", png")) << page << p + ".png" << QByteArray("\x89PNG");
            QTest::newRow(qPrintable(p + ", svg")) << page << p + ".svg" << QByteArray("<?xml");
            QTest::newRow(qPrintable(p + ", pdf")) << page << p + ".pdf" << QByteArray("%PDF");
        }
    }
    void picturesOfBothPages() {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        MainWindow w;
        showTab(w, 2);
        w.tabControllers()[2]->run();
        ChartPages* pages = pagesOf(w, 2);
        pages->showPage(ChartPages::Page(page));
        QApplication::processEvents();

        QMenu* menu =
            pages->contextMenu(ChartPages::Page(page), pages->plot(ChartPages::Page(page)));
        QVERIFY(!menu->actions().isEmpty());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Save picture..."));
        delete menu;

        QTemporaryDir dir;
        QString error;
        // At 192 the PNG is expected at twice the widget's size, as checked below: a 600 by 400
        // plot gives 1200 by 800.
        QVERIFY(pages->savePicture(ChartPages::Page(page), dir.filePath(name), 192, &error));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(magic));
        if (name.endsWith("png"))
            QCOMPARE(QImage(dir.filePath(name)).size(),
                     pages->plot(ChartPages::Page(page))->size() * 2);
        if (name.endsWith("svg")) // the diagram's own texts are in the drawing
            QVERIFY(bytes.contains(page == ChartPages::ts ? "Specific entropy" : "Total Pressure"));

        // A path inside a directory that does not exist must fail and leave a message in error.
        QVERIFY(!pages->savePicture(ChartPages::Page(page), dir.filePath("no/such/" + name), 96,
                                    &error));
        QVERIFY(!error.isEmpty());
    }

    // Up to six chosen points of a study in one plot, each the cycle of its
    // inputs; no seventh, no point twice; the plot saves as a picture.
    void studyOverlay() {
        // The watchdog's limit is 60000 ms; it is checked after the computation and again at the
        // end.
        Watchdog dog(60000);
        const Engine& engine = engineOf("turbofan");
        StudyWindow study(engine, defaultInputs(engine), {});
        study.setAxis(0, inputIndex(engine, QStringLiteral("pik")), 8, 20, 4);
        study.setAxis(1, inputIndex(engine, QStringLiteral("m")), 2, 6, 3);
        study.compute();
        // QTRY polls, processing events, for up to 30 s until the computation has finished and
        // results exist.
        QTRY_VERIFY_WITH_TIMEOUT(!study.isComputing() && study.results(), 30000);
        QVERIFY(!dog.fired());
        StudyTsOverlay* overlay = study.tsOverlay();
        auto* add = study.findChild<QPushButton*>(QStringLiteral("addTs"));
        // With no point selected the add button is disabled and adding is refused.
        QVERIFY(add && !add->isEnabled());
        QVERIFY(!study.addSelectedToTs());

        for (int point = 0; point < StudyTsOverlay::maxPoints; ++point) {
            // Study points 0, 2, 4, ... are chosen, so overlay point i is study point i * 2.
            study.selectPoint(point * 2);
            QVERIFY(add->isEnabled());
            QVERIFY(study.addSelectedToTs());
        }
        QCOMPARE(overlay->pointCount(), StudyTsOverlay::maxPoints);
        QVERIFY(!add->isEnabled());
        study.selectPoint(1);
        QVERIFY(!study.addSelectedToTs()); // a seventh
        // The legend has one entry per overlay point.
        QCOMPARE(overlay->plot()->legend->itemCount(), StudyTsOverlay::maxPoints);
        // Overlay index 1 is the second point added, study point 2.
        QCOMPARE(overlay->pointNames().value(1), QStringLiteral("pik 8, m 6"));

        // Each drawn point is the cycle of the study point's inputs.
        for (int i = 0; i < StudyTsOverlay::maxPoints; ++i) {
            // Each point is recomputed from scratch with fresh gas constants on the same inputs,
            // so the overlay is checked against the cycle code and not against itself.
            CalcState s;
            setGasConstants(s);
            runEngine(engine, s, study.results()->spec().inputsAt(i * 2), {});
            const QVector<StationEntropy> expected = stationEntropies(engine, s);
            const QVector<QPointF> drawn = overlay->plot()->stationPoints(i);
            QCOMPARE(drawn.size(), expected.size());
            for (int k = 0; k < drawn.size(); ++k)
                QVERIFY2(close(drawn[k].x(), expected[k].s) && close(drawn[k].y(), expected[k].T),
                         qPrintable(QStringLiteral("point %1, station %2: %3 %4 / %5 %6")
                                        .arg(i)
                                        .arg(k)
                                        .arg(drawn[k].x())
                                        .arg(drawn[k].y())
                                        .arg(expected[k].s)
                                        .arg(expected[k].T)));
        }
        // Only the first point is named; only the ambient pressure is drawn.
        QCOMPARE(overlay->plot()->labelRects().size(), int(engine.tsStations.size()));

        // Removing one point frees a slot, yet study point 2 is still shown and is refused; study
        // point 0, just removed, can be added again.
        overlay->removePoint(0);
        QCOMPARE(overlay->pointCount(), StudyTsOverlay::maxPoints - 1);
        study.selectPoint(2); // shown already
        QVERIFY(!study.addSelectedToTs());
        study.selectPoint(0);
        QVERIFY(add->isEnabled());
        QVERIFY(study.addSelectedToTs());

        QTemporaryDir dir;
        // The saved SVG must carry the legend's point names.
        QVERIFY(overlay->savePlot(dir.filePath("overlay.svg")));
        QFile file(dir.filePath("overlay.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("pik 8, m 6"));
        // Clearing empties the overlay entirely.
        overlay->clear();
        QCOMPARE(overlay->pointCount(), 0);
        QVERIFY(!dog.fired());
    }
};

QTEST_MAIN(TestTsDiagram)
#include "tst_tsdiagram.moc"
