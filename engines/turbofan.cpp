// Two-shaft turbofan with separate streams: fan, core compressor, combustion
// chamber, compressor and fan turbines, internal and external nozzles.
#include "cycle.h"
#include "engines.h"

#include <cmath>

namespace {

using S = CalcState;

// Row order is both the order of the list sent for validation and the order runEngine copies list
// values into the state members named here, so moving a row changes which number lands in which
// member. Every row carries the non-negative validator and a default text.
constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, true},
    {"pik", "π_c", "pressure ratio of compressor", "12.5", &S::pik, true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1500", &S::Tg, true},
    {"Gv", "G_a, kg/s", "air mass flow", "211.8", &S::Gv, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.84", &S::kpdk, true},
    {"kpdtk", "η_tc", "efficiency of compressor'sturbine", "0.93", &S::kpdtk, true},
    {"kpdmtk", "η_mtc", "mechanical efficiency of compressor's turbine", "0.995", &S::kpdmtk, true},
    {"etaks", "η_сс", "combustion efficiency", "0.97", &S::etaks, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, true},
    {"fis1", "φ_nI", "internal nozzle efficiency", "0.985", &S::fis1, true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.030", &S::deltaotb, true},
    {"m", "m", "bypass ratio", "3.0", &S::m, true},
    {"piv", "π_f", "pressure ratio of fan", "1.9", &S::piv, true},
    {"kpdv", "η_f", "efficiency of fan", "0.835", &S::kpdv, true},
    {"kpdtv", "η_tf", "efficiency of fan's turbine", "0.92", &S::kpdtv, true},
    {"kpdmtv", "η_mtf", "mechanical efficiency of fan's turbine", "0.995", &S::kpdmtv, true},
    {"sigma2", "σ_II", "total pressure losses in bypass duct", "0.96", &S::sigma2, true},
    {"fis2", "φ_nII", "external nozzle efficiency", "0.980", &S::fis2, true},
};

// Format, precision and maximum length feed resultText: pn at 101325 with 'f', 0 gives "101325",
// six characters under the limit of 7, while Tn with maxLength 0 is never cut. The unit is the
// caption text after ", ", as unitOfCaption reads it.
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
    {"pitk", "π_tc", "pressure ratio of compressor's turbine", &S::pitk, 'f', 2, 4},
    {"ptk", "p_tc, Pa", "total pressure after compressor's turbine", &S::ptk, 'f', 2, 7},
    {"Ttk", "T_tc, K", "total temperature after compressor's turbine", &S::Ttk, 'f', 1, 0},
    {"pitv", "π_tf", "pressure ratio of fan's turbine", &S::pitv, 'f', 2, 4},
    {"ptv", "p_tf, Pa", "total pressure after fan's turbine", &S::ptv, 'f', 2, 7},
    {"Ttv", "T_tf, K", "total temperature after fan's turbine", &S::Ttv, 'f', 1, 0},
    {"p2", "p_2, Pa", "total pressure before external nozzle", &S::p2, 'f', 0, 7},
    {"ps1", "p_nI, Pa", "total pressure at internal nozzle", &S::ps1, 'f', 0, 7},
    {"deltaps1", "p_nI+, Pa", "surplus pressure at internal nozzle", &S::deltaps1, 'f', 0, 7},
    {"Cs1", "V_nI, m/s", "air velocity at internal nozzle outlet", &S::Cs1, 'f', 1, 6},
    {"ps2", "p_nII, Pa", "total pressure at external nozzle", &S::ps2, 'f', 0, 7},
    {"deltaps2", "p_nII+, Pa", "surplus pressure at external nozzle", &S::deltaps2, 'f', 0, 7},
    {"Cs2", "V_nII, m/s", "air velocity at external nozzle outlet", &S::Cs2, 'f', 1, 6},
    {"Pud", "P_sp, N*s/kg", "specific thrust", &S::Pud, 'f', 1, 0},
    {"Cud", "C_sp, kg/(N*h)", "specific fuel consumption", &S::Cud, 'f', 3, 5},
    {"P", "P, N", "thrust", &S::P, 'f', 0, 7},
    {"kpde", "η_eff", "effective efficiency", &S::kpde, 'f', 2, 4},
    {"kpdp", "η_fl", "flying efficiency", &S::kpdp, 'f', 2, 4},
    {"kpdo", "η_tot", "total efficiency", &S::kpdo, 'f', 2, 4},
    {"Mud", "M_sp, kg/N", "specific mass", &S::Mud, 'f', 3, 5},
};

// Each of the 19 input stems appears in exactly one column. Lines step by 40 except the gap from
// 290 to 370, which leaves y 330 to the inlet option row; the nozzle option row sits at 610, below
// the last line.
constexpr RowLine inputRows[] = {
    {290, {"H", "Mp"}},
    {370, {"m", "Tg", "kpdmtk"}},
    {410, {"piv", "Gv", "kpdmtv"}},
    {450, {"pik", "kpdtk", "fis1"}},
    {490, {"kpdv", "kpdtv", "fis2"}},
    {530, {"kpdk", "sigma2", "deltaotb"}},
    {570, {"etaks", "sigmaks"}},
};

// Ten lines hold all 32 result stems once each; lines with fewer than four stems leave their right
// columns empty.
constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},
    {280, {"pv", "Tv", "Cs1", "Mud"}},
    {320, {"pvn", "Tvn", "Cs2", "Cud"}},
    {360, {"pk", "Tk", "sigmavh", "Pud"}},
    {400, {"pg", "Ttk", "kpde", "P"}},
    {440, {"ptk", "Ttv", "kpdp"}},
    {480, {"p2", "deltaps1", "kpdo"}},
    {520, {"ptv", "deltaps2"}},
    {560, {"ps1", "pitk"}},
    {600, {"ps2", "pitv"}},
};

