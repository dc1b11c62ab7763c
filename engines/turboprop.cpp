// Turboprop with a free power turbine: compressor, combustion chamber,
// compressor turbine, free turbine driving the propeller, and a jet nozzle.
#include "cycle.h"
#include "engines.h"

#include <cmath>

namespace {

using S = CalcState;

constexpr InputField inputs[] = {
    {"H", "Altitude, m", "altitude", "0.0", &S::H, true},
    {"Mp", "Flying  speed, M", "flying speed", "0.0", &S::Mp, true},
    {"pik", "π_c", "pressure ratio of compressor", "6.0", &S::pik, true},
    {"Tg", "T_g, K", "temperature after combustion chamber", "1200", &S::Tg, true},
    {"Gv", "G_a, kg/s", "air mass flow", "3.5", &S::Gv, true},
    {"kpdk", "η_c", "efficiency of compressor", "0.82", &S::kpdk, true},
    {"kpdt", "η_t", "efficiency of turbine", "0.91", &S::kpdt, true},
    {"kpdm", "η_m", "mechanical efficiency", "0.99", &S::kpdm, true},
    {"etaks", "η_сс", "combustion efficiency", "0.97", &S::etaks, true},
    {"sigmaks", "σ_cc", "total pressure losses in combustion chamber", "0.95", &S::sigmaks, true},
    {"fis", "φ_n", "nozzle efficiency", "0.92", &S::fis, true},
    {"deltaotb", "δ_tc", "air fraction for turbine cooling", "0.000", &S::deltaotb, true},
    {"kpdvin", "η_pr", "efficiency of propeller", "0.83", &S::kpdvin, true},
    {"kpdtsv", "η_ft", "efficiency of free turbine", "0.91", &S::kpdtsv, true},
    {"kpdr", "η_gb", "efficiency of gearbox", "0.98", &S::kpdr, false},
};

// Equivalent power and its specific values take the place of thrust in the jet engines' results.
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
    {"pitk", "π_tc", "pressure ratio of compressor's turbine", &S::pitk, 'f', 2, 4},
    {"ptk", "p_tc, Pa", "total pressure after compressor's turbine", &S::ptk, 'f', 2, 7},
    {"pt", "p_t, Pa", "total pressure after free turbine", &S::pt, 'f', 0, 7},
    {"psiopt", "ψ", "share of expansion work left to jet", &S::psiopt, 'g', 6, 4},
    {"ps", "p_n, Pa", "total pressure at nozzle", &S::ps, 'f', 0, 7},
    {"deltaps", "p_n+, Pa", "surplus pressure at nozzle", &S::deltaps, 'f', 0, 7},
    {"Ttk", "T_tc, K", "total temperature after compressor's turbine", &S::Ttk, 'f', 1, 0},
    {"pitsv", "π_t", "pressure ratio of free turbine", &S::pitsv, 'f', 2, 4},
    {"Tt", "T_t, K", "total temperature after free turbine", &S::Tt, 'f', 1, 0},
    {"Cs", "V_n, m/s", "air velocity at nozzle outlet", &S::Cs, 'f', 1, 4},
    {"Neud", "N_esp, kW*s/kg", "specific equivalent power", &S::Neud, 'f', 1, 0},
    {"Ceud", "C_sp, kg/(kW*h)", "specific fuel consumption", &S::Ceud, 'f', 3, 4},
    {"Ne", "N_e, kW", "equivalent power", &S::Ne, 'f', 1, 7},
    {"Mud", "M_sp, kg/kW", "specific mass", &S::Mud, 'f', 3, 5},
};

constexpr RowLine inputRows[] = {
    {290, {"H", "Mp"}},
    {370, {"pik", "Tg", "Gv"}},
    {420, {"kpdk", "kpdm", "kpdtsv"}},
    {470, {"etaks", "sigmaks", "kpdvin"}},
    {520, {"kpdt", "deltaotb", "kpdr"}},
    {570, {"fis"}},
};

constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "psiopt"}},
    {290, {"pv", "Tv", "Cs", "Mud"}},
    {340, {"pk", "Tk", "sigmavh", "Ceud"}},
    {390, {"pg", "Ttk", "pitk", "Neud"}},
    {440, {"ptk", "Tt", "pitsv", "Ne"}},
    {490, {"pt"}},
    {540, {"ps"}},
    {590, {"deltaps"}},
};

// Two turbine points follow the combustor: behind the compressor turbine and behind the free
// turbine.
constexpr Station stations[] = {
    {"amb", &S::pn, &S::Tn},    {"inl", &S::pv, &S::Tv},        {"comp", &S::pk, &S::Tk},
    {"comb", &S::pg, &S::Tg},   {"com-turb", &S::ptk, &S::Ttk}, {"free turb", &S::pt, &S::Tt},
    {"nozzle", &S::ps, &S::Tt},
};

