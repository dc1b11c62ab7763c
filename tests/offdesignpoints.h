#pragma once

// Operating points of an engine's default design found by scanning, so that
// the tests need not know where each engine's check finds what.
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"

#include <QStringList>

#include <optional>

// The command-line names of the engines with off-design, in tab order.
inline QStringList offDesignEngineIds() {
    QStringList ids;
    for (const Engine* e : engines())
        if (hasOffDesign(*e))
            ids << QLatin1String(e->id);
    return ids;
}

// A matched point whose physical check's gravest finding is `wanted`: the
// throttle from the design's Tg down, at rising flight Mach numbers.
inline std::optional<OperatingPoint> pointWith(const OffDesign& engine, PointStatus wanted) {
    const OperatingPoint design = engine.designPoint();
    for (const double Mp : {0.0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.7, 1.8})
        for (double Tg = design.Tg; Tg >= 0.4 * design.Tg; Tg -= 20) {
            const OperatingPoint p{design.H, Mp, Tg};
            const OperatingState s = engine.operate(p);
            if (s.matched && pointStatus(s.findings) == wanted)
                return p;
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
