#pragma once

#include "cycle/offdesign.h"
#include "cycle/units.h"

#include <QIODevice>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

// The maps of a designed engine's off-design operation: the flight envelope
// (thrust and specific fuel consumption against Mach number at several
// altitudes, at one turbine inlet temperature) and the throttle line (the
// turbine inlet temperature varied at one flight condition), which also gives
// the operating line on the compressor's map. Widget-free, so that it runs in
// a worker thread.

struct MapRange {
    double from = 0;
    double to = 0;
    int steps = 1; // values from `from` to `to`, both included
    double at(int k) const { return steps == 1 ? from : from + (to - from) * k / (steps - 1); }
};

// The largest maps computed: the plots stay readable and the memory small.
constexpr int mapMaxAltitudes = 50;
constexpr int mapMaxSteps = 2000;

struct MapSpec {
    QVector<double> altitudes; // m, one line of the envelope each
    MapRange mach;             // of the envelope
    double envelopeTg = 0;     // K
    OperatingPoint throttleAt; // H and Mp of the throttle line
    MapRange throttleTg;       // K

    int pointCount() const { return altitudes.size() * mach.steps + throttleTg.steps; }
};

// One point of a map: what the plots and their tables show.
struct MapPoint {
    OperatingPoint point;
    bool matched = false;
    QString reason;
    // The gravest finding of the physical check of a matched point.
    PointStatus status = PointStatus::ok;
    double P = 0;   // N
    double Cud = 0; // kg/(N h)
    double pik = 0;
    double Gvc = 0; // kg/s
    // Each compressor and turbine on its map: of a matched point of the
    // throttle line only, which is the operating line on the maps.
    QVector<ComponentOperation> components;
};

// The default maps around an operating point: the envelope at its Tg from
// Mach 0 to 0.9 at 0, 3, 6, 9 and 11 km; the throttle line at its H and Mp
// from 65 % of the design's Tg to the design's Tg.
MapSpec defaultMapSpec(const OffDesign& engine, const OperatingPoint& at);

class OffDesignMaps {
public:
    OffDesignMaps(std::shared_ptr<const OffDesign> engine, const MapSpec& spec);

    const OffDesign& engine() const { return *designed; }
    const MapSpec& spec() const { return maps; }
    int pointCount() const { return maps.pointCount(); }

    // Computes the envelope, then the throttle line. Stops early once `cancel`
    // is set; `done` counts the points finished. Returns whether all were.
    bool compute(const std::atomic<bool>& cancel, std::atomic<int>& done);

    // Altitude after altitude, each over the Mach numbers.
    const std::vector<MapPoint>& envelope() const { return envelopePoints; }
    const MapPoint& envelopeAt(int altitude, int mach) const {
        return envelopePoints[std::size_t(altitude * maps.mach.steps + mach)];
    }
    // In order of rising Tg.
    const std::vector<MapPoint>& throttle() const { return throttlePoints; }

    // The data of each plot as CSV (C locale, full precision, "nan" where a
    // point is not matched, its reason in the last column, before it the
    // status of the physical check as in a run's CSV: ok, warning, error, or
    // empty where not matched), in the units that the header names; false
    // when a write fails.
    bool writeEnvelopeCsv(QIODevice& out, UnitSystem units = UnitSystem::si) const;
    bool writeThrottleCsv(QIODevice& out, UnitSystem units = UnitSystem::si) const;
    bool writeOperatingLineCsv(QIODevice& out, UnitSystem units = UnitSystem::si) const;

private:
    std::shared_ptr<const OffDesign> designed;
    MapSpec maps;
    std::vector<MapPoint> envelopePoints;
    std::vector<MapPoint> throttlePoints;
};
