/*
 * Draws the off-design window's three plots from computed maps, with shared helpers for title
 * rows, axis fitting and flight and altitude text. Every draw follows one order: clear the old
 * plottables and items, set the title, convert each map point to the chosen units, and draw lines
 * cut at non-finite values. It then crosses points whose status is an error, names the line's
 * ends, marks the design and operating points and fits the axes. On the two single-rect plots it
 * turns the names inwards and replots last. The envelope plot keeps two axis rects whose Mach axes
 * follow each other, and a legend row that is rewrapped whenever its width or its names change.
 */
#include "gui/offdesignplots.h"

#include "cycle/units.h"
#include "outputs/numbertext.h"

#include <algorithm>
#include <cmath>

namespace offdesignplot {

const QColor lineColour(0, 70, 170);
const QColor designColour(20, 130, 40);
const QColor operatingColour(200, 40, 20);

QString plotUnit(Quantity quantity, UnitSystem units) {
    // The unit text's '*' becomes a middle dot (U+00B7), so a product of units reads as one on the
    // axis title.
    return unitText(quantity, units).replace(QLatin1Char('*'), QChar(0x00B7));
}

QCPTextElement* addTitle(QCustomPlot* plot) {
    // Inserting row 0 pushes the default axis rect down to row 1. FlightEnvelopePlot relies on
    // this when it adds its second rect at row 2 and the legend at row 3.
    plot->plotLayout()->insertRow(0);
    QFont font = plot->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    auto* title = new QCPTextElement(plot, QString(), font);
    plot->plotLayout()->addElement(0, 0, title);
    return title;
}

void fitAxes(QCPAxisRect* rect) {
    for (QCPAxis* axis : {rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft)}) {
        bool found = false;
        QCPRange range;
        // Every plottable on the axis counts, marks and crosses included, so a lone design mark
        // off the line still ends up inside the range.
        for (QCPAbstractPlottable* p : axis->plottables()) {
            bool ok = false;
            const QCPRange r = axis->orientation() == Qt::Horizontal
                                   ? p->getKeyRange(ok, QCP::sdBoth)
                                   : p->getValueRange(ok, QCP::sdBoth);
            // A plottable with no valid data reports ok false and is skipped. If none has data,
            // the axis keeps its previous range.
            if (!ok)
                continue;
            range = found ? QCPRange(std::min(range.lower, r.lower), std::max(range.upper, r.upper))
                          : r;
            found = true;
        }
        if (!found)
            continue;
        // The margin is 8% of the span on each side. A zero span falls back to 0.1% of the centre
        // plus 1e-9, so the range never collapses: 0..100 becomes -8..108, and 10..10 becomes
        // about 9.99..10.01.
        const double room = std::max(range.size() * 0.08, std::abs(range.center()) * 1e-3 + 1e-9);
        axis->setRange(range.lower - room, range.upper + room);
    }
}

QString altitudeText(double H, UnitSystem units) {
    return QStringLiteral("%1 %2").arg(inputText(toUnits(Quantity::length, units, H)),
                                       unitText(Quantity::length, units));
}

QString flightText(const OperatingPoint& p, UnitSystem units) {
    return QCoreApplication::translate("OffDesignPlots", "H = %1, M = %2")
        .arg(altitudeText(p.H, units), inputText(p.Mp));
}

void startDrawing(QCustomPlot* plot) {
    plot->clearPlottables();
    plot->clearItems();
}

} // namespace offdesignplot

using namespace offdesignplot;

