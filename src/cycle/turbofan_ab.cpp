// Two-shaft turbofan whose streams meet in a mixer, then pass an afterburner
// and a fully expanding nozzle.
#include "cycle/findings.h"
#include "cycle/ranges.h"
#include "cycle/reportlines.h"
#include "cycle/steps.h"
#include "physics/properties.h"

#include <cmath>

namespace {

using S = CalcState;
using Q = Quantity;

// Each row gives the input's key, its label, its description, the default as text, the CalcState
// member it fills, its quantity and its range. The closing flag is true for every row except the
// four mixer and afterburner rows (lambda1, Tf, sigmaf, etaf).
constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, Q::length, ranges::altitude, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, Q::none, ranges::flightMach, true},
    {"pik", "π_c", "pressure ratio of compressor", "7", &S::pik, Q::none, ranges::compressorRatio,
     true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1500", &S::Tg, Q::temperature,
     ranges::chamberTemperature, true},
    {"Gv", "G_a, kg/s", "air mass flow", "85.1", &S::Gv, Q::massFlow, ranges::airFlow, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.86", &S::kpdk, Q::none,
     ranges::compressorEfficiency, true},
    {"kpdtk", "η_tc", "efficiency of compressor'sturbine", "0.85", &S::kpdtk, Q::none,
     ranges::turbineEfficiency, true},
    {"kpdmtk", "η_mtc", "mechanical efficiency of compressor's turbine", "0.995", &S::kpdmtk,
     Q::none, ranges::mechanicalEfficiency, true},
    {"etaks", "η_сс", "combustion efficiency", "0.96", &S::etaks, Q::none,
     ranges::combustionEfficiency, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, Q::none,
     ranges::chamberRecovery, true},
    {"fis", "φ_n", "internal nozzle efficiency", "0.98", &S::fis, Q::none, ranges::nozzleEfficiency,
     true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.04", &S::deltaotb, Q::none,
     ranges::coolingFraction, true},
    {"m", "m", "bypass ratio", "1.2", &S::m, Q::none, ranges::bypassRatio, true},
    {"piv", "π_f", "pressure ratio of fan", "2.5", &S::piv, Q::none, ranges::fanRatio, true},
    {"kpdv", "η_f", "efficiency of fan", "0.85", &S::kpdv, Q::none, ranges::fanEfficiency, true},
    {"kpdtv", "η_tf", "efficiency of fan's turbine", "0.90", &S::kpdtv, Q::none,
     ranges::fanTurbineEfficiency, true},
    {"kpdmtv", "η_mtf", "mechanical efficiency of fan's turbine", "0.99", &S::kpdmtv, Q::none,
     ranges::fanTurbineMechanicalEfficiency, true},
    {"sigma2", "σ_II", "total pressure losses in bypass duct", "0.94", &S::sigma2, Q::none,
     ranges::bypassRecovery, true},
    {"lambda1", "λ_1", "velocity coefficient of core stream at mixer entry", "0.45", &S::lambda1,
     Q::none, ranges::mixerLambda, false},
    {"Tf", "T_ab, K", "temperature after afterburner", "2000", &S::Tf, Q::temperature,
     ranges::afterburnerTemperature, false},
    {"sigmaf", "σ_ab", "total pressure losses in afterburner", "0.902", &S::sigmaf, Q::none,
     ranges::afterburnerRecovery, false},
    {"etaf", "η_ab", "afterburner efficiency", "0.89", &S::etaf, Q::none,
     ranges::afterburnerEfficiency, false},
};

