/*
 * A QCustomPlot that draws temperature-entropy diagrams. Each Diagram adds its process, ideal and
 * closing lines, one scatter of all stations plus a second scatter for the bypass stream, and a
 * label per station; the first diagram also adds constant-pressure guide lines. Points stay in SI,
 * and setUnits changes only the axis captions and tickers. Before each replot, fitAxes fits the
 * ranges to the accumulated bounds unless the user has dragged or zoomed. After layout,
 * followLayout redraws the guides across the visible entropy range, then placeLabels places the
 * station labels and the guide names in pixels so they avoid one another, the points and the drawn
 * lines. reset runs at the start of both setDiagrams and clearDiagrams.
 */
#include "gui/tsplot.h"

#include "gui/scaledticker.h"
#include "gui/windowtr.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

const QColor TsPlot::coreColour = QColor(29, 79, 145);
const QColor TsPlot::bypassColour = QColor(208, 112, 10);

namespace {

const QColor guideColour(150, 150, 150);
// Behind a label, so that a line under it does not strike it through.
const QColor labelBackground(255, 255, 255, 190);
constexpr double markerSize = 6;  // px
constexpr double markerClear = 5; // px around a point that a label keeps clear of
// Used two ways: as the least padding share in fitAxes, and as the span share added per side when
// the plot is too small for pixel padding.
constexpr double margin = 0.08;   // of the points' span, on every side of the axes
constexpr double labelGap = 4;    // px between a point and its label
// Also the cost that placeLabels charges for each sampled line pixel under a label.
constexpr double lineStep = 4;    // px between the points of a line that labels avoid

// Area of the intersection, 0 when the rectangles are disjoint or only touch. Example: two 10 by
// 10 squares, one shifted 5 px right, overlap 5 x 10 = 50.
double overlap(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.isEmpty() ? 0 : both.width() * both.height();
}

// A share of a font's size, given in points or (drawn for a page) in pixels.
QFont scaledFont(QFont font, double share) {
    // QFont gives a point size of -1 when its size was set in pixels, hence the branch. A pixel
    // size is rounded and kept at least 1; for example, 11 px at 0.85 becomes 9.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * share);
    else
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * share)));
    return font;
}

} // namespace

TsPlot::TsPlot(QWidget* parent)
    : QCustomPlot(parent) {
    // Only curves added explicitly reach the legend; addDiagram adds at most one per diagram.
    setAutoAddPlottableToLegend(false);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTickLabelFont(font());
        axis->setLabelFont(font());
        // A drag or zoom leaves the axes where the user put them.
        connect(axis, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), this, [this] {
            // fitAxes sets `fitting` while it changes the ranges itself. Without this check the
            // first automatic fit would count as a user move and freeze the axes.
            if (!fitting)
                userMoved = true;
        });
    }
    setUnits(UnitSystem::si);
    legend->setFont(font());
    legend->setVisible(false);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    // Refitting before every replot means a resize refits too, until the user moves the axes.
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        if (!userMoved)
            fitAxes();
    });
    // followLayout needs the final axis rect and ranges to turn coordinates into pixels, which
    // afterLayout provides.
    connect(this, &QCustomPlot::afterLayout, this, &TsPlot::followLayout);
    // Starts with no hint, so the first replot shows the default empty ranges.
    clearDiagrams(QString());
}

void TsPlot::setUnits(UnitSystem units) {
    shownUnits = units;
    if (units == UnitSystem::si) {
        xAxis->setLabel(windowTr("Specific entropy s, J/(kg·K)"));
        yAxis->setLabel(windowTr("Temperature T, K"));
        // Fresh plain tickers replace any ScaledTicker left from another unit system.
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    } else {
        // A space in the entropy unit text becomes a middle dot (U+00B7), matching the SI caption.
        xAxis->setLabel(windowTr("Specific entropy s, %1")
                            .arg(unitText(Quantity::specificEntropy, units)
                                     .replace(QLatin1Char(' '), QChar(0x00B7))));
        yAxis->setLabel(windowTr("Temperature T, %1").arg(unitText(Quantity::temperature, units)));
        // The points stay in SI; the ticks read in the units.
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>(
            new ScaledTicker(toUnits(Quantity::specificEntropy, units, 1))));
        yAxis->setTicker(QSharedPointer<QCPAxisTicker>(
            new ScaledTicker(toUnits(Quantity::temperature, units, 1))));
    }
    // Redraws at once so the new captions and ticks show.
    replot();
}