namespace {

// The cross on a point without physical meaning, as a study draws it: black,
// to stand out on lines of any colour.
const QColor nonPhysicalColour(0, 0, 0);

// Uses the same translation context as flightText, so every text of these plots is translated
// under one context.
QString tr(const char* text) {
    return QCoreApplication::translate("OffDesignPlots", text);
}

// Distinct colours for the lines of a family, from blue over green to red.
QColor familyColour(int i, int count) {
    // Hue runs from 220 (blue) down to 0 (red) by integer steps. With count 5: 220, 165, 110, 55,
    // 0. A single line stays blue. Hues between 40 and 180 get value 150 instead of 200, darkening
    // greens and yellows.
    const int hue = count <= 1 ? 220 : 220 - 220 * i / (count - 1);
    return QColor::fromHsv(hue, 220, hue > 40 && hue < 180 ? 150 : 200);
}

// Thrust in kN, or in lbf.
double thrustShown(double P, UnitSystem units) {
    // In SI the value is divided by 1000 instead of going through toUnits, which matches the "kN"
    // that thrustLabel writes for SI.
    return units == UnitSystem::si ? P / 1000 : toUnits(Quantity::force, units, P);
}

QString thrustLabel(UnitSystem units) {
    return tr("Thrust P, %1")
        .arg(units == UnitSystem::si ? QStringLiteral("kN") : plotUnit(Quantity::force, units));
}

// A temperature as a name writes it, with its unit.
QString temperatureText(double T, UnitSystem units) {
    return QStringLiteral("%1 %2").arg(inputText(toUnits(Quantity::temperature, units, T)),
                                       unitText(Quantity::temperature, units));
}

// A marked point with its name beside it.
void markPoint(QCustomPlot* plot, QCPAxisRect* rect, double x, double y, const QColor& colour,
               QCPScatterStyle::ScatterShape shape, const QString& name) {
    // A point with a non-finite coordinate gets neither mark nor name, so no label floats at an
    // undefined position.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    QCPGraph* mark = plot->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    mark->setName(name);
    mark->setLineStyle(QCPGraph::lsNone);
    mark->setScatterStyle(QCPScatterStyle(shape, colour, colour, 11));
    mark->setData({x}, {y});
    // The label's alignment and padding are left for turnNamesInwards, which sets them once the
    // axes are fitted.
    auto* label = new QCPItemText(plot);
    label->setClipAxisRect(rect);
    label->position->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    label->position->setCoords(x, y);
    label->setColor(colour);
    label->setText(name);
}

// A line through the points whose x and y are finite, cut at the others.
void drawCurve(QCPAxisRect* rect, const QVector<double>& x, const QVector<double>& y,
               const QColor& colour, const QString& name) {
    // t is each curve's parameter, its index within the run, so QCPCurve joins points in the given
    // order rather than sorted by x.
    QVector<double> t, cx, cy;
    // Each run of finite points becomes a curve of its own. For x = 1, NaN, 3, 4 there are two:
    // [1] and [3, 4].
    const auto flush = [&] {
        if (cx.isEmpty())
            return;
        auto* curve = new QCPCurve(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        curve->setName(name);
        curve->setPen(QPen(colour, 1.5));
        curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 5));
        curve->setData(t, cx, cy);
        t.clear();
        cx.clear();
        cy.clear();
    };
    for (int i = 0; i < x.size(); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            flush();
            continue;
        }
        t << t.size();
        cx << x[i];
        cy << y[i];
    }
    flush();
}

// A cross on every drawn point whose physical check found an error; none
// where there is no such point. Returns the crosses.
QCPGraph* crossNonPhysical(QCPAxisRect* rect, const QVector<double>& x, const QVector<double>& y,
                           const QVector<PointStatus>& status) {
    QVector<double> cx, cy;
    // status is read at the same index as x, so it must hold an entry per point, in the same
    // order.
    for (int i = 0; i < x.size(); ++i)
        if (status[i] == PointStatus::error && std::isfinite(x[i]) && std::isfinite(y[i])) {
            cx << x[i];
            cy << y[i];
        }
    if (cx.isEmpty())
        return nullptr;
    auto* plot = rect->parentPlot();
    QCPGraph* marks = plot->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    marks->setName(tr("no physical meaning"));
    marks->setLineStyle(QCPGraph::lsNone);
    marks->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCross, QPen(nonPhysicalColour, 2), Qt::NoBrush, 9));
    marks->setData(cx, cy);
    return marks;
}

QVector<PointStatus> statuses(const std::vector<MapPoint>& points) {
    QVector<PointStatus> out;
    for (const MapPoint& p : points)
        out << p.status;
    return out;
}

