#pragma once

// What flows from one element to the next: the mass flow, its total state and
// what the gas model needs to know of the gas. Mass flows are per kilogram of
// the air entering the core (a cycle's specific form); the engine multiplies
// by its air flow where it needs kilograms per second.

// The gas a flow is made of, as the textbook model names it: air, the main
// chamber's combustion gas, the afterburner's gas, or the mixer's mixture of
// bypass air and core gas.
enum class GasKind { air, combustion, afterburner, mixer };

struct Composition {
    GasKind kind = GasKind::air;
    double fuelAir = 0;   // kg of fuel burnt per kg of the stream's air
    double bypassAir = 0; // of a mixture: kg of unburnt air per kg of core air
};

struct Flow {
    double W = 1;  // air flow, per kg of core air (the gas carries gas.fuelAir per kg of it)
    double Pt = 0; // Pa, total pressure
    double Tt = 0; // K, total temperature
    Composition gas;

    // The stream's whole mass flow and its fuel, per kg of core air.
    double gasFlow() const { return W * (1 + gas.fuelAir); }
    double fuel() const { return W * gas.fuelAir; }
};
