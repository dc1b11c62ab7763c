#pragma once

// The property formulas an engine's elements ask for, each answered by its
// return value. The command line and the studies answer at once from the
// formulas; the main window answers through its calculators' signals.
class PropertyRequests {
public:
    struct Atmosphere {
        double T; // K, static
        double p; // Pa, static
        double a; // m/s, speed of sound
    };
    struct Enthalpies {
        double air; // kJ/kg
        double gas; // kJ per kg of fuel, the combustion products' term
    };
    struct GasDynamics {
        double pi;  // static over total pressure
        double tau; // static over total temperature
        double q;   // reduced mass-flow density
    };

    virtual Atmosphere atmosphere(double H) = 0;                // H in m
    virtual double inletRecovery(double Mp, bool subsonic) = 0; // total-pressure recovery
    virtual Enthalpies enthalpies(double T) = 0;                // T in K
    virtual GasDynamics gasDynamics(double lambda, double k) = 0;

protected:
    ~PropertyRequests() = default;
};