// The inlet bool is unnamed and ignored, since the recovery here is fixed.
void turbopropCycle(CalcState& s, PropertyRequests& r, bool, bool convergingNozzle) {
    using std::pow;
    using std::sqrt;
    r.atmosphere(s.H);

    s.Vp = s.an * s.Mp;
    s.lambdap = cycle::flightLambda(s, cycle::Root::sqrt);
    r.gasDynamics(s.lambdap, s.kAir);
    s.sigmavh = 0.97; // the inlet of this engine has a fixed recovery
    s.Tv = s.Tn / s.gdTau;
    // Uses the literal 0.97 rather than sigmavh, so a new recovery value has to go in both places.
    s.pv = 0.97 * s.pn / s.gdPi;

    cycle::compressor(s, s.pv, s.Tv);
    cycle::combustionChamber(s, r);
    s.alfa = 1 / (s.L0 * s.gT);

    s.pitk = cycle::singleShaftTurbineRatio(s);
    s.ptk = s.pg / s.pitk;
    // The compressor turbine takes only the compressor's work; what remains of the expansion is
    // split between the free turbine and the jet.
    s.Ttk = cycle::turbineExitTemperature(s.Tg, s.kpdt, s.pitk, s.kGas);

    // Expansion work available behind the compressor turbine down to ambient
    // pressure, J/kg of gas, and the share of it left to the jet.
    const double L = s.cpGas * s.Ttk * (1 - pow(s.pn / s.ptk, (s.kGas - 1) / s.kGas));
    // The formula below gives 0 at Vp = 0; the static case instead keeps a fixed 1 % of L for the
    // jet.
    if (s.Mp == 0) {
        s.psiopt = 0.01;
    } else {
        const double transmission = s.kpdr * s.kpdtsv * s.kpdvin;
        // With fis = 0.92, Vp = 150 m/s, the L above and a transmission of 0.98 × 0.91 × 0.83 ≈
        // 0.74, psiopt comes to about 0.074.
        s.psiopt = s.fis * s.fis * (s.Vp * s.Vp) / (2 * L * (transmission * transmission));
    }
    const double f = 1 - s.psiopt; // share of the free turbine

    // The isentropic pressure ratio that removes f·L: for f = 0.99 in the example it is about
    // 2.47, against 2.5 down to ambient, so pt stays just above pn.
    s.pitsv = pow(1 - f * L / (s.cpGas * s.Ttk), -s.kGas / (s.kGas - 1));
    s.pt = s.ptk / s.pitsv;
    // The free-turbine efficiency enters here but not in pitsv, so Tt falls by less than the ideal
    // drop.
    const double Lft = s.kpdtsv * f * L; // work of the free turbine, J/kg of gas
    // In the example Lft ≈ 212 kJ/kg over 1160 J/(kg K) is a 183 K drop, leaving Tt ≈ 817 K.
    s.Tt = s.Ttk - Lft / s.cpGas;

    s.pis = s.pt / s.pn;
    s.pisInv = s.pn / s.pt;
    if (cycle::choked(s.pis, convergingNozzle)) {
        s.psStat = cycle::chokedStaticRatio * s.pt;
        s.lambdasId = 1;
    } else {
        s.lambdasId = cycle::expandedLambda(s.pisInv, s.kGas, cycle::Root::sqrt);
        s.psStat = s.pn;
    }
    s.lambdas = s.lambdasId * s.fis;
    r.gasDynamics(s.lambdas, s.kGas);
    s.ps = s.psStat / s.gdPi;
    s.deltaps = s.psStat - s.pn;
    const double aCritical = sqrt(2 * s.kGas * s.RGas * s.Tt / (s.kGas + 1));
    s.Cs = aCritical * s.lambdas;

    // Per kg/s of inlet air: the shaft power through the gearbox plus the
    // jet, counted at 0.068 kW per N of static thrust or by its thrust power.
    const double G = (1 + s.gT) * (1 - s.deltaotb); // gas per kg of inlet air
    // Divided by 1000 to turn J into kJ, after the gearbox loss.
    const double N = s.kpdr * Lft * G / 1000;       // kW s/kg
    if (s.Mp == 0)
        s.Neud = N + 0.068 * s.Cs * G;
    else
        s.Neud = N + (s.Cs - s.Vp) * s.Vp * G / 1000;
    // 3600 turns per-second values into per-hour ones: gT = 0.018 and Neud = 200 give 0.324 kg/(kW
    // h).
    s.Ceud = 3600 * s.gT / s.Neud;
    s.Ne = s.Neud * s.Gv;

    if (cycle::staticSeaLevel(s)) {
        // The default Gv = 3.5 gives 175 kg.
        s.Meng = 50 * s.Gv; // kg
        s.Mud = s.Meng / s.Ne;
    } else {
        s.Mud = 0;
    }
}

} // namespace

// Each radio group holds a single button with its second slot null: subsonic inlet, converging
// nozzle.
extern const EngineTab turbopropTab = {
    "turboprop",
    "tvd",
    "Turboprop",
    "turboprop engine",
    "_tp",
    "_tp",
    "turbojet_in_2",
    "turbojet_out_4",
    {21, 11, 521, 611},
    {559, 11, 621, 671},
    "turboprop_image",
    ":/turboprop.png",
    {30, 30, 441, 241},
    "graph_tp",
    {20, 40, 581, 181},
    "support_tp",
    {520, 640, 91, 20},
    {"QPushButton_run_tp", "&Run", "Ctrl+R", 120, 640},
    {"QPushButton_clear_tp", "&Clear", "Ctrl+C", 390, 640},
    {"label_Inlet_tp",
     {{"radioButton_subsonic_tp", "Subsonic"}, {nullptr, nullptr}},
     {80, 330, 151, 25}},
    {"label_nozzle_tp",
     {{"radioButton_con_tp", "Converging"}, {nullptr, nullptr}},
     {260, 330, 173, 25}},
    inputs,
    results,
    inputRows,
    resultRows,
    nullptr,
    "Pressure",
    "Temperature",
    stations,
    turbopropCycle,
    false,
    true,
};
