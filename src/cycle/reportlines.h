/*
 * Each constant is one line of the plain-text report, of the kinds Heading, Text, Item and More.
 * An Item names the CalcState field it prints and, when the value has a dimension, a unit suffix
 * and the Quantity that decides the units it is shown in; ratios and efficiencies carry neither.
 * An engine's report table picks from these in its own order, so a constant prints the same label
 * and field in every engine that lists it.
 */
#pragma once

#include "cycle/engine.h"

// The lines of the plain-text report that engines share; each engine's table
// lists the lines of its report in order.
namespace reportline {

using L = ReportLine;
using S = CalcState;
using Q = Quantity;

// The only Heading line; its text stops after "of " with a trailing space.
inline constexpr L heading{L::Heading, "*** The performance calculation of "};
inline constexpr L blank{L::Text, ""};
inline constexpr L closing{L::Text, "*******************************************************"};

// Padded with leading and trailing spaces, as resultTitle is.
inline constexpr L inputTitle{L::Text, "                 Input data                        "};
// Metres both in the suffix and in Quantity::length, whose SI unit quantity.h gives as m.
inline constexpr L altitude{L::Item, "Altitude: ", &S::H, " m", Q::length};
// A More line, not an Item, and with no unit since a Mach number has none; its label begins with
// two spaces, and the ramjet's report places it straight after altitude.
inline constexpr L speed{L::More, "  Speed (M): ", &S::Mp};
inline constexpr L airFlow{L::Item, "Air mass flow: ", &S::Gv, " kg/s", Q::massFlow};
inline constexpr L bypassRatio{L::Item, "Bypass ratio: ", &S::m};
inline constexpr L fanRatio{L::Item, "Pressure ratio of fan:", &S::piv};
inline constexpr L fanEfficiency{L::Item, "Efficiency of fan: ", &S::kpdv};
inline constexpr L compressorRatio{L::Item, "Pressure ratio of compressor:", &S::pik};
inline constexpr L compressorEfficiency{L::Item, "Efficiency of compressor: ", &S::kpdk};
// Reads Tg, which the ramjet takes as an input and its cycle passes to the combustion chamber as
// the temperature to reach.
inline constexpr L chamberTemperature{L::Item, "Temperature in combustion chamber: ", &S::Tg, " K",
                                      Q::temperature};
inline constexpr L chamberRecovery{L::Item,
                                   "Total pressure losses in combustion chamber: ", &S::sigmaks};
inline constexpr L combustionEfficiency{L::Item, "Combustion efficiency: ", &S::etaks};
inline constexpr L turbineEfficiency{L::Item, "Efficiency of turbine: ", &S::kpdt};
inline constexpr L mechanicalEfficiency{L::Item, "Mechanical efficiency: ", &S::kpdm};
// The turbofans' compressor turbine stands where the others have their turbine.
inline constexpr L compressorTurbineEfficiency{L::Item, "Efficiency of turbine: ", &S::kpdtk};
// Same label as mechanicalEfficiency but reads kpdmtk, so an engine's report lists one or the
// other.
inline constexpr L compressorTurbineMechanicalEfficiency{L::Item,
                                                         "Mechanical efficiency: ", &S::kpdmtk};
inline constexpr L fanTurbineEfficiency{L::Item, "Efficiency of fan's turbine: ", &S::kpdtv};
inline constexpr L fanTurbineMechanicalEfficiency{
    L::Item, "Mechanical efficiency of turbo-fan: ", &S::kpdmtv};
inline constexpr L afterburnerTemperature{L::Item, "Temperature in afterburner: ", &S::Tf, " K",
                                          Q::temperature};
inline constexpr L afterburnerRecovery{L::Item,
                                       "Total pressure losses in afterburner: ", &S::sigmaf};
inline constexpr L afterburnerEfficiency{L::Item, "Afterburner combustion efficiency: ", &S::etaf};
inline constexpr L propellerEfficiency{L::Item, "Efficiency of propeller: ", &S::kpdvin};
inline constexpr L gearboxEfficiency{L::Item, "Efficiency of reductor: ", &S::kpdr};
inline constexpr L freeTurbineEfficiency{L::Item, "Efficiency of free turbine: ", &S::kpdtsv};

inline constexpr L resultTitle{L::Text, "              Calculated data                      "};
inline constexpr L flightVelocity{L::Item, "Flying velocity: ", &S::Vp, " m/s", Q::velocity};
inline constexpr L ambientPressure{L::Item, "Ambient pressure: ", &S::pn, " Pa", Q::pressure};
inline constexpr L ambientTemperature{L::Item, "Ambient temperature: ", &S::Tn, " K",
                                      Q::temperature};
// Prints sigmavh, a total-pressure ratio with no unit; in the ramjet's off-design matching it is
// the unknown that the inlet condition sets.
inline constexpr L inletRecovery{L::Item, "Total pressure losses in inlet: ", &S::sigmavh};
inline constexpr L inletPressure{L::Item, "Total pressure after inlet: ", &S::pv, " Pa",
                                 Q::pressure};
inline constexpr L inletTemperature{L::Item, "Total temperature after inlet: ", &S::Tv, " K",
                                    Q::temperature};
inline constexpr L fanPressure{L::Item, "Total pressure after fan: ", &S::pvn, " Pa", Q::pressure};
inline constexpr L fanTemperature{L::Item, "Total temperature after fan: ", &S::Tvn, " K",
                                  Q::temperature};
// The ramjet has no compressor, yet its cycle writes the inlet's exit into pk and Tk, so for it
// these two lines would print the inlet's exit values.
inline constexpr L compressorPressure{L::Item, "Total pressure after compressor: ", &S::pk, " Pa",
                                      Q::pressure};
inline constexpr L compressorTemperature{L::Item, "Total temperature after compressor: ", &S::Tk,
                                         " K", Q::temperature};
// Prints alfa, which the ramjet's results table names the excess air coefficient and its cycle
// takes from the chamber's excessAir.
inline constexpr L excessAir{L::Item, "Air-fuel ratio: ", &S::alfa};
inline constexpr L chamberPressure{L::Item, "Total pressure after combustion chamber: ", &S::pg,
                                   " Pa", Q::pressure};
inline constexpr L compressorTurbineRatio{L::Item,
                                          "Pressure ratio of compressor's turbine: ", &S::pitk};
inline constexpr L compressorTurbinePressure{
    L::Item, "Total pressure after compressor's turbine: ", &S::ptk, " Pa", Q::pressure};
inline constexpr L compressorTurbineTemperature{
    L::Item, "Total temperature after compressor's turbine: ", &S::Ttk, " K", Q::temperature};
inline constexpr L fanTurbineRatio{L::Item, "Pressure ratio of fan's turbine: ", &S::pitv};
inline constexpr L fanTurbinePressure{L::Item, "Total pressure after fan's turbine: ", &S::ptv,
                                      " Pa", Q::pressure};
inline constexpr L fanTurbineTemperature{
    L::Item, "Total temperature after fan's turbine: ", &S::Ttv, " K", Q::temperature};
inline constexpr L freeTurbineRatio{L::Item, "Pressure ratio of free turbine: ", &S::pitsv};
// freeTurbinePressure and turbinePressure both read pt, and the two turbine temperature lines both
// read Tt, under different labels; an engine's report chooses the label that fits its turbine.
inline constexpr L freeTurbinePressure{L::Item, "Total pressure after free turbine: ", &S::pt,
                                       " Pa", Q::pressure};
inline constexpr L freeTurbineTemperature{L::Item, "Total temperature after free turbine: ", &S::Tt,
                                          " K", Q::temperature};
inline constexpr L turbineRatio{L::Item, "Pressure ratio of turbine: ", &S::pit};
inline constexpr L turbinePressure{L::Item, "Total pressure after turbine: ", &S::pt, " Pa",
                                   Q::pressure};
inline constexpr L turbineTemperature{L::Item, "Total temperature after turbine: ", &S::Tt, " K",
                                      Q::temperature};
inline constexpr L afterburnerPressure{L::Item, "Total pressure after afterburner: ", &S::pf, " Pa",
                                       Q::pressure};
inline constexpr L thermalEfficiency{L::Item, "Thermal efficiency: ", &S::kpdter};
inline constexpr L effectiveEfficiency{L::Item, "Effective efficiency: ", &S::kpde};
inline constexpr L flyingEfficiency{L::Item, "Flying efficiency: ", &S::kpdp};
inline constexpr L totalEfficiency{L::Item, "Total efficiency: ", &S::kpdo};
// Reads Cs, which the ramjet's cycle takes from its one nozzle; the internal and external nozzle
// lines below read Cs1 and Cs2 instead.
inline constexpr L nozzleVelocity{L::Item, "Speed at the nozzle: ", &S::Cs, " m/s", Q::velocity};
inline constexpr L internalNozzleVelocity{L::Item, "Speed at the internal nozzle: ", &S::Cs1,
                                          " m/s", Q::velocity};
inline constexpr L externalNozzleVelocity{L::Item, "Speed at the external nozzle: ", &S::Cs2,
                                          " m/s", Q::velocity};
// The suffix and Q::specificFuelConsumption agree on kg/(N*h); powerFuelConsumption shares this
// label but reads Ceud, per kilowatt-hour.
inline constexpr L fuelConsumption{L::Item, "Specific fuel consumption: ", &S::Cud, " kg/(N*h)",
                                   Q::specificFuelConsumption};
inline constexpr L specificThrust{L::Item, "Specific thrust: ", &S::Pud, " N*s/kg",
                                  Q::specificThrust};
inline constexpr L thrust{L::Item, "Thrust: ", &S::P, " N", Q::force};
inline constexpr L powerFuelConsumption{L::Item, "Specific fuel consumption: ", &S::Ceud,
                                        " kg/(kW*h)", Q::powerSpecificFuelConsumption};
inline constexpr L specificPower{L::Item, "Specific equivalent power: ", &S::Neud, " kW*s/kg",
                                 Q::specificPower};
// In kW, the unit quantity.h itself gives power, and specificPower above is in kW*s/kg to match.
inline constexpr L power{L::Item, "Equivalent power: ", &S::Ne, " kW", Q::power};

} // namespace reportline
