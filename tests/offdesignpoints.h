#pragma once

// Operating points of an engine's default design found by scanning, so that
// the tests need not know where each engine's check finds what.
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"

#include <QStringList>

#include <cmath>
#include <iterator>
#include <optional>

// The command-line names of the engines with off-design, in tab order.
inline QStringList offDesignEngineIds() {
    QStringList ids;
    for (const Engine* e : engines())
        if (hasOffDesign(*e))
            ids << QLatin1String(e->id);
    return ids;
}

// A matched point whose physical check's gravest finding is `wanted`, given
// by its Tg: at the design's altitude, sea level and 11 km, at rising flight
// Mach numbers up to the design's, the throttle from the design's Tg down,
// then the spool speed from 1.05 down to 0.6 with the Tg it gives read back.
inline std::optional<OperatingPoint> pointWith(const OffDesign& engine, PointStatus wanted) {
    const OperatingPoint design = engine.designPoint();
    const auto hasIt = [&engine, wanted](const OperatingPoint& p) {
        const OperatingState s = engine.operate(p);
        return s.matched && pointStatus(s.findings) == wanted;
    };
    const double altitudes[] = {design.H, 0.0, 11000.0};
    for (std::size_t a = 0; a < std::size(altitudes); ++a) {
        const double H = altitudes[a];
        if (a > 0 && std::abs(H - design.H) < 1) // the design's, scanned first
            continue;
        for (const double Mp : {0.0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.7, 1.8, design.Mp}) {
            for (double Tg = design.Tg; Tg >= 0.4 * design.Tg; Tg -= 20)
                if (hasIt({H, Mp, Tg}))
                    return OperatingPoint{H, Mp, Tg};
            for (double N = 1.05; N > 0.6 - 1e-9; N -= 0.05) {
                OperatingPoint bySpeed{H, Mp, design.Tg};
                bySpeed.N = N;
                const OperatingState s = engine.operate(bySpeed);
                if (s.matched && hasIt({H, Mp, s.cycle.Tg}))
                    return OperatingPoint{H, Mp, s.cycle.Tg};
            }
        }
    }
    return std::nullopt;
}

// "--operate H=0 --operate Mp=0.9 --operate Tg=800", every digit kept.
inline QStringList operateArguments(const OperatingPoint& p) {
    QStringList arguments;
    for (int i = 0; i < operatingValueCount; ++i)
        arguments << "--operate"
                  << QStringLiteral("%1=%2")
                         .arg(QLatin1String(operatingName(i)))
                         .arg(operatingValue(p, i), 0, 'g', 17);
    return arguments;
}
