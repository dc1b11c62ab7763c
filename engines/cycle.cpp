/*
 * Shared cycle steps for the engine files; each reads its inputs from the calculation state and
 * either returns a value or writes named results back into it.
 */
#include "cycle.h"

#include <cmath>

namespace cycle {

double flightLambda(const CalcState& s) {
    // Mp 0 gives 0; with kAir 1.4 and Mp 1 it is sqrt(1.2/1.2) = 1.
    return std::pow((s.kAir + 1) * s.Mp * s.Mp * 0.5 / ((s.kAir - 1) * s.Mp * s.Mp * 0.5 + 1), 0.5);
}

void compressor(CalcState& s, double pin, double Tin) {
    s.pk = pin * s.pik;
    s.Tk = Tin * ((std::pow(s.pik, (s.kAir - 1) / s.kAir) - 1) / s.kpdk + 1);
}

void combustionChamber(CalcState& s, PropertyRequests& r) {
    s.pg = s.pk * s.sigmaks;
    // Each enthalpies request overwrites both hAir and hGas, so each value is copied out before
    // the next request; reordering would store the wrong temperature's enthalpy.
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

double expandedLambda(double pisInv, double k) {
    return std::pow((k + 1) / (k - 1), 0.5) * std::pow(1 - std::pow(pisInv, (k - 1) / k), 0.5);
}

bool staticSeaLevel(const CalcState& s) {
    return s.Mp == 0 && s.H == 0;
}

} // namespace cycle
