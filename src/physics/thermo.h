#pragma once

#include <array>

// Ideal-gas thermodynamics of air and its combustion products whose heat
// capacity varies with temperature and composition: NASA Glenn polynomials
// of the species, mixtures by mole fractions, complete combustion of a fuel
// in air, and the inverse problems a cycle needs (T from h, the isentropic
// temperature, the fuel a burner needs). SI throughout: K, Pa, J/kg, J/(kg K).
// Enthalpies are on the NASA scale: zero for the elements in their reference
// state at 298.15 K, so a compound's enthalpy there is its heat of formation.
// Nothing here allocates.
namespace thermo {

inline constexpr double Ru = 8.314472;   // J/(mol K), the constant the polynomials were fitted with
inline constexpr double Tref = 298.15;   // K, reference temperature of the heats of formation
inline constexpr double pref = 1e5;      // Pa, standard-state pressure of s°
inline constexpr double lowestT = 200;   // K, the polynomials' range
inline constexpr double highestT = 6000; // K

enum Species { N2, O2, Ar, CO2, H2O };
inline constexpr int speciesCount = 5;

// One species: its molar mass and the two ranges of the polynomial
// cp/R = a1/T^2 + a2/T + a3 + a4 T + a5 T^2 + a6 T^3 + a7 T^4, with b1 and b2
// the integration constants of h/(RT) and s°/R.
struct SpeciesData {
    const char* name;
    double molarMass;           // kg/mol
    std::array<double, 9> low;  // 200 K to 1000 K: a1..a7, b1, b2
    std::array<double, 9> high; // 1000 K to 6000 K
};
const SpeciesData& species(Species sp);

// Of one species at T: cp/R, h/(RT) and s°/R (at pref).
double cpOverR(Species sp, double T);
double hOverRT(Species sp, double T);
double sOverR(Species sp, double T);

// A mixture of the species by mole fractions, summing to one.
struct Mixture {
    std::array<double, speciesCount> x{};
};
// From amounts in any consistent unit (moles) or from mass fractions.
Mixture fromMoles(const std::array<double, speciesCount>& n);
Mixture fromMassFractions(const std::array<double, speciesCount>& y);

double molarMass(const Mixture& m); // kg/mol
double R(const Mixture& m);         // J/(kg K)
double cp(const Mixture& m, double T);
double h(const Mixture& m, double T);
// s° of the mixture at pref, without the entropy of mixing (a constant of a
// fixed composition, so it drops out of every change a cycle asks for).
double s0(const Mixture& m, double T);
double s(const Mixture& m, double T, double p);
double k(const Mixture& m, double T); // cp / (cp - R)

// Dry air by mole: N2 0.78084, O2 0.209476, Ar 0.009365, CO2 0.000319, the
// composition of NASA pyCycle's air (N2 and O2 as in the US Standard
// Atmosphere 1976, argon and CO2 taking the trace gases, summing to one).
Mixture dryAir();

// Saturation pressure of water vapour over liquid water at T, Pa: the Buck
// (1996) correlation, within 0.05 % from 0 to 100 degC.
double saturationPressure(double T);
// Humid air at a relative humidity (0 to 1) at temperature T and pressure p:
// its water vapour's partial pressure is the humidity times the saturation
// pressure (at most p).
Mixture humidAir(double relativeHumidity, double T, double p);

// A fuel CxHy with its lower heating value (water left as vapour).
struct Fuel {
    const char* name;
    double carbon, hydrogen; // atoms per molecule
    double heatingValue;     // J/kg, lower
};
// Jet-A as C12H23, 43.2 MJ/kg (typical of Jet A, CRC Handbook of Aviation Fuel
// Properties, 2004); methane 50.0 MJ/kg and hydrogen 120.0 MJ/kg (Turns, An
// Introduction to Combustion, Table B.1: 50.016 and 119.95 MJ/kg, rounded).
inline constexpr Fuel jetA{"Jet-A", 12, 23, 43.2e6};
inline constexpr Fuel methane{"methane", 1, 4, 50.0e6};
inline constexpr Fuel hydrogen{"hydrogen", 0, 2, 120.0e6};

double molarMass(const Fuel& fuel); // kg/mol
// Kilograms of fuel per kilogram of the air that burns it completely.
double stoichiometricFuelAir(const Fuel& fuel, const Mixture& air);
// The heat a kilogram of fuel gives burning to CO2 and water vapour at Tref
// when it enters as its elements, with zero enthalpy on the NASA scale
// (the convention of a cycle code that burns fuel by element balance): for
// C12H23 44.85 MJ/kg, more than the lower heating value by the fuel's own
// heat of formation.
double elementsHeatingValue(const Fuel& fuel);

// The gas after burning fuelAir kg of fuel in one kilogram of air,
// completely and without dissociation. Lean, the fuel's carbon and hydrogen
// become CO2 and H2O and the oxygen left over stays; rich, the oxygen runs
// out and the fuel it cannot burn stays unburnt: it is not one of the
// species, so it is counted apart (kg per kg of air) and left out of the
// gas's properties.
struct Products {
    Mixture gas;
    double gasPerAir = 1;   // kg of burnt gas per kg of air
    double unburntFuel = 0; // kg per kg of air, rich only
};
Products burn(const Mixture& air, const Fuel& fuel, double fuelAir);

// The temperature at which the mixture has the enthalpy h, J/kg, and the
// temperature it reaches from T1 compressed or expanded without loss from
// p1 to p2 (s°(T2) = s°(T1) + R ln(p2/p1)). Newton iterations on the
// polynomials to a relative tolerance of 1e-12, within lowestT..highestT.
double temperatureOf(const Mixture& m, double h);
double isentropicTemperature(const Mixture& m, double T1, double p1, double p2);

// The fuel that heats a gas from Tin to Tout, kg per kg of air, by the
// enthalpy balance on a sensible basis: the heat efficiency * heatingValue of
// each kilogram of fuel, and the enthalpy the fuel brings above its state at
// Tref (fuelEnthalpy, J/kg), raise the burnt gas from Tin to Tout. The gas
// entering may hold fuel already burnt (burnt kg per kg of air). The fuel
// burns completely: a result beyond the stoichiometric ratio means that
// Tout cannot be reached.
// The convention of a cycle code burning fuel entering with zero enthalpy on
// the NASA scale: heatingValue = elementsHeatingValue(fuel), fuelEnthalpy 0.
struct BurnerInput {
    Mixture air;
    Fuel fuel;
    double burnt = 0;         // kg of fuel per kg of air in the gas entering
    double Tin = 0, Tout = 0; // K
    double efficiency = 1;
    double heatingValue = 0; // J/kg
    double fuelEnthalpy = 0; // J/kg above the fuel's state at Tref
};
double burnerFuelAir(const BurnerInput& in);

// The enthalpy of the air and the products' term per kg of fuel on the NASA
// scale, J/kg: burning fuelAir (lean) in a kilogram of air gives a gas whose
// enthalpy per kilogram of air is air + fuelAir * fuelTerm.
struct EnthalpySplit {
    double air;
    double fuelTerm;
};
EnthalpySplit enthalpySplit(const Mixture& air, const Fuel& fuel, double T);

} // namespace thermo
