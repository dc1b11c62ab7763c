// Two-shaft turbofan with separate streams: fan, core compressor, combustion
// chamber, compressor and fan turbines, internal and external nozzles.
#include "cycle/ranges.h"
#include "cycle/reportlines.h"
#include "cycle/steps.h"

#include <cmath>

namespace {

using S = CalcState;
using Q = Quantity;

// Lists the inputs in the order runEngine fills them by position. Each row gives a key, label,
// description, default text, the state member written, a quantity and the accepted range. Moving a
// row changes which passed number lands in which member.
constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, Q::length, ranges::altitude, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, Q::none, ranges::flightMach, true},
    {"pik", "π_c", "pressure ratio of compressor", "12.5", &S::pik, Q::none,
     ranges::compressorRatio, true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1500", &S::Tg, Q::temperature,
     ranges::chamberTemperature, true},
    {"Gv", "G_a, kg/s", "air mass flow", "211.8", &S::Gv, Q::massFlow, ranges::airFlow, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.84", &S::kpdk, Q::none,
     ranges::compressorEfficiency, true},
    {"kpdtk", "η_tc", "efficiency of compressor'sturbine", "0.93", &S::kpdtk, Q::none,
     ranges::turbineEfficiency, true},
    {"kpdmtk", "η_mtc", "mechanical efficiency of compressor's turbine", "0.995", &S::kpdmtk,
     Q::none, ranges::mechanicalEfficiency, true},
    {"etaks", "η_сс", "combustion efficiency", "0.97", &S::etaks, Q::none,
     ranges::combustionEfficiency, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, Q::none,
     ranges::chamberRecovery, true},
    {"fis1", "φ_nI", "internal nozzle efficiency", "0.985", &S::fis1, Q::none,
     ranges::nozzleEfficiency, true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.030", &S::deltaotb, Q::none,
     ranges::coolingFraction, true},
    {"m", "m", "bypass ratio", "3.0", &S::m, Q::none, ranges::bypassRatio, true},
    {"piv", "π_f", "pressure ratio of fan", "1.9", &S::piv, Q::none, ranges::fanRatio, true},
    {"kpdv", "η_f", "efficiency of fan", "0.835", &S::kpdv, Q::none, ranges::fanEfficiency, true},
    {"kpdtv", "η_tf", "efficiency of fan's turbine", "0.92", &S::kpdtv, Q::none,
     ranges::fanTurbineEfficiency, true},
    {"kpdmtv", "η_mtf", "mechanical efficiency of fan's turbine", "0.995", &S::kpdmtv, Q::none,
     ranges::fanTurbineMechanicalEfficiency, true},
    {"sigma2", "σ_II", "total pressure losses in bypass duct", "0.96", &S::sigma2, Q::none,
     ranges::bypassRecovery, true},
    {"fis2", "φ_nII", "external nozzle efficiency", "0.980", &S::fis2, Q::none,
     ranges::externalNozzleEfficiency, true},
};

