/*
 * Checks what drawStationChart leaves on a QCustomPlot. A six-station turbojet puts station
 * indices on x with text ticks, pressure on the left axis and temperature on the right, and the
 * tests read back ranges, ticks, graphs, colours and labels. Redrawing the same plot must reuse
 * its two graphs and reset every range. Data with no spread or only NaN falls back to preset value
 * ranges, and the station count is the shortest of the three input vectors. The helpers in the
 * anonymous namespace pull ticks and graph data out of the plot for comparison.
 */
#include "gui/stationchart.h"

#include <qcustomplot.h>

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Six stations. The lowest pressure is the inlet's, not the first entry's, so a range taken from
// the ends of the vector would fail turbojetRanges.
const QVector<QString> turbojetLabels = {"ambient",   "inlet",   "compressor",
                                         "combustor", "turbine", "nozzle"};
const QVector<double> turbojetPressures = {101325,     97170.675, 621892.32,
                                           590797.704, 277989.0,  270604.0};
const QVector<double> turbojetTemperatures = {288.15, 288.15, 534.0, 1400, 1182.7, 1182.7};

// Non-finite values go in through the data rows, to check that ranges and counts still hold with
// them.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Draws the reference engine; every test except shortestVectorWins starts from this chart.
void drawTurbojet(QCustomPlot& plot) {
    drawStationChart(&plot, "Pressure", "Temperature", turbojetLabels, turbojetPressures,
                     turbojetTemperatures);
}

// Yields an empty map when the axis ticker is not a QCPAxisTickerText, so a wrong ticker fails the
// comparisons instead of dereferencing null.
QMap<double, QString> ticksOf(const QCPAxis* axis) {
    const auto ticker = axis->ticker().dynamicCast<QCPAxisTickerText>();
    return ticker ? ticker->ticks() : QMap<double, QString>();
}

// The graph's data container is sorted by key, so for station indices 0, 1, 2… the keys come out
// in station order.
QVector<double> keysOf(const QCPGraph* graph) {
    QVector<double> keys;
    for (const QCPGraphData& point : *graph->data())
        keys << point.key;
    return keys;
}

QVector<double> valuesOf(const QCPGraph* graph) {
    QVector<double> values;
    for (const QCPGraphData& point : *graph->data())
        values << point.value;
    return values;
}

} // namespace

// Each private slot is a test; a slot ending in _data fills the table that its namesake reads with
// QFETCH, once per row.
class TestStationChart : public QObject {
    Q_OBJECT

private slots:
    void turbojetRanges();
    void turbojetTicks();
    void graphsAxesAndColours();
    void redrawReusesGraphs();
    void presetRangesWithoutSpread_data();
    void presetRangesWithoutSpread();
    void shortestVectorWins_data();
    void shortestVectorWins();
};

// The x range pads the station indices by 5% of their span on each side: six stations give 0…5, a
// span of 5, so 0.25 either way. The value axes fit the data exactly, with no margin.
void TestStationChart::turbojetRanges() {
    QCustomPlot plot;
    drawTurbojet(plot);

    QCOMPARE(plot.xAxis->range().lower, -0.25);
    QCOMPARE(plot.xAxis->range().upper, 5.25);
    // The inlet pressure is below the ambient one.
    QCOMPARE(plot.yAxis->range().lower, 97170.675);
    QCOMPARE(plot.yAxis->range().upper, 621892.32);
    QCOMPARE(plot.yAxis2->range().lower, 288.15);
    QCOMPARE(plot.yAxis2->range().upper, 1400.0);
}

