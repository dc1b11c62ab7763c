#include "cycle/realgas.h"

#include "cycle/gasinputs.h"
#include "physics/atmosphere1976.h"

#include <cmath>

const thermo::Fuel& RealGas::fuelOf(FuelKind kind) {
    switch (kind) {
    case FuelKind::methane:
        return thermo::methane;
    case FuelKind::hydrogen:
        return thermo::hydrogen;
    case FuelKind::jetA:
        break;
    }
    return thermo::jetA;
}

RealGas::RealGas(PropertyRequests& requests, const GasSettings& settings)
    : r(requests)
    , fuel(fuelOf(settings.fuel))
    , lhv(heatingValueOf(settings) * 1e6)
    , dTisa(settings.dTisa)
    , humidity(settings.humidity) {}

// The ambient air's water vapour follows its relative humidity at the static
// temperature and pressure; every composition after is that air's.
PropertyRequests::Atmosphere RealGas::atmosphere(double H) {
    const properties::Atmosphere1976 day = properties::standardAtmosphere1976(H, dTisa);
    air = humidity > 0 && std::isfinite(day.T) ? thermo::humidAir(humidity, day.T, day.p)
                                               : thermo::dryAir();
    cachedFuelAir = -1;
    const double a = std::sqrt(thermo::k(air, day.T) * thermo::R(air) * day.T);
    return {day.T, day.p, a};
}

// A rich composition's unburnt fuel is left out of the properties: the
// physical check names a rich mixture as an error anyway.
thermo::Mixture RealGas::mixture(const Composition& gas) const {
    if (gas.fuelAir == 0)
        return air;
    if (gas.fuelAir != cachedFuelAir) {
        cachedGas = thermo::burn(air, fuel, gas.fuelAir).gas;
        cachedFuelAir = gas.fuelAir;
    }
    return cachedGas;
}

double RealGas::k(const Composition& gas, double T) const {
    return thermo::k(mixture(gas), T);
}
double RealGas::R(const Composition& gas) const {
    return thermo::R(mixture(gas));
}
double RealGas::cp(const Composition& gas, double T) const {
    return thermo::cp(mixture(gas), T);
}

double RealGas::entropyChange(const Composition& gas, double T1, double p1, double T2,
                              double p2) const {
    const thermo::Mixture m = mixture(gas);
    return thermo::s(m, T2, p2) - thermo::s(m, T1, p1);
}

double RealGas::enthalpy(const Composition& gas, double T) const {
    return thermo::h(mixture(gas), T);
}

double RealGas::temperatureOf(const Composition& gas, double h) const {
    return thermo::temperatureOf(mixture(gas), h);
}

double RealGas::isentropicTemperature(const Composition& gas, double T1, double p1,
                                      double p2) const {
    return thermo::isentropicTemperature(mixture(gas), T1, p1, p2);
}

// The balance per kg of the air entering, the fuel burnt before carried as
// burnt / airShare kg per kg of it. The enthalpies, kJ/kg, are the air's and
// the products' term per kg of fuel on the NASA scale, so that
// fuelAir = (hAirOut - hAirIn + burnt (hGasOut - hGasIn) / airShare) /
//           (efficiency * Hu - hGasOut + hGasStd), hGasStd at 298.15 K.
GasModel::FuelBalance RealGas::burn(double Tin, double Tout, double efficiency, double burnt,
                                    double airShare) {
    thermo::BurnerInput in;
    in.air = air;
    in.fuel = fuel;
    in.burnt = burnt / airShare;
    in.Tin = Tin;
    in.Tout = Tout;
    in.efficiency = efficiency;
    in.heatingValue = lhv;
    const thermo::EnthalpySplit out = thermo::enthalpySplit(air, fuel, Tout);
    const thermo::EnthalpySplit entry = thermo::enthalpySplit(air, fuel, Tin);
    const thermo::EnthalpySplit standard = thermo::enthalpySplit(air, fuel, thermo::Tref);
    FuelBalance b;
    b.fuelAir = thermo::burnerFuelAir(in);
    b.hAirOut = out.air / 1000;
    b.hAirIn = entry.air / 1000;
    b.hGasOut = out.fuelTerm / 1000;
    b.hGasIn = entry.fuelTerm / 1000;
    b.hGasStd = standard.fuelTerm / 1000;
    return b;
}

double RealGas::stoichiometricAir() const {
    return 1 / thermo::stoichiometricFuelAir(fuel, air);
}
