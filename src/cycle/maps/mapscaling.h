#pragma once

#include "cycle/maps/compressormap.h"
#include "cycle/maps/turbinemap.h"

namespace maps {

// Scale factors that lay a generic map over one engine's component: its
// design point (relative speed 1, the map's design R-line or pressure ratio)
// falls on the map's own design point, and there the scaled map gives the
// design's corrected flow, pressure ratio and efficiency exactly.
//   speed          map speed per relative speed (the map's design speed)
//   flow           Wc_design / Wc_map
//   pressureRatio  (PR_design - 1) / (PR_map - 1)
//   efficiency     eff_design / eff_map
struct MapScaling {
    double speed = 1, flow = 1, pressureRatio = 1, efficiency = 1;

    static MapScaling forCompressor(const CompressorMap& map, double wcDesign, double prDesign,
                                    double effDesign);
    static MapScaling forTurbine(const TurbineMap& map, double wcDesign, double prDesign,
                                 double effDesign);

    // The scaled map at a relative speed (1 at design) and an R-line.
    CompressorPoint at(const CompressorMap& map, double n, double rline) const;
    // The scaled map's surge margin at constant flow: PR_surge / PR - 1 of the
    // scaled pressure ratios.
    double surgeMargin(const CompressorMap& map, double n, double rline) const;
    // The scaled map at a relative speed and the component's own pressure ratio.
    TurbinePoint at(const TurbineMap& map, double n, double pr) const;

    double scaledPressureRatio(double mapPR) const { return 1 + pressureRatio * (mapPR - 1); }
    double mapPressureRatio(double pr) const { return 1 + (pr - 1) / pressureRatio; }
};

} // namespace maps
