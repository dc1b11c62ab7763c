// Single-shaft turbojet: inlet, compressor, combustion chamber, cooled
// turbine and a converging (choking) or fully expanding nozzle.
#include "cycle.h"
#include "engines.h"

#include <cmath>

namespace {

using S = CalcState;

// Each row ties a key, its labels and its default text to the CalcState member that turbojetCycle
// reads; the keys are the names inputRows uses, and each of the twelve appears there exactly once.
constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, true},
    {"pik", "π_c", "pressure ratio of compressor", "6.4", &S::pik, true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1400", &S::Tg, true},
    {"Gv", "G_a, kg/s", "air mass flow", "100", &S::Gv, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.82", &S::kpdk, true},
    {"kpdt", "η_t", "efficiency of turbine", "0.91", &S::kpdt, true},
    {"kpdm", "η_m", "mechanical efficiency", "0.99", &S::kpdm, true},
    {"etaks", "η_сс", "combustion efficiency", "0.96", &S::etaks, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, true},
    {"fis", "φ_n", "nozzle efficiency", "0.98", &S::fis, true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.035", &S::deltaotb, true},
};

// Each row names a CalcState member shown as a result; resultRows places all twenty-four of them,
// each exactly once.
constexpr ResultField results[] = {
    {"pn", "p_0, Pa", "ambient pressure", &S::pn, 'f', 0, 7},
    {"Tn", "T_0, K", "ambient temperature", &S::Tn, 'f', 1, 0},
    {"sigmavh", "σ_in", "total pressure losses in intake", &S::sigmavh, 'f', 2, 4},
    {"pv", "p_in, Pa", "total pressure after inlet", &S::pv, 'f', 0, 7},
    {"Tv", "T_in, K", "total temperature after inlet", &S::Tv, 'f', 1, 0},
    {"Vp", "V_f, m/s", "flying velocity", &S::Vp, 'f', 1, 6},
    {"pk", "p_c, Pa", "total pressure after compressor", &S::pk, 'f', 0, 7},
    {"Tk", "T_c, K", "total temperature after compressor", &S::Tk, 'f', 1, 6},
    {"pg", "p_cc, Pa", "total pressure after combustion chamber", &S::pg, 'f', 0, 7},
    {"pit", "π_t", "pressure ratio of turbine", &S::pit, 'f', 2, 4},
    {"pt", "p_t, Pa", "total pressure after turbine", &S::pt, 'f', 0, 7},
    {"ps", "p_n, Pa", "total pressure at nozzle", &S::ps, 'f', 0, 7},
    {"deltaps", "p_n+, Pa", "surplus pressure at nozzle", &S::deltaps, 'f', 0, 7},
    {"Tt", "T_t, K", "total temperature after turbine", &S::Tt, 'f', 1, 0},
    {"Cs", "V_n, m/s", "air velocity at nozzle outlet", &S::Cs, 'f', 1, 6},
    {"Pud", "P_sp, N*s/kg", "specific thrust", &S::Pud, 'f', 1, 0},
    {"Cud", "C_sp, kg/(N*h)", "specific fuel consumption", &S::Cud, 'f', 3, 5},
    {"P", "P, N", "thrust", &S::P, 'f', 0, 7},
    {"kpde", "η_eff", "effective efficiency", &S::kpde, 'f', 2, 4},
    {"kpdp", "η_fl", "flying efficiency", &S::kpdp, 'f', 2, 4},
    {"kpdo", "η_tot", "total efficiency", &S::kpdo, 'f', 2, 4},
    {"kpdter", "η_ter", "thermal efficiency", &S::kpdter, 'f', 2, 4},
    {"alfa", "α", "excess air coefficient", &S::alfa, 'f', 2, 4},
    {"Mud", "M_sp, kg/N", "specific mass", &S::Mud, 'f', 3, 5},
};

constexpr RowLine inputRows[] = {
    {240, {"H", "Mp"}},          {360, {"pik", "Tg", "Gv"}}, {410, {"kpdk", "kpdt", "kpdm"}},
    {460, {"etaks", "sigmaks"}}, {510, {"fis", "deltaotb"}},
};

constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},     {290, {"pv", "Tv", "Cs", "Mud"}},
    {340, {"pk", "Tk", "sigmavh", "Cud"}}, {390, {"pg", "Tt", "kpdter", "Pud"}},
    {440, {"pt", "pit", "kpde", "P"}},     {490, {"ps", "", "kpdp"}},
    {540, {"deltaps", "", "kpdo"}},
};

// One pressure and one temperature member per point along the gas path, in flow order; the nozzle
// point reuses Tt, since the cycle computes no separate temperature there.
constexpr Station stations[] = {
    {"ambient", &S::pn, &S::Tn},   {"inlet", &S::pv, &S::Tv},   {"compressor", &S::pk, &S::Tk},
    {"combustor", &S::pg, &S::Tg}, {"turbine", &S::pt, &S::Tt}, {"nozzle", &S::ps, &S::Tt},
};