// Lists the results shown, each with a key, label, description and the state member it reads after
// the cycle. Mud reads 0 away from static sea level.
constexpr ResultField results[] = {
    {"pn", "p_0, Pa", "ambient pressure", &S::pn, Q::pressure, 'f', 0, 7},
    {"Tn", "T_0, K", "ambient temperature", &S::Tn, Q::temperature, 'f', 1, 0},
    {"sigmavh", "σ_in", "total pressure losses in intake", &S::sigmavh, Q::none, 'f', 2, 4},
    {"Vp", "V_f, m/s", "flying velocity", &S::Vp, Q::velocity, 'f', 1, 6},
    {"pv", "p_in, Pa", "total pressure after inlet", &S::pv, Q::pressure, 'f', 0, 7},
    {"Tv", "T_in, K", "total temperature after inlet", &S::Tv, Q::temperature, 'f', 1, 0},
    {"pvn", "p_f, Pa", "total pressure after fan", &S::pvn, Q::pressure, 'f', 0, 7},
    {"Tvn", "T_f, K", "total temperature after fan", &S::Tvn, Q::temperature, 'f', 1, 0},
    {"pk", "p_c, Pa", "total pressure after compressor", &S::pk, Q::pressure, 'f', 0, 12},
    {"Tk", "T_c, K", "total temperature after compressor", &S::Tk, Q::temperature, 'f', 1, 6},
    {"pg", "p_cc, Pa", "total pressure after combustion chamber", &S::pg, Q::pressure, 'f', 0, 12},
    {"alfa", "α", "excess air coefficient", &S::alfa, Q::none, 'f', 2, 4},
    {"pitk", "π_tc", "pressure ratio of compressor's turbine", &S::pitk, Q::none, 'f', 2, 4},
    {"ptk", "p_tc, Pa", "total pressure after compressor's turbine", &S::ptk, Q::pressure, 'f', 2,
     7},
    {"Ttk", "T_tc, K", "total temperature after compressor's turbine", &S::Ttk, Q::temperature, 'f',
     1, 0},
    {"pitv", "π_tf", "pressure ratio of fan's turbine", &S::pitv, Q::none, 'f', 2, 4},
    {"ptv", "p_tf, Pa", "total pressure after fan's turbine", &S::ptv, Q::pressure, 'f', 2, 7},
    {"Ttv", "T_tf, K", "total temperature after fan's turbine", &S::Ttv, Q::temperature, 'f', 1, 0},
    {"p2", "p_2, Pa", "total pressure before external nozzle", &S::p2, Q::pressure, 'f', 0, 7},
    {"ps1", "p_nI, Pa", "total pressure at internal nozzle", &S::ps1, Q::pressure, 'f', 0, 7},
    {"deltaps1", "p_nI+, Pa", "surplus pressure at internal nozzle", &S::deltaps1, Q::pressure, 'f',
     0, 7},
    {"Cs1", "V_nI, m/s", "air velocity at internal nozzle outlet", &S::Cs1, Q::velocity, 'f', 1, 6},
    {"ps2", "p_nII, Pa", "total pressure at external nozzle", &S::ps2, Q::pressure, 'f', 0, 7},
    {"deltaps2", "p_nII+, Pa", "surplus pressure at external nozzle", &S::deltaps2, Q::pressure,
     'f', 0, 7},
    {"Cs2", "V_nII, m/s", "air velocity at external nozzle outlet", &S::Cs2, Q::velocity, 'f', 1,
     6},
    {"Pud", "P_sp, N*s/kg", "specific thrust", &S::Pud, Q::specificThrust, 'f', 1, 0},
    {"Cud", "C_sp, kg/(N*h)", "specific fuel consumption", &S::Cud, Q::specificFuelConsumption, 'f',
     3, 5},
    {"P", "P, N", "thrust", &S::P, Q::force, 'f', 0, 7},
    {"kpde", "η_eff", "effective efficiency", &S::kpde, Q::none, 'f', 2, 4},
    {"kpdp", "η_fl", "flying efficiency", &S::kpdp, Q::none, 'f', 2, 4},
    {"kpdo", "η_tot", "total efficiency", &S::kpdo, Q::none, 'f', 2, 4},
    {"Mud", "M_sp, kg/N", "specific mass", &S::Mud, Q::thrustSpecificMass, 'f', 3, 5},
};

// Core stream only.
constexpr Station stations[] = {
    {"amb", &S::pn, &S::Tn},        {"inl", &S::pv, &S::Tv},   {"fan", &S::pvn, &S::Tvn},
    {"comp", &S::pk, &S::Tk},       {"comb", &S::pg, &S::Tg},  {"com-turb", &S::ptk, &S::Ttk},
    {"fan-turb", &S::ptv, &S::Ttv}, {"noz", &S::ps1, &S::Ttv},
};

// Each nozzle of the turbofan keeps its own named values in the state.
struct NozzleValues {
    // These are member pointers into the state, so one keep can write either nozzle under its own
    // names.
    double S::*pis, S::*pisInv, S::*lambdasId, S::*lambdas, S::*psStat, S::*ps, S::*deltaps, S::*Cs,
        S::*Cseff;
};

// The core stream's nozzle, under the names ending in 1.
constexpr NozzleValues internalNozzle = {&S::pis1,     &S::pisInv1, &S::lambdasId1,
                                         &S::lambdas1, &S::psStat1, &S::ps1,
                                         &S::deltaps1, &S::Cs1,     &S::Cs1eff};
// The bypass stream's nozzle, under the names ending in 2.
constexpr NozzleValues externalNozzle = {&S::pis2,     &S::pisInv2, &S::lambdasId2,
                                         &S::lambdas2, &S::psStat2, &S::ps2,
                                         &S::deltaps2, &S::Cs2,     &S::Cs2eff};

// Besides what cycle::keep stores for a single nozzle, this also keeps the surplus pressure
// deltaps, and it keeps the thrust velocity as Cseff, which the specific thrusts and performance
// below use.
void keep(CalcState& s, const NozzleValues& n, const cycle::Nozzle& nozzle) {
    s.*n.pis = nozzle.pis;
    s.*n.pisInv = nozzle.pisInv;
    s.*n.lambdasId = nozzle.lambdasId;
    s.*n.lambdas = nozzle.lambdas;
    s.*n.psStat = nozzle.psStat;
    s.*n.ps = nozzle.ps;
    s.*n.deltaps = nozzle.deltaps;
    s.*n.Cs = nozzle.Cs;
    s.*n.Cseff = nozzle.thrustVelocity;
}