// Each row binds a CalcState member to a key, label, description and quantity, with the 'f' format
// and the two numbers after it. The mixer's lambda2, psm and Tsm are listed here as results, so
// the cycle must write them before the results are read.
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
    {"pitk", "π_tc", "pressure ratio of turbine", &S::pitk, Q::none, 'f', 2, 4},
    {"p1", "p_1, Pa", "total pressure after turbine", &S::p1, Q::pressure, 'f', 0, 7},
    {"Ttk", "T_tc, K", "total temperature after turbine", &S::Ttk, Q::temperature, 'f', 1, 0},
    {"pitv", "π_tf", "pressure ratio of turbine", &S::pitv, Q::none, 'f', 2, 4},
    {"p2", "p_2, Pa", "total pressure after turbine", &S::p2, Q::pressure, 'f', 0, 7},
    {"Ttv", "T_tf, K", "total temperature after turbine", &S::Ttv, Q::temperature, 'f', 1, 0},
    {"psm", "p_mix, Pa", "total pressure at nozzle", &S::psm, Q::pressure, 'f', 0, 7},
    {"Tsm", "T_mix, K", "total temperature after turbine", &S::Tsm, Q::temperature, 'f', 1, 0},
    {"pf", "p_ab, Pa", "total pressure at nozzle", &S::pf, Q::pressure, 'f', 0, 7},
    {"Tf", nullptr, nullptr, &S::Tf, Q::temperature, 'f', 1, 0}, // back into its input field
    {"ps", "p_n, Pa", "total pressure at nozzle", &S::ps, Q::pressure, 'f', 0, 7},
    {"Cs", "V_n, m/s", "air velocity at nozzle outlet", &S::Cs, Q::velocity, 'f', 1, 6},
    {"lambda2", "λ_2", "velocity coefficient of bypass stream at mixer entry", &S::lambda2, Q::none,
     'f', 2, 0},
    {"Pud", "P_sp, N*s/kg", "specific thrust", &S::Pud, Q::specificThrust, 'f', 1, 0},
    {"Cud", "C_sp, kg/(N*h)", "specific fuel consumption", &S::Cud, Q::specificFuelConsumption, 'f',
     3, 4},
    {"P", "P, N", "thrust", &S::P, Q::force, 'f', 0, 7},
    {"kpde", "η_eff", "effective efficiency", &S::kpde, Q::none, 'f', 2, 4},
    {"kpdp", "η_fl", "flying efficiency", &S::kpdp, Q::none, 'f', 2, 4},
    {"kpdo", "η_tot", "total efficiency", &S::kpdo, Q::none, 'f', 2, 4},
    {"Mud", "M_sp, kg/N", "specific mass", &S::Mud, Q::thrustSpecificMass, 'f', 3, 5},
};

// Core stream, then the mixed flow.
constexpr Station stations[] = {
    {"amb", &S::pn, &S::Tn},     {"inl", &S::pv, &S::Tv},   {"fan", &S::pvn, &S::Tvn},
    {"comp", &S::pk, &S::Tk},    {"comb", &S::pg, &S::Tg},  {"c/tur", &S::ptk, &S::Ttk},
    {"f/tur", &S::ptv, &S::Ttv}, {"mix", &S::psm, &S::Tsm}, {"ab", &S::pf, &S::Tf},
    {"noz", &S::ps, &S::Tf},
};

using Gas = TsStation::Gas;
using Stream = TsStation::Stream;
using Process = TsStation::Process;

// The stations of the temperature-entropy diagram. The bypass air leaves the
// fan through the bypass duct and joins the core gas in the mixer.
constexpr TsStation tsStations[] = {
    {"amb", &S::pn, &S::Tn, Stream::core, Gas::air, Process::start},
    {"inl", &S::pv, &S::Tv, Stream::core, Gas::air, Process::compression},
    {"fan", &S::pvn, &S::Tvn, Stream::core, Gas::air, Process::compression},
    {"duct", &S::p2, &S::Tvn, Stream::bypass, Gas::air, Process::loss},
    {"comp", &S::pk, &S::Tk, Stream::core, Gas::air, Process::compression, "fan"},
    {"comb", &S::pg, &S::Tg, Stream::core, Gas::combustion, Process::heating},
    {"c/tur", &S::ptk, &S::Ttk, Stream::core, Gas::combustion, Process::expansion},
    {"f/tur", &S::ptv, &S::Ttv, Stream::core, Gas::combustion, Process::expansion},
    {"mix", &S::psm, &S::Tsm, Stream::core, Gas::mixer, Process::mixing, nullptr, "duct"},
    {"ab", &S::pf, &S::Tf, Stream::core, Gas::afterburner, Process::heating},
    {"noz", &S::ps, &S::Tf, Stream::core, Gas::afterburner, Process::loss},
};

