// Two-shaft turbofan whose streams meet in a mixer, then pass an afterburner
// and a fully expanding nozzle.
#include "cycle.h"
#include "engines.h"

#include <cmath>

namespace {

using S = CalcState;

// The last four rows carry no non-negative validator; Tf is both an input and a result that is
// written back into this field after a Run.
constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, true},
    {"pik", "π_c", "pressure ratio of compressor", "7", &S::pik, true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1500", &S::Tg, true},
    {"Gv", "G_a, kg/s", "air mass flow", "85.1", &S::Gv, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.86", &S::kpdk, true},
    {"kpdtk", "η_tc", "efficiency of compressor'sturbine", "0.85", &S::kpdtk, true},
    {"kpdmtk", "η_mtc", "mechanical efficiency of compressor's turbine", "0.995", &S::kpdmtk, true},
    {"etaks", "η_сс", "combustion efficiency", "0.96", &S::etaks, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, true},
    {"fis", "φ_n", "internal nozzle efficiency", "0.98", &S::fis, true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.04", &S::deltaotb, true},
    {"m", "m", "bypass ratio", "1.2", &S::m, true},
    {"piv", "π_f", "pressure ratio of fan", "2.5", &S::piv, true},
    {"kpdv", "η_f", "efficiency of fan", "0.85", &S::kpdv, true},
    {"kpdtv", "η_tf", "efficiency of fan's turbine", "0.90", &S::kpdtv, true},
    {"kpdmtv", "η_mtf", "mechanical efficiency of fan's turbine", "0.99", &S::kpdmtv, true},
    {"sigma2", "σ_II", "total pressure losses in bypass duct", "0.94", &S::sigma2, true},
    {"lambda1", "λ_1", "velocity coefficient of core stream at mixer entry", "0.45", &S::lambda1,
     false},
    {"Tf", "T_ab, K", "temperature after afterburner", "2000", &S::Tf, false},
    {"sigmaf", "σ_ab", "total pressure losses in afterburner", "0.902", &S::sigmaf, false},
    {"etaf", "η_ab", "afterburner efficiency", "0.89", &S::etaf, false},
};

// Cud has maxLength 4 here, so 0.0384 formatted with precision 3 as "0.038" is cut to "0.03".
constexpr ResultField results[] = {
    {"pn", "p_0, Pa", "ambient pressure", &S::pn, 'f', 0, 7},
    {"Tn", "T_0, K", "ambient temperature", &S::Tn, 'f', 1, 0},
    {"sigmavh", "σ_in", "total pressure losses in intake", &S::sigmavh, 'f', 2, 4},
    {"Vp", "V_f, m/s", "flying velocity", &S::Vp, 'f', 1, 6},
    {"pv", "p_in, Pa", "total pressure after inlet", &S::pv, 'f', 0, 7},
    {"Tv", "T_in, K", "total temperature after inlet", &S::Tv, 'f', 1, 0},
    {"pvn", "p_f, Pa", "total pressure after fan", &S::pvn, 'f', 0, 7},
    {"Tvn", "T_f, K", "total temperature after fan", &S::Tvn, 'f', 1, 0},
    {"pk", "p_c, Pa", "total pressure after compressor", &S::pk, 'f', 0, 12},
    {"Tk", "T_c, K", "total temperature after compressor", &S::Tk, 'f', 1, 6},
    {"pg", "p_cc, Pa", "total pressure after combustion chamber", &S::pg, 'f', 0, 12},
    {"alfa", "α", "excess air coefficient", &S::alfa, 'f', 2, 4},
    {"pitk", "π_tc", "pressure ratio of turbine", &S::pitk, 'f', 2, 4},
    {"p1", "p_1, Pa", "total pressure after turbine", &S::p1, 'f', 0, 7},
    {"Ttk", "T_tc, K", "total temperature after turbine", &S::Ttk, 'f', 1, 0},
    {"pitv", "π_tf", "pressure ratio of turbine", &S::pitv, 'f', 2, 4},
    {"p2", "p_2, Pa", "total pressure after turbine", &S::p2, 'f', 0, 7},
    {"Ttv", "T_tf, K", "total temperature after turbine", &S::Ttv, 'f', 1, 0},
    {"psm", "p_mix, Pa", "total pressure at nozzle", &S::psm, 'f', 0, 7},
    {"Tsm", "T_mix, K", "total temperature after turbine", &S::Tsm, 'f', 1, 0},
    {"pf", "p_ab, Pa", "total pressure at nozzle", &S::pf, 'f', 0, 7},
    {"Tf", nullptr, nullptr, &S::Tf, 'f', 1, 0}, // back into its input field
    {"ps", "p_n, Pa", "total pressure at nozzle", &S::ps, 'f', 0, 7},
    {"Cs", "V_n, m/s", "air velocity at nozzle outlet", &S::Cs, 'f', 1, 6},
    {"lambda2", "λ_2", "velocity coefficient of bypass stream at mixer entry", &S::lambda2, 'f', 2,
     0},
    {"Pud", "P_sp, N*s/kg", "specific thrust", &S::Pud, 'f', 1, 0},
    {"Cud", "C_sp, kg/(N*h)", "specific fuel consumption", &S::Cud, 'f', 3, 4},
    {"P", "P, N", "thrust", &S::P, 'f', 0, 7},
    {"kpde", "η_eff", "effective efficiency", &S::kpde, 'f', 2, 4},
    {"kpdp", "η_fl", "flying efficiency", &S::kpdp, 'f', 2, 4},
    {"kpdo", "η_tot", "total efficiency", &S::kpdo, 'f', 2, 4},
    {"Mud", "M_sp, kg/N", "specific mass", &S::Mud, 'f', 3, 5},
};

// All 22 input stems appear once, Tf included; the gap from 260 to 330 leaves y 300 to the inlet
// option row, and the nozzle option row sits at 610.
constexpr RowLine inputRows[] = {
    {260, {"H", "Mp"}},
    {330, {"m", "Tg", "Gv"}},
    {370, {"piv", "kpdtk", "kpdmtk"}},
    {410, {"pik", "kpdtv", "kpdmtv"}},
    {450, {"kpdv", "sigma2", "fis"}},
    {490, {"kpdk", "sigmaks"}},
    {530, {"etaks", "Tf", "deltaotb"}},
    {570, {"lambda1", "etaf", "sigmaf"}},
};

// Tf is absent, since it has no caption and goes back into its input field; the "" keeps the
// column under Tsm empty, so lambda2 stays in the third column.
constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},    {280, {"pv", "Tv", "Cs", "Mud"}},
    {320, {"pvn", "Tvn", "pitv", "Cud"}}, {360, {"pk", "Tk", "pitk", "Pud"}},
    {400, {"pg", "Ttk", "sigmavh", "P"}}, {440, {"p1", "Ttv", "kpde"}},
    {480, {"p2", "Tsm", "kpdp"}},         {520, {"psm", "ps", "kpdo"}},
    {560, {"pf", "", "lambda2"}},
};

