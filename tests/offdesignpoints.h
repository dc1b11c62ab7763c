#pragma once

// Operating points of an engine's default design found by scanning, so that
// the tests need not know where each engine's check finds what.
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "enginetests.h"

#include <QStringList>

#include <cmath>
#include <optional>

// The command-line names of the engines with off-design, in tab order.
inline QStringList offDesignEngineIds() {
    QStringList ids;
    for (const Engine* e : engines())
        if (hasOffDesign(*e))
            ids << QLatin1String(e->id);
    return ids;
}

// The command line's options for the flags (none for the window's first
// ones: subsonic inlet, converging nozzle).
inline QStringList flagArguments(const EngineFlags& flags) {
    QStringList arguments;
    if (!flags.subsonicInlet)
        arguments << "--supersonic-inlet";
    if (!flags.convergingNozzle)
        arguments << "--converging-diverging";
    return arguments;
}

// An engine's name and the options that make its defaults a design point
// (the ramjet's supersonic inlet): the start of its command lines.
inline QStringList engineArguments(const QString& id) {
    return QStringList{id} + flagArguments(defaultsFlags(engineOf(id)));
}

// A matched point whose physical check's gravest finding is `wanted`: the
// throttle from the design's Tg down to 40 % of it, at rising flight Mach
// numbers; then the spool speed from above the design's down at a few
// altitudes, the point given by the Tg it matched at; then Tg on down to
// 20 % (a ramjet's thrust fails only there); then, for an afterburner, the
// Tg scans with it unlit (Tf = 0), unless `unlit` is false (a window sets H,
// Mp and Tg only). Set by H, Mp and Tg, and Tf where unlit.
inline std::optional<OperatingPoint> pointWith(const OffDesign& engine, PointStatus wanted,
                                               bool unlit = true) {
    const OperatingPoint design = engine.designPoint();
    const auto has = [&](const OperatingPoint& p) {
        const OperatingState s = engine.operate(p);
        return s.matched && pointStatus(s.findings) == wanted;
    };
    const double machs[] = {0.0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.7, 1.8};
    // From `highest` down to `lowest`, both times the design's Tg.
    const auto byTg = [&](double highest, double lowest,
                          double Tf) -> std::optional<OperatingPoint> {
        for (const double Mp : machs)
            for (double Tg = highest * design.Tg; Tg >= lowest * design.Tg; Tg -= 20) {
                OperatingPoint p{design.H, Mp, Tg};
                p.Tf = Tf;
                if (has(p))
                    return p;
            }
        return std::nullopt;
    };
    if (const std::optional<OperatingPoint> p = byTg(1, 0.4, notSet))
        return p;
    if (engine.spools().size() > 0)
        for (const double H : {design.H, 0.0, 5000.0, 11000.0})
            for (const double Mp : machs)
                for (int step = 0; step <= 9; ++step) {
                    OperatingPoint byN{H, Mp, design.Tg};
                    byN.N = 1.05 - 0.05 * step;
                    const OperatingState s = engine.operate(byN);
                    // The same point by the Tg it matched at, as a window's
                    // throttle sets it.
                    const OperatingPoint p{H, Mp, s.cycle.Tg};
                    if (s.matched && pointStatus(s.findings) == wanted && has(p))
                        return p;
                }
    // Below the first scan's lowest Tg, 20 K on.
    const double below = 0.4 - 20 / design.Tg;
    if (const std::optional<OperatingPoint> p = byTg(below, 0.2, notSet))
        return p;
    if (unlit && inputIndex(engine.engine(), QStringLiteral("Tf")) >= 0)
        return byTg(1, 0.2, 0);
    return std::nullopt;
}

// "--operate H=0 --operate Mp=0.9 --operate Tg=800", every digit kept; an
// afterburner's Tf where the point sets it.
inline QStringList operateArguments(const OperatingPoint& p) {
    QStringList arguments;
    for (int i = 0; i < operatingValueCount; ++i)
        arguments << "--operate"
                  << QStringLiteral("%1=%2")
                         .arg(QLatin1String(operatingName(i)))
                         .arg(operatingValue(p, i), 0, 'g', 17);
    if (std::isfinite(p.Tf))
        arguments << "--operate" << QStringLiteral("Tf=%1").arg(p.Tf, 0, 'g', 17);
    return arguments;
}
