#include "gui/offdesignmapplot.h"

#include "gui/offdesignplots.h"
#include "outputs/numbertext.h"

#include <cmath>
#include <variant>

using namespace offdesignplot;

namespace {

const QColor speedColour(150, 150, 150);
const QColor surgeColour(40, 40, 40);

QCPCurve* addCurve(QCustomPlot* plot, const QVector<double>& x, const QVector<double>& y,
                   const QPen& pen, const QString& name) {
    auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
    curve->setName(name);
    curve->setPen(pen);
    QVector<double> t(x.size());
    for (int i = 0; i < t.size(); ++i)
        t[i] = i;
    curve->setData(t, x, y);
    return curve;
}

// A name at a point of the map, set off from it by `padding`, on the side
// that `alignment` leaves free.
QCPItemText* nameAt(QCustomPlot* plot, double x, double y, const QString& text,
                    const QColor& colour, Qt::Alignment alignment, const QMargins& padding) {
    auto* label = new QCPItemText(plot);
    label->setClipAxisRect(plot->axisRect());
    label->position->setCoords(x, y);
    label->setPositionAlignment(alignment);
    label->setPadding(padding);
    label->setColor(colour);
    label->setText(text);
    return label;
}

QCPGraph* markAt(QCustomPlot* plot, double x, double y, const QColor& colour,
                 QCPScatterStyle::ScatterShape shape, const QString& name) {
    QCPGraph* mark = plot->addGraph();
    mark->setName(name);
    mark->setLineStyle(QCPGraph::lsNone);
    mark->setScatterStyle(QCPScatterStyle(shape, colour, colour, 11));
    mark->setData({x}, {y});
    // Over the names' pale ground beside it.
    mark->setLayer(QStringLiteral("axes"));
    return mark;
}

// Widens the flow axis to the right until `name`, set off to the right of
// its point, ends inside the axis rect rather than cut at its edge.
void makeRoomFor(QCustomPlot* plot, QCPItemText* name) {
    plot->replot(); // lays the axis rect out, so that the name has pixels
    const QRect rect = plot->axisRect()->rect();
    const double point = name->position->pixelPosition().x();
    const double end = name->right->pixelPosition().x();
    const double beyond = end - point; // pixels, whatever the axis's scale
    // The pixels the point may lie from the left edge, one spare for rounding.
    const double before = rect.right() - 1 - beyond - rect.left();
    if (end <= rect.right() || point < rect.left() || before <= 0)
        return;
    QCPAxis* x = plot->xAxis;
    const double from = x->range().lower;
    const double at = x->pixelToCoord(point);
    x->setRange(from, from + (at - from) * rect.width() / before);
}

} // namespace

OffDesignMapPlot::OffDesignMapPlot(QWidget* parent)
    : QCustomPlot(parent) {
    title = addTitle(this);
    setUnits(UnitSystem::si);
    yAxis->setLabel(tr("Pressure ratio π"));
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Above the map's upper left corner lies what is past surge: room for
    // the names.
    legend->setVisible(true);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    legend->setBrush(QColor(255, 255, 255, 220));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    legend->setFont(small);
}

void OffDesignMapPlot::setUnits(UnitSystem newUnits) {
    units = newUnits;
    xAxis->setLabel(tr("Corrected flow G_corr, %1").arg(plotUnit(Quantity::massFlow, units)));
}

void OffDesignMapPlot::draw(const OffDesign& engine, int component, const OffDesignMaps* maps,
                            const OperatingState* operating) {
    startDrawing(this);
    const QVector<ScaledMap>& scaled = engine.maps();
    const maps::CompressorMap* map = component >= 0 && component < scaled.size()
                                         ? std::get_if<maps::CompressorMap>(&scaled[component].map)
                                         : nullptr;
    if (!map) {
        title->setText(tr("Compressor map"));
        replot();
        return;
    }
    const ScaledMap& on = scaled[component];
    const QString name = QCoreApplication::translate("OffDesign", on.row.name);
    const bool lineShown = maps && &maps->engine() == &engine;
    title->setText(lineShown ? tr("The %1's map, operating line throttled at %2")
                                   .arg(name, flightText(maps->spec().throttleAt, units))
                             : tr("The %1's map").arg(name));
    const auto flow = [this](double wc) { return toUnits(Quantity::massFlow, units, wc); };

    // The speed lines from surge on, and the surge line across them.
    const maps::CompressorMap::Tables& t = map->tables();
    QVector<double> rlines{t.surgeRline};
    for (const double r : t.rlines)
        if (r > t.surgeRline)
            rlines << r;
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QVector<double> surgeFlow, surgePR;
    for (const double mapSpeed : t.speeds) {
        const double n = mapSpeed / on.scaling.speed;
        QVector<double> x, y;
        for (const double r : rlines) {
            const maps::CompressorPoint p = on.scaling.at(*map, n, r);
            x << flow(p.wc);
            y << p.pr;
        }
        surgeFlow << x.first();
        surgePR << y.first();
        const QString speed = resultText(n, 'f', 2, 0);
        addCurve(this, x, y, QPen(speedColour, 1), tr("speed %1").arg(speed))->removeFromLegend();
        // Named past its surge end, where the lines stand apart and nothing
        // else is drawn.
        nameAt(this, x.first(), y.first(), speed, speedColour.darker(140),
               Qt::AlignRight | Qt::AlignBottom, QMargins(0, 0, 3, 1))
            ->setFont(small);
    }
    addCurve(this, surgeFlow, surgePR, QPen(surgeColour, 2.5), tr("surge line"));

    // The throttle line's points; a gap where one is not matched.
    if (lineShown) {
        QVector<double> x, y;
        for (const MapPoint& p : maps->throttle()) {
            const bool onMap = p.matched && component < p.components.size();
            x << (onMap ? flow(p.components[component].flow) : qQNaN());
            y << (onMap ? p.components[component].pressureRatio : qQNaN());
        }
        QCPCurve* line = addCurve(this, x, y, QPen(lineColour, 1.5), tr("operating line"));
        line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 5));
    }

    const OperatingState& design = engine.design();
    if (component < design.components.size()) {
        const ComponentOperation& c = design.components[component];
        markAt(this, flow(c.flow), c.pressureRatio, designColour, QCPScatterStyle::ssDiamond,
               tr("design point"));
        nameAt(this, flow(c.flow), c.pressureRatio, tr("design"), designColour,
               Qt::AlignRight | Qt::AlignBottom, QMargins(0, 0, 9, 7));
    }
    QCPItemText* margin = nullptr; // the operating point's surge margin
    if (operating && operating->matched && component < operating->components.size()) {
        const ComponentOperation& c = operating->components[component];
        markAt(this, flow(c.flow), c.pressureRatio, operatingColour, QCPScatterStyle::ssCircle,
               tr("operating point"));
        if (std::isfinite(c.surgeMargin)) {
            margin = nameAt(this, flow(c.flow), c.pressureRatio,
                            tr("SM %1 %").arg(resultText(100 * c.surgeMargin, 'f', 1, 0)),
                            operatingColour, Qt::AlignLeft | Qt::AlignTop, QMargins(9, 7, 0, 0));
            margin->setBrush(QColor(255, 255, 255, 220));
        }
    }
    fitAxes(axisRect());
    if (margin)
        makeRoomFor(this, margin);
    replot();
}