// The two-shaft gas generator, the mixer of the core gas and the bypass air,
// the afterburner, a converging-diverging nozzle and the thrust.
void turbofanAbCycle(CalcState& s, GasModel& gas, EngineFlags f) {
    using namespace cycle;
    // The two-shaft gas generator has to run first: coreExit(s) below and the fan exit state
    // pvn/Tvn that the bypass branch reads are taken from the state it fills.
    twoShaftCore(s, gas, f);

    // Mixer entry: the core stream at the velocity coefficient given, the
    // bypass stream through its duct at the core stream's static pressure.
    Flow core = coreExit(s);
    // The bypass branch starts from the fan exit total state. Splitter takes the bypass share of
    // it by the bypass ratio m, and Duct applies the duct's recovery sigma2 before the stream
    // reaches the mixer.
    const Flow bypass = Duct{s.sigma2}.run(Splitter{s.m}.bypass(flowAt(s.pvn, s.Tvn)));
    // T1/p1 and T2/p2 keep both mixer entry states. mixerCheck reads p1 and p2, the T-s diagram's
    // "duct" station reads p2, and the off-design matching's mixerAreas reads all four.
    s.T1 = core.Tt;
    s.p1 = core.Pt;
    s.T2 = bypass.Tt;
    s.p2 = bypass.Pt;
    // The mixer is set up by the core stream's velocity coefficient alone. The bypass stream's
    // coefficient is its output, so bypassLambda is valid only after run().
    Mixer mixer{s.lambda1};
    const Flow mixed = mixer.run(core, bypass, gas);
    // mixerCheck tests this value against physical::maxMixerLambda.
    s.lambda2 = mixer.bypassLambda;
    s.Tsm = mixed.Tt;
    s.psm = mixed.Pt;
    // The ratio of specific heats is taken at the mixed stream's own composition and total
    // temperature. It is stored here and handed to the nozzle's ideal expansion further down.
    s.kMix = gas.k(mixed.gas, mixed.Tt);
    // The matching model's nozzleStream uses this fuel-air ratio when the afterburner is unlit
    // (gTf not above 0).
    s.mixFuelAir = mixed.gas.fuelAir;

    // Afterburner: fuel per kilogram of total air; the core gas carries gT.
    Afterburner afterburner{s.Tf, s.etaf, s.sigmaf};
    // Any nonzero afterburnerUnlit switches the afterburner off. The branch below then replaces
    // the requested Tf with the temperature the gas actually leaves at.
    afterburner.unlit = s.afterburnerUnlit != 0;
    // gT is passed so that the main chamber's fuel already in the core gas counts in the
    // afterburner's balance, next to the mixed stream it heats.
    const Flow heated = afterburner.run(mixed, s.gT, gas);
    // The two member pointers passed to keep are the enthalpy members named for the mixer
    // temperature Tsm.
    keep(s, afterburner, heated, &S::hAirTsm, &S::hGasTsm);
    // Unlit off the design, the gas leaves it at its entry temperature.
    if (afterburner.unlit)
        s.Tf = heated.Tt;
    // Fuel of both burners, per the heated stream's composition. The matching file's
    // mixedNozzleGas and nozzleStream read it for the nozzle's gas flow.
    s.abFuelAir = heated.gas.fuelAir;

    // Fully expanding nozzle; the ideal expansion's exit pressure is taken
    // with the mixture's ratio of specific heats.
    Nozzle nozzle(false, s.fis);
    // The exit area ratio is carried from the state, so a value set there reaches the nozzle
    // unchanged.
    nozzle.exitAreaRatio = s.exitAreaRatio;
    nozzle.exitPressureFromIdeal = true;
    nozzle.idealK = s.kMix;
    // The expansion runs toward ambient pressure pn, which matches the nozzle being flagged as not
    // converging in the Engine below.
    nozzle.run(heated, s.pn, gas);
    keep(s, nozzle);

    // Per kilogram of total air.
    Performance performance(s.Vp, s.Gv, gas.heatingValue());
    // The stream's air per kg of the air entering: 1 less the bleed of the
    // real-gas settings.
    const double share = heated.W / (1 + s.m);
    // gSum holds all the fuel in the heated stream, from the main chamber and the afterburner.
    const double gSum = heated.gas.fuelAir;
    // A single stream carries share*(1+gSum) kg of gas and share*gSum kg of fuel per kg of air.
    // For example, share 0.98 and gSum 0.05 give 1.029 kg of gas and 0.049 kg of fuel.
    performance.run({{share * (1 + gSum), 1, nozzle.thrustVelocity, nozzle.Cs}}, share * gSum);
    keep(s, performance);

    // The engine mass estimate is made only at static sea level. Elsewhere Mud is set to 0, so the
    // specific mass result reads zero there.
    if (staticSeaLevel(s)) {
        s.pikEq = turbofanEquivalentRatio(s);
        // The equivalent ratio stands in for pik in the turbojet's formula, and the result is
        // divided by m. For example, pikEq 20, m 1.2 and Gv 85.1 give
        // (7.72+6.49)·1.414·0.75/1.2·85.1 ≈ 1069 kg.
        s.Meng = (0.386 * s.pikEq + 6.49) * 1.414 * 0.75 / s.m * s.Gv; // kg
        s.Mud = s.Meng / s.P;
    } else {
        s.Mud = 0;
    }
}