QCPCurve* TsPlot::addLine(const QVector<QPointF>& points, const QPen& pen) {
    // QCPCurve keeps the points in their given order rather than sorting them by s, so a line that
    // turns back in entropy still draws as one path.
    auto* curve = new QCPCurve(xAxis, yAxis);
    QVector<double> s, T;
    for (const QPointF& p : points) {
        s << p.x();
        T << p.y();
    }
    curve->setData(s, T);
    curve->setPen(pen);
    return curve;
}

void TsPlot::reset() {
    // Items and plottables are deleted by the plot, so the vectors below would hold dangling
    // pointers if they were not cleared too.
    clearPlottables();
    clearItems();
    legend->setVisible(false);
    stationCurves.clear();
    lineCurves.clear();
    guides.clear();
    labels.clear();
    bounds = TsBounds();
    // Clearing userMoved lets the next replot fit the axes to the new content.
    userMoved = false;
}

void TsPlot::clearDiagrams(const QString& hintText) {
    reset();
    // An empty hint leaves the plot blank. Otherwise the text sits at the centre of the axis rect,
    // in ratio coordinates.
    if (!hintText.isEmpty()) {
        auto* hint = new QCPItemText(this);
        hint->position->setType(QCPItemPosition::ptAxisRectRatio);
        hint->position->setCoords(0.5, 0.5);
        hint->setText(hintText);
        hint->setFont(font());
        hint->setColor(guideColour);
    }
    replot();
}

void TsPlot::setDiagrams(const QVector<Diagram>& diagrams) {
    reset();
    // Only diagram 0 gets guides. Bounds collect over all diagrams, so the fit covers every one.
    for (int i = 0; i < diagrams.size(); ++i) {
        addDiagram(diagrams[i], i == 0);
        bounds.add(diagrams[i].diagram.bounds);
    }
    // The legend shows only when some diagram had a name and so added a curve.
    legend->setVisible(legend->itemCount() > 0);
    replot();
}

