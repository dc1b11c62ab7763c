#include "cycle/steps.h"

#include <cmath>

namespace cycle {

namespace {

double root(double x, Root form) {
    return form == Root::sqrt ? std::sqrt(x) : std::pow(x, 0.5);
}

} // namespace

double flightLambda(const CalcState& s, Root form) {
    return root((s.kAir + 1) * s.Mp * s.Mp * 0.5 / ((s.kAir - 1) * s.Mp * s.Mp * 0.5 + 1), form);
}

void compressor(CalcState& s, double pin, double Tin) {
    s.pk = pin * s.pik;
    s.Tk = Tin * ((std::pow(s.pik, (s.kAir - 1) / s.kAir) - 1) / s.kpdk + 1);
}

void combustionChamber(CalcState& s, PropertyRequests& r) {
    s.pg = s.pk * s.sigmaks;
    r.enthalpies(s.Tg);
    s.hAirTg = s.hAir;
    r.enthalpies(s.Tk);
    s.hAirTk = s.hAir;
    r.enthalpies(s.Tg);
    s.hGasTg = s.hGas;
    r.enthalpies(s.TStd);
    s.hGasTStd = s.hGas;
    s.gT = (s.hAirTg - s.hAirTk) / (s.Hu * s.etaks - s.hGasTg + s.hGasTStd);
}

double singleShaftTurbineRatio(const CalcState& s) {
    const double A =
        (s.kGas - 1) * s.kAir * s.RAir * s.Tv / (s.kGas * (s.kAir - 1) * s.RGas * s.Tg);
    const double B = 1 / ((1 + s.gT) * (1 - s.deltaotb));
    const double X =
        (std::pow(s.pik, (s.kAir - 1) / s.kAir) - 1) / (s.kpdk * s.kpdt * s.kpdm) * A * B;
    return std::pow(1 - X, -s.kGas / (s.kGas - 1));
}

double turbineExitTemperature(double Tin, double kpd, double pi, double k) {
    return Tin * (1 - kpd * (1 - 1 / std::pow(pi, (k - 1) / k)));
}

bool choked(double pis, bool convergingNozzle) {
    return pis > criticalPressureRatio && convergingNozzle;
}

double expandedLambda(double pisInv, double k, Root form) {
    return root((k + 1) / (k - 1), form) * root(1 - std::pow(pisInv, (k - 1) / k), form);
}

NozzleExit convergingNozzle(const CalcState& s, PropertyRequests& r, double p0, double k, double fi,
                            bool converging, Root form) {
    NozzleExit n{};
    n.pis = p0 / s.pn;
    n.pisInv = s.pn / p0;
    if (choked(n.pis, converging)) {
        n.lambdasId = 1;
        n.psStat = chokedStaticRatio * p0;
    } else {
        n.lambdasId = expandedLambda(n.pisInv, k, form);
        n.psStat = s.pn;
    }
    n.lambdas = n.lambdasId * fi;
    r.gasDynamics(n.lambdas, k);
    n.ps = n.psStat / s.gdPi;
    return n;
}

void storeNozzle(CalcState& s, const NozzleExit& n) {
    s.pis = n.pis;
    s.pisInv = n.pisInv;
    s.lambdasId = n.lambdasId;
    s.lambdas = n.lambdas;
    s.psStat = n.psStat;
    s.ps = n.ps;
}

NozzleExit expandingNozzle(const CalcState& s, PropertyRequests& r, double p0, double k,
                           double kIdeal, double fi, Root form) {
    NozzleExit n{};
    n.pis = p0 / s.pn;
    n.pisInv = s.pn / p0;
    n.lambdasId = expandedLambda(n.pisInv, k, form);
    n.psStat = s.pn;
    n.lambdas = n.lambdasId * fi;
    r.gasDynamics(n.lambdas, k);
    const double piActual = s.gdPi;
    r.gasDynamics(n.lambdasId, kIdeal);
    const double piIdeal = s.gdPi;
    n.ps = p0 * piIdeal / piActual;
    return n;
}

void afterburner(CalcState& s, PropertyRequests& r, double Tin, StateValue hAirIn,
                 StateValue hGasIn, double coreShare) {
    r.enthalpies(s.Tf);
    s.hAirTf = s.hAir;
    r.enthalpies(Tin);
    s.*hAirIn = s.hAir;
    r.enthalpies(s.Tf);
    s.hGasTf = s.hGas;
    r.enthalpies(Tin);
    s.*hGasIn = s.hGas;
    r.enthalpies(s.TStd);
    s.hGasTStd = s.hGas;
    s.gTf = ((s.hAirTf - s.*hAirIn) + s.gT * (s.hGasTf - s.*hGasIn) / coreShare) /
            (s.Hu * s.etaf - s.hGasTf + s.hGasTStd);
}

void fanInlet(CalcState& s, PropertyRequests& r, bool subsonicInlet) {
    r.atmosphere(s.H);
    r.inletRecovery(s.Mp, subsonicInlet);

    s.Vp = s.an * s.Mp;
    s.lambdap = flightLambda(s, Root::power);
    r.gasDynamics(s.lambdap, s.kAir);
    s.pv = s.pn * s.sigmavh / s.gdPi;
    s.Tv = s.Tn / s.gdTau;

    // The fan compresses all the air; the core compressor only the core stream.
    s.pvn = s.pv * s.piv;
    s.Tvn = s.Tv * (1 + (std::pow(s.piv, (s.kAir - 1) / s.kAir) - 1) / s.kpdv);
}

// Each turbine's work ratio: the work its compressor takes over the enthalpy
// of the gas entering it, per kilogram of core air.
void compressorTurbine(CalcState& s) {
    const double Xc = s.cpAir * (s.Tk - s.Tvn) /
                      (s.cpGas * s.Tg * s.kpdtk * (1 + s.gT) * (1 - s.deltaotb) * s.kpdmtk);
    s.pitk = std::pow(1 - Xc, -s.kGas / (s.kGas - 1));
    s.ptk = s.pg / s.pitk;
    s.Ttk = s.Tg * (1 - Xc * s.kpdtk);
}

void fanTurbine(CalcState& s) {
    const double Xf = (1 + s.m) * s.cpAir * (s.Tvn - s.Tv) /
                      (s.cpGas * s.Ttk * s.kpdtv * (1 + s.gT) * (1 - s.deltaotb) * s.kpdmtv);
    s.pitv = std::pow(1 - Xf, -s.kGas / (s.kGas - 1));
    s.ptv = s.ptk / s.pitv;
    s.Ttv = s.Ttk * (1 - Xf * s.kpdtv);
}

void twoShaftCore(CalcState& s, PropertyRequests& r, bool subsonicInlet) {
    fanInlet(s, r, subsonicInlet);
    compressor(s, s.pvn, s.Tvn);
    combustionChamber(s, r);
    s.alfa = 1 / (s.L0 * s.gT);
    compressorTurbine(s);
    fanTurbine(s);
}

double turbofanEquivalentRatio(const CalcState& s) {
    const double x = (s.kAir - 1) / s.kAir;
    return std::pow(s.m * (std::pow(s.piv, x) - 1) + std::pow(s.pik, x), s.kAir / (s.kAir - 1));
}

bool staticSeaLevel(const CalcState& s) {
    return s.Mp == 0 && s.H == 0;
}

} // namespace cycle
