// Turboprop with a free power turbine: compressor, combustion chamber,
// compressor turbine, free turbine driving the propeller, and a jet nozzle.
#include "cycle/findings.h"
#include "cycle/ranges.h"
#include "cycle/reportlines.h"
#include "cycle/steps.h"

#include <cmath>

namespace {

using S = CalcState;
using Q = Quantity;

// inputsToSi and inputsToUnits convert by position, so the engine's input values must keep this
// order. Each row's quantity picks the unit conversion, and Q::none passes unchanged in US units.
// The gearbox efficiency is the only row with the last flag false.
constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, Q::length, ranges::altitude, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, Q::none, ranges::flightMach, true},
    {"pik", "π_c", "pressure ratio of compressor", "6.0", &S::pik, Q::none, ranges::compressorRatio,
     true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1200", &S::Tg, Q::temperature,
     ranges::chamberTemperature, true},
    {"Gv", "G_a, kg/s", "air mass flow", "3.5", &S::Gv, Q::massFlow, ranges::airFlow, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.82", &S::kpdk, Q::none,
     ranges::compressorEfficiency, true},
    {"kpdt", "η_t", "efficiency of turbine", "0.91", &S::kpdt, Q::none, ranges::turbineEfficiency,
     true},
    {"kpdm", "η_m", "mechanical efficiency", "0.99", &S::kpdm, Q::none,
     ranges::mechanicalEfficiency, true},
    {"etaks", "η_сс", "combustion efficiency", "0.97", &S::etaks, Q::none,
     ranges::combustionEfficiency, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, Q::none,
     ranges::chamberRecovery, true},
    {"fis", "φ_n", "nozzle efficiency", "0.92", &S::fis, Q::none, ranges::nozzleEfficiency, true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.000", &S::deltaotb, Q::none,
     ranges::coolingFraction, true},
    {"kpdvin", "η_pr", "efficiency of propeller", "0.83", &S::kpdvin, Q::none,
     ranges::propellerEfficiency, true},
    {"kpdtsv", "η_ft", "efficiency of free turbine", "0.91", &S::kpdtsv, Q::none,
     ranges::freeTurbineEfficiency, true},
    {"kpdr", "η_gb", "efficiency of gearbox", "0.98", &S::kpdr, Q::none, ranges::gearboxEfficiency,
     false},
};

// The format letter and precision feed precisionInUnits. Each 'f' row gains its quantity's
// extraDecimals in US units; for example, the pressures shown with 0 decimals in Pa get 4 in psia.
// psiopt alone uses 'g' with 6 digits, which no unit system changes.
constexpr ResultField results[] = {
    {"pn", "p_0, Pa", "ambient pressure", &S::pn, Q::pressure, 'f', 0, 7},
    {"Tn", "T_0, K", "ambient temperature", &S::Tn, Q::temperature, 'f', 1, 0},
    {"sigmavh", "σ_in", "total pressure losses in intake", &S::sigmavh, Q::none, 'f', 2, 4},
    {"pv", "p_in, Pa", "total pressure after inlet", &S::pv, Q::pressure, 'f', 0, 7},
    {"Tv", "T_in, K", "total temperature after inlet", &S::Tv, Q::temperature, 'f', 1, 0},
    {"Vp", "V_f, m/s", "flying velocity", &S::Vp, Q::velocity, 'f', 1, 6},
    {"pk", "p_c, Pa", "total pressure after compressor", &S::pk, Q::pressure, 'f', 0, 7},
    {"Tk", "T_c, K", "total temperature after compressor", &S::Tk, Q::temperature, 'f', 1, 6},
    {"pg", "p_cc, Pa", "total pressure after combustion chamber", &S::pg, Q::pressure, 'f', 0, 7},
    {"pitk", "π_tc", "pressure ratio of compressor's turbine", &S::pitk, Q::none, 'f', 2, 4},
    {"ptk", "p_tc, Pa", "total pressure after compressor's turbine", &S::ptk, Q::pressure, 'f', 2,
     7},
    {"pt", "p_t, Pa", "total pressure after free turbine", &S::pt, Q::pressure, 'f', 0, 7},
    {"psiopt", "ψ", "share of expansion work left to jet", &S::psiopt, Q::none, 'g', 6, 4},
    {"ps", "p_n, Pa", "total pressure at nozzle", &S::ps, Q::pressure, 'f', 0, 7},
    {"deltaps", "p_n+, Pa", "surplus pressure at nozzle", &S::deltaps, Q::pressure, 'f', 0, 7},
    {"Ttk", "T_tc, K", "total temperature after compressor's turbine", &S::Ttk, Q::temperature, 'f',
     1, 0},
    {"pitsv", "π_t", "pressure ratio of free turbine", &S::pitsv, Q::none, 'f', 2, 4},
    {"Tt", "T_t, K", "total temperature after free turbine", &S::Tt, Q::temperature, 'f', 1, 0},
    {"Cs", "V_n, m/s", "air velocity at nozzle outlet", &S::Cs, Q::velocity, 'f', 1, 4},
    {"Neud", "N_esp, kW*s/kg", "specific equivalent power", &S::Neud, Q::specificPower, 'f', 1, 0},
    {"Ceud", "C_sp, kg/(kW*h)", "specific fuel consumption", &S::Ceud,
     Q::powerSpecificFuelConsumption, 'f', 3, 4},
    {"Ne", "N_e, kW", "equivalent power", &S::Ne, Q::power, 'f', 1, 7},
    {"Mud", "M_sp, kg/kW", "specific mass", &S::Mud, Q::powerSpecificMass, 'f', 3, 5},
};

