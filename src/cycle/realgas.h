#pragma once

#include "cycle/gasmodel.h"
#include "cycle/gassettings.h"
#include "physics/thermo.h"

// The gas model of varying properties: air and its complete combustion
// products as ideal-gas mixtures of N2, O2, Ar, CO2 and H2O whose cp follows
// the NASA Glenn polynomials (physics/thermo.h). A composition is the ambient
// air with its fuelAir burnt in it, whatever its kind; the burners' fuel comes
// from the enthalpy balance with the fuel's heating value. Enthalpies are on
// the NASA scale. The ambient air is the 1976 standard atmosphere's, on the
// day and with the humidity of the settings; it is dry until atmosphere() has
// been asked.
class RealGas : public GasModel {
public:
    // The fuel burns with its lower heating value, or with the one given
    // (J/kg): thermo::elementsHeatingValue(fuel) for fuel that enters with
    // zero enthalpy on the NASA scale.
    explicit RealGas(PropertyRequests& requests, const thermo::Fuel& fuel = thermo::jetA)
        : RealGas(requests, fuel, fuel.heatingValue) {}
    RealGas(PropertyRequests& requests, const thermo::Fuel& fuel, double heatingValue)
        : r(requests)
        , fuel(fuel)
        , lhv(heatingValue) {}
    // Of a design's settings: its fuel, heating value, day and humidity.
    RealGas(PropertyRequests& requests, const GasSettings& settings);

    bool constantProperties() const override { return false; }
    PropertyRequests::Atmosphere atmosphere(double H) override;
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
    double heatingValue() const override { return lhv / 1000; }
    double stoichiometricAir() const override;
    PropertyRequests& requests() override { return r; }

    // The mixture a composition stands for.
    thermo::Mixture mixture(const Composition& gas) const;
    // The fuel of a design's settings.
    static const thermo::Fuel& fuelOf(FuelKind kind);

private:
    PropertyRequests& r;
    thermo::Fuel fuel;
    double lhv;          // J/kg
    double dTisa = 0;    // K
    double humidity = 0; // relative
    thermo::Mixture air = thermo::dryAir();
    // The last burnt gas asked for: an element asks for one gas many times.
    mutable double cachedFuelAir = -1;
    mutable thermo::Mixture cachedGas;
};
