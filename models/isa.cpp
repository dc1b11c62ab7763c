#include "isa.h"

#include <cmath>

Isa::Isa(QObject* parent)
    : QObject(parent) {}

void Isa::isaCalc(double H) {
    const double ratio = RE / (RE + H);
    g = ratio * (g0 * ratio);
    Hgp = H * RE / (RE + H);

    // The layers split at 11000 m geopotential, but the upper layer is referred
    // to 10981 m and 22807 Pa, so T steps by about 0.13 K at the split.
    if (Hgp <= 11000) {
        T = T0 - L * Hgp;
        // The exponent takes the local gravity, not g0.
        p = p0 * std::pow(1 - L * Hgp / T0, g / (R * L));
    } else {
        T = T11;
        p = p11 * std::exp(-(Hgp - H11) * g / (R * T11));
    }
    a = 20.046368 * std::sqrt(T); // m/s per sqrt(K), air

    emit sendIsa(T, p, a);
}
