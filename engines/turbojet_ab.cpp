// Single-shaft turbojet with afterburner and a converging-diverging nozzle
// that always expands the gas to ambient pressure.
#include "cycle.h"
#include "engines.h"

#include <cmath>

namespace {

using S = CalcState;

// The same twelve rows as the plain turbojet plus the afterburner's exit temperature, efficiency
// and pressure recovery.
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
    {"Tf", "T_ab, K", "temperature after afterburner", "1700", &S::Tf, true},
    {"etaf", "η_ab", "afterburner efficiency", "0.90", &S::etaf, true},
    {"sigmaf", "σ_ab", "total pressure losses in afterburner", "0.93", &S::sigmaf, true},
};

// Adds pf, the total pressure behind the afterburner, to the plain turbojet's results.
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
    {"pf", "p_ab, Pa", "total pressure after afterburner", &S::pf, 'f', 0, 7},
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
    {"Mud", "M_sp, kg/N", "specific mass", &S::Mud, 'f', 3, 6},
};

constexpr RowLine inputRows[] = {
    {220, {"H", "Mp"}},
    {310, {"pik", "Tf", "sigmaks"}},
    {360, {"kpdk", "kpdt", "sigmaf"}},
    {410, {"etaks", "deltaotb", "Gv"}},
    {460, {"fis", "etaf", "kpdm"}},
    {510, {"Tg"}},
};

constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},
    {290, {"pv", "Tv", "Cs", "Mud"}},
    {340, {"pk", "Tk", "sigmavh", "Cud"}},
    {390, {"pg", "Tt", "kpdter", "Pud"}},
    {440, {"pt", "pit", "kpde", "P"}},
    {490, {"pf", "", "kpdp"}},
    {540, {"ps", "", "kpdo"}},
    {590, {"deltaps"}},
};

// The nozzle point reuses Tf, the afterburner exit temperature, as no separate nozzle temperature
// is computed.
constexpr Station stations[] = {
    {"ambient", &S::pn, &S::Tn},   {"inlet", &S::pv, &S::Tv},   {"compressor", &S::pk, &S::Tk},
    {"combustor", &S::pg, &S::Tg}, {"turbine", &S::pt, &S::Tt}, {"afterburner", &S::pf, &S::Tf},
    {"nozzle", &S::ps, &S::Tf},
};