void turbojetCycle(CalcState& s, PropertyRequests& r, bool subsonicInlet, bool convergingNozzle) {
    using std::pow;
    // Comes first because the flight speed and the inlet totals below read s.an, s.pn and s.Tn.
    r.atmosphere(s.H);

    // At a = 340 m/s and M = 0.8, Vp is 272 m/s; at the default M = 0 it is zero, so kpdp below
    // also comes out zero.
    s.Vp = s.an * s.Mp;
    s.lambdap = cycle::flightLambda(s, cycle::Root::power);
    r.gasDynamics(s.lambdap, s.kAir);
    // Copied out because the nozzle's gasDynamics request further down is read back through the
    // same gdPi.
    const double piFlight = s.gdPi, tauFlight = s.gdTau;

    r.inletRecovery(s.Mp, subsonicInlet);
    // π and τ are static-to-total ratios, at most 1 for real λ, so dividing lifts the ambient
    // static values to flight totals; sigmavh then takes its loss from the pressure only.
    s.pv = s.pn * s.sigmavh / piFlight;
    s.Tv = s.Tn / tauFlight;

    cycle::compressor(s, s.pv, s.Tv);
    cycle::combustionChamber(s, r);
    // For instance gT = 0.02 kg of fuel per kg of air and L0 = 14.7 give alfa = 1 / 0.294 ≈ 3.4.
    s.alfa = 1 / (s.L0 * s.gT);

    s.pit = cycle::singleShaftTurbineRatio(s);
    s.pt = s.pg / s.pit;
    s.Tt = cycle::turbineExitTemperature(s.Tg, s.kpdt, s.pit, s.kGas);

    // Both ratios are kept: pis feeds the choking test and pisInv the fully expanded λ.
    s.pis = s.pt / s.pn;
    s.pisInv = s.pn / s.pt;
    // When choked the exit runs at λ = 1 and its static pressure stays at chokedStaticRatio times
    // pt, above ambient; otherwise the gas expands to pn.
    if (cycle::choked(s.pis, convergingNozzle)) {
        s.lambdasId = 1; // choked
        s.psStat = cycle::chokedStaticRatio * s.pt;
    } else {
        s.lambdasId = cycle::expandedLambda(s.pisInv, s.kGas, cycle::Root::power);
        s.psStat = s.pn;
    }
    // The nozzle coefficient scales λ down; a choked λ of 1 becomes 0.98 with the default fis.
    s.lambdas = s.lambdasId * s.fis;

    r.gasDynamics(s.lambdas, s.kGas);
    // Total exit pressure recovered from the static one at the actual λ.
    s.ps = s.psStat / s.gdPi;
    // Zero whenever the gas expands fully, since psStat is then pn; nonzero only in the choked
    // branch.
    s.deltaps = s.psStat - s.pn;
    // λ times the critical sound speed: k = 1.33, R = 288 and Tt = 1100 K give about 601 m/s, and
    // λ = 0.98 makes it about 589 m/s.
    s.Cs = s.lambdas * pow(2 * s.kGas * s.RGas * s.Tt / (s.kGas + 1), 0.5);

    // Gas per kilogram of air, and the mass-flow coefficient of the gas.
    const double F = 1 + s.gT * (1 - s.deltaotb);
    // With k = 1.33 and R = 288 this comes to about 0.0396.
    const double mG =
        pow(pow(2 / (s.kGas + 1), (s.kGas + 1) / (s.kGas - 1)) * s.kGas / s.RGas, 0.5);
    // Jet thrust plus the surplus pressure acting on the exit area per kg/s of air.
    s.Pud = (s.Cs * F - s.Vp) + s.deltaps * F * std::sqrt(s.Tt) / (mG * s.gdQ * s.ps);
    // Fuel per kg of air over specific thrust, with 3600 turning seconds into hours: 0.0193 and
    // Pud = 700 give about 0.099 kg/(N h).
    s.Cud = 3600 * s.gT * (1 - s.deltaotb) / s.Pud;
    s.P = s.Gv * s.Pud;

    // Rise in kinetic energy per kg of air, with F kg of gas leaving for each kg entering.
    s.Le = (s.Cs * s.Cs * F - s.Vp * s.Vp) * 0.5;
    s.kpdp = s.Pud * s.Vp / s.Le;
    // Hu is taken in kJ/kg, hence the factor 1000 to match Le in J/kg.
    s.kpde = s.Le / (s.gT * (1 - s.deltaotb) * s.Hu * 1000);
    s.kpdo = s.kpdp * s.kpde;
    // Ideal Brayton value from the overall pressure ratio: pk/pn = 6.4 at k = 1.4 gives about
    // 0.41.
    s.kpdter = 1 - 1 / pow(s.pk / s.pn, (s.kAir - 1) / s.kAir);

    // Specific mass is estimated only at static sea level; anywhere else it reads 0.
    if (cycle::staticSeaLevel(s)) {
        s.pikEq = s.pik;
        // The defaults pik = 6.4 and Gv = 100 give (2.47 + 6.49) × 100 ≈ 896 kg.
        s.Meng = (0.386 * s.pikEq + 6.49) * s.Gv; // kg
        s.Mud = s.Meng / s.P;
    } else {
        s.Mud = 0;
    }
}

} // namespace

extern const EngineTab turbojetTab = {
    "turbojet",
    "trd",
    "Turbojet",
    "turbojet engine",
    "_tj",
    "",
    "turbojet_in",
    "turbojet_out",
    {21, 21, 521, 621},
    {559, 21, 621, 661},
    "turbojet_image",
    ":/turbojet.png",
    {40, 50, 451, 171},
    "graph",
    {20, 40, 581, 181},
    "support_tj",
    {520, 630, 91, 20},
    {"QPushButton_run", "&Run", "Ctrl+R", 140, 660},
    {"QPushButton_clear", "&Clear", "Ctrl+C", 320, 660},
    {"label_Inlet",
     {{"radioButton_subsonic", "Subsonic"}, {"radioButton_supersonic", "Supersonic"}},
     {90, 300, 351, 25}},
    {"label_Nozzle",
     {{"radioButton_con", "Converging"}, {"radioButton_condiv", "Converging/Diverging"}},
     {80, 570, 381, 25}},
    inputs,
    results,
    inputRows,
    resultRows,
    nullptr,
    "Pressure",
    "Temperature",
    stations,
    turbojetCycle,
    true,
    true,
};
