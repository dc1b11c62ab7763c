#include "physics/thermo.h"

#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace thermo {

namespace {

// The coefficients of McBride, Zehe and Gordon, "NASA Glenn Coefficients for
// Calculating Thermodynamic Properties of Individual Species", NASA
// TP-2002-211556 (2002), as the thermo.inp file of NASA's CEA program carries
// them; checked against a second copy (pyCycle's janaf data) and against the
// JANAF tables' cp, h and s° (tst_thermo).
constexpr SpeciesData table[speciesCount] = {
    {"N2",
     28.0134e-3,
     {2.210371497e+04, -3.818461820e+02, 6.082738360e+00, -8.530914410e-03, 1.384646189e-05,
      -9.625793620e-09, 2.519705809e-12, 7.108460860e+02, -1.076003744e+01},
     {5.877124060e+05, -2.239249073e+03, 6.066949220e+00, -6.139685500e-04, 1.491806679e-07,
      -1.923105485e-11, 1.061954386e-15, 1.283210415e+04, -1.586640027e+01}},
    {"O2",
     31.9988e-3,
     {-3.425563420e+04, 4.847000970e+02, 1.119010961e+00, 4.293889240e-03, -6.836300520e-07,
      -2.023372700e-09, 1.039040018e-12, -3.391454870e+03, 1.849699470e+01},
     {-1.037939022e+06, 2.344830282e+03, 1.819732036e+00, 1.267847582e-03, -2.188067988e-07,
      2.053719572e-11, -8.193467050e-16, -1.689010929e+04, 1.738716506e+01}},
    {"Ar",
     39.948e-3,
     {0, 0, 2.500000000e+00, 0, 0, 0, 0, -7.453750000e+02, 4.379674910e+00},
     {2.010538475e+01, -5.992661070e-02, 2.500069401e+00, -3.992141160e-08, 1.205272140e-11,
      -1.819015576e-15, 1.078576636e-19, -7.449939610e+02, 4.379180110e+00}},
    {"CO2",
     44.0095e-3,
     {4.943650540e+04, -6.264116010e+02, 5.301725240e+00, 2.503813816e-03, -2.127308728e-07,
      -7.689988780e-10, 2.849677801e-13, -4.528198460e+04, -7.048279440e+00},
     {1.176962419e+05, -1.788791477e+03, 8.291523190e+00, -9.223156780e-05, 4.863676880e-09,
      -1.891053312e-12, 6.330036590e-16, -3.908350590e+04, -2.652669281e+01}},
    {"H2O",
     18.01528e-3,
     {-3.947960830e+04, 5.755731020e+02, 9.317826530e-01, 7.222712860e-03, -7.342557370e-06,
      4.955043490e-09, -1.336933246e-12, -3.303974310e+04, 1.724205775e+01},
     {1.034972096e+06, -2.412698562e+03, 4.646110780e+00, 2.291998307e-03, -6.836830480e-07,
      9.426468930e-11, -4.822380530e-15, -1.384286509e+04, -7.978148510e+00}},
};

constexpr double rangeSplit = 1000;       // K, where the low polynomial hands over to the high one
constexpr double carbonMass = 12.0107e-3; // kg/mol
constexpr double hydrogenMass = 1.00794e-3; // kg/mol

const std::array<double, 9>& coefficients(Species sp, double T) {
    return T < rangeSplit ? table[sp].low : table[sp].high;
}

double cpR(const std::array<double, 9>& a, double T) {
    return a[0] / (T * T) + a[1] / T + a[2] + T * (a[3] + T * (a[4] + T * (a[5] + T * a[6])));
}

double hRT(const std::array<double, 9>& a, double T, double lnT) {
    return -a[0] / (T * T) + a[1] * lnT / T + a[2] +
           T * (a[3] / 2 + T * (a[4] / 3 + T * (a[5] / 4 + T * a[6] / 5))) + a[7] / T;
}

double sR(const std::array<double, 9>& a, double T, double lnT) {
    return -a[0] / (2 * T * T) - a[1] / T + a[2] * lnT +
           T * (a[3] + T * (a[4] / 2 + T * (a[5] / 3 + T * a[6] / 4))) + a[8];
}

// The molar properties of a mixture at T, the logarithm taken once.
struct Molar {
    double cp = 0, h = 0, s = 0; // J/(mol K), J/mol, J/(mol K)
};

Molar molar(const Mixture& m, double T) {
    const double lnT = std::log(T);
    Molar r;
    for (int i = 0; i < speciesCount; ++i) {
        if (m.x[i] == 0)
            continue;
        const auto& a = coefficients(Species(i), T);
        r.cp += m.x[i] * cpR(a, T);
        r.h += m.x[i] * hRT(a, T, lnT);
        r.s += m.x[i] * sR(a, T, lnT);
    }
    r.cp *= Ru;
    r.h *= Ru * T;
    r.s *= Ru;
    return r;
}

double molarEnthalpy(Species sp, double T) {
    return hOverRT(sp, T) * Ru * T;
}

// The enthalpy a kilogram of fuel adds to the burnt gas: its CO2 and water
// less the oxygen they took, J/kg of fuel.
double fuelTerm(const Fuel& fuel, double T) {
    const double term = fuel.carbon * molarEnthalpy(CO2, T) +
                        fuel.hydrogen / 2 * molarEnthalpy(H2O, T) -
                        (fuel.carbon + fuel.hydrogen / 4) * molarEnthalpy(O2, T);
    return term / molarMass(fuel);
}

// Newton's steps on a smooth, rising function of T, to the relative
// tolerance of the header.
template <class F> double solveT(F f, double guess) {
    constexpr int bits = 40; // 2^-40, about 1e-12
    std::uintmax_t safety = 100;
    return boost::math::tools::newton_raphson_iterate(f, std::clamp(guess, lowestT, highestT),
                                                      lowestT, highestT, bits, safety);
}

// A solution that Newton's steps left at a bound of the range, where the
// function still misses its target, is no solution: beyond the
// polynomials' range (a work the gas does not hold) there is no temperature.
template <class F> double withinRange(F f, double T, double scale) {
    if (T > lowestT && T < highestT)
        return T;
    if (std::abs(f(T).first) <= 1e-9 * scale)
        return T;
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

const SpeciesData& species(Species sp) {
    return table[sp];
}

double cpOverR(Species sp, double T) {
    return cpR(coefficients(sp, T), T);
}
double hOverRT(Species sp, double T) {
    return hRT(coefficients(sp, T), T, std::log(T));
}
double sOverR(Species sp, double T) {
    return sR(coefficients(sp, T), T, std::log(T));
}

Mixture fromMoles(const std::array<double, speciesCount>& n) {
    double total = 0;
    for (double v : n)
        total += v;
    Mixture m;
    for (int i = 0; i < speciesCount; ++i)
        m.x[i] = n[i] / total;
    return m;
}

Mixture fromMassFractions(const std::array<double, speciesCount>& y) {
    std::array<double, speciesCount> n{};
    for (int i = 0; i < speciesCount; ++i)
        n[i] = y[i] / table[i].molarMass;
    return fromMoles(n);
}

double molarMass(const Mixture& m) {
    double M = 0;
    for (int i = 0; i < speciesCount; ++i)
        M += m.x[i] * table[i].molarMass;
    return M;
}

double R(const Mixture& m) {
    return Ru / molarMass(m);
}
double cp(const Mixture& m, double T) {
    return molar(m, T).cp / molarMass(m);
}
double h(const Mixture& m, double T) {
    return molar(m, T).h / molarMass(m);
}
double s0(const Mixture& m, double T) {
    return molar(m, T).s / molarMass(m);
}
double s(const Mixture& m, double T, double p) {
    return s0(m, T) - R(m) * std::log(p / pref);
}

double k(const Mixture& m, double T) {
    const double c = cp(m, T);
    return c / (c - R(m));
}

Mixture dryAir() {
    Mixture m;
    m.x[N2] = 0.78084;
    m.x[O2] = 0.209476;
    m.x[Ar] = 0.009365;
    m.x[CO2] = 0.000319;
    return m;
}

double saturationPressure(double T) {
    const double t = T - 273.15; // degC
    return 611.21 * std::exp((18.678 - t / 234.5) * (t / (257.14 + t)));
}

Mixture humidAir(double relativeHumidity, double T, double p) {
    const double xWater = std::min(relativeHumidity * saturationPressure(T), p) / p;
    Mixture m = dryAir();
    for (double& x : m.x)
        x *= 1 - xWater;
    m.x[H2O] = xWater;
    return m;
}

double molarMass(const Fuel& fuel) {
    return fuel.carbon * carbonMass + fuel.hydrogen * hydrogenMass;
}

double stoichiometricFuelAir(const Fuel& fuel, const Mixture& air) {
    const double oxygen = fuel.carbon + fuel.hydrogen / 4; // mol O2 per mol fuel
    return molarMass(fuel) * air.x[O2] / (oxygen * molarMass(air));
}

double elementsHeatingValue(const Fuel& fuel) {
    return -fuelTerm(fuel, Tref);
}

Products burn(const Mixture& air, const Fuel& fuel, double fuelAir) {
    // Moles per kilogram of air.
    const double Mair = molarMass(air);
    std::array<double, speciesCount> n{};
    for (int i = 0; i < speciesCount; ++i)
        n[i] = air.x[i] / Mair;
    const double fuelMoles = fuelAir / molarMass(fuel);
    const double oxygenNeeded = fuelMoles * (fuel.carbon + fuel.hydrogen / 4);
    const double share = oxygenNeeded > n[O2] ? n[O2] / oxygenNeeded : 1; // of the fuel burnt
    const double burnt = share * fuelMoles;
    n[CO2] += fuel.carbon * burnt;
    n[H2O] += fuel.hydrogen / 2 * burnt;
    n[O2] = share < 1 ? 0 : n[O2] - oxygenNeeded;
    Products p;
    p.gas = fromMoles(n);
    p.unburntFuel = (1 - share) * fuelAir;
    p.gasPerAir = 1 + fuelAir - p.unburntFuel;
    return p;
}

double temperatureOf(const Mixture& m, double hTarget) {
    const double M = molarMass(m);
    const auto f = [&](double T) {
        const Molar r = molar(m, T);
        return std::make_pair(r.h / M - hTarget, r.cp / M);
    };
    if (!std::isfinite(hTarget))
        return std::numeric_limits<double>::quiet_NaN();
    const Molar reference = molar(m, Tref);
    return withinRange(f, solveT(f, Tref + (hTarget - reference.h / M) / (reference.cp / M)),
                       std::abs(hTarget) + reference.cp / M * Tref);
}

double isentropicTemperature(const Mixture& m, double T1, double p1, double p2) {
    const double M = molarMass(m);
    const double Rm = Ru / M;
    const double target = s0(m, T1) + Rm * std::log(p2 / p1);
    const auto f = [&](double T) {
        const Molar r = molar(m, T);
        return std::make_pair(r.s / M - target, r.cp / M / T);
    };
    if (!std::isfinite(target))
        return std::numeric_limits<double>::quiet_NaN();
    const double k1 = k(m, T1);
    return withinRange(f, solveT(f, T1 * std::pow(p2 / p1, (k1 - 1) / k1)), std::abs(target) + Rm);
}

EnthalpySplit enthalpySplit(const Mixture& air, const Fuel& fuel, double T) {
    return {h(air, T), fuelTerm(fuel, T)};
}

// Lean, the burnt gas's enthalpy per kg of air is linear in the fuel
// (air + fuelAir * fuelTerm), so the balance solves directly:
// hAir(Tout) - hAir(Tin) + burnt (term(Tout) - term(Tin))
//   = fuelAir (efficiency * heatingValue + fuelEnthalpy - (term(Tout) - term(Tref))).
double burnerFuelAir(const BurnerInput& in) {
    const EnthalpySplit out = enthalpySplit(in.air, in.fuel, in.Tout);
    const EnthalpySplit entry = enthalpySplit(in.air, in.fuel, in.Tin);
    const double rise = out.air - entry.air + in.burnt * (out.fuelTerm - entry.fuelTerm);
    const double heat = in.efficiency * in.heatingValue + in.fuelEnthalpy -
                        (out.fuelTerm - fuelTerm(in.fuel, Tref));
    return rise / heat;
}

} // namespace thermo
