// Single-shaft turbojet with afterburner and a converging-diverging nozzle
// that always expands the gas to ambient pressure.
#include "cycle/ranges.h"
#include "cycle/reportlines.h"
#include "cycle/steps.h"

#include <cmath>

namespace {

using S = CalcState;
using Q = Quantity;

// Every row's closing flag is true here, including the afterburner's Tf, etaf and sigmaf, which
// the mixed turbofan marks false.
constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, Q::length, ranges::altitude, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, Q::none, ranges::flightMach, true},
    {"pik", "π_c", "pressure ratio of compressor", "6.4", &S::pik, Q::none, ranges::compressorRatio,
     true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1400", &S::Tg, Q::temperature,
     ranges::chamberTemperature, true},
    {"Gv", "G_a, kg/s", "air mass flow", "100", &S::Gv, Q::massFlow, ranges::airFlow, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.82", &S::kpdk, Q::none,
     ranges::compressorEfficiency, true},
    {"kpdt", "η_t", "efficiency of turbine", "0.91", &S::kpdt, Q::none, ranges::turbineEfficiency,
     true},
    {"kpdm", "η_m", "mechanical efficiency", "0.99", &S::kpdm, Q::none,
     ranges::mechanicalEfficiency, true},
    {"etaks", "η_сс", "combustion efficiency", "0.96", &S::etaks, Q::none,
     ranges::combustionEfficiency, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, Q::none,
     ranges::chamberRecovery, true},
    {"fis", "φ_n", "nozzle efficiency", "0.98", &S::fis, Q::none, ranges::nozzleEfficiency, true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.035", &S::deltaotb, Q::none,
     ranges::coolingFraction, true},
    {"Tf", "T_ab, K", "temperature after afterburner", "1700", &S::Tf, Q::temperature,
     ranges::afterburnerTemperature, true},
    {"etaf", "η_ab", "afterburner efficiency", "0.90", &S::etaf, Q::none,
     ranges::afterburnerEfficiency, true},
    {"sigmaf", "σ_ab", "total pressure losses in afterburner", "0.93", &S::sigmaf, Q::none,
     ranges::afterburnerRecovery, true},
};

// Besides the station values, deltaps and the thermal efficiency kpdter are results of this
// engine. The cycle sets deltaps from the nozzle, and kpdter follows from idealCycle.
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
    {"pit", "π_t", "pressure ratio of turbine", &S::pit, Q::none, 'f', 2, 4},
    {"pt", "p_t, Pa", "total pressure after turbine", &S::pt, Q::pressure, 'f', 0, 7},
    {"pf", "p_ab, Pa", "total pressure after afterburner", &S::pf, Q::pressure, 'f', 0, 7},
    {"ps", "p_n, Pa", "total pressure at nozzle", &S::ps, Q::pressure, 'f', 0, 7},
    {"deltaps", "p_n+, Pa", "surplus pressure at nozzle", &S::deltaps, Q::pressure, 'f', 0, 7},
    {"Tt", "T_t, K", "total temperature after turbine", &S::Tt, Q::temperature, 'f', 1, 0},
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
    {"Mud", "M_sp, kg/N", "specific mass", &S::Mud, Q::thrustSpecificMass, 'f', 3, 6},
};

// The nozzle station reuses the afterburner's Tf as its temperature, so only its pressure ps tells
// the two stations apart.
constexpr Station stations[] = {
    {"ambient", &S::pn, &S::Tn},   {"inlet", &S::pv, &S::Tv},   {"compressor", &S::pk, &S::Tk},
    {"combustor", &S::pg, &S::Tg}, {"turbine", &S::pt, &S::Tt}, {"afterburner", &S::pf, &S::Tf},
    {"nozzle", &S::ps, &S::Tf},
};

using Gas = TsStation::Gas;
using Stream = TsStation::Stream;
using Process = TsStation::Process;

// The stations of the temperature-entropy diagram.
constexpr TsStation tsStations[] = {
    {"ambient", &S::pn, &S::Tn, Stream::core, Gas::air, Process::start},
    {"inlet", &S::pv, &S::Tv, Stream::core, Gas::air, Process::compression},
    {"compressor", &S::pk, &S::Tk, Stream::core, Gas::air, Process::compression},
    {"combustor", &S::pg, &S::Tg, Stream::core, Gas::combustion, Process::heating},
    {"turbine", &S::pt, &S::Tt, Stream::core, Gas::combustion, Process::expansion},
    {"afterburner", &S::pf, &S::Tf, Stream::core, Gas::afterburner, Process::heating},
    {"nozzle", &S::ps, &S::Tf, Stream::core, Gas::afterburner, Process::loss},
};