// The temperature of the first and the last matched point of the throttle
// line, written beside them; not at `marked`, which has a name of its own.
void nameEnds(QCustomPlot* plot, const std::vector<MapPoint>& line, const QVector<double>& x,
              const QVector<double>& y, QPointF marked, UnitSystem units) {
    // first and last are the indices of the outermost finite points; when none is finite, nothing
    // is named.
    int first = -1, last = -1;
    for (int i = 0; i < x.size(); ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return;
    // The tolerance is relative to b, so b = 0 needs an exact match. A NaN `marked` never matches,
    // and then both ends get their names.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
    // When only one point is finite, it is named once rather than twice.
    for (const int i : first == last ? QVector<int>{first} : QVector<int>{first, last}) {
        if (near(x[i], marked.x()) && near(y[i], marked.y()))
            continue;
        auto* label = new QCPItemText(plot);
        label->setClipAxisRect(plot->axisRect());
        label->position->setAxes(plot->xAxis, plot->yAxis);
        label->position->setCoords(x[i], y[i]);
        label->setColor(lineColour);
        // line is indexed by the same i as x and y, so the vectors must hold one entry per line
        // point. The temperature is written with no decimals.
        label->setText(
            tr("T_g %1 %2")
                .arg(toUnits(Quantity::temperature, units, line[std::size_t(i)].point.Tg), 0, 'f',
                     0)
                .arg(unitText(Quantity::temperature, units)));
    }
}

QString designName(const OffDesign& engine, bool operatingThere, UnitSystem units) {
    return (operatingThere ? tr("design and operating point, T_g %1") : tr("design point, T_g %1"))
        .arg(temperatureText(engine.designPoint().Tg, units));
}

// The operating point where it differs from the design point, whose mark
// then names both.
bool atDesign(const OperatingState* operating, const OffDesign& engine) {
    // The comparison is exact, so an operating point that differs from the design in its last
    // digit counts as elsewhere and gets its own mark.
    const OperatingPoint d = engine.designPoint();
    return operating && operating->matched && operating->cycle.H == d.H &&
           operating->cycle.Mp == d.Mp && operating->cycle.Tg == d.Tg;
}

bool sameFlight(const OperatingPoint& a, const OperatingPoint& b) {
    // Only altitude and Mach number count; Tg is ignored, since the throttle line varies it.
    return a.H == b.H && a.Mp == b.Mp;
}

// Every name beside a point turned towards the middle of its axes, so that
// it stays inside them.
void turnNamesInwards(QCustomPlot* plot) {
    // Only text items are turned; other item types are skipped.
    for (int i = 0; i < plot->itemCount(); ++i) {
        auto* label = qobject_cast<QCPItemText*>(plot->item(i));
        if (!label)
            continue;
        const QPointF at = label->position->coords();
        const QCPAxis* x = label->position->keyAxis();
        const QCPAxis* y = label->position->valueAxis();
        // Each half is judged against the current range centre, so this must run after fitAxes.
        // With x from 0 to 100, a name at 70 is right-aligned, padded 9 px on its right, and sits
        // left of its point.
        const bool left = at.x() > x->range().center();
        const bool below = at.y() > y->range().center();
        label->setPositionAlignment((left ? Qt::AlignRight : Qt::AlignLeft) |
                                    (below ? Qt::AlignTop : Qt::AlignBottom));
        label->setPadding(QMargins(left ? 0 : 9, below ? 7 : 0, left ? 9 : 0, below ? 0 : 7));
    }
}

} // namespace

