#pragma once

// What the tests of the engines without a window share: an engine by its
// command-line name, its inputs with some changed, and a Run.

#include "cycle/calcstate.h"
#include "cycle/findings.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"

#include <QList>
#include <QMap>
#include <QString>

using Inputs = QMap<QString, double>; // input stem -> value

// An engine by its command-line name; a name without one ends the test.
inline const Engine& engineOf(const QString& id) {
    const Engine* engine = engineNamed(id);
    if (!engine)
        qFatal("no engine %s", qPrintable(id));
    return *engine;
}

// The inputs `base` (the engine's defaults where empty) with the changes
// made; an input the engine does not have ends the test.
inline QList<double> inputsWith(const Engine& engine, const Inputs& changes,
                                QList<double> base = {}) {
    if (base.isEmpty())
        base = defaultInputs(engine);
    for (auto c = changes.begin(); c != changes.end(); ++c) {
        const int i = inputIndex(engine, c.key());
        if (i < 0)
            qFatal("%s has no input %s", engine.id, qPrintable(c.key()));
        base[i] = c.value();
    }
    return base;
}

// A supersonic flight at 15 km, Mach 1.8, with a compressor ratio of 4 where
// the engine has a compressor: the ram compression alone heats the air.
inline Inputs supersonicFlight(const Engine& engine) {
    Inputs inputs{{"H", 15000}, {"Mp", 1.8}};
    if (inputIndex(engine, QStringLiteral("pik")) >= 0)
        inputs[QStringLiteral("pik")] = 4;
    return inputs;
}

// A Run of the engine at the inputs, from the gas constants on.
inline CalcState runAt(const Engine& engine, const QList<double>& inputs, EngineFlags flags) {
    CalcState s;
    setGasConstants(s);
    runEngine(engine, s, inputs, flags);
    return s;
}

// The flags that make an engine's defaults a design point: the window's
// first ones (subsonic inlet, converging nozzle), or, where the default
// flight Mach number lies past the subsonic inlet's recovery curve, the
// supersonic inlet and the fully expanding nozzle of a supersonic design.
inline EngineFlags defaultsFlags(const Engine& engine) {
    const int Mp = inputIndex(engine, QStringLiteral("Mp"));
    const bool supersonic = engine.readsSubsonicInlet && Mp >= 0 &&
                            defaultInputs(engine)[Mp] > physical::subsonicInletMaxMach;
    return supersonic ? EngineFlags{false, false} : EngineFlags{};
}