void TsPlot::addDiagram(const Diagram& d, bool withGuides) {
    const auto colourOf = [&d](TsStation::Stream stream) {
        return stream == TsStation::Stream::bypass ? d.bypass : d.core;
    };

    if (withGuides)
        for (const TsGuide& g : d.diagram.guides) {
            // The curve starts empty; followLayout fills it for the visible entropy range.
            QCPCurve* curve = addLine({}, QPen(guideColour, 1));
            auto* label = new QCPItemText(this);
            // In SI the pressure is shown in kPa with one decimal, e.g. 101325 Pa gives "ambient
            // 101.3 kPa". Other systems show two decimals followed by the unit text.
            if (shownUnits == UnitSystem::si)
                label->setText((g.which == TsGuide::ambient ? windowTr("ambient %1 kPa")
                                                            : windowTr("chamber %1 kPa"))
                                   .arg(g.p / 1000, 0, 'f', 1));
            else
                label->setText((g.which == TsGuide::ambient ? windowTr("ambient %1 %2")
                                                            : windowTr("chamber %1 %2"))
                                   .arg(toUnits(Quantity::pressure, shownUnits, g.p), 0, 'f', 2)
                                   .arg(unitText(Quantity::pressure, shownUnits)));
            label->setFont(scaledFont(font(), 0.85));
            label->setColor(guideColour.darker(130));
            label->setBrush(labelBackground);
            label->setPadding(QMargins());
            // placeGuideLabel sets the absolute pixel position and rotation later and decides
            // visibility.
            label->position->setType(QCPItemPosition::ptAbsolute);
            label->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
            guides << Guide{g, curve, label};
        }

    // Only the first core process line of a named diagram enters the legend, under the diagram's
    // name.
    bool named = false;
    for (const TsLine& line : d.diagram.lines) {
        QPen pen(colourOf(line.stream));
        // Width and dash style tell the three line kinds apart; colour tells the streams apart.
        switch (line.kind) {
        case TsLine::process:
            pen.setWidthF(2);
            break;
        case TsLine::ideal:
            pen.setWidthF(1.2);
            pen.setStyle(Qt::DashLine);
            break;
        case TsLine::closing:
            pen.setWidthF(1.5);
            pen.setStyle(Qt::DotLine);
            break;
        }
        QCPCurve* curve = addLine(line.points, pen);
        lineCurves << curve;
        if (!d.name.isEmpty() && !named && line.kind == TsLine::process &&
            line.stream == TsStation::Stream::core) {
            curve->setName(d.name);
            curve->addToLegend();
            named = true;
        }
    }

    // The points last, over the lines; all stations in order, the bypass
    // stream's again in its own colour.
    QVector<QPointF> all, bypass;
    for (const StationEntropy& st : d.diagram.stations) {
        all << QPointF(st.s, st.T);
        if (st.row->stream == TsStation::Stream::bypass)
            bypass << QPointF(st.s, st.T);
    }
    // The NoPen and lsNone settings leave only disc markers. Only this all-stations curve goes
    // into stationCurves; the bypass overlay is not tracked, since its points are already in
    // `all`.
    QCPCurve* points = addLine(all, Qt::NoPen);
    points->setName(QStringLiteral("stations"));
    points->setLineStyle(QCPCurve::lsNone);
    points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, d.core, markerSize));
    stationCurves << points;
    if (!bypass.isEmpty()) {
        QCPCurve* bypassPoints = addLine(bypass, Qt::NoPen);
        bypassPoints->setLineStyle(QCPCurve::lsNone);
        bypassPoints->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssDisc, d.bypass, markerSize));
    }

    const QFont labelFont = scaledFont(font(), 0.9);
    // Labels pair with stations by index, and any surplus in either list is ignored. A station
    // with a non-finite s or T gets no label, so `labels` can be shorter than the station list.
    for (int i = 0; i < d.labels.size() && i < d.diagram.stations.size(); ++i) {
        const StationEntropy& st = d.diagram.stations[i];
        if (!std::isfinite(st.s) || !std::isfinite(st.T))
            continue;
        auto* label = new QCPItemText(this);
        label->setText(d.labels[i]);
        label->setFont(labelFont);
        label->setColor(colourOf(st.row->stream).darker(130));
        label->setBrush(labelBackground);
        label->setPadding(QMargins());
        label->position->setType(QCPItemPosition::ptAbsolute);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* leader = new QCPItemLine(this);
        leader->setPen(QPen(colourOf(st.row->stream).lighter(130), 0.8));
        leader->start->setType(QCPItemPosition::ptAbsolute);
        leader->end->setType(QCPItemPosition::ptAbsolute);
        // The leader stays hidden unless placeLabels moves the label beyond the nearest ring.
        leader->setVisible(false);
        labels << Label{label, leader, QPointF(st.s, st.T)};
    }
}

void TsPlot::fitToPoints() {
    // Clearing userMoved makes the beforeReplot handler refit during this replot.
    userMoved = false;
    replot();
}