FlightEnvelopePlot::FlightEnvelopePlot(QWidget* parent)
    : QCustomPlot(parent) {
    title = addTitle(this);
    // The default axis rect, now in row 1 under the title, becomes the thrust plot.
    thrust = axisRect();
    consumption = new QCPAxisRect(this);
    plotLayout()->addElement(2, 0, consumption);
    auto* margins = new QCPMarginGroup(this);
    thrust->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    // The shared margin group gives both rects the same left and right margins, so their Mach axes
    // line up in pixels.
    consumption->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    for (QCPAxisRect* rect : {thrust, consumption}) {
        rect->setRangeDrag(Qt::Horizontal | Qt::Vertical);
        rect->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    }
    // Both share the Mach numbers.
    QCPAxis* above = thrust->axis(QCPAxis::atBottom);
    QCPAxis* below = consumption->axis(QCPAxis::atBottom);
    // Each bottom axis's rangeChanged feeds the other's setRange, so dragging or zooming either
    // plot moves both Mach ranges.
    connect(above, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), below,
            QOverload<const QCPRange&>::of(&QCPAxis::setRange));
    connect(below, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), above,
            QOverload<const QCPRange&>::of(&QCPAxis::setRange));
    below->setLabel(tr("Flight Mach number"));
    labelAxes();
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);

    // The altitudes' names in a row of their own under both plots, as many
    // to a line as the width holds: inside the plot however many there are.
    legend->setVisible(true);
    // The legend is taken out of the thrust rect's inset and given its own row. simplify drops the
    // inset cell this leaves empty.
    thrust->insetLayout()->take(legend);
    thrust->insetLayout()->simplify();
    plotLayout()->addElement(3, 0, legend);
    // The near-zero stretch gives the legend row only its minimum height; the plots take the rest.
    plotLayout()->setRowStretchFactor(3, 0.001);
    legend->setBorderPen(Qt::NoPen);
    legend->setBrush(Qt::NoBrush);
    legend->setMargins(QMargins(6, 0, 6, 2));
    legend->setIconSize(22, 10);
    legend->setRowSpacing(0);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    legend->setFont(small);
    // Drawing with no maps gives the titled, labelled, empty axes.
    draw(nullptr);
}

void FlightEnvelopePlot::resizeEvent(QResizeEvent* event) {
    // The legend is rewrapped before the base class lays out the new size, so the new column count
    // applies in this same resize.
    fitLegend();
    QCustomPlot::resizeEvent(event);
}

// Columns of equal width, as many as fit across the plot.
void FlightEnvelopePlot::fitLegend() {
    // Cells of the legend's grid may be empty.
    int count = 0, widest = 1;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (QCPAbstractLegendItem* item = legend->item(i)) {
            ++count;
            widest = std::max(widest, item->minimumOuterSizeHint().width());
        }
    if (count == 0)
        return;
    const QMargins m = legend->margins();
    // Four pixels are kept spare. n columns need n·widest plus (n−1)·spacing, hence the division
    // below. For example, room 584, spacing 8 and widest 90 give 592 / 98 = 6 columns, clamped to
    // between 1 and the number of names.
    const int room = width() - m.left() - m.right() - 4;
    const int columns =
        std::clamp((room + legend->columnSpacing()) / (widest + legend->columnSpacing()), 1, count);
    // When nothing changed the method returns early, so a resize does not relayout an unchanged
    // legend.
    if (legend->wrap() == columns && legend->fillOrder() == QCPLayoutGrid::foColumnsFirst)
        return;
    legend->setWrap(columns);
    // The second argument rearranges the names already in the grid into the new order.
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    updateGeometry(); // the rows of names ask for more height, or less
}

// Room for both plots, and below them for every row of names.
QSize FlightEnvelopePlot::minimumSizeHint() const {
    // 420 × 300 pixels for the two rects, plus the legend's current height, which grows with its
    // rows.
    return {420, 300 + legend->minimumOuterSizeHint().height()};
}

void FlightEnvelopePlot::setUnits(UnitSystem newUnits) {
    units = newUnits;
    labelAxes();
}

void FlightEnvelopePlot::labelAxes() {
    thrust->axis(QCPAxis::atLeft)->setLabel(thrustLabel(units));
    consumption->axis(QCPAxis::atLeft)
        ->setLabel(tr("C_sp, %1").arg(plotUnit(Quantity::specificFuelConsumption, units)));
}

