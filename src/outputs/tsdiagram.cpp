#include "outputs/tsdiagram.h"

#include <algorithm>
#include <cmath>

namespace {

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// From a to b with the entropy and the logarithm of the temperature both
// linear along the way: the path of a process of constant exponent, which is
// the isobar of a heating at constant pressure and a straight line where
// either stays constant.
QVector<QPointF> path(const QPointF& a, const QPointF& b) {
    const bool curved = a.x() != b.x() && a.y() != b.y();
    const int n = curved ? 24 : 1;
    QVector<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        points << QPointF(a.x() + t * (b.x() - a.x()), a.y() * std::pow(b.y() / a.y(), t));
    }
    return points;
}

QPointF pointOf(const StationEntropy& st) {
    return QPointF(st.s, st.T);
}

} // namespace

QVector<QPointF> TsGuide::across(double sLow, double sHigh, int points) const {
    QVector<QPointF> out;
    out.reserve(points);
    for (int i = 0; i < points; ++i) {
        const double s = sLow + (sHigh - sLow) * i / std::max(1, points - 1);
        out << QPointF(s, through.y() * std::exp((s - through.x()) / gas.cp()));
    }
    return out;
}

void TsBounds::add(const QPointF& point) {
    if (!finite(point))
        return;
    if (empty) {
        sLow = sHigh = point.x();
        TLow = THigh = point.y();
        empty = false;
        return;
    }
    sLow = std::min(sLow, point.x());
    sHigh = std::max(sHigh, point.x());
    TLow = std::min(TLow, point.y());
    THigh = std::max(THigh, point.y());
}

void TsBounds::add(const TsBounds& other) {
    if (other.empty)
        return;
    add(QPointF(other.sLow, other.TLow));
    add(QPointF(other.sHigh, other.THigh));
}

TsBounds TsBounds::widened(double fraction) const {
    if (empty)
        return *this;
    const auto margin = [fraction](double low, double high) {
        const double span = high - low;
        if (span > 0)
            return span * fraction;
        return std::max(std::abs(low), 1.0) * fraction;
    };
    const double ds = margin(sLow, sHigh), dT = margin(TLow, THigh);
    TsBounds b = *this;
    b.sLow -= ds;
    b.sHigh += ds;
    b.TLow -= dT;
    b.THigh += dT;
    return b;
}

TsDiagram tsDiagram(const Engine& engine, const CalcState& s, const GasSettings& gas) {
    TsDiagram d;
    d.stations = stationEntropies(engine, s, gas);
    const QVector<StationEntropy>& st = d.stations;
    const int n = st.size();
    if (n == 0)
        return d;

    const auto line = [&d](TsLine::Kind kind, TsStation::Stream stream, QVector<QPointF> points) {
        for (const QPointF& p : points)
            if (!finite(p))
                return;
        d.lines << TsLine{kind, stream, std::move(points)};
    };

    // A station ends the stream when no process starts at it and no stream
    // merges from it.
    QVector<bool> continues(n, false);
    for (const StationEntropy& x : st) {
        if (x.from >= 0)
            continues[x.from] = true;
        if (x.joins >= 0)
            continues[x.joins] = true;
    }

    for (int i = 0; i < n; ++i) {
        const StationEntropy& x = st[i];
        d.bounds.add(pointOf(x));
        if (x.from >= 0) {
            const QPointF start = pointOf(st[x.from]);
            line(TsLine::process, x.row->stream, path(start, pointOf(x)));
            if (std::isfinite(x.idealT)) {
                const QPointF end(start.x(), x.idealT);
                line(TsLine::ideal, x.row->stream, {start, end});
                d.bounds.add(end);
            }
        }
        if (x.joins >= 0)
            line(TsLine::process, st[x.joins].row->stream, path(pointOf(st[x.joins]), pointOf(x)));
        if (i > 0 && !continues[i]) {
            // The jet expands to ambient pressure without loss, then gives its
            // heat away at that pressure until it is ambient air again.
            const QPointF exhaust(x.s, isentropicTemperature(x.constants(), x.T, x.p, s.pn));
            QVector<QPointF> closing;
            if (exhaust.y() != x.T)
                closing << pointOf(x);
            closing << path(exhaust, pointOf(st[0]));
            line(TsLine::closing, x.row->stream, closing);
            d.bounds.add(exhaust);
        }
    }

    d.guides << TsGuide{TsGuide::ambient, st[0].p, pointOf(st[0]), st[0].constants()};
    // The chamber: where the combustion gas is first heated.
    for (const StationEntropy& x : st)
        if (x.row->process == TsStation::Process::heating) {
            d.guides << TsGuide{TsGuide::chamber, x.p, pointOf(x), x.constants()};
            break;
        }
    return d;
}