// Core stream, then the mixed flow.
constexpr Station stations[] = {
    {"amb", &S::pn, &S::Tn},     {"inl", &S::pv, &S::Tv},   {"fan", &S::pvn, &S::Tvn},
    {"comp", &S::pk, &S::Tk},    {"comb", &S::pg, &S::Tg},  {"c/tur", &S::ptk, &S::Ttk},
    {"f/tur", &S::ptv, &S::Ttv}, {"mix", &S::psm, &S::Tsm}, {"ab", &S::pf, &S::Tf},
    {"noz", &S::ps, &S::Tf},
};

// The unnamed last parameter is the nozzle flag, which this cycle ignores: the nozzle always
// expands fully, matching readsConvergingNozzle false and the nozzle option row's single button.
void turbofanAbCycle(CalcState& s, PropertyRequests& r, bool subsonicInlet, bool) {
    using std::pow;
    cycle::twoShaftCore(s, r, subsonicInlet);

    // Mixer entry: the core stream at the velocity coefficient given, the
    // bypass stream at the core stream's static pressure.
    s.T1 = s.Ttv;
    // The core stream enters the mixer at the fan turbine's exit state.
    s.p1 = s.ptv;
    r.gasDynamics(s.lambda1, s.kGas);
    // Copied at once because the request for lambda2 below overwrites gdPi and gdQ.
    const double pi1 = s.gdPi, q1 = s.gdQ;
    s.T2 = s.Tvn;
    s.p2 = s.pvn * s.sigma2;
    // λ2 is picked so that the bypass stream's static pressure equals the core stream's static
    // pressure p1·π(λ1): the ratio handed over is that static pressure over p2.
    s.lambda2 = cycle::expandedLambda(s.p1 * pi1 / s.p2, s.kAir, cycle::Root::power);

    // A mass-weighted mean with core weight 1 and bypass weight m, equal to (m·T2 + T1)/(1 + m): m
    // 1.2, T2 380 and T1 1000 give about 661.8 K.
    s.Tsm = (s.m * s.T2 / s.T1 + 1) * s.T1 / (1 + s.m);
    r.gasDynamics(s.lambda2, s.kAir);
    const double q2 = s.gdQ;
    // Flow-density ratio of the bypass to the core stream; 0.0404 and 0.0396
    // are the mass-flow coefficients of air and of combustion gas.
    const double D = (0.0404 * q2 * s.p2 * pow(s.T1, 0.5)) / (0.0396 * q1 * s.p1 * pow(s.T2, 0.5));
    // A mean of p1 and p2 weighted by D: D 1 gives their average, and a large D pulls psm towards
    // p1.
    s.psm = (s.p1 * D + s.p2) / (1 + D);
    // The ratio of specific heats weighted the same way, bypass air by m and core gas by 1.
    s.kMix = (s.kAir * s.m + s.kGas) / (1 + s.m);

    // Afterburner: fuel per kilogram of total air; the core gas carries gT.
    s.pf = s.psm * s.sigmaf;
    // Each request overwrites both hAir and hGas, so every value is copied out before the next
    // request; Tf and Tsm are requested twice, in this order.
    r.enthalpies(s.Tf);
    s.hAirTf = s.hAir;
    r.enthalpies(s.Tsm);
    s.hAirTsm = s.hAir;
    r.enthalpies(s.Tf);
    s.hGasTf = s.hGas;
    r.enthalpies(s.Tsm);
    s.hGasTsm = s.hGas;
    r.enthalpies(s.TStd);
    s.hGasTStd = s.hGas;
    // Fuel per kg of total air: the heat that raises the mixed air from Tsm to Tf, plus the core
    // gas share gT/(1+m), over the heat each kg of fuel gives at efficiency etaf.
    s.gTf = ((s.hAirTf - s.hAirTsm) + s.gT * (s.hGasTf - s.hGasTsm) / (1 + s.m)) /
            (s.Hu * s.etaf - s.hGasTf + s.hGasTStd);

    // Fully expanding nozzle.
    s.pis = s.pf / s.pn;
    s.pisInv = s.pn / s.pf;
    s.lambdasId = cycle::expandedLambda(s.pisInv, s.kAb, cycle::Root::power);
    // Expansion goes all the way to ambient, so the exit static pressure is pn and no pressure
    // term is added to Cs.
    s.psStat = s.pn;
    s.lambdas = s.fis * s.lambdasId;
    r.gasDynamics(s.lambdas, s.kAb);
    // Each ratio is taken from gdPi right after its own request, since the second request
    // overwrites the first.
    const double piActual = s.gdPi;
    r.gasDynamics(s.lambdasId, s.kMix);
    const double piIdeal = s.gdPi;
    // The exit total pressure is pf scaled by the ideal-to-actual ratio; with fis 1 and kMix equal
    // to kAb it is pf itself.
    s.ps = s.pf * piIdeal / piActual;
    s.Cs = s.lambdas * pow(2 * s.kAb / (s.kAb + 1) * s.RGas * s.Tf, 0.5);

    const double gSum = s.gT * (1 - s.deltaotb) / (1 + s.m) + s.gTf; // fuel per kg of total air
    // The gas leaving per kg of total air is 1 + gSum: gT 0.025, δ 0.04, m 1.2 and gTf 0.03 give
    // gSum ≈ 0.0409.
    s.Pud = (1 + gSum) * s.Cs - s.Vp;
    s.P = s.Gv * s.Pud;
    // 3600 turns kg/s into kg/h for Cud in kg/(N·h).
    s.Cud = 3600 * gSum / s.Pud;
    s.Le = 0.5 * ((1 + gSum) * (s.Cs * s.Cs) - s.Vp * s.Vp);
    s.kpdp = s.Vp * s.Pud / s.Le;
    s.kpde = s.Le / (gSum * s.Hu * 1000);
    s.kpdo = s.kpdp * s.kpde;

    // Mass is estimated only for Mp 0 at H 0; elsewhere Mud is 0.
    if (cycle::staticSeaLevel(s)) {
        s.pikEq = cycle::turbofanEquivalentRatio(s);
        // E.g. pikEq 20, m 1.2, Gv 85.1: 14.21 × 1.414 × 0.75 / 1.2 × 85.1 ≈ 1069 kg.
        s.Meng = (0.386 * s.pikEq + 6.49) * 1.414 * 0.75 / s.m * s.Gv; // kg
        s.Mud = s.Meng / s.P;
    } else {
        s.Mud = 0;
    }
}

} // namespace