void FlightEnvelopePlot::draw(const OffDesignMaps* maps) {
    startDrawing(this);
    if (!maps) {
        title->setText(tr("Flight envelope"));
        replot();
        return;
    }
    const MapSpec& spec = maps->spec();
    title->setText(tr("Flight envelope at T_g = %1").arg(temperatureText(spec.envelopeTg, units)));
    // The crosses pair these entries index by index with envelope()'s statuses. Because of that,
    // each altitude's points are appended altitude after altitude, in Mach order.
    QVector<double> allMach, allP, allCud; // of every line, for the crosses
    QVector<double> mach;
    for (int k = 0; k < spec.mach.steps; ++k)
        mach << spec.mach.at(k);
    for (int a = 0; a < spec.altitudes.size(); ++a) {
        QVector<double> P, Cud;
        for (int k = 0; k < spec.mach.steps; ++k) {
            const MapPoint& p = maps->envelopeAt(a, k);
            P << thrustShown(p.P, units);
            Cud << toUnits(Quantity::specificFuelConsumption, units, p.Cud);
        }
        allMach << mach;
        allP << P;
        allCud << Cud;
        const QColor colour = familyColour(a, spec.altitudes.size());
        const QString name = tr("H = %1").arg(altitudeText(spec.altitudes[a], units));
        QCPGraph* g = addGraph(thrust->axis(QCPAxis::atBottom), thrust->axis(QCPAxis::atLeft));
        g->setName(name);
        g->setPen(QPen(colour, 1.5));
        g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
        // The true flag passes the keys as already sorted, so spec.mach.at(k) must rise with k.
        g->setData(mach, P, true);
        QCPGraph* c =
            addGraph(consumption->axis(QCPAxis::atBottom), consumption->axis(QCPAxis::atLeft));
        c->setName(name);
        c->setPen(QPen(colour, 1.5));
        c->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
        c->setData(mach, Cud, true);
        // Each altitude is named once in the legend, through its thrust line; the shared colour
        // ties the consumption line to it.
        c->removeFromLegend();
    }
    const QVector<PointStatus> status = statuses(maps->envelope());
    crossNonPhysical(thrust, allMach, allP, status);
    // The thrust plot's crosses keep their legend entry; the consumption plot's are removed, so
    // the entry appears once.
    if (QCPGraph* crosses = crossNonPhysical(consumption, allMach, allCud, status))
        crosses->removeFromLegend();
    // The set of names has just changed, so the columns are fitted again before the axes and the
    // replot.
    fitLegend();
    fitAxes(thrust);
    fitAxes(consumption);
    replot();
}

ThrottleLinePlot::ThrottleLinePlot(QWidget* parent)
    : QCustomPlot(parent) {
    title = addTitle(this);
    setUnits(UnitSystem::si);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    draw(nullptr, nullptr);
}

void ThrottleLinePlot::setUnits(UnitSystem newUnits) {
    units = newUnits;
    xAxis->setLabel(thrustLabel(units));
    yAxis->setLabel(tr("Specific fuel consumption C_sp, %1")
                        .arg(plotUnit(Quantity::specificFuelConsumption, units)));
}

