// Ramjet: no compressor and no turbine. The flight's ram pressure, kept by
// the inlet, drives the air through the combustion chamber and out of a
// converging (choking) or fully expanding nozzle.
#include "cycle/ranges.h"
#include "cycle/reportlines.h"
#include "cycle/steps.h"

namespace {

using S = CalcState;
using Q = Quantity;

constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "11000", &S::H, Q::length, ranges::altitude, true},
    {"Mp", "Flying  speed, M", "flying speed", "2.5", &S::Mp, Q::none, ranges::flightMach, true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1800", &S::Tg, Q::temperature,
     ranges::chamberTemperature, true},
    {"Gv", "G_a, kg/s", "air mass flow", "50", &S::Gv, Q::massFlow, ranges::airFlow, true},
    {"etaks", "η_сс", "combustion efficiency", "0.96", &S::etaks, Q::none,
     ranges::combustionEfficiency, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, Q::none,
     ranges::chamberRecovery, true},
    {"fis", "φ_n", "nozzle efficiency", "0.98", &S::fis, Q::none, ranges::nozzleEfficiency, true},
};

constexpr ResultField results[] = {
    {"pn", "p_0, Pa", "ambient pressure", &S::pn, Q::pressure, 'f', 0, 7},
    {"Tn", "T_0, K", "ambient temperature", &S::Tn, Q::temperature, 'f', 1, 0},
    {"sigmavh", "σ_in", "total pressure losses in intake", &S::sigmavh, Q::none, 'f', 2, 4},
    {"pv", "p_in, Pa", "total pressure after inlet", &S::pv, Q::pressure, 'f', 0, 7},
    {"Tv", "T_in, K", "total temperature after inlet", &S::Tv, Q::temperature, 'f', 1, 0},
    {"Vp", "V_f, m/s", "flying velocity", &S::Vp, Q::velocity, 'f', 1, 6},
    {"pg", "p_cc, Pa", "total pressure after combustion chamber", &S::pg, Q::pressure, 'f', 0, 7},
    {"ps", "p_n, Pa", "total pressure at nozzle", &S::ps, Q::pressure, 'f', 0, 7},
    {"deltaps", "p_n+, Pa", "surplus pressure at nozzle", &S::deltaps, Q::pressure, 'f', 0, 7},
    {"Cs", "V_n, m/s", "air velocity at nozzle outlet", &S::Cs, Q::velocity, 'f', 1, 6},
    {"Pud", "P_sp, N*s/kg", "specific thrust", &S::Pud, Q::specificThrust, 'f', 1, 0},
    {"Cud", "C_sp, kg/(N*h)", "specific fuel consumption", &S::Cud, Q::specificFuelConsumption, 'f',
     3, 5},
    {"P", "P, N", "thrust", &S::P, Q::force, 'f', 0, 7},
    {"kpde", "η_eff", "effective efficiency", &S::kpde, Q::none, 'f', 2, 4},
    {"kpdp", "η_fl", "flying efficiency", &S::kpdp, Q::none, 'f', 2, 4},
    {"kpdo", "η_tot", "total efficiency", &S::kpdo, Q::none, 'f', 2, 4},
    {"kpdter", "η_ter", "thermal efficiency", &S::kpdter, Q::none, 'f', 2, 4},
    {"alfa", "α", "excess air coefficient", &S::alfa, Q::none, 'f', 2, 4},
};

// The gas leaves the chamber at Tg and keeps that total temperature through
// the nozzle.
constexpr Station stations[] = {
    {"ambient", &S::pn, &S::Tn},
    {"inlet", &S::pv, &S::Tv},
    {"combustor", &S::pg, &S::Tg},
    {"nozzle", &S::ps, &S::Tg},
};

using Gas = TsStation::Gas;
using Stream = TsStation::Stream;
using Process = TsStation::Process;

// The stations of the temperature-entropy diagram: the inlet's ram
// compression is the cycle's only compression.
constexpr TsStation tsStations[] = {
    {"ambient", &S::pn, &S::Tn, Stream::core, Gas::air, Process::start},
    {"inlet", &S::pv, &S::Tv, Stream::core, Gas::air, Process::compression},
    {"combustor", &S::pg, &S::Tg, Stream::core, Gas::combustion, Process::heating},
    {"nozzle", &S::ps, &S::Tg, Stream::core, Gas::combustion, Process::loss},
};