void TestStationChart::turbojetTicks() {
    QCustomPlot plot;
    drawTurbojet(plot);

    const QMap<double, QString> ticks = ticksOf(plot.xAxis);
    QCOMPARE(ticks.keys(), (QList<double>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(ticks.values(), turbojetLabels.toList());
    // Ticks on the station axis point outwards only.
    QCOMPARE(plot.xAxis->tickLengthIn(), 0);
    QCOMPARE(plot.xAxis->tickLengthOut(), 5);
}

void TestStationChart::graphsAxesAndColours() {
    QCustomPlot plot;
    drawTurbojet(plot);

    QCOMPARE(plot.graphCount(), 2);
    const QCPGraph* pressure = plot.graph(0);
    const QCPGraph* temperature = plot.graph(1);
    QCOMPARE(pressure->keyAxis(), plot.xAxis);
    QCOMPARE(pressure->valueAxis(), plot.yAxis);
    QCOMPARE(temperature->keyAxis(), plot.xAxis);
    QCOMPARE(temperature->valueAxis(), plot.yAxis2);
    QCOMPARE(pressure->pen().color(), QColor(Qt::blue));
    QCOMPARE(temperature->pen().color(), QColor(Qt::red));
    QCOMPARE(pressure->name(), QString("Pressure"));
    QCOMPARE(temperature->name(), QString("Temperature"));

    QCOMPARE(plot.yAxis->label(), QString("Total Pressure, Pa"));
    QCOMPARE(plot.yAxis->labelColor(), QColor(Qt::blue));
    QCOMPARE(plot.yAxis->tickLabelColor(), QColor(Qt::blue));
    QVERIFY(plot.yAxis2->visible());
    QCOMPARE(plot.yAxis2->label(), QString("Total Temperature, K"));
    QCOMPARE(plot.yAxis2->labelColor(), QColor(Qt::red));
    QCOMPARE(plot.yAxis2->tickLabelColor(), QColor(Qt::red));
    QVERIFY(!plot.legend->visible());

    // Dragging and zooming the ranges are the only interactions.
    QCOMPARE(plot.interactions(), QCP::Interactions(QCP::iRangeDrag | QCP::iRangeZoom));
}

void TestStationChart::redrawReusesGraphs() {
    QCustomPlot plot;
    drawTurbojet(plot);
    // This range must not survive the redraw. The second chart has four stations, so x becomes
    // −0.15…3.15, which is 5% of the span 3 on each side.
    plot.xAxis->setRange(10, 20); // as if the user had dragged
    drawStationChart(&plot, "Internal Pressure", "Internal Temperature",
                     {"amb", "inl", "fan", "comp"}, {90000, 88000, 150000, 800000},
                     {250, 255, 320, 700});

    // Still two graphs: the redraw replaces their names and data instead of adding graphs or
    // appending points.
    QCOMPARE(plot.graphCount(), 2);
    QCOMPARE(plot.graph(0)->name(), QString("Internal Pressure"));
    QCOMPARE(plot.graph(1)->name(), QString("Internal Temperature"));
    QCOMPARE(keysOf(plot.graph(0)), (QVector<double>{0, 1, 2, 3}));
    QCOMPARE(valuesOf(plot.graph(0)), (QVector<double>{90000, 88000, 150000, 800000}));
    QCOMPARE(keysOf(plot.graph(1)), (QVector<double>{0, 1, 2, 3}));
    QCOMPARE(valuesOf(plot.graph(1)), (QVector<double>{250, 255, 320, 700}));

    const QMap<double, QString> ticks = ticksOf(plot.xAxis);
    QCOMPARE(ticks.keys(), (QList<double>{0, 1, 2, 3}));
    QCOMPARE(ticks.values(), (QList<QString>{"amb", "inl", "fan", "comp"}));

    QCOMPARE(plot.xAxis->range().lower, -0.15);
    QCOMPARE(plot.xAxis->range().upper, 3.15);
    QCOMPARE(plot.yAxis->range().lower, 88000.0);
    QCOMPARE(plot.yAxis->range().upper, 800000.0);
    QCOMPARE(plot.yAxis2->range().lower, 250.0);
    QCOMPARE(plot.yAxis2->range().upper, 700.0);
}

// Expected value ranges when an axis has nothing to span, either all values equal or all NaN,
// while the other axis keeps the turbojet's exact minimum and maximum.
void TestStationChart::presetRangesWithoutSpread_data() {
    QTest::addColumn<QVector<double>>("pressures");
    QTest::addColumn<QVector<double>>("temperatures");
    QTest::addColumn<double>("pressureLow");
    QTest::addColumn<double>("pressureHigh");
    QTest::addColumn<double>("temperatureLow");
    QTest::addColumn<double>("temperatureHigh");

    const QVector<double> nans(6, notANumber);
    QTest::newRow("equal temperatures") << turbojetPressures << QVector<double>(6, 1000.0)
                                        << 97170.675 << 621892.32 << -400.0 << 2400.0;
    QTest::newRow("equal pressures") << QVector<double>(6, 101325.0) << turbojetTemperatures
                                     << 101325.0 - 225000 << 101325.0 + 225000 << 288.15 << 1400.0;
    QTest::newRow("all-NaN pressures")
        << nans << turbojetTemperatures << 50000.0 << 500000.0 << 288.15 << 1400.0;
    QTest::newRow("all-NaN temperatures")
        << turbojetPressures << nans << 97170.675 << 621892.32 << 200.0 << 3000.0;
}

// Drawn over an earlier normal chart: the presets come back on every draw.
void TestStationChart::presetRangesWithoutSpread() {
    QFETCH(QVector<double>, pressures);
    QFETCH(QVector<double>, temperatures);
    QFETCH(double, pressureLow);
    QFETCH(double, pressureHigh);
    QFETCH(double, temperatureLow);
    QFETCH(double, temperatureHigh);

    QCustomPlot plot;
    drawTurbojet(plot);
    drawStationChart(&plot, "Pressure", "Temperature", turbojetLabels, pressures, temperatures);

    QCOMPARE(plot.yAxis->range().lower, pressureLow);
    QCOMPARE(plot.yAxis->range().upper, pressureHigh);
    QCOMPARE(plot.yAxis2->range().lower, temperatureLow);
    QCOMPARE(plot.yAxis2->range().upper, temperatureHigh);
    // The x range depends only on the six labels, so it matches the turbojet's whatever the
    // values.
    QCOMPARE(plot.xAxis->range().lower, -0.25);
    QCOMPARE(plot.xAxis->range().upper, 5.25);
}

// Each row gives the station count expected from the shortest of labels, pressures and
// temperatures. With no labels nothing is drawn even though six values are given, and infinite or
// NaN values still count as points.
void TestStationChart::shortestVectorWins_data() {
    QTest::addColumn<QVector<QString>>("labels");
    QTest::addColumn<QVector<double>>("pressures");
    QTest::addColumn<QVector<double>>("temperatures");
    QTest::addColumn<int>("stations");

    QTest::newRow("fewer pressures")
        << turbojetLabels << turbojetPressures.mid(0, 4) << turbojetTemperatures << 4;
    QTest::newRow("fewer temperatures")
        << turbojetLabels << turbojetPressures << turbojetTemperatures.mid(0, 3) << 3;
    QTest::newRow("fewer labels") << turbojetLabels.mid(0, 5) << turbojetPressures
                                  << turbojetTemperatures << 5;
    QTest::newRow("nothing") << QVector<QString>() << QVector<double>() << QVector<double>() << 0;
    QTest::newRow("no labels") << QVector<QString>() << turbojetPressures << turbojetTemperatures
                               << 0;
    QTest::newRow("infinite and NaN values")
        << turbojetLabels
        << QVector<double>{infinity, 97170.675, -infinity, notANumber, 277989.0, 270604.0}
        << QVector<double>{288.15, notANumber, infinity, 1400, -infinity, 1182.7} << 6;
}

void TestStationChart::shortestVectorWins() {
    QFETCH(QVector<QString>, labels);
    QFETCH(QVector<double>, pressures);
    QFETCH(QVector<double>, temperatures);
    QFETCH(int, stations);

    QCustomPlot plot;
    // A real size and an immediate replot make the plot lay out and draw with the given data,
    // infinite and NaN rows included, not just store it.
    plot.resize(600, 400);
    drawStationChart(&plot, "Pressure", "Temperature", labels, pressures, temperatures);
    plot.replot(QCustomPlot::rpImmediateRefresh);

    QCOMPARE(plot.graphCount(), 2);
    // Both graphs and the tick labels are cut to the same count.
    QCOMPARE(plot.graph(0)->data()->size(), stations);
    QCOMPARE(plot.graph(1)->data()->size(), stations);
    QCOMPARE(ticksOf(plot.xAxis).size(), stations);
}

// Creates the application and runs the private slots in declaration order.
QTEST_MAIN(TestStationChart)
#include "tst_stationchart.moc"