void TsPlot::fitAxes() {
    fitting = true;
    if (bounds.empty) {
        // Default ranges for an empty plot.
        xAxis->setRange(-200, 1400);
        yAxis->setRange(200, 1800);
        fitting = false;
        return;
    }
    // The axes' room at the plot's size, as the replot will lay it out.
    setViewport(rect());
    plotLayout()->update(QCPLayoutElement::upPreparation);
    plotLayout()->update(QCPLayoutElement::upMargins);
    plotLayout()->update(QCPLayoutElement::upLayout);
    const QRect area = axisRect()->rect();
    // A range over [low, high] with `pad` pixels of `length` to spare at
    // either end, or a fraction of the span where the plot is too small.
    const auto fit = [](QCPAxis* axis, double low, double high, int length, double pad) {
        // A zero span is widened. Example: if every point has s = 1000, span = 200; if low is 0,
        // span = 0.2.
        const double span = high - low > 0 ? high - low : std::max(std::abs(low), 1.0) * 0.2;
        const double centre = (low + high) / 2;
        const double inner = length - 2 * pad;
        // Example: length 500, pad 60 gives inner 380 > 250, so the data span fills 380 px with 60
        // px to spare at each end. With pad 200, inner is 100 (< 250), and the span plus 8% per
        // side fills all 500 px.
        const double perPixel =
            inner > length / 2.0 ? span / inner : span * (1 + 2 * margin) / std::max(length, 1);
        axis->setRange(centre - perPixel * length / 2, centre + perPixel * length / 2);
    };
    // Room beside the outermost points for a label of the widest name.
    double widest = 0;
    for (const Label& l : labels)
        widest = std::max(widest, QFontMetricsF(l.item->font()).size(0, l.item->text()).width());
    const QFontMetricsF metrics(font());
    // x padding is the widest label plus two gaps, clamped to 8-20% of the width. Example: width
    // 600 and a 40 px label give 48, inside the range [48, 120].
    fit(xAxis, bounds.sLow, bounds.sHigh, area.width(),
        std::clamp(widest + 2 * labelGap, margin * area.width(), 0.2 * area.width()));
    // y padding is at least one line of the plot's font plus a gap, so a label above or below the
    // outermost point fits.
    fit(yAxis, bounds.TLow, bounds.THigh, area.height(),
        std::max(metrics.height() + labelGap, margin * area.height()));
    fitting = false;
}

QVector<QPointF> TsPlot::stationPoints(int d) const {
    QVector<QPointF> points;
    // An out-of-range diagram index yields an empty list. The returned points are in SI.
    if (d < 0 || d >= stationCurves.size())
        return points;
    for (const QCPCurveData& p : *stationCurves[d]->data())
        points << QPointF(p.key, p.value);
    return points;
}

QVector<QRectF> TsPlot::labelRects() const {
    QVector<QRectF> rects;
    for (const Label& l : labels) {
        const QFontMetricsF metrics(l.item->font());
        // Labels have zero padding, so the text size alone gives each label's pixel box from its
        // top-left anchor.
        rects << QRectF(l.item->position->pixelPosition(), metrics.size(0, l.item->text()));
    }
    return rects;
}

QStringList TsPlot::guideNames() const {
    QStringList names;
    // Guide names that placeGuideLabel could not fit stay hidden and are left out.
    for (const Guide& g : guides)
        if (g.label->visible())
            names << g.label->text();
    return names;
}

void TsPlot::followLayout() {
    const QCPRange s = xAxis->range();
    for (Guide& g : guides) {
        // Recomputed for the current s range on every layout, so dragging or zooming extends the
        // guides to the new edges.
        const QVector<QPointF> points = g.guide.across(s.lower, s.upper);
        QVector<double> ss, TT;
        for (const QPointF& p : points) {
            ss << p.x();
            TT << p.y();
        }
        g.curve->setData(ss, TT);
    }
    placeLabels();
}

