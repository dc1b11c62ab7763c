/*
 * Reads a compressor map through a MapGrid over speed and R-line, interpolating flow, pressure
 * ratio and efficiency with their derivatives, and marks which side of the map a point lies on.
 * The surge line is the R-line surgeRline. From it come the surge pressure ratio at a speed, the
 * speed at which the surge line passes a given flow (found by bracketing and TOMS 748), and a
 * surge margin at constant flow. offMapText puts a point's sides into words.
 */
#include "cycle/maps/compressormap.h"

#include <QCoreApplication>
#include <QStringList>

#include <boost/math/tools/toms748_solve.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

namespace maps {

QString offMapText(const CompressorPoint& p) {
    QStringList parts;
    if (p.speedSide == AxisSide::below)
        parts << QCoreApplication::translate("maps", "speed below the lowest speed line");
    else if (p.speedSide == AxisSide::above)
        parts << QCoreApplication::translate("maps", "speed above the highest speed line");
    if (p.lineSide == AxisSide::below)
        parts << QCoreApplication::translate("maps", "beyond the surge line");
    else if (p.lineSide == AxisSide::above)
        parts << QCoreApplication::translate("maps", "beyond the last R-line (choke)");
    // An empty list joins to an empty string, which is the result for a point on the map.
    return parts.join(QStringLiteral("; "));
}

CompressorMap::CompressorMap(Tables tables)
    : t_(std::move(tables))
    , grid_(t_.speeds, t_.rlines) {}

CompressorPoint CompressorMap::at(double nc, double rline) const {
    // Each axis's weights are computed once and then applied to all three tables.
    const AxisWeights a = grid_.weights(0, nc);
    const AxisWeights b = grid_.weights(1, rline);
    const int n = static_cast<int>(t_.rlines.size());
    const MapGrid::Value wc = MapGrid::apply(a, b, t_.wc, n);
    const MapGrid::Value pr = MapGrid::apply(a, b, t_.pr, n);
    const MapGrid::Value eff = MapGrid::apply(a, b, t_.eff, n);
    CompressorPoint p;
    p.wc = wc.value;
    p.dWcdN = wc.dFirst;
    p.dWcdR = wc.dSecond;
    p.pr = pr.value;
    p.dPRdN = pr.dFirst;
    p.dPRdR = pr.dSecond;
    p.eff = eff.value;
    p.dEffdN = eff.dFirst;
    p.dEffdR = eff.dSecond;
    p.speedSide = a.side;
    // An explicit surge line above the lowest R-line bounds the map too.
    p.lineSide = rline < t_.surgeRline ? AxisSide::below : b.side;
    return p;
}

CompressorMap::SurgePoint CompressorMap::surge(double nc) const {
    const CompressorPoint p = at(nc, t_.surgeRline);
    return {p.pr, p.wc};
}

double CompressorMap::surgeSpeedAt(double wc) const {
    // The surge line's flow rises with speed: bracket the flow, then TOMS 748.
    const auto f = [&](double n) { return surge(n).wc - wc; };
    double low = t_.speeds.front(), high = t_.speeds.back();
    const double span = high - low;
    // Each end moves out by the map's full speed span, up to 60 times, until f(low) <= 0 <=
    // f(high). Beyond the speed lines the map is extrapolated along its end slopes.
    for (int i = 0; i < 60 && f(low) > 0; ++i)
        low -= span;
    for (int i = 0; i < 60 && f(high) < 0; ++i)
        high += span;
    std::uintmax_t iterations = 100;
    try {
        const std::pair<double, double> r = boost::math::tools::toms748_solve(
            f, low, high, boost::math::tools::eps_tolerance<double>(50), iterations);
        // The midpoint of the final bracket, which is found to about 50 bits.
        return r.first + (r.second - r.first) / 2;
    } catch (const std::exception&) {
        // Any exception from the solver gives NaN, and NaN then carries into surgeMargin.
        return std::nan("");
    }
}

double CompressorMap::surgeMargin(double nc, double rline) const {
    const CompressorPoint p = at(nc, rline);
    // Example: a point at pressure ratio 2.0 whose flow meets the surge line at 2.4 gives a margin
    // of 0.2.
    return surgePressureRatio(surgeSpeedAt(p.wc)) / p.pr - 1;
}

} // namespace maps
