#pragma once

#include "cycle/maps/mapgrid.h"

#include <QString>

#include <vector>

namespace maps {

// A turbine's operating point read off its map, with its partial derivatives.
struct TurbinePoint {
    double wc = 0;  // corrected flow (flow parameter), in the map's unit
    double eff = 0; // isentropic efficiency
    double dWcdN = 0, dWcdPR = 0;
    double dEffdN = 0, dEffdPR = 0;
    AxisSide speedSide = AxisSide::inside;
    AxisSide prSide = AxisSide::inside;
    bool onMap() const { return speedSide == AxisSide::inside && prSide == AxisSide::inside; }
};

// Why a point is off a turbine map, in words; empty on the map.
QString offMapText(const TurbinePoint& p);

// A turbine map: per relative corrected speed Np, the corrected flow and the
// isentropic efficiency over the total pressure ratio.
class TurbineMap {
public:
    struct Tables {
        std::vector<double> speeds, pressureRatios; // strictly increasing, 2 or more each
        // One row per speed, one value per pressure ratio.
        std::vector<double> wc, eff;
        double designSpeed = 1, designPR = 2; // the map's own design point
    };
    TurbineMap() = default;
    explicit TurbineMap(Tables tables);

    const Tables& tables() const { return t_; }

    TurbinePoint at(double np, double pr) const;
    TurbinePoint design() const { return at(t_.designSpeed, t_.designPR); }

private:
    Tables t_;
    MapGrid grid_;
};

} // namespace maps
