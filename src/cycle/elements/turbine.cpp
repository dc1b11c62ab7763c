#include "cycle/elements/turbine.h"

#include <cmath>

namespace cycle {

Flow Turbine::exit(const Flow& in, double Tt) const {
    Flow out = in;
    out.Pt = in.Pt / pressureRatio;
    out.Tt = Tt;
    if (coolingRejoins)
        out.gas.fuelAir = in.gas.fuelAir * (1 - coolingFraction);
    return out;
}

Flow Turbine::driveCompressor(const Flow& in, const Compressor& compressor,
                              const Flow& compressorIn, const GasModel& gas) {
    const double kA = gas.k(compressorIn.gas, compressorIn.Tt);
    const double RA = gas.R(compressorIn.gas);
    const double kG = gas.k(in.gas, in.Tt);
    const double RG = gas.R(in.gas);
    const double A = (kG - 1) * kA * RA * compressorIn.Tt / (kG * (kA - 1) * RG * in.Tt);
    const double B = 1 / ((1 + in.gas.fuelAir) * (1 - coolingFraction));
    workRatio = (std::pow(compressor.pressureRatio, (kA - 1) / kA) - 1) /
                (compressor.efficiency * efficiency * mechanicalEfficiency) * A * B;
    pressureRatio = std::pow(1 - workRatio, -kG / (kG - 1));
    return exit(in, in.Tt * (1 - efficiency * (1 - 1 / std::pow(pressureRatio, (kG - 1) / kG))));
}

Flow Turbine::drive(const Flow& in, double airShare, const Flow& compressorIn,
                    const Flow& compressorOut, const GasModel& gas) {
    const double kG = gas.k(in.gas, in.Tt);
    workRatio = airShare * gas.cp(compressorIn.gas, compressorIn.Tt) *
                (compressorOut.Tt - compressorIn.Tt) /
                (gas.cp(in.gas, in.Tt) * in.Tt * efficiency * (1 + in.gas.fuelAir) *
                 (1 - coolingFraction) * mechanicalEfficiency);
    pressureRatio = std::pow(1 - workRatio, -kG / (kG - 1));
    return exit(in, in.Tt * (1 - workRatio * efficiency));
}

} // namespace cycle