using Gas = TsStation::Gas;
using Stream = TsStation::Stream;
using Process = TsStation::Process;

// The stations of the temperature-entropy diagram. The bypass air leaves the
// fan through the bypass duct to the external nozzle.
constexpr TsStation tsStations[] = {
    {"amb", &S::pn, &S::Tn, Stream::core, Gas::air, Process::start},
    {"inl", &S::pv, &S::Tv, Stream::core, Gas::air, Process::compression},
    {"fan", &S::pvn, &S::Tvn, Stream::core, Gas::air, Process::compression},
    {"duct", &S::p2, &S::Tvn, Stream::bypass, Gas::air, Process::loss},
    {"byp-noz", &S::ps2, &S::Tvn, Stream::bypass, Gas::air, Process::loss},
    {"comp", &S::pk, &S::Tk, Stream::core, Gas::air, Process::compression, "fan"},
    {"comb", &S::pg, &S::Tg, Stream::core, Gas::combustion, Process::heating},
    {"com-turb", &S::ptk, &S::Ttk, Stream::core, Gas::combustion, Process::expansion},
    {"fan-turb", &S::ptv, &S::Ttv, Stream::core, Gas::combustion, Process::expansion},
    {"noz", &S::ps1, &S::Ttv, Stream::core, Gas::combustion, Process::loss},
};

// The two-shaft gas generator, then each stream to its own nozzle.
void turbofanCycle(CalcState& s, GasModel& gas, EngineFlags f) {
    using namespace cycle;
    // Fills pv, Tv, pvn, Tvn, pk, Tk, pg, alfa, ptk, Ttk, ptv, Ttv, coreAir and coreFuel.
    // Everything below reads these, so this call must come first.
    twoShaftCore(s, gas, f);

    // Core stream: combustion gas from the fan turbine, the cooling air
    // rejoined.
    const Flow core = coreExit(s);
    // The nozzle shape comes from the flags, which is why the engine sets readsConvergingNozzle.
    Nozzle coreNozzle(f.convergingNozzle, s.fis1);
    coreNozzle.exitAreaRatio = s.exitAreaRatio1;
    // The core gas expands towards the ambient static pressure pn that intake stored.
    coreNozzle.run(core, s.pn, gas);
    keep(s, internalNozzle, coreNozzle);
    const double coreGas = core.gasFlow(); // per kg of core air
    // Gives the core's specific thrust per kg of core air. For example, a gas flow of 1.02 with
    // Cs1eff 500 m/s at Vp 0 gives 510 N·s/kg.
    s.Pud1 = coreGas * s.Cs1eff - s.Vp;

    // Bypass stream: air from the fan through the bypass duct.
    const Flow bypass = Duct{s.sigma2}.run(Splitter{s.m}.bypass(flowAt(s.pvn, s.Tvn)));
    // p2 is the external nozzle's entry total pressure, shown among the results and checked as the
    // bypass duct's outflow.
    s.p2 = bypass.Pt;
    Nozzle bypassNozzle(f.convergingNozzle, s.fis2);
    bypassNozzle.exitAreaRatio = s.exitAreaRatio2;
    // Both nozzles expand to the same ambient pressure pn.
    bypassNozzle.run(bypass, s.pn, gas);
    keep(s, externalNozzle, bypassNozzle);
    // The bypass carries no fuel, so its gas flow is 1 kg per kg of bypass air.
    s.Pud2 = s.Cs2eff - s.Vp; // per kg of bypass air

    // Per kilogram of total air.
    Performance performance(s.Vp, s.Gv, gas.heatingValue());
    // Both streams are scaled per kg of core air, the core with coreGas and 1 and the bypass with
    // m and m, each with its effective velocity. The fuel is the core's only, since the bypass
    // burns none.
    performance.run({{coreGas, 1, s.Cs1eff, s.Cs1eff}, {s.m, s.m, s.Cs2eff, s.Cs2eff}},
                    core.fuel());
    // Stores Pud, Cud, P and the efficiencies, plus kpdter only when it was computed.
    keep(s, performance);

    // The mass estimate applies only at exactly H = 0 and Mp = 0; anywhere else Mud is shown as 0.
    if (staticSeaLevel(s)) {
        s.pikEq = turbofanEquivalentRatio(s);
        // For example, pikEq 20, m 3 and Gv 211.8 kg/s give (0.386·20 + 6.49)/3·211.8 ≈ 1003 kg.
        s.Meng = (0.386 * s.pikEq + 6.49) / s.m * s.Gv; // kg
        // Gives the specific mass in kg per N of thrust. For example, 1003 kg over P = 100000 N is
        // about 0.010 kg/N.
        s.Mud = s.Meng / s.P;
    } else {
        // Resetting Mud means a state reused after a static sea-level run shows no stale specific
        // mass.
        s.Mud = 0;
    }
}

