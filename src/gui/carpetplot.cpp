#include "gui/carpetplot.h"

#include "gui/studytext.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Colours of the lines of constant first and of constant second input.
const QColor familyColours[2] = {QColor(0, 70, 170), QColor(190, 40, 20)};

// The cross on a point without physical meaning: black, to stand out on the
// lines of either family.
const QColor nonPhysicalColour(0, 0, 0);

// At most this many lines per family are drawn, and this many labelled.
constexpr int maxLines = 50;
constexpr int maxLabels = 12;

} // namespace

// The names put on the lines while they are drawn.
struct CarpetPlot::LineNames {
    QVector<QCPItemText*> labels; // in the order in which they may stay
    bool at[2] = {false, false};  // at the start, at the end of lines
    int width = 0;                // px, of the widest
};

CarpetPlot::CarpetPlot(QWidget* parent)
    : QCustomPlot(parent) {
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    connect(this, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const int point = pointNear(event->position());
#else
        const int point = pointNear(event->localPos());
#endif
        if (point >= 0)
            emit pointClicked(point);
    });
}

void CarpetPlot::drawStudy(const StudyResults* shown, int x, int y, int selected) {
    clearStudy();
    results = shown;
    xq = x;
    yq = y;
    if (!results || xq < 0 || yq < 0) {
        replot();
        return;
    }
    xAxis->setLabel(quantityLabel(*results, xq, units));
    yAxis->setLabel(quantityLabel(*results, yq, units));

    LineNames names;
    if (results->spec().axes.size() == 1) {
        QVector<int> all(results->pointCount());
        std::iota(all.begin(), all.end(), 0);
        drawLine(all, 0, quantityLabel(*results, 0, units));
    } else {
        drawCarpet(names);
    }
    if (nonPhysical == NonPhysical::mark)
        markNonPhysical();
    if (selected >= 0 && !hidden(selected))
        markPoint(selected);
    fitAxes(names);
    if (!names.labels.isEmpty()) {
        replot(); // lays out the axes, so that pixel positions hold
        hideCrowdedNames(names.labels);
    }
    replot();
}

void CarpetPlot::clearStudy() {
    clearPlottables();
    clearItems();
    if (plotLayout()->rowCount() > 1)
        plotLayout()->remove(plotLayout()->element(0, 0)); // the legend
    plotLayout()->simplify();
}

std::pair<int, int> CarpetPlot::drawLine(const QVector<int>& points, int family,
                                         const QString& name) {
    const bool dots = results->pointCount() <= 2000;
    QVector<double> t, x, y;
    int first = -1, last = -1;
    // A curve for every run of finite points: the line is cut at the others.
    const auto flush = [&] {
        if (x.isEmpty())
            return;
        auto* curve = new QCPCurve(xAxis, yAxis);
        curve->setName(name);
        curve->setProperty("family", family);
        curve->setPen(QPen(familyColours[family], 1.5));
        if (dots)
            curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
        curve->setData(t, x, y);
        t.clear();
        x.clear();
        y.clear();
    };
    for (const int p : points) {
        const double px = quantity(*results, p, xq, units), py = quantity(*results, p, yq, units);
        if (!std::isfinite(px) || !std::isfinite(py) || hidden(p)) {
            flush();
            continue;
        }
        if (first < 0)
            first = p;
        last = p;
        t << t.size();
        x << px;
        y << py;
    }
    flush();
    return {first, last};
}

void CarpetPlot::nameLine(int point, int family, const QString& name, bool atStart, bool end,
                          LineNames& names) {
    names.at[atStart ? 0 : 1] = true;
    auto* label = new QCPItemText(this);
    label->setProperty("family", family);
    label->position->setCoords(quantity(*results, point, xq, units),
                               quantity(*results, point, yq, units));
    label->setPositionAlignment(atStart ? (Qt::AlignRight | Qt::AlignVCenter)
                                        : (Qt::AlignLeft | Qt::AlignVCenter));
    label->setPadding(QMargins(4, 0, 4, 0));
    label->setText(name);
    names.width = std::max(names.width, QFontMetrics(label->font()).horizontalAdvance(name) + 8);
    label->setColor(familyColours[family]);
    label->setProperty("end", end);
    names.labels << label;
}