// Core stream only.
constexpr Station stations[] = {
    {"amb", &S::pn, &S::Tn},        {"inl", &S::pv, &S::Tv},   {"fan", &S::pvn, &S::Tvn},
    {"comp", &S::pk, &S::Tk},       {"comb", &S::pg, &S::Tg},  {"com-turb", &S::ptk, &S::Ttk},
    {"fan-turb", &S::ptv, &S::Ttv}, {"noz", &S::ps1, &S::Ttv},
};

// One nozzle of the turbofan, from its entry total state (p0, T0) with the
// gas constants k, R and the velocity coefficient fi; each nozzle keeps its own
// named values in the state.
struct NozzleValues {
    // Member pointers into the state, so one nozzle function writes the internal nozzle's values
    // into the members ending in 1 and the external nozzle's into those ending in 2.
    double S::*pis, S::*pisInv, S::*lambdasId, S::*lambdas, S::*psStat, S::*ps, S::*deltaps, S::*Cs,
        S::*Cseff;
};

constexpr NozzleValues internalNozzle = {&S::pis1,     &S::pisInv1, &S::lambdasId1,
                                         &S::lambdas1, &S::psStat1, &S::ps1,
                                         &S::deltaps1, &S::Cs1,     &S::Cs1eff};
constexpr NozzleValues externalNozzle = {&S::pis2,     &S::pisInv2, &S::lambdasId2,
                                         &S::lambdas2, &S::psStat2, &S::ps2,
                                         &S::deltaps2, &S::Cs2,     &S::Cs2eff};

// The state's pn must already hold the ambient pressure; each nozzle's end result is its effective
// exit velocity Cseff, which the thrust lines read.
void nozzle(CalcState& s, PropertyRequests& r, const NozzleValues& n, double p0, double T0,
            double k, double R, double fi, bool convergingNozzle) {
    using std::pow;
    s.*n.pis = p0 / s.pn;
    s.*n.pisInv = s.pn / p0;
    // Choked: the ideal velocity coefficient is 1 and the exit static pressure is a fixed fraction
    // of p0. Otherwise the stream expands to ambient, so the static pressure is pn.
    if (cycle::choked(s.*n.pis, convergingNozzle)) {
        s.*n.lambdasId = 1;
        s.*n.psStat = cycle::chokedStaticRatio * p0;
    } else {
        s.*n.lambdasId = cycle::expandedLambda(s.*n.pisInv, k, cycle::Root::power);
        s.*n.psStat = s.pn;
    }
    // The velocity coefficient fi scales the ideal value: 0.985 × 1 = 0.985 when choked.
    s.*n.lambdas = fi * s.*n.lambdasId;
    // gdPi and gdQ are read right after this request, and the next request overwrites them, so the
    // two nozzles' steps must not be interleaved.
    r.gasDynamics(s.*n.lambdas, k);
    // Static pressure over the gas-dynamic pressure ratio gives the total pressure at the exit.
    s.*n.ps = s.*n.psStat / s.gdPi;
    // Zero when the stream expands to ambient, positive when it is choked above ambient.
    s.*n.deltaps = s.*n.psStat - s.pn;
    // λ times the critical speed sqrt(2k/(k+1)·R·T0), built from the entry total temperature T0.
    s.*n.Cs = s.*n.lambdas * pow(2 * k / (k + 1) * R * T0, 0.5);
    // The surplus pressure acts on the exit area per kg/s of the stream.
    const double massFlowCoefficient = pow(k / R * pow(2 / (k + 1), (k + 1) / (k - 1)), 0.5);
    // With deltaps zero the pressure term drops out and Cseff equals Cs.
    s.*n.Cseff = s.*n.Cs + s.*n.deltaps * pow(T0, 0.5) / (massFlowCoefficient * s.gdQ * s.*n.ps);
}

