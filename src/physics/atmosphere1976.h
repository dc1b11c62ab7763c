#pragma once

// The U.S. Standard Atmosphere, 1976 (NOAA/NASA/USAF, NOAA-S/T 76-1562), its
// seven layers of linear temperature in geopotential altitude up to 84.852 km
// (86 km geometric), with the temperature of a non-standard day: the standard
// pressure at the altitude (it is a pressure altitude) and the temperature
// shifted by dT.
namespace properties {

struct Atmosphere1976 {
    double T; // K, static temperature
    double p; // Pa, static pressure
};

// H: geometric altitude, m, from 0 to 86 km; dT: K above the standard day.
Atmosphere1976 standardAtmosphere1976(double H, double dT = 0);

// The highest geometric altitude the layers reach, m.
inline constexpr double atmosphere1976Top = 86000;

} // namespace properties