using K = CheckKind;

// The core stream, then the bypass stream.
constexpr PhysicalCheck checks[] = {
    {K::station, "atmosphere", {&S::pn, &S::Tn}, "H"},
    {K::recovery, "inlet", {&S::sigmavh}},
    {K::station, "inlet", {&S::pv, &S::Tv}, "", "Mp"},
    {K::compression, "fan", {&S::piv}, "piv"},
    {K::station, "fan", {&S::pvn, &S::Tvn}, "kpdv", "piv"},
    {K::compression, "compressor", {&S::pik}, "pik"},
    {K::station, "compressor", {&S::pk, &S::Tk}, "kpdk", "pik"},
    {K::combustion,
     "combustion chamber",
     {&S::gT, &S::Tg, &S::Tk, &S::etaks},
     "Tg kpdk",
     "pik piv"},
    {K::mixture, "combustion chamber", {&S::gT, nullptr, &S::alfa}, "pik", "Tg"},
    {K::station, "combustion chamber", {&S::pg, &S::Tg}, "sigmaks"},
    {K::expansion, "compressor's turbine", {&S::pitk, &S::ptk}, "Tg kpdtk kpdmtk kpdk", "pik"},
    {K::station, "compressor's turbine", {&S::ptk, &S::Ttk}, "Tg kpdtk kpdk", "pik"},
    {K::expansion, "fan's turbine", {&S::pitv, &S::ptv}, "Tg kpdtv kpdmtv kpdv", "m piv"},
    {K::station, "fan's turbine", {&S::ptv, &S::Ttv}, "Tg kpdtv kpdv", "m piv"},
    {K::outflow, "internal nozzle", {&S::ptv}, "Tg kpdtk kpdtv sigmaks", "m piv"},
    {K::station, "internal nozzle", {&S::ps1, &S::Ttv}, "fis1"},
    {K::outflow, "bypass duct", {&S::p2}, "piv sigma2"},
    {K::station, "bypass duct", {&S::p2, &S::Tvn}, "piv sigma2"},
    {K::station, "external nozzle", {&S::ps2, &S::Tvn}, "fis2"},
    {K::thrust, "engine", {&S::P}, "Tg piv", "Mp"},
    {K::efficiency, "engine", {&S::kpde, &S::kpdp, &S::kpdo}, "Tg", "Mp"},
};

using namespace reportline;

// The printed report, line by line in this order. Its inputs are ordered differently from the
// inputs table, so changing one does not reorder the other.
constexpr ReportLine report[] = {
    heading,
    blank,
    inputTitle,
    altitude,
    speed,
    airFlow,
    bypassRatio,
    fanRatio,
    fanEfficiency,
    compressorRatio,
    compressorEfficiency,
    chamberTemperature,
    chamberRecovery,
    combustionEfficiency,
    compressorTurbineEfficiency,
    compressorTurbineMechanicalEfficiency,
    fanTurbineEfficiency,
    fanTurbineMechanicalEfficiency,
    blank,
    resultTitle,
    flightVelocity,
    ambientPressure,
    ambientTemperature,
    inletRecovery,
    inletPressure,
    inletTemperature,
    fanPressure,
    fanTemperature,
    compressorPressure,
    compressorTemperature,
    excessAir,
    chamberPressure,
    compressorTurbineRatio,
    compressorTurbinePressure,
    compressorTurbineTemperature,
    fanTurbineRatio,
    fanTurbinePressure,
    fanTurbineTemperature,
    effectiveEfficiency,
    flyingEfficiency,
    totalEfficiency,
    internalNozzleVelocity,
    externalNozzleVelocity,
    fuelConsumption,
    specificThrust,
    thrust,
    blank,
    closing,
};

} // namespace

// The engine description is built by a lambda so it can be a constexpr object. The tables it
// refers to sit in this file's anonymous namespace with static storage.
extern constexpr Engine turbofanEngine = [] {
    Engine e;
    e.id = "turbofan";
    e.engineType = "turbofan";
    e.title = "Turbofan";
    e.description = "turbofan engine";
    e.picture = ":/turbofan.png";
    e.helpPage = "turbofan.htm";
    e.inputs = inputs;
    e.results = results;
    e.stations = stations;
    e.report = report;
    // runCycle calls this with the gas model that the flags choose.
    e.cycle = turbofanCycle;
    // Both flags are true because the cycle reads subsonicInlet through twoShaftCore and reads
    // convergingNozzle for both nozzles.
    e.readsSubsonicInlet = true;
    e.readsConvergingNozzle = true;
    // The diagram stations add the bypass duct and external nozzle, which the core-only stations
    // table leaves out.
    e.tsStations = tsStations;
    e.checks = checks;
    return e;
}();
