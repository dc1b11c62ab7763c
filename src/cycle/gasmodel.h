#pragma once

#include "cycle/flow.h"
#include "cycle/propertyrequests.h"

// The properties of the working gas, one interface for every element. A model
// may let them vary with temperature and composition; each question names both.
class GasModel {
public:
    virtual ~GasModel() = default;

    // Constant heat capacities (the textbook model): the elements then keep
    // their closed forms of constant k; otherwise they work in enthalpy and
    // entropy.
    virtual bool constantProperties() const = 0;

    // A converging nozzle of constant k chokes at its own gas's critical
    // pressure ratio, ((k+1)/2)^(k/(k-1)), rather than the design cycle's
    // fixed 1.85 and static ratio 0.54: off the design, where a nozzle's
    // ratio sweeps across the critical one, so that its jet runs on without
    // a jump.
    bool ownCriticalRatio = false;

    // The ambient air at the altitude H, m: static temperature, pressure and
    // speed of sound.
    virtual PropertyRequests::Atmosphere atmosphere(double H) = 0;

    // Ratio of specific heats, gas constant and isobaric heat capacity, J/(kg K).
    virtual double k(const Composition& gas, double T) const = 0;
    virtual double R(const Composition& gas) const = 0;
    virtual double cp(const Composition& gas, double T) const = 0;

    // Entropy change from (T1, p1) to (T2, p2), J/(kg K).
    virtual double entropyChange(const Composition& gas, double T1, double p1, double T2,
                                 double p2) const = 0;

    // Enthalpy at T, J/kg, on the model's own scale (only differences at one
    // composition mean something), the temperature of an enthalpy, and the
    // temperature reached from T1 compressed or expanded without loss from p1
    // to p2: what an element needs once cp varies with temperature.
    virtual double enthalpy(const Composition& gas, double T) const = 0;
    virtual double temperatureOf(const Composition& gas, double h) const = 0;
    virtual double isentropicTemperature(const Composition& gas, double T1, double p1,
                                         double p2) const = 0;

    // The fuel balance of a burner heating a flow from Tin to Tout: kg of fuel
    // per kg of the air entering, with the enthalpies it took (kJ/kg of air and
    // kJ per kg of fuel). The gas may already carry fuel burnt before, `burnt`
    // kg per kg of core air, with airShare kg of air entering per kg of core air.
    struct FuelBalance {
        double fuelAir = 0;
        double hAirOut = 0, hAirIn = 0, hGasOut = 0, hGasIn = 0, hGasStd = 0;
    };
    virtual FuelBalance burn(double Tin, double Tout, double efficiency, double burnt,
                             double airShare) = 0;

    // Lower heating value of the fuel, kJ/kg, and the air a kilogram of it
    // needs to burn completely, kg.
    virtual double heatingValue() const = 0;
    virtual double stoichiometricAir() const = 0;

    // The property formulas behind the model: the atmosphere, the inlet and
    // the gas-dynamic functions the elements use.
    virtual PropertyRequests& requests() = 0;
};
