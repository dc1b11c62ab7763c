/*
 * Draws a reference point's station pressures and temperatures as two extra dashed graphs, found
 * again by object name so they can be replaced or removed without touching the chart's own graphs.
 * showReferenceOverlay makes sure the chart's two curves hold graph indices 0 and 1 before adding
 * the reference; clearReferenceOverlay removes only the named graphs and hides the legend.
 */
#include "gui/referenceoverlay.h"

#include "gui/windowtr.h"

#include <qcustomplot.h>

#include <algorithm>

namespace {

const QString pressureGraph = QStringLiteral("referencePressure");
const QString temperatureGraph = QStringLiteral("referenceTemperature");

QCPGraph* graphNamed(const QCustomPlot* plot, const QString& objectName) {
    for (int i = 0; i < plot->graphCount(); ++i)
        if (plot->graph(i)->objectName() == objectName)
            return plot->graph(i);
    return nullptr;
}

QCPGraph* referenceGraph(QCustomPlot* plot, const QString& objectName, QCPAxis* valueAxis,
                         const QColor& colour) {
    // An existing reference graph is reused, so a new reference replaces the old data instead of
    // stacking graphs; the pen is set again either way.
    QCPGraph* graph = graphNamed(plot, objectName);
    if (!graph) {
        graph = plot->addGraph(plot->xAxis, valueAxis);
        graph->setObjectName(objectName);
    }
    QPen pen(colour);
    pen.setStyle(Qt::DashLine);
    graph->setPen(pen);
    return graph;
}

} // namespace

void showReferenceOverlay(QCustomPlot* plot, const QString& referenceName,
                          const QVector<double>& pressures, const QVector<double>& temperatures,
                          const QString& pressureName, const QString& temperatureName) {
    if (!plot)
        return;
    // The chart's own curves stay the first two graphs, which each Run's
    // redraw fills; before a Run they are made empty here.
    if (plot->graphCount() == 0 || graphNamed(plot, pressureGraph) == plot->graph(0)) {
        clearReferenceOverlay(plot);
        plot->addGraph(plot->xAxis, plot->yAxis)->setPen(QPen(Qt::blue));
        plot->graph(0)->setName(pressureName);
        plot->addGraph(plot->xAxis, plot->yAxis2)->setPen(QPen(Qt::red));
        plot->graph(1)->setName(temperatureName);
    }
    // Keys are station indices up to the shorter list: 7 pressures and 6 temperatures give 6
    // points at keys 0 to 5.
    const int n = std::min(pressures.size(), temperatures.size());
    QVector<double> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = i;
    QCPGraph* p = referenceGraph(plot, pressureGraph, plot->yAxis, Qt::blue);
    QCPGraph* t = referenceGraph(plot, temperatureGraph, plot->yAxis2, Qt::red);
    p->setName(windowTr("%1, p").arg(referenceName));
    t->setName(windowTr("%1, T").arg(referenceName));
    p->setData(keys, pressures.mid(0, n), false);
    t->setData(keys, temperatures.mid(0, n), false);
    // Widen the value axes to take the reference in; never narrow them.
    p->rescaleValueAxis(true, true);
    t->rescaleValueAxis(true, true);
    // A small legend of the reference alone, where the low ambient and inlet
    // values leave room: the axes' colours name the chart's own curves.
    for (int i = 0; i < 2; ++i)
        plot->graph(i)->removeFromLegend();
    QFont small = plot->font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.85);
    plot->legend->setFont(small);
    plot->legend->setIconSize(24, 8);
    plot->legend->setRowSpacing(0);
    plot->legend->setMargins(QMargins(4, 2, 4, 2));
    plot->legend->setBrush(QColor(255, 255, 255, 200));
    plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    plot->legend->setVisible(true);
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void clearReferenceOverlay(QCustomPlot* plot) {
    if (!plot)
        return;
    bool removed = false;
    for (const QString& name : {pressureGraph, temperatureGraph})
        if (QCPGraph* g = graphNamed(plot, name))
            removed = plot->removeGraph(g) || removed;
    // Replotting only when something was shown or removed leaves a chart without a reference
    // undisturbed.
    if (plot->legend->visible() || removed) {
        plot->legend->setVisible(false);
        plot->replot(QCustomPlot::rpQueuedReplot);
    }
}

bool hasReferenceOverlay(const QCustomPlot* plot) {
    return plot && graphNamed(plot, pressureGraph) && graphNamed(plot, temperatureGraph);
}