// readsConvergingNozzle is false, matching a cycle that ignores the nozzle flag; pageChildRow is
// nullptr, so no result row is placed on the page itself.
extern const EngineTab turbofanAbTab = {
    "turbofan with afterburner",
    "trddf",
    "Turbofan (ab)",
    "turbofan engine with afterburner",
    "_tfab",
    "_tfab",
    "turbojet_in_tf_3",
    "turbojet_out_7",
    {20, 10, 511, 641},
    {548, 10, 631, 671},
    "turbofan_ab_image",
    ":/turbofan_ab.png",
    {30, 30, 451, 221},
    "graph_tfab",
    {10, 40, 611, 181},
    "support_tfab",
    {530, 640, 91, 20},
    {"QPushButton_run_tfab", "Run", "", 130, 660},
    {"QPushButton_clear_tf_3", "Clear", "", 350, 660},
    {"label_16",
     {{"radioButton_subsonic_tfab", "Subsonic"}, {"radioButton_supersonic_tfab", "Supersonic"}},
     {90, 300, 351, 25}},
    {"label_15",
     {{"radioButton_condiv_tfab", "Converging/Diverging"}, {nullptr, nullptr}},
     {140, 610, 241, 25}},
    inputs,
    results,
    inputRows,
    resultRows,
    nullptr,
    "Internal Pressure",
    "Internal Temperature",
    stations,
    turbofanAbCycle,
    true,
    false,
};