// Flight condition, inlet, compressor, chamber, the turbine on the
// compressor's shaft, the afterburner, a converging-diverging nozzle and the
// thrust.
void turbojetAbCycle(CalcState& s, GasModel& gas, EngineFlags f) {
    using namespace cycle;
    // The inlet model is chosen from the engine flags. Its exit flow feeds the core, and its
    // composition and total temperature later give k for the ideal cycle.
    const Flow entry = intake(s, gas, Root::sqrt, inletOf(f, Inlet::ofModel(f.subsonicInlet))).exit;

    // singleShaftCore runs the compressor, chamber and turbine on one shaft, with the off-takes
    // given by the flags. Its exit flow is the afterburner's entry.
    const TurbineExit turbine = singleShaftCore(s, gas, entry, offTakesOf(f));
    const Flow& expanded = turbine.flow;
    // pit, pt and Tt are stored for the turbine station, the T-s diagram and the expansion checks.
    s.pit = turbine.pressureRatio;
    s.pt = expanded.Pt;
    s.Tt = expanded.Tt;

    // The gas of the main chamber is heated further, so its enthalpy rise
    // enters the balance with gT.
    Afterburner afterburner{s.Tf, s.etaf, s.sigmaf};
    // A nonzero afterburnerUnlit leaves the afterburner unlit. Tf is then reset below to the gas's
    // exit temperature.
    afterburner.unlit = s.afterburnerUnlit != 0;
    const Flow heated = afterburner.run(expanded, s.gT, gas);
    // keep receives the two enthalpy members named for the turbine exit temperature Tt.
    keep(s, afterburner, heated, &S::hAirTt, &S::hGasTt);
    // Unlit off the design, the gas leaves it at its entry temperature.
    if (afterburner.unlit)
        s.Tf = heated.Tt;
    // The excess air coefficient uses the fuel of both burners together. For example, gT 0.02 and
    // gTf 0.03 with a stoichiometric air of 14.8 give 1/(0.05·14.8) ≈ 1.35.
    s.alfa = 1 / ((s.gTf + s.gT) * gas.stoichiometricAir());
    // This is the heated gas's total fuel-air ratio, chamber and afterburner fuel included.
    s.abFuelAir = heated.gas.fuelAir;

    // Converging-diverging nozzle, always fully expanded to ambient pressure.
    Nozzle nozzle(false, s.fis, Root::sqrt);
    // exitAreaRatio comes from the state, and deltaps is read back from the nozzle after run().
    nozzle.exitAreaRatio = s.exitAreaRatio;
    nozzle.exitPressureFromIdeal = true;
    nozzle.run(heated, s.pn, gas);
    keep(s, nozzle);
    s.deltaps = nozzle.deltaps;

    Performance performance(s.Vp, s.Gv, gas.heatingValue());
    // The ideal cycle is given pk/pn-based pressures and k taken at the inlet exit's composition
    // and total temperature.
    performance.idealCycle(s.pk, s.pn, gas.k(entry.gas, entry.Tt));
    // Fuel per kg of inlet air (of the air left after the bleed of the
    // real-gas settings).
    performance.run({{heated.gasFlow(), 1, nozzle.thrustVelocity, nozzle.Cs}}, heated.fuel());
    keep(s, performance);

    // Only at static sea level is a mass estimated. The equivalent ratio is pik itself, and Mud is
    // 0 elsewhere.
    if (staticSeaLevel(s)) {
        s.pikEq = s.pik;
        // For example, pik 6.4 and Gv 100 give (2.47+6.49)·1.414·0.75·100 ≈ 950 kg.
        s.Meng = (0.386 * s.pik + 6.49) * 1.414 * 0.75 * s.Gv; // kg
        s.Mud = s.Meng / s.P;
    } else {
        s.Mud = 0;
    }
}

using K = CheckKind;

// The checks run in gas-path order. The afterburner's mixture check lists gT, gTf and alfa, since
// alfa counts both fuels.
constexpr PhysicalCheck checks[] = {
    {K::station, "atmosphere", {&S::pn, &S::Tn}, "H"},
    {K::recovery, "inlet", {&S::sigmavh}},
    {K::station, "inlet", {&S::pv, &S::Tv}, "", "Mp"},
    {K::compression, "compressor", {&S::pik}, "pik"},
    {K::station, "compressor", {&S::pk, &S::Tk}, "kpdk", "pik"},
    {K::combustion, "combustion chamber", {&S::gT, &S::Tg, &S::Tk, &S::etaks}, "Tg kpdk", "pik"},
    {K::mixture, "combustion chamber", {&S::gT}, "pik", "Tg"},
    {K::station, "combustion chamber", {&S::pg, &S::Tg}, "sigmaks"},
    {K::expansion, "turbine", {&S::pit, &S::pt}, "Tg kpdt kpdm kpdk", "pik"},
    {K::station, "turbine", {&S::pt, &S::Tt}, "Tg kpdt kpdk", "pik"},
    {K::combustion, "afterburner", {&S::gTf, &S::Tf, &S::Tt, &S::etaf}, "Tf", "Tg"},
    {K::mixture, "afterburner", {&S::gT, &S::gTf, &S::alfa}, "", "Tf Tg"},
    {K::station, "afterburner", {&S::pf, &S::Tf}, "sigmaf"},
    {K::outflow, "nozzle", {&S::pf}, "Tg kpdt kpdk sigmaks sigmaf"},
    {K::station, "nozzle", {&S::ps, &S::Tf}, "fis"},
    {K::thrust, "engine", {&S::P}, "Tf fis", "Mp"},
    {K::efficiency, "engine", {&S::kpde, &S::kpdp, &S::kpdo, &S::kpdter}, "Tf", "Mp"},
};

using namespace reportline;

// nozzleVelocity and thermalEfficiency appear here; the turbofan's report has no such lines.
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
    afterburnerTemperature,
    afterburnerRecovery,
    afterburnerEfficiency,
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
    turbineRatio,
    turbinePressure,
    turbineTemperature,
    afterburnerPressure,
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

// The Engine is built once at compile time and binds the tables to turbojetAbCycle. A full
// expansion goes with readsConvergingNozzle being false.
extern constexpr Engine turbojetAbEngine = [] {
    Engine e;
    e.id = "turbojet-ab";
    e.engineType = "turbojet with afterburner";
    e.title = "Turbojet (ab)";
    e.description = "turbojet engine with afterburner";
    e.picture = ":/turbojet_ab.png";
    e.helpPage = "turbojet_ab.htm";
    e.inputs = inputs;
    e.results = results;
    e.stations = stations;
    e.report = report;
    e.cycle = turbojetAbCycle;
    e.readsSubsonicInlet = true;
    e.readsConvergingNozzle = false;
    e.tsStations = tsStations;
    e.checks = checks;
    return e;
}();
