#pragma once

#include "cycle/elements/squareroot.h"
#include "cycle/gasmodel.h"

#include <algorithm>

namespace cycle {

// Critical pressure ratio of a converging nozzle and the static-to-total
// pressure ratio in its choked exit.
inline constexpr double criticalPressureRatio = 1.85;
inline constexpr double chokedStaticRatio = 0.54;

// A converging nozzle chokes once its pressure ratio is supercritical; a NaN
// ratio is not.
bool choked(double pis, bool convergingNozzle);

// Isentropic exit velocity coefficient of a nozzle fully expanded to pisInv.
double expandedLambda(double pisInv, double k, Root root);

// The exit over throat area of a converging-diverging nozzle that expands
// fully from the flow `in` to ambient pressure pn (1 where it would not
// choke): the areas of a fixed nozzle sized at that point.
double fullExpansionAreaRatio(const Flow& in, double pn, GasModel& gas);

// A propelling nozzle: converging (choked when its pressure ratio is
// supercritical, else expanding fully to ambient pressure) or
// converging-diverging: expanding fully to ambient pressure, or, of fixed
// throat and exit areas, over- or under-expanded at its exit.
struct Nozzle {
    Nozzle() = default;
    Nozzle(bool converging, double velocityCoefficient, Root root = Root::power)
        : converging(converging)
        , velocityCoefficient(velocityCoefficient)
        , root(root) {}

    bool converging = true;
    double velocityCoefficient = 1; // φ: actual over ideal exit velocity
    Root root = Root::power;
    // Of a nozzle that expands fully: its exit total pressure from the static
    // pressure (false) or as the ideal expansion's less the velocity loss
    // (true), that taken with the ratio of specific heats idealK (0: the
    // gas's own).
    bool exitPressureFromIdeal = false;
    double idealK = 0;
    // Of a converging-diverging nozzle: its exit over throat area, Ae/A8; 0:
    // it expands fully, whatever the pressure ratio.
    double exitAreaRatio = 0;

    // Results
    double pis = 0;            // entry total over ambient pressure
    double pisInv = 0;         // its inverse
    double lambdasId = 0;      // exit velocity coefficient of the ideal expansion
    double lambdas = 0;        // the actual one
    double psStat = 0;         // Pa, static pressure in the exit
    double ps = 0;             // Pa, total pressure in the exit
    double deltaps = 0;        // Pa, exit static pressure above ambient
    double Cs = 0;             // m/s, exit velocity
    double qExit = 0;          // reduced mass-flow density in the exit
    double thrustVelocity = 0; // m/s, Cs plus the surplus pressure's thrust per kg/s of gas

    Flow run(const Flow& in, double pAmbient, GasModel& gas);

private:
    bool fixedExit() const { return !converging && exitAreaRatio > 0; }
    // An exit narrower than the throat is the throat.
    double exitOverThroat() const { return std::max(exitAreaRatio, 1.0); }
    // Of varying properties: the expansion in enthalpy and entropy.
    Flow expand(const Flow& in, double pAmbient, const GasModel& gas);
};

} // namespace cycle