// The second bool is unnamed and ignored, because this nozzle always expands to ambient.
void turbojetAbCycle(CalcState& s, PropertyRequests& r, bool subsonicInlet, bool) {
    using std::pow;
    r.atmosphere(s.H);
    r.inletRecovery(s.Mp, subsonicInlet);

    s.Vp = s.an * s.Mp;
    s.lambdap = cycle::flightLambda(s, cycle::Root::sqrt);
    r.gasDynamics(s.lambdap, s.kAir);
    // gdPi and gdTau are read straight away, before any later request made through r.
    s.pv = s.pn * s.sigmavh / s.gdPi;
    s.Tv = s.Tn / s.gdTau;

    cycle::compressor(s, s.pv, s.Tv);
    cycle::combustionChamber(s, r);

    s.pit = cycle::singleShaftTurbineRatio(s);
    s.pt = s.pg / s.pit;
    s.Tt = cycle::turbineExitTemperature(s.Tg, s.kpdt, s.pit, s.kGas);

    // Afterburner: the gas of the main chamber is heated further, so its
    // enthalpy rise enters the balance with gT.
    s.pf = s.pt * s.sigmaf;
    // hAir and hGas are read back after a request at the temperature they are wanted for, so each
    // value is copied into its own field before the next request.
    r.enthalpies(s.Tf);
    s.hAirTf = s.hAir;
    r.enthalpies(s.Tt);
    s.hAirTt = s.hAir;
    r.enthalpies(s.Tf);
    s.hGasTf = s.hGas;
    r.enthalpies(s.Tt);
    s.hGasTt = s.hGas;
    r.enthalpies(s.TStd);
    s.hGasTStd = s.hGas;
    // Numerator: heat to take the air and, scaled by gT, the main-chamber products from Tt to Tf;
    // denominator: heat each kg of afterburner fuel yields, less what its own products need from
    // TStd to Tf. For example 763 over 34300 gives gTf ≈ 0.022.
    s.gTf = (s.hAirTf - s.hAirTt + s.gT * (s.hGasTf - s.hGasTt)) /
            (s.Hu * s.etaf - s.hGasTf + s.hGasTStd);
    // Both fuel flows burn in the same air, so alfa drops when the afterburner is lit: (0.022 +
    // 0.02) × 14.7 gives alfa ≈ 1.6.
    s.alfa = 1 / ((s.gTf + s.gT) * s.L0);

    // Converging-diverging nozzle, always fully expanded to ambient pressure.
    s.pis = s.pf / s.pn;
    s.pisInv = s.pn / s.pf;
    // kAb takes the place of kGas from here on, for the gas leaving the afterburner.
    s.lambdasId = cycle::expandedLambda(s.pisInv, s.kAb, cycle::Root::sqrt);
    s.psStat = s.pn;
    s.lambdas = s.lambdasId * s.fis;
    // piActual is copied out before the request for the ideal λ reuses gdPi.
    r.gasDynamics(s.lambdas, s.kAb);
    const double piActual = s.gdPi;
    r.gasDynamics(s.lambdasId, s.kAb);
    const double piIdeal = s.gdPi;
    // π falls as λ rises, so with λs below λid piActual exceeds piIdeal and ps ends below pf.
    s.ps = s.pf * piIdeal / piActual; // total pressure left after the velocity loss
    // Always zero here because psStat is pn; kept so the results table still has a value.
    s.deltaps = s.psStat - s.pn;
    // Built on Tf rather than Tt: kAb = 1.3, R = 288 and Tf = 1700 K give about 744 m/s.
    const double aCritical = std::sqrt(2 * s.kAb * s.RGas * s.Tf / (s.kAb + 1));
    s.Cs = aCritical * s.lambdas;

    // For example 0.02 × 0.965 + 0.022 ≈ 0.041.
    const double g = (1 - s.deltaotb) * s.gT + s.gTf; // fuel per kg of inlet air
    // Fully expanded, so there is no pressure term as in the plain turbojet.
    s.Pud = s.Cs * (1 + g) - s.Vp;
    s.Le = 0.5 * (s.Cs * s.Cs * (1 + g) - s.Vp * s.Vp);
    // 0.041 × 3600 over Pud = 1000 gives about 0.148 kg/(N h).
    s.Cud = 3600 * g / s.Pud;
    s.P = s.Gv * s.Pud;
    s.kpde = s.Le / (g * s.Hu * 1000);
    s.kpdp = s.Vp * s.Pud / s.Le;
    s.kpdo = s.kpdp * s.kpde;
    // Depends only on pk and pn, so the afterburner leaves it unchanged.
    s.kpdter = 1 - 1 / pow(s.pk / s.pn, (s.kAir - 1) / s.kAir);

    if (cycle::staticSeaLevel(s)) {
        s.pikEq = s.pik;
        // With the defaults, 8.96 × 1.414 × 0.75 × 100 ≈ 950 kg.
        s.Meng = (0.386 * s.pik + 6.49) * 1.414 * 0.75 * s.Gv; // kg
        s.Mud = s.Meng / s.P;
    } else {
        s.Mud = 0;
    }
}

} // namespace

// The nozzle group offers a single button, its second slot null, matching the cycle's one nozzle
// mode.
extern const EngineTab turbojetAbTab = {
    "turbojet with afterburner",
    "trdf",
    "Turbojet (ab)",
    "turbojet engine with afterburner",
    "_tjab",
    "_tjab",
    "turbojet_in_tjab",
    "turbojet_out_2",
    {22, 20, 521, 611},
    {560, 20, 621, 661},
    "turbojet_ab_image",
    ":/turbojet_ab.png",
    {30, 30, 451, 171},
    "graph_tjab",
    {20, 40, 581, 181},
    "support_tjab",
    {520, 630, 91, 20},
    {"QPushButton_run_tjab", "&Run", "Ctrl+R", 130, 650},
    {"QPushButton_clear_tjab", "&Clear", "Ctrl+C", 350, 650},
    {"label_6",
     {{"radioButton_subsonic_tjab", "Subsonic"}, {"radioButton_supersonic_tjab", "Supersonic"}},
     {90, 270, 351, 25}},
    {"label_5",
     {{"radioButton_condiv_tjab", "Converging/Diverging"}, {nullptr, nullptr}},
     {100, 560, 331, 25}},
    inputs,
    results,
    inputRows,
    resultRows,
    nullptr,
    "Pressure",
    "Temperature",
    stations,
    turbojetAbCycle,
    true,
    false,
};
