#pragma once

// The physical quantity of an input or result, for the units it is shown in.
// The SI unit that the calculation works in is given with each.
enum class Quantity {
    none,                         // dimensionless: ratios, efficiencies, Mach number
    length,                       // m
    velocity,                     // m/s
    massFlow,                     // kg/s
    pressure,                     // Pa
    temperature,                  // K
    force,                        // N
    specificThrust,               // N*s/kg
    specificFuelConsumption,      // kg/(N*h)
    power,                        // kW
    specificPower,                // kW*s/kg
    powerSpecificFuelConsumption, // kg/(kW*h)
    thrustSpecificMass,           // kg/N
    powerSpecificMass,            // kg/kW
    energyPerMass,                // kJ/kg
    mass,                         // kg
    specificEntropy,              // J/(kg*K)
    heatingValue,                 // MJ/kg, of a fuel
};
