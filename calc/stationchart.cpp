/*
 * Draws station pressures and temperatures as two graphs on one chart whose bottom axis names the
 * stations. The two graphs are created once and then only refilled, so repeated draws on the same
 * plot replace the data instead of stacking graphs. Each draw sets preset axis ranges, then fits
 * the axes to the data, widens the station axis and replots.
 */
#include "stationchart.h"

#include <QCoreApplication>
#include <QSharedPointer>

#include <qcustomplot.h>

#include <algorithm>

void drawStationChart(QCustomPlot* plot, const QString& pressureName,
                      const QString& temperatureName, const QVector<QString>& labels,
                      const QVector<double>& pressures, const QVector<double>& temperatures) {
    if (!plot)
        return;

    // Created by the first draw, reused by every later one.
    if (plot->graphCount() == 0)
        plot->addGraph(plot->xAxis, plot->yAxis);
    // Graph 1 must follow graph 0, so that index 0 stays on the left pressure axis and index 1 on
    // the right temperature axis.
    if (plot->graphCount() == 1)
        plot->addGraph(plot->xAxis, plot->yAxis2);
    plot->graph(0)->setPen(QPen(Qt::blue));
    plot->graph(0)->setName(pressureName);
    plot->graph(1)->setPen(QPen(Qt::red));
    plot->graph(1)->setName(temperatureName);

    // Labels or values past the shortest vector are not drawn.
    const int n = std::min({labels.size(), pressures.size(), temperatures.size()});
    QVector<double> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = i;

    plot->xAxis->setTickLength(0, 5);
    // A fresh ticker on each draw replaces the old one on the axis, so labels from earlier draws
    // do not remain.
    QSharedPointer<QCPAxisTickerText> textTicker(new QCPAxisTickerText);
    for (int i = 0; i < n; ++i)
        textTicker->addTick(i, labels.at(i));
    plot->xAxis->setTicker(textTicker);

    plot->yAxis->setLabel(QCoreApplication::translate("MainWindow", "Total Pressure, Pa"));
    plot->yAxis->setRange(50000, 500000);
    plot->yAxis->setLabelColor(Qt::blue);
    plot->yAxis->setTickLabelColor(Qt::blue);

    plot->yAxis2->setVisible(true);
    plot->yAxis2->setLabel(QCoreApplication::translate("MainWindow", "Total Temperature, K"));
    plot->yAxis2->setRange(200, 3000);
    plot->yAxis2->setLabelColor(Qt::red);
    plot->yAxis2->setTickLabelColor(Qt::red);

    // Trimmed to n values so keys and values have equal length; false asks the graph to sort by
    // key.
    plot->graph(0)->setData(keys, pressures.mid(0, n), false);
    plot->graph(1)->setData(keys, temperatures.mid(0, n), false);

    // The preset ranges above stay only where a series gives no range (all NaN)
    // or a zero-width one (all equal, then centred with the preset width).
    plot->graph(0)->rescaleAxes(false);
    plot->graph(1)->rescaleAxes(false);
    // Widens the station axis by 10% about its centre so the end points sit off the edges: keys
    // 0..7 become -0.35..7.35.
    plot->xAxis->scaleRange(1.1, plot->xAxis->range().center());

    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot->replot(QCustomPlot::rpRefreshHint);
}
