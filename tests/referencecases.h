#pragma once

// Published reference cases the real-gas model is checked against, shared by
// the test that holds each within its tolerance and by the program that
// writes the verification page's table.

#include "cycle/engine.h"

#include <QList>
#include <QPair>
#include <QString>

struct ReferenceValue {
    const char* name; // of the result, as the state names it
    StateValue value;
    double published; // SI
    double tolerance; // relative
    const char* unit;
};

struct ReferenceCase {
    const char* title;
    const char* source;
    const char* engine; // command-line name
    QList<QPair<QString, double>> inputs;
    EngineFlags flags;
    QList<ReferenceValue> values;
};

// NASA pyCycle's simple single-spool turbojet at its design point, sea-level
// static: the example_cycles/simple_turbojet.py of the pyCycle repository
// (github.com/OpenMDAO/pyCycle), with the values its regression test
// example_cycles/tests/benchmark_simple_turbojet.py holds: compressor exit
// 1187.761 degR, fuel-air ratio 0.01776487, turbine pressure ratio 3.8591364,
// gross thrust 11800 lbf at 147.333 lbm/s (80.09 lbf s/lbm at rest), TSFC
// 0.7985165 lbm/(lbf h). Its fuel enters with zero enthalpy on the NASA
// scale: an effective lower heating value of 44.845 MJ/kg. The reference
// reads its properties from an interpolated table, which alone moves the
// turbine's ratio by about 0.5 %: a tolerance of 1 % there, 0.5 % on the rest.
inline QList<ReferenceCase> referenceCases() {
    constexpr double poundForce = 4.4482216152605; // N
    constexpr double poundMass = 0.45359237;       // kg
    GasSettings gas;
    gas.model = GasModelKind::real;
    gas.fuel = FuelKind::jetA;
    gas.LHV = 44.845;
    gas.sigmain = 1;
    ReferenceCase turbojet{
        "Single-spool turbojet, sea-level static",
        "NASA pyCycle, example_cycles/simple_turbojet.py, regression values",
        "turbojet",
        {{"H", 0},
         {"Mp", 0},
         {"pik", 13.5},
         {"Tg", 2370 / 1.8},
         {"kpdk", 0.83},
         {"kpdt", 0.86},
         {"kpdm", 1},
         {"etaks", 1},
         {"sigmaks", 0.97},
         {"fis", 0.99},
         {"deltaotb", 0}},
        EngineFlags(true, false, gas),
        {{"Tk", &CalcState::Tk, 1187.7610184 / 1.8, 0.005, "K"},
         {"gT", &CalcState::gT, 0.01776487, 0.005, ""},
         {"pit", &CalcState::pit, 3.8591364, 0.01, ""},
         {"Pud", &CalcState::Pud, 11800.00455497 / 147.333 * poundForce / poundMass, 0.005,
          "N*s/kg"},
         {"Cud", &CalcState::Cud, 0.7985165 * poundMass / poundForce, 0.005, "kg/(N*h)"}}};
    return {turbojet};
}
