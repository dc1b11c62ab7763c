#pragma once

#include "cycle/calcstate.h"
#include "cycle/gasmodel.h"

// The textbook gas model: constant ratios of specific heats and gas constants
// for air, the combustion gas, the afterburner's gas and the mixer's mixture
// (the mass-weighted mean of air and gas), the heat capacities of air and gas
// for the shafts' work balances, and the fuel balance from the enthalpy fit
// of air and of the combustion products. The constants are those the state
// holds (setGasConstants).
class TextbookGas : public GasModel {
public:
    TextbookGas(const CalcState& constants, PropertyRequests& requests)
        : s(constants)
        , r(requests) {}

    bool constantProperties() const override { return true; }
    PropertyRequests::Atmosphere atmosphere(double H) override { return r.atmosphere(H); }
    double k(const Composition& gas, double T) const override;
    double R(const Composition& gas) const override;
    double cp(const Composition& gas, double T) const override;
    double entropyChange(const Composition& gas, double T1, double p1, double T2,
                         double p2) const override;
    double enthalpy(const Composition& gas, double T) const override;
    double temperatureOf(const Composition& gas, double h) const override;
    double isentropicTemperature(const Composition& gas, double T1, double p1,
                                 double p2) const override;
    FuelBalance burn(double Tin, double Tout, double efficiency, double burnt,
                     double airShare) override;
    double heatingValue() const override { return s.Hu; }
    double stoichiometricAir() const override { return s.L0; }
    PropertyRequests& requests() override { return r; }

private:
    const CalcState& s;
    PropertyRequests& r;
};