void turbofanCycle(CalcState& s, PropertyRequests& r, bool subsonicInlet, bool convergingNozzle) {
    using std::pow;
    // The nozzle and thrust lines below read ptv, Ttv, pvn, Tvn, gT and Vp, which must be in the
    // state by this point.
    cycle::twoShaftCore(s, r, subsonicInlet);

    // Core stream: combustion gas from the fan turbine.
    nozzle(s, r, internalNozzle, s.ptv, s.Ttv, s.kGas, s.RGas, s.fis1, convergingNozzle);
    // 1 + gT(1 − δ) is the gas mass leaving per kg of core air: gT 0.02 and δ 0.03 give 1.0194.
    s.Pud1 = (1 + s.gT * (1 - s.deltaotb)) * s.Cs1eff - s.Vp; // per kg of core air

    // Bypass stream: air from the fan through the bypass duct.
    s.p2 = s.pvn * s.sigma2;
    // The bypass stream is air, hence the air constants; the duct lowers only the pressure, so the
    // nozzle's entry temperature is the fan exit Tvn.
    nozzle(s, r, externalNozzle, s.p2, s.Tvn, s.kAir, s.RAir, s.fis2, convergingNozzle);
    s.Pud2 = s.Cs2eff - s.Vp; // per kg of bypass air

    // Per kilogram of total air; the work per kilogram of core air.
    s.Pud = (s.Pud1 + s.m * s.Pud2) / (1 + s.m);
    // Gv is the total air flow, matching Pud per kg of total air: Pud1 900 and Pud2 300 with m 3
    // give Pud (900 + 900)/4 = 450 N·s/kg.
    s.P = s.Pud * s.Gv;
    // 3600 turns kg/s into kg/h; gT 0.02, δ 0.03, m 3 and Pud 450 give 3600 × 0.0194 / 1800 ≈
    // 0.0388 kg/(N·h).
    s.Cud = 3600 * s.gT * (1 - s.deltaotb) / ((1 + s.m) * s.Pud);
    // Kinetic-energy gain of both streams per kg of core air, less that of the incoming air.
    s.Le = 0.5 * ((1 + s.gT * (1 - s.deltaotb)) * (s.Cs1eff * s.Cs1eff) +
                  s.m * (s.Cs2eff * s.Cs2eff) - (1 + s.m) * (s.Vp * s.Vp));
    // Zero whenever Vp is zero.
    s.kpdp = (1 + s.m) * s.Pud * s.Vp / s.Le;
    // Hu is in kJ/kg, hence the factor 1000 against Le.
    s.kpde = s.Le / (s.gT * (1 - s.deltaotb) * s.Hu * 1000);
    s.kpdo = s.kpdp * s.kpde;

    // Engine mass is estimated only for Mp 0 at H 0; elsewhere Mud is stored as 0.
    if (cycle::staticSeaLevel(s)) {
        s.pikEq = cycle::turbofanEquivalentRatio(s);
        // E.g. pikEq 20, m 3, Gv 211.8: (7.72 + 6.49)/3 × 211.8 ≈ 1003 kg.
        s.Meng = (0.386 * s.pikEq + 6.49) / s.m * s.Gv; // kg
        s.Mud = s.Meng / s.P;
    } else {
        s.Mud = 0;
    }
}

} // namespace

// Field order follows EngineTab. The cycle reads both option flags, so both option rows carry two
// buttons; the chart's station list covers the core stream only.
extern const EngineTab turbofanTab = {
    "turbofan",
    "trdd",
    "Turbofan",
    "turbofan engine",
    "_tf",
    "_tf",
    "turbojet_in_tf",
    "turbojet_out_3",
    {20, 10, 521, 641},
    {560, 10, 621, 671},
    "turbofan_image",
    ":/turbofan.png",
    {50, 30, 421, 241},
    "graph_tf",
    {10, 40, 601, 181},
    "support_tf",
    {520, 640, 91, 20},
    {"QPushButton_run_tf", "Run", "", 120, 660},
    {"QPushButton_clear_tf", "Clear", "", 360, 660},
    {"label_8",
     {{"radioButton_subsonic_tf", "Subsonic"}, {"radioButton_supersonic_tf", "Supersonic"}},
     {90, 330, 351, 25}},
    {"label_7",
     {{"radioButton_con_tf", "Converging"}, {"radioButton_condiv_tf", "Converging/Diverging"}},
     {80, 610, 381, 25}},
    inputs,
    results,
    inputRows,
    resultRows,
    "p2",
    "Internal Pressure",
    "Internal Temperature",
    stations,
    turbofanCycle,
    true,
    true,
};
