/*
 * Runs one engine calculation. runEngine writes the input numbers into the state through the
 * engine's member pointers. runCycle then builds the gas model the flags choose and hands it to
 * the engine's cycle, after which the range messages and physical findings are gathered. The gas
 * model holds references to the state and to the requests, and it lives only for the runCycle
 * call.
 */
#include "cycle/run.h"

#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/realgas.h"
#include "cycle/textbookgas.h"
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
    s.L0 = textbookStoichiometricAir;
    s.Hu = textbookHeatingValue;
}

std::unique_ptr<GasModel> gasModelOf(const EngineFlags& flags, CalcState& s,
                                     PropertyRequests& requests) {
    // Resetting the heating value and stoichiometric air undoes any fuel values that a real-gas
    // run may have left in the same state.
    if (!flags.gas.realGas()) {
        s.Hu = textbookHeatingValue;
        s.L0 = textbookStoichiometricAir;
        auto gas = std::make_unique<TextbookGas>(s, requests);
        // Any nonzero nozzleOwnCritical turns this on.
        gas->ownCriticalRatio = s.nozzleOwnCritical != 0;
        return gas;
    }
    auto gas = std::make_unique<RealGas>(requests, flags.gas);
    // From here on the state carries the real fuel's values, and later steps and reports read
    // those.
    s.Hu = gas->heatingValue();
    s.L0 = gas->stoichiometricAir();
    return gas;
}

PropertyRequests::Atmosphere DirectProperties::atmosphere(double H) {
    const properties::Atmosphere air = properties::standardAtmosphere(H);
    return {air.T, air.p, air.a};
}

double DirectProperties::inletRecovery(double Mp, bool subsonic) {
    return properties::inletRecovery(Mp, subsonic);
}

PropertyRequests::Enthalpies DirectProperties::enthalpies(double T) {
    Enthalpies h{};
    properties::enthalpies(T, h.air, h.gas);
    return h;
}

PropertyRequests::GasDynamics DirectProperties::gasDynamics(double lambda, double k) {
    return {properties::pi(lambda, k), properties::tau(lambda, k), properties::q(lambda, k)};
}

void runCycle(const Engine& engine, CalcState& s, PropertyRequests& requests, EngineFlags flags) {
    const std::unique_ptr<GasModel> gas = gasModelOf(flags, s, requests);
    engine.cycle(s, *gas, flags);
}

RunOutcome runEngine(const Engine& engine, CalcState& s, const QList<double>& inputs,
                     EngineFlags flags, PropertyRequests& requests) {
    // Only as many numbers as the engine has inputs are stored here, so any surplus numbers are
    // not written.
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        s.*(engine.inputs[i].value) = inputs.value(int(i));
    runCycle(engine, s, requests, flags);
    RunOutcome outcome;
    outcome.messages = rangeMessages(engine, inputs) + gasRangeMessages(engine, flags.gas);
    outcome.findings = physicalFindings(engine, s, flags);
    return outcome;
}

RunOutcome runEngine(const Engine& engine, CalcState& s, const QList<double>& inputs,
                     EngineFlags flags) {
    DirectProperties direct;
    return runEngine(engine, s, inputs, flags, direct);
}
