#pragma once

// The property models as plain functions of their arguments: the calculators'
// slots and every other front end call these, so each formula has one home.
namespace properties {

// Standard atmosphere in two layers at the geometric altitude H, m.
struct Atmosphere {
    double T;   // K, static temperature
    double p;   // Pa, static pressure
    double a;   // m/s, speed of sound
    double g;   // m/s^2, local gravity
    double Hgp; // m, geopotential altitude
};
Atmosphere standardAtmosphere(double H);

// Total-pressure recovery of the subsonic or supersonic inlet at Mach Mp.
double inletRecovery(double Mp, bool subsonic);

// Enthalpy by Lagrange interpolation through nine nodes, 300 K to 2900 K:
// of air in kJ/kg, or the term of the combustion products in kJ per kg of
// fuel. dT and term, when given, receive the nine differences T - T_i and the
// nine interpolation terms.
inline constexpr int enthalpyNodes = 9;
// The first and last node, K: outside them the polynomial is extrapolated and
// soon far from any enthalpy.
inline constexpr double enthalpyLowestT = 300;
inline constexpr double enthalpyHighestT = 2900;
enum class Gas { air, combustionProducts };
double enthalpy(double T, Gas gas, double* dT = nullptr, double* term = nullptr);
// Both enthalpies at once, equal to the two calls above.
void enthalpies(double T, double& air, double& gas);

// Gas-dynamic functions of the velocity coefficient lambda for the ratio of
// specific heats k: static over total pressure and temperature, and the
// reduced mass-flow density.
double pi(double lambda, double k);
double tau(double lambda, double k);
double q(double lambda, double k);

} // namespace properties
