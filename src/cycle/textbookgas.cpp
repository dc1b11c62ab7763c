#include "cycle/textbookgas.h"

#include <cmath>

double TextbookGas::k(const Composition& gas, double) const {
    switch (gas.kind) {
    case GasKind::air:
        return s.kAir;
    case GasKind::combustion:
        return s.kGas;
    case GasKind::afterburner:
        return s.kAb;
    case GasKind::mixer:
        return (s.kAir * gas.bypassAir + s.kGas) / (1 + gas.bypassAir);
    }
    return s.kAir;
}

double TextbookGas::R(const Composition& gas) const {
    return gas.kind == GasKind::air ? s.RAir : s.RGas;
}

// The work balances take the two fixed heat capacities; the gases after an
// afterburner or a mixer have theirs from k and R.
double TextbookGas::cp(const Composition& gas, double T) const {
    switch (gas.kind) {
    case GasKind::air:
        return s.cpAir;
    case GasKind::combustion:
        return s.cpGas;
    default:
        break;
    }
    const double kk = k(gas, T);
    return kk * R(gas) / (kk - 1);
}

double TextbookGas::entropyChange(const Composition& gas, double T1, double p1, double T2,
                                  double p2) const {
    const double kk = k(gas, T1);
    const double RR = R(gas);
    return kk * RR / (kk - 1) * std::log(T2 / T1) - RR * std::log(p2 / p1);
}

// With constant cp, h = cp T from 0 K, and the isentropic temperature is the
// closed form of constant k that the elements use.
double TextbookGas::enthalpy(const Composition& gas, double T) const {
    return cp(gas, T) * T;
}

double TextbookGas::temperatureOf(const Composition& gas, double h) const {
    return h / cp(gas, 0);
}

double TextbookGas::isentropicTemperature(const Composition& gas, double T1, double p1,
                                          double p2) const {
    const double kk = k(gas, T1);
    return T1 * std::pow(p2 / p1, (kk - 1) / kk);
}

// Heat balance per kg of the air entering: the air's enthalpy rise and that of
// the fuel burnt before (burnt per kg of core air, airShare kg of air entering
// per kg of core air) against the heat the new fuel gives.
GasModel::FuelBalance TextbookGas::burn(double Tin, double Tout, double efficiency, double burnt,
                                        double airShare) {
    FuelBalance b;
    b.hAirOut = r.enthalpies(Tout).air;
    b.hAirIn = r.enthalpies(Tin).air;
    b.hGasOut = r.enthalpies(Tout).gas;
    b.hGasIn = r.enthalpies(Tin).gas;
    b.hGasStd = r.enthalpies(s.TStd).gas;
    b.fuelAir = ((b.hAirOut - b.hAirIn) + burnt * (b.hGasOut - b.hGasIn) / airShare) /
                (s.Hu * efficiency - b.hGasOut + b.hGasStd);
    return b;
}
