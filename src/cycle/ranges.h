/*
 * Each constant pairs a lower and an upper bound with the message given when an input falls
 * outside them, and an engine's input table names one per field: the ramjet's names altitude,
 * flightMach, chamberTemperature, airFlow, combustionEfficiency, chamberRecovery and
 * nozzleEfficiency. QT_TRANSLATE_NOOP only marks each message for translation under the
 * "MainWindow" context and leaves the literal unchanged, so the translation is looked up where the
 * message is shown.
 */
#pragma once

#include "cycle/engine.h"

#include <QtGlobal>

// The accepted ranges that several engines share, with their messages. The
// efficiencies, recoveries and velocity coefficients pass from 0.1, though
// their messages say 0.2. Altitude, flight Mach number and the cooling-air
// fraction pass from 0, as their messages say: the window's fields take no
// minus sign, and a negative value from elsewhere (the command line, a study)
// gets the message.
namespace ranges {

// In metres, the SI unit of Quantity::length; the ramjet's default of 11000 lies inside.
inline constexpr InputRange altitude{
    0, 25000, QT_TRANSLATE_NOOP("MainWindow", "Altitude is out of range (0 < H < 25000)!")};
// A Mach number with no unit; the ramjet's default of 2.5 lies inside, and 0, flight at rest,
// passes here even though the ramjet's outflow check then reports it.
inline constexpr InputRange flightMach{
    0, 3, QT_TRANSLATE_NOOP("MainWindow", "Flying speed is out of range (0 < Mp < 3)!")};
// A ratio, so the lower bound of 1 is a compressor that raises no pressure at all.
inline constexpr InputRange compressorRatio{
    1, 50,
    QT_TRANSLATE_NOOP("MainWindow", "Pressure ratio of compressor is out of range (1 < PR < 50)!")};
// Total temperature in kelvin; the ramjet's default of 1800 K lies well inside, and
// afterburnerTemperature below keeps the same bounds with its own message.
inline constexpr InputRange chamberTemperature{
    200, 3000,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Temperature in combustion chamber is out of range (200 < T, K < 3000)!")};
// In kg/s; the ramjet's default of 50 lies inside.
inline constexpr InputRange airFlow{
    1, 2000,
    QT_TRANSLATE_NOOP("MainWindow", "Air mass flow is out of range (1 < G, kg/s < 2000)!")};
inline constexpr InputRange compressorEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "Efficiency of compressor is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange turbineEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "Efficiency of turbine is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange mechanicalEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "Mechanical efficiency is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange combustionEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "Combustion efficiency is out of range (0.2 < eta < 1)!")};
inline constexpr InputRange chamberRecovery{
    0.1, 1,
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Total pressure losses in combustion chamber is out of range (0.2 < sigma < 1)!")};
inline constexpr InputRange nozzleEfficiency{
    0.1, 1, QT_TRANSLATE_NOOP("MainWindow", "Nozzle efficiency is out of range (0.2 < fi < 1)!")};
// The only range here whose upper bound is below 1: a fraction of the air, from none up to 0.1.
inline constexpr InputRange coolingFraction{
    0, 0.1,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Air fraction for turbine cooling is out of range (0 < delta < 0.1)!")};

// Afterburner
inline constexpr InputRange afterburnerTemperature{
    200, 3000,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Temperature in afterburner is out of range (200 < T, K < 3000)!")};
// Same bounds as combustionEfficiency; a separate constant gives the afterburner its own message.
inline constexpr InputRange afterburnerEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Afterburner combustion efficiency is out of range (0.2 < eta < 1)!")};
inline constexpr InputRange afterburnerRecovery{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Total pressure losses in afterburner is out of range (0.2 < sigma < 1)!")};

// Fan and bypass stream
inline constexpr InputRange bypassRatio{
    1, 20, QT_TRANSLATE_NOOP("MainWindow", "Bypass ratio is out of range (1 < m < 20)!")};
// A pressure ratio like compressorRatio, with the same lower bound of 1 but an upper bound of 10.
inline constexpr InputRange fanRatio{
    1, 10, QT_TRANSLATE_NOOP("MainWindow", "Pressure ratio of fan is out of range (1 < PR < 10)!")};
inline constexpr InputRange fanEfficiency{
    0.1, 1, QT_TRANSLATE_NOOP("MainWindow", "Efficiency of fan is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange fanTurbineEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Efficiency of fan's turbine is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange fanTurbineMechanicalEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Mechanical efficiency of fan's turbine' is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange bypassRecovery{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow",
                      "Total pressure losses in bypass duct is out of range (0.2 < sigma < 1)!")};
inline constexpr InputRange externalNozzleEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "External nozzle efficiency is out of range (0.2 < fi < 1)!")};
// A velocity coefficient held to the same bounds as the efficiencies, so at most 1, the critical
// value.
inline constexpr InputRange mixerLambda{
    0.1, 1, QT_TRANSLATE_NOOP("MainWindow", "Lambda1 is out of range (0.2 < lambda1 < 1)!")};

// Turboprop
inline constexpr InputRange propellerEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "Efficiency of propeller is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange freeTurbineEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "Efficiency of free turbine is out of range (0.2 < eff < 1)!")};
inline constexpr InputRange gearboxEfficiency{
    0.1, 1,
    QT_TRANSLATE_NOOP("MainWindow", "Efficiency of gearbox is out of range (0.2 < eff < 1)!")};

} // namespace ranges
