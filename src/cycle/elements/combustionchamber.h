#pragma once

#include "cycle/gasmodel.h"

namespace cycle {

// The main combustion chamber: heats the air to the exit temperature, with
// the fuel the heat balance asks for, and loses total pressure.
struct CombustionChamber {
    CombustionChamber(double exitTemperature, double efficiency, double recovery)
        : exitTemperature(exitTemperature)
        , efficiency(efficiency)
        , recovery(recovery) {}

    double exitTemperature = 0; // K
    double efficiency = 1;      // of combustion
    double recovery = 1;        // total pressure, exit over entry

    GasModel::FuelBalance balance; // result: fuel per kg of air and the enthalpies

    Flow run(const Flow& in, GasModel& gas);
    // Excess air coefficient of the chamber's mixture.
    double excessAir(const GasModel& gas) const {
        return 1 / (gas.stoichiometricAir() * balance.fuelAir);
    }
};

} // namespace cycle
