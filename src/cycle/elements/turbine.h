#pragma once

#include "cycle/elements/compressor.h"

namespace cycle {

// A cooled turbine that drives a compressor on its shaft: its pressure ratio
// follows from the shaft's work balance. The cooling air leaves the gas
// before the turbine (its work balance counts only the gas through the
// blades) and rejoins it behind.
struct Turbine {
    Turbine(double efficiency, double mechanicalEfficiency, double coolingFraction,
            bool coolingRejoins = true)
        : efficiency(efficiency)
        , mechanicalEfficiency(mechanicalEfficiency)
        , coolingFraction(coolingFraction)
        , coolingRejoins(coolingRejoins) {}

    double efficiency = 1;
    double mechanicalEfficiency = 1;
    double coolingFraction = 0; // of the core air
    bool coolingRejoins = true; // false: behind a later turbine of the same gas

    // With varying properties only: the cooling air as it leaves the
    // compressor (rejoining the gas behind with its enthalpy), and the shaft
    // power taken off besides the compressor's, J per kg of core air.
    Flow coolingAir;
    double offTake = 0;

    double pressureRatio = 0; // result
    double workRatio = 0;     // result: the work taken over the gas's enthalpy entering

    // Balance by the compressor's pressure ratio and efficiency and the
    // temperature at its entry (a single shaft).
    Flow driveCompressor(const Flow& in, const Compressor& compressor, const Flow& compressorIn,
                         const GasModel& gas);

    // Balance by the work of a compressor or fan from compressorIn to
    // compressorOut, airShare kg of air through it per kg of core air.
    Flow drive(const Flow& in, double airShare, const Flow& compressorIn, const Flow& compressorOut,
               const GasModel& gas);

private:
    Flow exit(const Flow& in, double Tt) const;
    // Of varying properties: the expansion that gives the compressor's work,
    // J per kg of core air, with the gas through the blades.
    Flow expand(const Flow& in, double compressorWork, const GasModel& gas);
};

} // namespace cycle