void CarpetPlot::drawCarpet(LineNames& names) {
    const StudySpec& spec = results->spec();
    const int n[2] = {spec.axes[0].steps, spec.axes[1].steps};
    // A family whose input is on an axis would be straight lines over
    // one another's points; it is left out unless nothing else is drawn.
    bool drawn[2] = {xq != 0 && yq != 0, xq != 1 && yq != 1};
    if (!drawn[0] && !drawn[1])
        drawn[0] = drawn[1] = true;
    for (int family = 0; family < 2; ++family) {
        if (!drawn[family])
            continue;
        const int lines = n[family], along = n[1 - family];
        const int every = (lines + maxLines - 1) / maxLines;
        const QString symbol =
            symbolText(spec.engine->inputs[std::size_t(spec.axes[family].input)].caption);
        QVector<int> chosen; // every `every`-th line, and the last
        for (int line = 0; line < lines; line += every)
            chosen << line;
        if (chosen.last() != lines - 1)
            chosen << lines - 1;
        const int labelEvery = (chosen.size() + maxLabels - 1) / maxLabels;
        for (int k = 0; k < chosen.size(); ++k) {
            const int line = chosen[k];
            QVector<int> points(along);
            for (int s = 0; s < along; ++s)
                points[s] = family == 0 ? line * n[1] + s : s * n[1] + line;
            const QString name = QStringLiteral("%1 = %2").arg(
                symbol, QString::number(toUnits(quantityKind(*results, family), units,
                                                spec.axes[family].at(line)),
                                        'g', 6));
            const auto [first, last] = drawLine(points, family, name);
            const bool labelled = k % labelEvery == 0 || k + 1 == chosen.size();
            if (!labelled || first < 0)
                continue;
            // Lines of constant first input are named at their end; of constant
            // second input at their start when both are drawn, so that the two
            // sets of names do not meet.
            const bool atStart = family == 1 && drawn[0];
            const bool end = k == 0 || k + 1 == chosen.size();
            nameLine(atStart ? first : last, family, name, atStart, end, names);
        }
    }
    QStringList legend;
    for (int family = 0; family < 2; ++family)
        if (drawn[family])
            legend << tr("%1: lines of constant %2")
                          .arg(family == 0 ? tr("blue") : tr("red"),
                               symbolText(spec.engine->inputs[std::size_t(spec.axes[family].input)]
                                              .caption));
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, new QCPTextElement(this, legend.join(QStringLiteral("; "))));
}

void CarpetPlot::markPoint(int point) {
    auto* mark = new QCPCurve(xAxis, yAxis);
    mark->setName(QStringLiteral("selected point"));
    mark->setProperty("family", -1);
    mark->setPen(Qt::NoPen);
    mark->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 2), Qt::NoBrush, 11));
    mark->setData({0}, {quantity(*results, point, xq, units)},
                  {quantity(*results, point, yq, units)});
}

bool CarpetPlot::hidden(int point) const {
    return nonPhysical == NonPhysical::hide && results->status(point) == PointStatus::error;
}

// A cross on every drawn point with an error finding.
void CarpetPlot::markNonPhysical() {
    QVector<double> t, x, y;
    for (int p = 0; p < results->pointCount(); ++p) {
        const double px = quantity(*results, p, xq, units), py = quantity(*results, p, yq, units);
        if (results->status(p) != PointStatus::error || !std::isfinite(px) || !std::isfinite(py))
            continue;
        t << t.size();
        x << px;
        y << py;
    }
    if (x.isEmpty())
        return;
    auto* marks = new QCPCurve(xAxis, yAxis);
    marks->setName(tr("no physical meaning"));
    marks->setProperty("family", -2);
    marks->setPen(Qt::NoPen);
    marks->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCross, QPen(nonPhysicalColour, 2), Qt::NoBrush, 9));
    marks->setData(t, x, y);
}

// Room inside the axes for the line names.
void CarpetPlot::fitAxes(const LineNames& names) {
    rescaleAxes();
    const QCPRange x = xAxis->range();
    const int inner = std::max(200, width() - 100); // px, less the axis labels
    const double perPixel = x.size() / std::max(50, inner - 2 * names.width);
    const double room = names.width * perPixel, margin = 0.03 * x.size();
    xAxis->setRange(x.lower - (names.at[0] ? room : margin),
                    x.upper + (names.at[1] ? room : margin));
    yAxis->scaleRange(1.1, yAxis->range().center());
}

// Where lines crowd, a name that would cover another is left out; the first
// and last line of each family keep theirs.
void CarpetPlot::hideCrowdedNames(QVector<QCPItemText*> labels) {
    std::stable_partition(labels.begin(), labels.end(),
                          [](QCPItemText* l) { return l->property("end").toBool(); });
    QVector<QRectF> taken;
    for (QCPItemText* label : labels) {
        const QFontMetricsF metrics(label->font());
        const QSizeF size(metrics.horizontalAdvance(label->text()) + 8, metrics.height());
        const QPointF at = label->position->pixelPosition();
        const bool right = label->positionAlignment() & Qt::AlignRight;
        const QRectF box(
            QPointF(right ? at.x() - size.width() : at.x(), at.y() - size.height() / 2), size);
        const bool free = std::none_of(taken.begin(), taken.end(),
                                       [&box](const QRectF& r) { return r.intersects(box); });
        label->setVisible(free);
        if (free)
            taken << box;
    }
}

int CarpetPlot::pointNear(const QPointF& pixel) const {
    if (!results || xq < 0 || yq < 0)
        return -1;
    int best = -1;
    double bestDistance = 12 * 12; // px², how near a click must come
    for (int p = 0; p < results->pointCount(); ++p) {
        const double x = quantity(*results, p, xq, units), y = quantity(*results, p, yq, units);
        if (!std::isfinite(x) || !std::isfinite(y) || hidden(p))
            continue;
        const double dx = xAxis->coordToPixel(x) - pixel.x();
        const double dy = yAxis->coordToPixel(y) - pixel.y();
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = p;
        }
    }
    return best;
}