void ThrottleLinePlot::draw(const OffDesignMaps* maps, const OperatingState* operating) {
    startDrawing(this);
    if (!maps) {
        title->setText(tr("Throttle line"));
        replot();
        return;
    }
    const MapSpec& spec = maps->spec();
    const QString temperatureUnit = unitText(Quantity::temperature, units);
    title->setText(tr("Throttle line at %1, T_g %2 to %3 %4")
                       .arg(flightText(spec.throttleAt, units),
                            inputText(toUnits(Quantity::temperature, units, spec.throttleTg.from)),
                            inputText(toUnits(Quantity::temperature, units, spec.throttleTg.to)),
                            temperatureUnit));
    const auto consumption = [this](double Cud) {
        return toUnits(Quantity::specificFuelConsumption, units, Cud);
    };
    QVector<double> P, Cud;
    for (const MapPoint& p : maps->throttle()) {
        P << thrustShown(p.P, units);
        Cud << consumption(p.Cud);
    }
    drawCurve(axisRect(), P, Cud, lineColour, tr("throttle line"));
    crossNonPhysical(axisRect(), P, Cud, statuses(maps->throttle()));
    const OffDesign& engine = maps->engine();
    const QPointF design(thrustShown(engine.design().cycle.P, units),
                         consumption(engine.design().cycle.Cud));
    // The design point lies on this line only when it is matched and flown at the line's altitude
    // and Mach number.
    const bool onLine =
        engine.design().matched && sameFlight(engine.designPoint(), spec.throttleAt);
    // When the design is off the line, a NaN point is passed, which matches no end, so both ends
    // keep their names.
    nameEnds(this, maps->throttle(), P, Cud, onLine ? design : QPointF(qQNaN(), qQNaN()), units);
    const bool both = atDesign(operating, engine);
    if (onLine)
        markPoint(this, axisRect(), design.x(), design.y(), designColour,
                  QCPScatterStyle::ssDiamond, designName(engine, both, units));
    // The braces build an OperatingPoint from the operating H and Mp, with 0 for Tg, which
    // sameFlight ignores. The operating point is marked only when it sits on this line and away
    // from the design.
    if (operating && operating->matched && !both &&
        sameFlight({operating->cycle.H, operating->cycle.Mp, 0}, spec.throttleAt))
        markPoint(this, axisRect(), thrustShown(operating->cycle.P, units),
                  consumption(operating->cycle.Cud), operatingColour, QCPScatterStyle::ssCircle,
                  tr("operating point"));
    // Axes are fitted before the names are turned, because turning reads the final ranges.
    fitAxes(axisRect());
    turnNamesInwards(this);
    replot();
}

OperatingLinePlot::OperatingLinePlot(QWidget* parent)
    : QCustomPlot(parent) {
    title = addTitle(this);
    setUnits(UnitSystem::si);
    yAxis->setLabel(tr("Compressor pressure ratio π_c"));
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    draw(nullptr, nullptr);
}

void OperatingLinePlot::setUnits(UnitSystem newUnits) {
    units = newUnits;
    xAxis->setLabel(tr("Corrected air flow G_a,corr, %1").arg(plotUnit(Quantity::massFlow, units)));
}

void OperatingLinePlot::draw(const OffDesignMaps* maps, const OperatingState* operating) {
    startDrawing(this);
    if (!maps) {
        title->setText(tr("Operating line"));
        replot();
        return;
    }
    const MapSpec& spec = maps->spec();
    title->setText(tr("Operating line on the compressor's map, throttled at %1")
                       .arg(flightText(spec.throttleAt, units)));
    const auto flow = [this](double Gvc) { return toUnits(Quantity::massFlow, units, Gvc); };
    QVector<double> Gvc, pik;
    for (const MapPoint& p : maps->throttle()) {
        Gvc << flow(p.Gvc);
        pik << p.pik;
    }
    drawCurve(axisRect(), Gvc, pik, lineColour, tr("operating line"));
    crossNonPhysical(axisRect(), Gvc, pik, statuses(maps->throttle()));
    const OffDesign& engine = maps->engine();
    // The design's corrected flow and pressure ratio, in the units of the axes.
    const QPointF design(flow(engine.design().Gvc), engine.design().cycle.pik);
    // The design's position is always passed as `marked`, so a line end there carries no second
    // name.
    nameEnds(this, maps->throttle(), Gvc, pik, design, units);
    const bool both = atDesign(operating, engine);
    if (engine.design().matched)
        markPoint(this, axisRect(), design.x(), design.y(), designColour,
                  QCPScatterStyle::ssDiamond, designName(engine, both, units));
    // Unlike the throttle plot, the operating point here is marked whatever its altitude and Mach
    // number, as long as it is matched and not at the design.
    if (operating && operating->matched && !both)
        markPoint(this, axisRect(), flow(operating->Gvc), operating->cycle.pik, operatingColour,
                  QCPScatterStyle::ssCircle, tr("operating point"));
    fitAxes(axisRect());
    turnNamesInwards(this);
    replot();
}