// Each station's label takes the first place beside its point that covers no
// other label or point and stays inside the axes; where none does, the place
// that covers least. The guides' names then find a free place along their
// lines, or stay hidden.
void TsPlot::placeLabels() {
    const QRectF area = axisRect()->rect();
    QVector<QRectF> taken;
    // Each finite station pixel reserves a 10 by 10 square (markerClear on each side) that labels
    // avoid.
    for (const QCPCurve* curve : stationCurves)
        for (const QCPCurveData& p : *curve->data()) {
            const QPointF at(xAxis->coordToPixel(p.key), yAxis->coordToPixel(p.value));
            if (std::isfinite(at.x()) && std::isfinite(at.y()))
                taken << QRectF(at - QPointF(markerClear, markerClear),
                                QSizeF(2 * markerClear, 2 * markerClear));
        }
    const QVector<QPointF> lines = linePixels();
    // Covering a label or point costs its area, standing outside the axes
    // twice that, and a line under the label a little per pixel.
    const auto cost = [&](const QRectF& r) {
        double c = 0;
        for (const QRectF& t : taken)
            c += overlap(r, t);
        for (const QPointF& p : lines)
            if (r.contains(p))
                c += lineStep;
        return c + 2 * (r.width() * r.height() - overlap(r, area));
    };

    for (const Label& l : labels) {
        const QPointF at(xAxis->coordToPixel(l.at.x()), yAxis->coordToPixel(l.at.y()));
        const QSizeF size = QFontMetricsF(l.item->font()).size(0, l.item->text());
        const double w = size.width(), h = size.height();
        QRectF best;
        double bestCost = HUGE_VAL, bestGap = labelGap;
        // Tries three rings (4, 12 and 24 px), eight spots each, in the listed order. Search stops
        // at the first zero-cost spot; otherwise the lowest cost wins, and on a tie the earlier
        // spot wins because the comparison is strict.
        for (const double gap : {labelGap, 3 * labelGap, 6 * labelGap}) {
            const QPointF corners[] = {
                {at.x() + gap, at.y() - h / 2},           // right
                {at.x() - gap - w, at.y() - h / 2},       // left
                {at.x() + gap / 2, at.y() - gap - h},     // above right
                {at.x() + gap / 2, at.y() + gap},         // below right
                {at.x() - gap / 2 - w, at.y() - gap - h}, // above left
                {at.x() - gap / 2 - w, at.y() + gap},     // below left
                {at.x() - w / 2, at.y() - gap - h},       // above
                {at.x() - w / 2, at.y() + gap},           // below
            };
            for (const QPointF& corner : corners) {
                const QRectF r(corner, size);
                const double c = cost(r);
                if (c < bestCost) {
                    bestCost = c;
                    best = r;
                    bestGap = gap;
                }
                if (c == 0)
                    break;
            }
            if (bestCost == 0)
                break;
        }
        l.item->position->setCoords(best.topLeft());
        // Each placed label joins `taken`, so labels placed earlier take priority over later ones.
        taken << best;
        // A label off its point is tied to it by a thin line.
        l.leader->setVisible(bestGap > labelGap);
        if (bestGap > labelGap) {
            const QPointF end(std::clamp(at.x(), best.left(), best.right()),
                              std::clamp(at.y(), best.top(), best.bottom()));
            l.leader->start->setCoords(at);
            l.leader->end->setCoords(end);
        }
    }

    QVector<QPolygonF> shapes;
    // Turned into polygons so the rotated guide-name boxes can be tested against them.
    for (const QRectF& t : taken)
        shapes << QPolygonF(t);
    for (Guide& g : guides)
        placeGuideLabel(g, lines, shapes);
}

// Samples each segment about every 4 px, capped at 400 steps; a 100 px segment gives int(25) + 1 =
// 26 samples. Each curve's first point is included once.
QVector<QPointF> TsPlot::linePixels() const {
    QVector<QPointF> out;
    for (const QCPCurve* curve : lineCurves) {
        QPointF last;
        bool first = true;
        for (const QCPCurveData& d : *curve->data()) {
            const QPointF p(xAxis->coordToPixel(d.key), yAxis->coordToPixel(d.value));
            if (!first) {
                const double length = std::hypot(p.x() - last.x(), p.y() - last.y());
                const int steps = std::min(400, int(length / lineStep) + 1);
                for (int k = 1; k <= steps; ++k)
                    out << last + (p - last) * (double(k) / steps);
            } else {
                out << p;
            }
            last = p;
            first = false;
        }
    }
    return out;
}

