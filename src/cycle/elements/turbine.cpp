/*
 * Solves a turbine's shaft work balance. It takes the entering gas and the work its compressor or
 * fan absorbs, sets pressureRatio and workRatio, and returns the gas leaving. With varying
 * properties, both drive paths pass that work to expand, which works in model enthalpies and mixes
 * the cooling air back in. With constant properties, closed forms feed exit.
 */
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

// The gas through the blades is the chamber's: the stream's air less the
// cooling air, with its fuel. Its enthalpy drop gives the compressor's work
// and the off-take through the mechanical losses; the isentropic drop, the
// efficiency applied to it, gives the pressure ratio along the entropy. The
// cooling air rejoins behind with the enthalpy it left the compressor with.
Flow Turbine::expand(const Flow& in, double compressorWork, const GasModel& gas) {
    // Only the air left after the cooling off-take crosses the blades, with its fuel: W 1, cooling
    // 0.1 and fuel-air 0.02 give 0.9 kg of air and 0.918 kg of gas.
    const double chamberAir = in.W - coolingFraction;
    const double gasFlow = chamberAir * (1 + in.gas.fuelAir);
    const double drop = (compressorWork + offTake) / (mechanicalEfficiency * gasFlow);
    const double h = gas.enthalpy(in.gas, in.Tt);
    workRatio = drop / (gas.cp(in.gas, in.Tt) * in.Tt);
    // The isentropic end lies lower by the efficiency. Its entropy gap to the entry temperature,
    // at one pressure, equals R ln of the pressure ratio.
    const double ideal = gas.temperatureOf(in.gas, h - drop / efficiency);
    pressureRatio = std::exp(gas.entropyChange(in.gas, ideal, in.Pt, in.Tt, in.Pt) / gas.R(in.gas));
    Flow out = in;
    out.Pt = in.Pt / pressureRatio;
    out.Tt = gas.temperatureOf(in.gas, h - drop);
    if (!coolingRejoins || coolingFraction == 0)
        return out;
    out.gas.fuelAir = in.gas.fuelAir * chamberAir / in.W;
    const double enthalpy = gasFlow * gas.enthalpy(in.gas, out.Tt) +
                            coolingFraction * gas.enthalpy(coolingAir.gas, coolingAir.Tt);
    // This is the mix's enthalpy balance: in.W(1 + new fuel-air) equals gasFlow plus the cooling
    // air, so 1.018 = 0.918 + 0.1.
    out.Tt = gas.temperatureOf(out.gas, enthalpy / (in.W * (1 + out.gas.fuelAir)));
    return out;
}

Flow Turbine::driveCompressor(const Flow& in, const Compressor& compressor,
                              const Flow& compressorIn, const GasModel& gas) {
    if (!gas.constantProperties()) {
        const Flow compressed = compressor.run(compressorIn, gas);
        return expand(in,
                      compressorIn.W * (gas.enthalpy(compressed.gas, compressed.Tt) -
                                        gas.enthalpy(compressorIn.gas, compressorIn.Tt)),
                      gas);
    }
    const double kA = gas.k(compressorIn.gas, compressorIn.Tt);
    const double RA = gas.R(compressorIn.gas);
    const double kG = gas.k(in.gas, in.Tt);
    const double RG = gas.R(in.gas);
    // A is cp·T of the compressor's air over cp·T of the gas, using cp = kR/(k-1). B is the air
    // per kg of gas through the blades.
    const double A = (kG - 1) * kA * RA * compressorIn.Tt / (kG * (kA - 1) * RG * in.Tt);
    const double B = 1 / ((1 + in.gas.fuelAir) * (1 - coolingFraction));
    // Dividing by the turbine efficiency makes this the isentropic drop over cp·Tt, which the next
    // line inverts. With kG 4/3 and 0.2, the ratio is 0.8^-4 = 2.44 and the exit is Tt(1 - 0.2η).
    workRatio = (std::pow(compressor.pressureRatio, (kA - 1) / kA) - 1) /
                (compressor.efficiency * efficiency * mechanicalEfficiency) * A * B;
    pressureRatio = std::pow(1 - workRatio, -kG / (kG - 1));
    return exit(in, in.Tt * (1 - efficiency * (1 - 1 / std::pow(pressureRatio, (kG - 1) / kG))));
}

Flow Turbine::drive(const Flow& in, double airShare, const Flow& compressorIn,
                    const Flow& compressorOut, const GasModel& gas) {
    if (!gas.constantProperties())
        return expand(in,
                      airShare * (gas.enthalpy(compressorOut.gas, compressorOut.Tt) -
                                  gas.enthalpy(compressorIn.gas, compressorIn.Tt)),
                      gas);
    const double kG = gas.k(in.gas, in.Tt);
    workRatio = airShare * gas.cp(compressorIn.gas, compressorIn.Tt) *
                (compressorOut.Tt - compressorIn.Tt) /
                (gas.cp(in.gas, in.Tt) * in.Tt * efficiency * (1 + in.gas.fuelAir) *
                 (1 - coolingFraction) * mechanicalEfficiency);
    pressureRatio = std::pow(1 - workRatio, -kG / (kG - 1));
    return exit(in, in.Tt * (1 - workRatio * efficiency));
}

} // namespace cycle