// Flight condition, inlet, chamber, nozzle and thrust: no compressor, the
// chamber takes the air as the inlet leaves it.
void ramjetCycle(CalcState& s, GasModel& gas, EngineFlags f) {
    using namespace cycle;
    // Off the design the inlet may run supercritical, its recovery below its
    // model's: the matching holds it.
    const Inlet inlet = s.sigmaFixed > 0 ? Inlet::ofRecovery(s.sigmaFixed)
                                         : inletOf(f, Inlet::ofModel(f.subsonicInlet));
    const Flow entry = intake(s, gas, Root::power, inlet).exit;
    // The chamber's entry, under the names every chamber's balance is read by.
    s.pk = entry.Pt;
    s.Tk = entry.Tt;

    CombustionChamber chamber(s.Tg, s.etaks, s.sigmaks);
    const Flow burnt = chamber.run(entry, gas);
    keep(s, chamber, burnt);
    s.alfa = chamber.excessAir(gas);

    Nozzle nozzle(f.convergingNozzle, s.fis);
    nozzle.exitAreaRatio = s.exitAreaRatio;
    nozzle.run(burnt, s.pn, gas);
    keep(s, nozzle);
    s.deltaps = nozzle.deltaps;

    // No air is bled for cooling: gas per kg of air 1 + gT. The ideal cycle
    // is that of the ram pressure ratio alone.
    Performance performance(s.Vp, s.Gv, gas.heatingValue());
    performance.idealCycle(s.pv, s.pn, gas.k(entry.gas, entry.Tt));
    const double fuel = burnt.gas.fuelAir;
    performance.run({{1 + fuel, 1, nozzle.thrustVelocity, nozzle.Cs}}, fuel);
    keep(s, performance);
}

using K = CheckKind;

// At rest, or too slow, the ram pressure after the chamber's loss does not
// reach the ambient pressure: the nozzle's outflow check names that.
constexpr PhysicalCheck checks[] = {
    {K::station, "atmosphere", {&S::pn, &S::Tn}, "H"},
    {K::recovery, "inlet", {&S::sigmavh}},
    {K::station, "inlet", {&S::pv, &S::Tv}, "", "Mp"},
    {K::combustion, "combustion chamber", {&S::gT, &S::Tg, &S::Tv, &S::etaks}, "Tg", "Mp"},
    {K::mixture, "combustion chamber", {&S::gT, nullptr, &S::alfa}, "Mp", "Tg"},
    {K::station, "combustion chamber", {&S::pg, &S::Tg}, "sigmaks"},
    {K::outflow, "nozzle", {&S::pg}, "Mp sigmaks"},
    {K::station, "nozzle", {&S::ps, &S::Tg}, "fis"},
    {K::thrust, "engine", {&S::P}, "Tg fis Mp"},
    {K::efficiency, "engine", {&S::kpde, &S::kpdp, &S::kpdo, &S::kpdter}, "Tg", "Mp"},
};

using namespace reportline;

constexpr ReportLine report[] = {
    heading,
    blank,
    inputTitle,
    altitude,
    speed,
    airFlow,
    chamberTemperature,
    chamberRecovery,
    combustionEfficiency,
    blank,
    resultTitle,
    flightVelocity,
    ambientPressure,
    ambientTemperature,
    inletRecovery,
    inletPressure,
    inletTemperature,
    excessAir,
    chamberPressure,
    thermalEfficiency,
    effectiveEfficiency,
    flyingEfficiency,
    totalEfficiency,
    nozzleVelocity,
    fuelConsumption,
    specificThrust,
    thrust,
    blank,
    closing,
};

} // namespace

extern constexpr Engine ramjetEngine = [] {
    Engine e;
    e.id = "ramjet";
    e.engineType = "ramjet";
    e.title = "Ramjet";
    e.description = "ramjet engine";
    e.picture = ":/ramjet.png";
    e.helpPage = "ramjet.htm";
    e.inputs = inputs;
    e.results = results;
    e.stations = stations;
    e.report = report;
    e.cycle = ramjetCycle;
    e.readsSubsonicInlet = true;
    e.readsConvergingNozzle = true;
    e.tsStations = tsStations;
    e.checks = checks;
    return e;
}();
