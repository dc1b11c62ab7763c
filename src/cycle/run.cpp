#include "cycle/run.h"

#include "cycle/inputs.h"
#include "physics/properties.h"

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

RunOutcome runEngine(const Engine& engine, CalcState& s, const QList<double>& inputs,
                     EngineFlags flags, PropertyRequests& requests) {
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        s.*(engine.inputs[i].value) = inputs.value(int(i));
    engine.cycle(s, requests, flags);
    RunOutcome outcome;
    outcome.messages = rangeMessages(engine, inputs);
    outcome.findings = physicalFindings(engine, s, flags);
    return outcome;
}

RunOutcome runEngine(const Engine& engine, CalcState& s, const QList<double>& inputs,
                     EngineFlags flags) {
    DirectProperties direct(s);
    return runEngine(engine, s, inputs, flags, direct);
}
