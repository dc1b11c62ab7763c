/*
 * Runs an engine calculation without a window: property requests are answered at once into the
 * state, engines are found by type name, and a run loads the inputs, collects range messages, then
 * runs the cycle. The cycles read the gas constants from the state, so setGasConstants must have
 * filled it first.
 */
#include "calculation.h"

#include "engines.h"
#include "inputranges.h"
#include "properties.h"

void setGasConstants(CalcState& s) {
    s.kAir = 1.4;
    s.kGas = 1.33;
    s.kAb = 1.25;
    s.RAir = 287.053; // J/(kg K)
    s.RGas = 287.7;
    s.cpAir = 1005.0;
    s.cpGas = 1165.0;
    s.TStd = 288.15; // K
    s.L0 = 14.8;     // kg of air per kg of fuel
    s.Hu = 42900.0;  // kJ/kg
}

void DirectProperties::atmosphere(double H) {
    const properties::Atmosphere air = properties::standardAtmosphere(H);
    s.Tn = air.T;
    s.pn = air.p;
    s.an = air.a;
}

void DirectProperties::inletRecovery(double Mp, bool subsonic) {
    s.sigmavh = properties::inletRecovery(Mp, subsonic);
}

void DirectProperties::enthalpies(double T) {
    properties::enthalpies(T, s.hAir, s.hGas);
}

void DirectProperties::gasDynamics(double lambda, double k) {
    s.gdPi = properties::pi(lambda, k);
    s.gdTau = properties::tau(lambda, k);
    s.gdQ = properties::q(lambda, k);
}

const EngineTab* engineOfType(const QString& engineType) {
    for (const EngineTab* engine : engineTabs)
        if (engineType == QLatin1String(engine->engineType))
            return engine;
    return nullptr;
}

QString unitOfCaption(const char* caption) {
    const QString text = QString::fromUtf8(caption ? caption : "");
    const int comma = text.lastIndexOf(QLatin1String(", "));
    // E.g. "G_a, kg/s" gives "kg/s"; "π_c" has no ", " and gives an empty string.
    return comma < 0 ? QString() : text.mid(comma + 2);
}

QStringList runEngine(const EngineTab& engine, CalcState& s, const QList<double>& inputs,
                      EngineFlags flags) {
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        s.*(engine.inputs[i].value) = inputs.value(int(i));
    const QStringList messages = rangeMessages(QLatin1String(engine.engineType), inputs);
    DirectProperties direct(s);
    // A tab with no cycle only stores the inputs.
    if (engine.cycle)
        engine.cycle(s, direct, flags.subsonicInlet, flags.convergingNozzle);
    return messages;
}
