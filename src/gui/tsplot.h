#pragma once

#include "cycle/units.h"
#include "outputs/tsdiagram.h"

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <qcustomplot.h>

// Temperature-entropy diagrams drawn in one plot: each station a labelled
// point, each process a line, the isentropic ends of compressions and
// expansions dashed, the closing of the cycle dotted and the constant-pressure
// guides of the ambient and the chamber thin. The axes fit the points with a
// margin; the labels keep clear of each other and of the points where a
// small offset allows, at every size, drag and zoom.
class TsPlot : public QCustomPlot {
    Q_OBJECT

public:
    struct Diagram {
        TsDiagram diagram;
        QVector<QString> labels; // one per station; empty: the points go unnamed
        QColor core, bypass;
        QString name; // in the legend; empty: no legend
    };

    // The colours of a single engine's diagram.
    static const QColor coreColour;
    static const QColor bypassColour;

    explicit TsPlot(QWidget* parent = nullptr);

    // The units the axes and the guides' pressures read in; the diagrams are
    // given in SI whatever they are. Takes effect at the next setDiagrams
    // for the guides' names, at once for the axes.
    void setUnits(UnitSystem units);
    UnitSystem units() const { return shownUnits; }

    // Replaces what is shown; the first diagram's guides are drawn.
    void setDiagrams(const QVector<Diagram>& diagrams);
    // An empty plot with a hint where the diagram will be.
    void clearDiagrams(const QString& hint);

    // Fits the axes to the points again after a drag or zoom.
    void fitToPoints();
    // Whether the axes follow the points (no drag or zoom since they were fitted).
    bool fitted() const { return !userMoved; }

    // The station points of diagram d as drawn, in the order of its stations.
    QVector<QPointF> stationPoints(int d) const;
    // The station labels as placed at the last layout, in pixels.
    QVector<QRectF> labelRects() const;
    // The names of the constant-pressure guides shown at the last layout.
    QStringList guideNames() const;

private:
    struct Guide {
        TsGuide guide;
        QCPCurve* curve;
        QCPItemText* label;
    };
    struct Label {
        QCPItemText* item;
        QCPItemLine* leader; // to a label that had to stand off its point
        QPointF at;          // the station, in (s, T)
    };

    void reset(); // nothing drawn, the axes to follow the points
    QCPCurve* addLine(const QVector<QPointF>& points, const QPen& pen);
    void addDiagram(const Diagram& d, bool withGuides);
    // Before each replot, unless the user moved the axes: the points fill
    // the axes but for a margin of pixels, room for their labels.
    void fitAxes();
    // After each layout: the guides across the axes, then every label.
    void followLayout();
    void placeLabels();
    // Points every few pixels along the lines, which labels rather avoid.
    QVector<QPointF> linePixels() const;
    void placeGuideLabel(Guide& g, const QVector<QPointF>& lines, QVector<QPolygonF>& taken);

    QVector<QCPCurve*> stationCurves; // one per diagram
    QVector<QCPCurve*> lineCurves;    // processes, isentropic ends, closings
    QVector<Guide> guides;
    QVector<Label> labels;
    TsBounds bounds;
    bool userMoved = false;
    UnitSystem shownUnits = UnitSystem::si;
    bool fitting = false;
};
