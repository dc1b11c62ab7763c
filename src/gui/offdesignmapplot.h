#pragma once

#include "cycle/offdesign.h"
#include "cycle/units.h"
#include "outputs/offdesignmaps.h"

#include <qcustomplot.h>

// A compressor's map as scaled to the design, pressure ratio against
// corrected flow: a line per map speed (named by its relative corrected
// speed, 1 at design), the surge line drawn heavier, the operating line
// through the throttle line's points (cut where a point is not matched), the
// design point and the operating point with its surge margin.
class OffDesignMapPlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit OffDesignMapPlot(QWidget* parent = nullptr);
    // The units of the flow axis (SI until set); draw anew after.
    void setUnits(UnitSystem units);
    // `component` indexes engine.maps() and a state's components; a turbine
    // or no component gives empty axes. `maps`, when of `engine` and
    // computed, give the operating line; `operating`, when matched, is marked.
    void draw(const OffDesign& engine, int component, const OffDesignMaps* maps,
              const OperatingState* operating);

private:
    UnitSystem units = UnitSystem::si;
    QCPTextElement* title = nullptr;
};
