#include "physics/atmosphere1976.h"

#include <cmath>
#include <limits>

namespace properties {

namespace {

constexpr double earthRadius = 6356766;    // m, r0 of the geopotential altitude
constexpr double g0 = 9.80665;             // m/s^2
constexpr double airR = 8314.32 / 28.9644; // J/(kg K): R* and M0 of the 1976 standard

struct Layer {
    double base;  // m, geopotential
    double lapse; // K/m
};

// Base altitudes and temperature gradients; the base temperatures and
// pressures follow from 288.15 K and 101325 Pa at sea level.
constexpr Layer layers[] = {
    {0, -0.0065}, {11000, 0},       {20000, 0.001},  {32000, 0.0028},
    {47000, 0},   {51000, -0.0028}, {71000, -0.002}, {84852, 0},
};
constexpr int layerCount = int(sizeof layers / sizeof layers[0]);

} // namespace

Atmosphere1976 standardAtmosphere1976(double H, double dT) {
    if (!(H >= -5000 && H <= atmosphere1976Top))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    const double h = earthRadius * H / (earthRadius + H); // geopotential, m
    double T = 288.15, p = 101325;
    for (int i = 0; i + 1 < layerCount; ++i) {
        const double top = layers[i + 1].base;
        const double lapse = layers[i].lapse;
        const double dh = (h < top || i + 2 == layerCount ? h : top) - layers[i].base;
        const double Tend = T + lapse * dh;
        if (lapse == 0)
            p *= std::exp(-g0 * dh / (airR * T));
        else
            p *= std::pow(T / Tend, g0 / (airR * lapse));
        T = Tend;
        if (h < top)
            break;
    }
    return {T + dT, p};
}

} // namespace properties
