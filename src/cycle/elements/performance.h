#pragma once

#include "cycle/flow.h"

#include <initializer_list>

namespace cycle {

// A jet leaving the engine: its gas and the air in it (which entered at the
// flight speed), per kg of the air an engine counts in (the same for all its
// jets), its thrust velocity (exit velocity plus the surplus pressure's
// thrust per kg/s of gas) and the velocity its kinetic energy is counted at.
struct Jet {
    double gas;
    double air;
    double velocity;     // m/s, for the thrust
    double workVelocity; // m/s, for the jet's work
};

// Thrust, specific values and efficiencies of a jet engine from its jets.
struct Performance {
    Performance() = default;
    Performance(double flightVelocity, double airFlow, double heatingValue)
        : flightVelocity(flightVelocity)
        , airFlow(airFlow)
        , heatingValue(heatingValue) {}

    double flightVelocity = 0; // m/s
    double airFlow = 0;        // kg/s of air entering the engine
    double heatingValue = 0;   // kJ/kg of fuel
    // The thermal efficiency of the ideal cycle, from the total pressure at
    // the end of compression over the ambient pressure, with air's kAir.
    bool idealCycleEfficiency = false;
    double compressionPressure = 0; // Pa
    double ambientPressure = 0;     // Pa
    double kAir = 0;

    // Results
    double Pud = 0; // N s/kg, specific thrust per kg/s of air entering
    double Cud = 0; // kg/(N h)
    double P = 0;   // N
    double Le = 0;  // J/kg, jet work per kg of air entering
    double kpde = 0, kpdp = 0, kpdo = 0, kpdter = 0;

    // Also the ideal cycle's thermal efficiency.
    void idealCycle(double compressionPressure, double ambientPressure, double kAir) {
        idealCycleEfficiency = true;
        this->compressionPressure = compressionPressure;
        this->ambientPressure = ambientPressure;
        this->kAir = kAir;
    }

    // fuel: kg of fuel per kg of the air the jets count in.
    void run(std::initializer_list<Jet> jets, double fuel);

    // Of an engine that gives shaft power (a turboprop), per kg/s of air
    // entering: the shaft's work through the gearbox plus the jet's, counted
    // at 0.068 kW per N of static thrust or by its thrust power.
    double Neud = 0; // kW s/kg
    double Ceud = 0; // kg/(kW h)
    double Ne = 0;   // kW
    void runShaft(double shaftWork, double gearboxEfficiency, const Jet& jet, double fuel,
                  bool atRest);
};

} // namespace cycle
