#pragma once

#include "cycle/gasmodel.h"

namespace cycle {

// An afterburner: heats the gas further to its exit temperature and loses
// total pressure. The gas entering carries the main chamber's fuel. Unlit,
// it burns nothing and its exit temperature is the entry's.
struct Afterburner {
    Afterburner(double exitTemperature, double efficiency, double recovery)
        : exitTemperature(exitTemperature)
        , efficiency(efficiency)
        , recovery(recovery) {}

    double exitTemperature = 0; // K
    double efficiency = 1;
    double recovery = 1;

    GasModel::FuelBalance balance; // result: fuel per kg of the air entering

    bool unlit = false; // off the design: it burns nothing

    // chamberFuelAir: the main chamber's fuel per kg of its air; in.W the
    // air entering per kg of core air.
    Flow run(const Flow& in, double chamberFuelAir, GasModel& gas);
};

} // namespace cycle
