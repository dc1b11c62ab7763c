/*
 * Lays a generic map over one engine's design point and reads the scaled map with its derivatives.
 * The for* functions divide the engine's design values by the map's own design point; at and
 * surgeMargin read the unscaled map at speed times n and rescale.
 */
#include "cycle/maps/mapscaling.h"

namespace maps {

MapScaling MapScaling::forCompressor(const CompressorMap& map, double wcDesign, double prDesign,
                                     double effDesign) {
    const CompressorPoint p = map.design();
    MapScaling s;
    s.speed = map.tables().designSpeed;
    s.flow = wcDesign / p.wc;
    // Scaling acts on the pressure rise: design PR 9 over map PR 5 gives (9-1)/(5-1) = 2, and a
    // map PR of 3 then reads 1 + 2*2 = 5.
    s.pressureRatio = (prDesign - 1) / (p.pr - 1);
    s.efficiency = effDesign / p.eff;
    return s;
}

MapScaling MapScaling::forTurbine(const TurbineMap& map, double wcDesign, double prDesign,
                                  double effDesign) {
    const TurbinePoint p = map.design();
    MapScaling s;
    s.speed = map.tables().designSpeed;
    s.flow = wcDesign / p.wc;
    // The turbine's pressure ratio is an input axis, so its design value comes from the tables.
    s.pressureRatio = (prDesign - 1) / (map.tables().designPR - 1);
    s.efficiency = effDesign / p.eff;
    return s;
}

CompressorPoint MapScaling::at(const CompressorMap& map, double n, double rline) const {
    CompressorPoint p = map.at(speed * n, rline);
    p.wc *= flow;
    // Every speed derivative also takes the factor speed, since the map is read at speed*n.
    p.dWcdN *= flow * speed;
    p.dWcdR *= flow;
    p.pr = scaledPressureRatio(p.pr);
    p.dPRdN *= pressureRatio * speed;
    p.dPRdR *= pressureRatio;
    p.eff *= efficiency;
    p.dEffdN *= efficiency * speed;
    p.dEffdR *= efficiency;
    return p;
}

double MapScaling::surgeMargin(const CompressorMap& map, double n, double rline) const {
    // The flow scales alike on the surge line and at the point: the surge
    // line passes the point's flow at the same map speed.
    const CompressorPoint p = map.at(speed * n, rline);
    return scaledPressureRatio(map.surgePressureRatio(map.surgeSpeedAt(p.wc))) /
               scaledPressureRatio(p.pr) -
           1;
}

TurbinePoint MapScaling::at(const TurbineMap& map, double n, double pr) const {
    TurbinePoint p = map.at(speed * n, mapPressureRatio(pr));
    p.wc *= flow;
    p.dWcdN *= flow * speed;
    // The map is read at 1 + (pr-1)/pressureRatio, so derivatives in pr take 1/pressureRatio.
    p.dWcdPR *= flow / pressureRatio;
    p.eff *= efficiency;
    p.dEffdN *= efficiency * speed;
    p.dEffdPR *= efficiency / pressureRatio;
    return p;
}

} // namespace maps
