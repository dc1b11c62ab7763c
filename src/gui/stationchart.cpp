#include "gui/stationchart.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QSharedPointer>
#include <QtMath>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace {

// Pixels between the plot area and the axis lines, so that a curve running
// along the edge of its range stays visible beside the frame.
constexpr int axisOffset = 3;
// Slants tried in turn for the station names, in degrees, until they clear.
constexpr double tickSlants[] = {0, -30, -45, -60, -90};
constexpr int tickGap = 4; // pixels between upright neighbouring names

// Lays the plot out at its own size as the next paint will, without drawing.
void layOut(QCustomPlot* plot) {
    plot->setViewport(plot->rect());
    QCPLayout* layout = plot->plotLayout();
    layout->update(QCPLayoutElement::upPreparation);
    layout->update(QCPLayoutElement::upMargins);
    layout->update(QCPLayoutElement::upLayout);
}

// Whether no two neighbouring tick labels of the axis overlap as laid out.
// Upright names need their half widths between ticks; slanted ones are
// parallel strips one text height thick.
bool tickLabelsClear(const QCPAxis& axis) {
    const QFontMetrics metrics(axis.tickLabelFont());
    const QVector<double> ticks = axis.tickVector();
    const QVector<QString> labels = axis.tickVectorLabels();
    const double sine = std::abs(std::sin(qDegreesToRadians(axis.tickLabelRotation())));
    for (int i = 1; i < std::min(ticks.size(), labels.size()); ++i) {
        const double distance =
            std::abs(axis.coordToPixel(ticks[i]) - axis.coordToPixel(ticks[i - 1]));
        const double needed = sine > 0 ? metrics.height() / sine
                                       : (metrics.boundingRect(labels[i - 1]).width() +
                                          metrics.boundingRect(labels[i]).width()) /
                                                 2.0 +
                                             tickGap;
        if (distance < needed)
            return false;
    }
    return true;
}

// The least slant at which the station names clear each other at the plot's
// current size and ranges.
void fitTickLabels(QCustomPlot* plot) {
    for (const double slant : tickSlants) {
        plot->xAxis->setTickLabelRotation(slant);
        layOut(plot);
        if (tickLabelsClear(*plot->xAxis))
            return;
    }
}

} // namespace

void labelStationChart(QCustomPlot* plot, const QVector<QString>& labels, UnitSystem units) {
    if (!plot)
        return;
    const int n = labels.size();

    // The plot takes its fonts when it is made; follow the tab's font since.
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2}) {
        axis->setTickLabelFont(plot->font());
        axis->setLabelFont(plot->font());
        axis->setOffset(axisOffset);
    }

    plot->xAxis->setTickLength(0, 5);
    QSharedPointer<QCPAxisTickerText> textTicker(new QCPAxisTickerText);
    for (int i = 0; i < n; ++i)
        textTicker->addTick(i, labels.at(i));
    plot->xAxis->setTicker(textTicker);

    const QString pressure = QCoreApplication::translate("MainWindow", "Total Pressure, Pa");
    plot->yAxis->setLabel(captionInUnits(pressure, Quantity::pressure, units));
    plot->yAxis->setRange(toUnits(Quantity::pressure, units, 50000),
                          toUnits(Quantity::pressure, units, 500000));
    plot->yAxis->setLabelColor(Qt::blue);
    plot->yAxis->setTickLabelColor(Qt::blue);

    plot->yAxis2->setVisible(true);
    const QString temperature = QCoreApplication::translate("MainWindow", "Total Temperature, K");
    plot->yAxis2->setLabel(captionInUnits(temperature, Quantity::temperature, units));
    plot->yAxis2->setRange(toUnits(Quantity::temperature, units, 200),
                           toUnits(Quantity::temperature, units, 3000));
    plot->yAxis2->setLabelColor(Qt::red);
    plot->yAxis2->setTickLabelColor(Qt::red);

    // The stations' span widened by a tenth, as a redraw leaves it.
    plot->xAxis->setRange(0, std::max(n - 1, 0));
    plot->xAxis->scaleRange(1.1, plot->xAxis->range().center());
    fitTickLabels(plot);
}

void drawStationChart(QCustomPlot* plot, const QString& pressureName,
                      const QString& temperatureName, const QVector<QString>& labels,
                      const QVector<double>& pressures, const QVector<double>& temperatures,
                      UnitSystem units) {
    if (!plot)
        return;

    // Created by the first draw, reused by every later one.
    if (plot->graphCount() == 0)
        plot->addGraph(plot->xAxis, plot->yAxis);
    if (plot->graphCount() == 1)
        plot->addGraph(plot->xAxis, plot->yAxis2);
    plot->graph(0)->setPen(QPen(Qt::blue));
    plot->graph(0)->setName(pressureName);
    plot->graph(1)->setPen(QPen(Qt::red));
    plot->graph(1)->setName(temperatureName);

    const int n = std::min({labels.size(), pressures.size(), temperatures.size()});
    QVector<double> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = i;

    labelStationChart(plot, labels.mid(0, n), units);

    QVector<double> p(n), T(n);
    for (int i = 0; i < n; ++i) {
        p[i] = toUnits(Quantity::pressure, units, pressures[i]);
        T[i] = toUnits(Quantity::temperature, units, temperatures[i]);
    }
    plot->graph(0)->setData(keys, p, false);
    plot->graph(1)->setData(keys, T, false);

    // The preset ranges stay only where a series gives no range (all NaN) or
    // a zero-width one (all equal, then centred with the preset width).
    plot->graph(0)->rescaleAxes(false);
    plot->graph(1)->rescaleAxes(false);
    plot->xAxis->scaleRange(1.1, plot->xAxis->range().center());
    // The value ranges decide the side margins and so the room for the names.
    fitTickLabels(plot);

    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot->replot(QCustomPlot::rpRefreshHint);
}