// The nozzle station pairs ps with Tt, the temperature after the free turbine, because the cycle
// stores no separate temperature for the nozzle.
constexpr Station stations[] = {
    {"amb", &S::pn, &S::Tn},    {"inl", &S::pv, &S::Tv},        {"comp", &S::pk, &S::Tk},
    {"comb", &S::pg, &S::Tg},   {"com-turb", &S::ptk, &S::Ttk}, {"free turb", &S::pt, &S::Tt},
    {"nozzle", &S::ps, &S::Tt},
};

using Gas = TsStation::Gas;
using Stream = TsStation::Stream;
using Process = TsStation::Process;

// The stations of the temperature-entropy diagram.
constexpr TsStation tsStations[] = {
    {"amb", &S::pn, &S::Tn, Stream::core, Gas::air, Process::start},
    {"inl", &S::pv, &S::Tv, Stream::core, Gas::air, Process::compression},
    {"comp", &S::pk, &S::Tk, Stream::core, Gas::air, Process::compression},
    {"comb", &S::pg, &S::Tg, Stream::core, Gas::combustion, Process::heating},
    {"com-turb", &S::ptk, &S::Ttk, Stream::core, Gas::combustion, Process::expansion},
    {"free turb", &S::pt, &S::Tt, Stream::core, Gas::combustion, Process::expansion},
    {"nozzle", &S::ps, &S::Tt, Stream::core, Gas::combustion, Process::loss},
};

// Flight condition, an inlet of fixed recovery, compressor, chamber, the
// turbine on the compressor's shaft, the free turbine driving the propeller,
// the nozzle and the shaft power.
void turbopropCycle(CalcState& s, GasModel& gas, EngineFlags flags) {
    using namespace cycle;
    // The inlet of this engine has a fixed recovery.
    const Intake in = intake(s, gas, Root::sqrt, inletOf(flags, Inlet::ofRecovery(0.97)));
    // The free stream is kept for the free turbine, whose jet share depends on the flying speed.
    const FreeStream& air = in.air;
    const Flow& entry = in.exit;

    // The gas generator's turbine exit is stored as pitk, ptk and Ttk, the state the free turbine
    // starts from.
    const TurbineExit turbine = singleShaftCore(s, gas, entry, offTakesOf(flags));
    const Flow& expanded = turbine.flow;
    s.pitk = turbine.pressureRatio;
    s.ptk = expanded.Pt;
    s.Ttk = expanded.Tt;

    // The free turbine uses the gearbox, propeller and nozzle efficiencies as well as its own.
    // fixedPressureRatio comes from pitsvFixed, which the turboprop matching's prepare step copies
    // from pitsv, so off the design the turbine runs at the matched ratio.
    FreeTurbine freeTurbine{s.kpdtsv, s.kpdr, s.kpdvin, s.fis};
    freeTurbine.fixedPressureRatio = s.pitsvFixed;
    const Flow driven = freeTurbine.run(expanded, air, gas);
    // psiopt is the jet's share of the expansion work; freeTurbineCheck reports it when it is
    // finite and above 1.
    s.psiopt = freeTurbine.jetShare;
    s.pitsv = freeTurbine.pressureRatio;
    s.pt = driven.Pt;
    s.Tt = driven.Tt;

    // Whether the nozzle converges is set by the engine flags; exitAreaRatio comes from the state,
    // so matching can set it.
    Nozzle nozzle(flags.convergingNozzle, s.fis, Root::sqrt);
    nozzle.exitAreaRatio = s.exitAreaRatio;
    nozzle.run(driven, s.pn, gas);
    keep(s, nozzle);
    s.deltaps = nozzle.deltaps;

    // Per kg/s of inlet air; the gas through the turbines per kg of air (with
    // varying properties, the whole stream: the cooling air has rejoined it).
    Performance performance(s.Vp, s.Gv, gas.heatingValue());
    // Constant properties mean the perfect-gas path: the gas per kg of air is worked out here from
    // gT and deltaotb instead of being read from the flow.
    const bool perfect = gas.constantProperties();
    // For example, gT = 0.02 and deltaotb = 0.05 give G = 1.02 × 0.95 = 0.969 kg per kg of inlet
    // air.
    const double G = perfect ? (1 + s.gT) * (1 - s.deltaotb) : driven.gasFlow();
    // The fuel measure follows the same choice as G: gT for the perfect gas, the flow's own fuel
    // otherwise. Mp == 0 marks static running.
    performance.runShaft(freeTurbine.work, s.kpdr, {G, 1, nozzle.Cs, nozzle.Cs},
                         perfect ? s.gT : driven.fuel(), s.Mp == 0);
    s.Neud = performance.Neud;
    s.Ceud = performance.Ceud;
    s.Ne = performance.Ne;

    // Engine mass is estimated only at static sea level, as 50 kg per kg/s of air. For example, Gv
    // = 3.5 gives Meng = 175 kg, and Mud = 175 / Ne. Everywhere else Mud is set to 0.
    if (staticSeaLevel(s)) {
        s.Meng = 50 * s.Gv; // kg
        s.Mud = s.Meng / s.Ne;
    } else {
        s.Mud = 0;
    }
}

