#pragma once

#include <QString>

// Which gas model a design computes with, and what only the real-gas model
// reads: the fuel, a non-standard day, humid air, customer bleed, shaft power
// off-take and a fixed inlet recovery. The textbook model ignores all of it.
enum class GasModelKind { textbook, real };
enum class FuelKind { jetA, methane, hydrogen };

struct GasSettings {
    GasModelKind model = GasModelKind::textbook;
    FuelKind fuel = FuelKind::jetA;
    double LHV = 0;      // MJ/kg, lower heating value; 0: the fuel's own
    double dTisa = 0;    // K, ambient temperature above the standard day's
    double humidity = 0; // relative humidity of the ambient air, 0 to 1
    double bleed = 0;    // customer bleed, fraction of the compressor exit air
    double Pto = 0;      // kW, shaft power taken off the compressor's shaft
    double sigmain = 0;  // inlet total-pressure recovery; 0: the inlet model's curve

    bool realGas() const { return model == GasModelKind::real; }
};
bool operator==(const GasSettings& a, const GasSettings& b);
inline bool operator!=(const GasSettings& a, const GasSettings& b) {
    return !(a == b);
}

// "textbook" or "real", as the command line and designs write it, and back.
const char* gasModelName(GasModelKind model);
bool gasModelNamed(const QString& name, GasModelKind& model);
