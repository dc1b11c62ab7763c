/*
 * Reads a turbine's corrected flow and efficiency, with their derivatives, off its tables through
 * a MapGrid, and says in words on which side of the map a point falls.
 */
#include "cycle/maps/turbinemap.h"

#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace maps {

QString offMapText(const TurbinePoint& p) {
    QStringList parts;
    // A point beyond both axes gets both phrases joined by "; "; a point on the map gets an empty
    // text.
    if (p.speedSide == AxisSide::below)
        parts << QCoreApplication::translate("maps", "speed below the lowest speed line");
    else if (p.speedSide == AxisSide::above)
        parts << QCoreApplication::translate("maps", "speed above the highest speed line");
    if (p.prSide == AxisSide::below)
        parts << QCoreApplication::translate("maps", "pressure ratio below the map's lowest");
    else if (p.prSide == AxisSide::above)
        parts << QCoreApplication::translate("maps", "pressure ratio above the map's highest");
    return parts.join(QStringLiteral("; "));
}

TurbineMap::TurbineMap(Tables tables)
    : t_(std::move(tables))
    , grid_(t_.speeds, t_.pressureRatios) {}

TurbinePoint TurbineMap::at(double np, double pr) const {
    // Each axis's weights are computed once and applied to both tables; the row length is the
    // pressure-ratio count, each row holding one speed.
    const AxisWeights a = grid_.weights(0, np);
    const AxisWeights b = grid_.weights(1, pr);
    const int n = static_cast<int>(t_.pressureRatios.size());
    const MapGrid::Value wc = MapGrid::apply(a, b, t_.wc, n);
    const MapGrid::Value eff = MapGrid::apply(a, b, t_.eff, n);
    TurbinePoint p;
    p.wc = wc.value;
    p.dWcdN = wc.dFirst;
    p.dWcdPR = wc.dSecond;
    p.eff = eff.value;
    p.dEffdN = eff.dFirst;
    p.dEffdPR = eff.dSecond;
    p.speedSide = a.side;
    p.prSide = b.side;
    return p;
}

} // namespace maps
