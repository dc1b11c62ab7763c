#pragma once

#include "cycle/maps/mapgrid.h"

#include <QString>

#include <vector>

namespace maps {

// A compressor's or fan's operating point read off its map, with the partial
// derivatives a Newton matching needs, and where it lies against the map.
struct CompressorPoint {
    double wc = 0;  // corrected flow, in the map's unit
    double pr = 0;  // total pressure ratio
    double eff = 0; // isentropic efficiency
    double dWcdN = 0, dWcdR = 0;
    double dPRdN = 0, dPRdR = 0;
    double dEffdN = 0, dEffdR = 0;
    AxisSide speedSide = AxisSide::inside; // against the speed lines
    AxisSide lineSide = AxisSide::inside;  // below: past surge; above: past the last R-line
    bool onMap() const { return speedSide == AxisSide::inside && lineSide == AxisSide::inside; }
};

// Why a point is off a compressor map, in words; empty on the map.
QString offMapText(const CompressorPoint& p);

// A compressor map: speed lines of relative corrected speed Nc, along each an
// auxiliary coordinate, the R-line (beta), that rises from surge towards
// choke, and over (Nc, R-line) the tables of corrected flow Wc, pressure ratio
// PR and isentropic efficiency. The surge line is one R-line (the lowest
// unless the map names another).
class CompressorMap {
public:
    struct Tables {
        std::vector<double> speeds, rlines; // strictly increasing, 2 or more each
        // One row per speed, one value per R-line.
        std::vector<double> wc, pr, eff;
        double designSpeed = 1, designRline = 2; // the map's own design point
        double surgeRline = 0;                   // the surge line's R-line
    };
    CompressorMap() = default;
    explicit CompressorMap(Tables tables);

    const Tables& tables() const { return t_; }

    CompressorPoint at(double nc, double rline) const;
    // The map's own design point (its design speed and R-line).
    CompressorPoint design() const { return at(t_.designSpeed, t_.designRline); }

    // The surge line at a speed: its pressure ratio and corrected flow.
    struct SurgePoint {
        double pr = 0, wc = 0;
    };
    SurgePoint surge(double nc) const;
    double surgePressureRatio(double nc) const { return surge(nc).pr; }

    // The speed at which the surge line passes a corrected flow (beyond the
    // speed lines along their end slope).
    double surgeSpeedAt(double wc) const;
    // Surge margin at constant corrected flow: PR_surge / PR - 1, with PR_surge
    // the surge line's pressure ratio where it passes the point's flow. (At
    // constant speed a speed line that rolls over near surge would give a
    // negative margin to points still on the map.)
    double surgeMargin(double nc, double rline) const;

private:
    Tables t_;
    MapGrid grid_;
};

} // namespace maps