// The core stream's static pressure at the mixer entry is p1 times properties::pi at lambda1 and
// kGas. Bypass air can enter only if its total pressure p2 is strictly above that. If the
// pressures match, the bypass coefficient lambda2 must also stay within physical::maxMixerLambda.
void mixerCheck(CheckContext& c) {
    const CalcState& s = c.s;
    const double coreStatic = s.p1 * properties::pi(s.lambda1, s.kGas);
    // A non-finite value means an earlier station has already failed, so this check reports
    // nothing of its own.
    if (!std::isfinite(coreStatic) || !std::isfinite(s.p2))
        return; // the stations before say why
    // The phrase is built only when one of the two errors fires, and both messages share it.
    const auto core = [&] {
        return findingsTr("the core stream's static pressure %1 at %2")
            .arg(c.amount(coreStatic, Quantity::pressure, 0), c.named(&S::lambda1));
    };
    // The negated form also counts equal pressures as a failure, because strictly higher pressure
    // is required.
    if (!(s.p2 > coreStatic))
        c.error({&S::p2, &S::lambda2}, [&] {
            c.say(findingsTr("the bypass stream's total pressure %1 is short of %2: the bypass "
                             "air cannot enter the mixer")
                      .arg(c.named(&S::p2), core()),
                  c.advice("piv m lambda1 sigma2", "Tg"));
        });
    else if (!(s.lambda2 <= physical::maxMixerLambda))
        c.error({&S::p2, &S::lambda2}, [&] {
            c.say(findingsTr("%1 is short of what keeps the bypass stream subsonic (%2): the "
                             "streams cannot be matched")
                      .arg(core(), c.named(&S::lambda2)),
                  c.advice("Tg", "piv m lambda1 sigma2"));
        });
}

// The afterburner burns in the whole stream: the core gas with its fuel and
// the bypass air.
void afterburnerMixtureCheck(CheckContext& c) {
    // The afterburner's mixture combines the core fuel, reduced by the cooling bleed and spread
    // over all the air, with gTf. For example, gT 0.02, deltaotb 0.04 and m 1.2 give 0.02·0.96/2.2
    // ≈ 0.0087, and gTf 0.03 brings the total to ≈ 0.0387.
    const CalcState& s = c.s;
    // With the afterburner not burning (gTf ≤ 0) the check is skipped.
    if (s.gTf > 0)
        c.richMixture(s.gT * (1 - s.deltaotb) / (1 + s.m) + s.gTf, nullptr);
}

using K = CheckKind;

// The checks follow the gas path from atmosphere to thrust. The custom mixer check sits before the
// mixer station check, and the afterburner's custom mixture check sits after its combustion check.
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
    {K::expansion, "compressor's turbine", {&S::pitk}, "Tg kpdtk kpdmtk kpdk", "pik"},
    {K::station, "compressor's turbine", {&S::ptk, &S::Ttk}, "Tg kpdtk kpdk", "pik"},
    {K::expansion, "fan's turbine", {&S::pitv}, "Tg kpdtv kpdmtv kpdv", "m piv"},
    {K::station, "fan's turbine", {&S::ptv, &S::Ttv}, "Tg kpdtv kpdv", "m piv"},
    {K::custom, "mixer", {}, "", "", mixerCheck},
    {K::station, "mixer", {&S::psm, &S::Tsm}, "piv sigma2 lambda1"},
    {K::combustion, "afterburner", {&S::gTf, &S::Tf, &S::Tsm, &S::etaf}, "Tf", "Tg"},
    {K::custom, "afterburner", {}, "", "Tf", afterburnerMixtureCheck},
    {K::station, "afterburner", {&S::pf, &S::Tf}, "sigmaf"},
    {K::outflow, "nozzle", {&S::pf}, "piv sigma2 sigmaf"},
    {K::station, "nozzle", {&S::ps, &S::Tf}, "fis"},
    {K::thrust, "engine", {&S::P}, "Tf fis", "Mp"},
    {K::efficiency, "engine", {&S::kpde, &S::kpdp, &S::kpdo}, "Tf", "Mp"},
};

using namespace reportline;

// The report lines give no mixer values and no specific mass, even though results carries them.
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
    afterburnerPressure,
    effectiveEfficiency,
    flyingEfficiency,
    totalEfficiency,
    fuelConsumption,
    specificThrust,
    thrust,
    blank,
    closing,
};

} // namespace

// The Engine is assembled once by an immediately invoked lambda and binds the tables above to
// turbofanAbCycle. The off-design matching model reaches it through its extern declaration.
extern constexpr Engine turbofanAbEngine = [] {
    Engine e;
    e.id = "turbofan-ab";
    e.engineType = "turbofan with afterburner";
    e.title = "Turbofan (ab)";
    e.description = "turbofan engine with afterburner";
    e.picture = ":/turbofan_ab.png";
    e.helpPage = "turbofan_ab.htm";
    e.inputs = inputs;
    e.results = results;
    e.stations = stations;
    e.report = report;
    e.cycle = turbofanAbCycle;
    e.readsSubsonicInlet = true;
    e.readsConvergingNozzle = false;
    e.tsStations = tsStations;
    e.checks = checks;
    return e;
}();