// A share above 1 means the jet would need more than the whole expansion work left after the
// compressor's turbine. The advice names Tg, kpdvin, kpdr and kpdtsv, with Mp in the second list.
void freeTurbineCheck(CheckContext& c) {
    const CalcState& s = c.s;
    // isfinite keeps NaN and infinite shares out of this check, because !(x <= 1) alone would also
    // be true for NaN.
    if (std::isfinite(s.psiopt) && !(s.psiopt <= 1))
        c.error({&S::psiopt}, [&] {
            c.say(findingsTr("the jet's share of the expansion work %1 is above 1: at this flying "
                             "speed the jet alone needs more than all the work left, and the "
                             "free turbine would compress")
                      .arg(c.named(&S::psiopt)),
                  c.advice("Tg kpdvin kpdr kpdtsv", "Mp"));
        });
}

using K = CheckKind;

// The checks follow the gas path from the atmosphere to the shaft power. The custom row hands its
// test to freeTurbineCheck and runs before the free turbine's expansion and station rows. The
// mixture row leaves its second field null.
constexpr PhysicalCheck checks[] = {
    {K::station, "atmosphere", {&S::pn, &S::Tn}, "H"},
    {K::station, "inlet", {&S::pv, &S::Tv}, "", "Mp"},
    {K::compression, "compressor", {&S::pik}, "pik"},
    {K::station, "compressor", {&S::pk, &S::Tk}, "kpdk", "pik"},
    {K::combustion, "combustion chamber", {&S::gT, &S::Tg, &S::Tk, &S::etaks}, "Tg kpdk", "pik"},
    {K::mixture, "combustion chamber", {&S::gT, nullptr, &S::alfa}, "pik", "Tg"},
    {K::station, "combustion chamber", {&S::pg, &S::Tg}, "sigmaks"},
    {K::expansion, "compressor's turbine", {&S::pitk, &S::ptk}, "Tg kpdt kpdm kpdk", "pik"},
    {K::station, "compressor's turbine", {&S::ptk, &S::Ttk}, "Tg kpdt kpdk", "pik"},
    {K::custom, "free turbine", {}, "", "", freeTurbineCheck},
    {K::expansion, "free turbine", {&S::pitsv}, "Tg", "Mp"},
    {K::station, "free turbine", {&S::pt, &S::Tt}, "Tg", "Mp"},
    {K::outflow, "nozzle", {&S::pt}, "Tg kpdt kpdk sigmaks"},
    {K::station, "nozzle", {&S::ps, &S::Tt}, "fis"},
    {K::thrust, "engine", {&S::Ne}, "Tg kpdtsv kpdvin kpdr", "Mp"},
};

using namespace reportline;

// The printed report follows its own order rather than the input or result tables. It closes with
// the fuel consumption, specific power and power.
constexpr ReportLine report[] = {
    heading,
    blank,
    inputTitle,
    altitude,
    speed,
    airFlow,
    compressorRatio,
    compressorEfficiency,
    chamberTemperature,
    chamberRecovery,
    combustionEfficiency,
    turbineEfficiency,
    mechanicalEfficiency,
    propellerEfficiency,
    gearboxEfficiency,
    freeTurbineEfficiency,
    blank,
    resultTitle,
    flightVelocity,
    ambientPressure,
    ambientTemperature,
    inletRecovery,
    inletPressure,
    inletTemperature,
    compressorPressure,
    compressorTemperature,
    excessAir,
    chamberPressure,
    compressorTurbineRatio,
    compressorTurbinePressure,
    compressorTurbineTemperature,
    freeTurbineRatio,
    freeTurbinePressure,
    freeTurbineTemperature,
    blank,
    powerFuelConsumption,
    specificPower,
    power,
    blank,
    closing,
};

} // namespace

// Declared extern constexpr so that the turboprop matching model can point at it. The lambda fills
// every field at compile time.
extern constexpr Engine turbopropEngine = [] {
    Engine e;
    e.id = "turboprop";
    e.engineType = "turboprop";
    e.title = "Turboprop";
    e.description = "turboprop engine";
    e.picture = ":/turboprop.png";
    e.helpPage = "turboprop.htm";
    e.inputs = inputs;
    e.results = results;
    e.stations = stations;
    e.report = report;
    e.cycle = turbopropCycle;
    // The cycle takes its inlet from inletOf, with a fixed recovery of 0.97 as the fallback, and
    // reads flags.convergingNozzle for its nozzle; these two flags match that.
    e.readsSubsonicInlet = false;
    e.readsConvergingNozzle = true;
    e.tsStations = tsStations;
    e.checks = checks;
    return e;
}();