// Along the visible part of the line from its right end leftwards, the name
// written along the line, just above it and ending at a point of it, or just
// below.
void TsPlot::placeGuideLabel(Guide& g, const QVector<QPointF>& lines, QVector<QPolygonF>& taken) {
    const QRectF area = axisRect()->rect();
    // Padding of 1 px above and below and 3 px on the right, added to the text size below.
    const QMargins padding(0, 1, 3, 1);
    const QSizeF size = QFontMetricsF(g.label->font()).size(0, g.label->text()) +
                        QSizeF(padding.left() + padding.right(), padding.top() + padding.bottom());
    const QCPRange s = xAxis->range(), T = yAxis->range();
    const TsGuide& guide = g.guide;
    // The guide is an isobar of the gas: T = T0·exp((s − s0)/cp) through `through`. sAt inverts
    // this relation and pixel applies it.
    const double cp = guide.gas.cp();
    const auto sAt = [&](double temperature) {
        return guide.through.x() + cp * std::log(temperature / guide.through.y());
    };
    const auto pixel = [&](double entropy) {
        return QPointF(
            xAxis->coordToPixel(entropy),
            yAxis->coordToPixel(guide.through.y() * std::exp((entropy - guide.through.x()) / cp)));
    };
    // The visible s interval is narrowed to where the isobar's T lies inside the T axis range. If
    // the interval is empty or non-finite, the name stays hidden.
    const double sFrom = std::max(s.lower, sAt(T.lower));
    const double sTo = std::min(s.upper, sAt(T.upper));
    g.label->setVisible(false);
    if (!std::isfinite(sFrom) || !std::isfinite(sTo) || sTo <= sFrom)
        return;
    g.label->setPadding(padding);
    // The first free place clear of the cycle's lines, else the first free one.
    struct Place {
        QPointF at;
        double angle;
        bool above;
        QPolygonF box;
    };
    std::optional<Place> fallback;
    const auto take = [&](const Place& place) {
        g.label->setRotation(place.angle);
        g.label->setPositionAlignment(Qt::AlignRight |
                                      (place.above ? Qt::AlignBottom : Qt::AlignTop));
        g.label->position->setCoords(place.at);
        g.label->setVisible(true);
        taken << place.box;
    };
    // 24 positions step leftwards from sTo by (sTo − sFrom)/24; the last one stops one step short
    // of sFrom.
    constexpr int tries = 24;
    for (int k = 0; k < tries; ++k) {
        const double at = sTo - (sTo - sFrom) * k / tries;
        const QPointF p = pixel(at);
        const QPointF ahead = pixel(at + 0.01 * s.size());
        // The direction to a point 1% of the visible s span further on gives the on-screen angle
        // in degrees. Screen y grows downward, so a rising isobar gives a negative angle.
        const double angle = qRadiansToDegrees(std::atan2(ahead.y() - p.y(), ahead.x() - p.x()));
        QTransform along;
        along.translate(p.x(), p.y());
        along.rotate(angle);
        const QTransform back = along.inverted();
        for (const bool above : {true, false}) {
            // In the line's frame the box ends at the point (right edge at x = 0). Above spans y
            // from −h to 0, below from 0 to h.
            const QRectF local(QPointF(-size.width(), above ? -size.height() : 0), size);
            const QPolygonF box = along.map(QPolygonF(local));
            // A place is free only if its bounding rect lies inside the axes and its box meets no
            // taken polygon.
            bool free = area.contains(box.boundingRect());
            for (const QPolygonF& t : taken)
                free = free && !box.intersects(t);
            if (!free)
                continue;
            const Place place{p, angle, above, box};
            // Line pixels are mapped back into the label's frame, so the test follows the rotated
            // box rather than its bounding rect.
            const bool clear = std::none_of(lines.begin(), lines.end(), [&](const QPointF& l) {
                return local.contains(back.map(l));
            });
            if (clear) {
                take(place);
                return;
            }
            // Keeps the first free place that still covers a line in case no clear place turns up.
            if (!fallback)
                fallback = place;
        }
    }
    // With no free place at all, the name stays hidden and reserves nothing.
    if (fallback)
        take(*fallback);
}
