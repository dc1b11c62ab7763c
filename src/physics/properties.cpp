#include "physics/properties.h"

#include <cmath>

namespace properties {

Atmosphere standardAtmosphere(double H) {
    constexpr double g0 = 9.80665;   // m/s^2, sea level
    constexpr double RE = 6371210;   // m, earth radius
    constexpr double L = 0.00651122; // K/m, lapse rate
    constexpr double T0 = 288.15;    // K
    constexpr double T11 = 216.66;   // K, upper layer
    constexpr double p0 = 101325;    // Pa
    constexpr double p11 = 22807;    // Pa, at the base of the upper layer
    constexpr double H11 = 10981;    // m, geopotential altitude of that base
    constexpr double R = 287.053;    // J/(kg K)

    Atmosphere out{};
    const double ratio = RE / (RE + H);
    out.g = ratio * (g0 * ratio);
    out.Hgp = H * RE / (RE + H);
    // The layers split at 11000 m geopotential, but the upper layer is referred
    // to 10981 m and 22807 Pa, so T steps by about 0.13 K at the split.
    if (out.Hgp <= 11000) {
        out.T = T0 - L * out.Hgp;
        // The exponent takes the local gravity, not g0.
        out.p = p0 * std::pow(1 - L * out.Hgp / T0, out.g / (R * L));
    } else {
        out.T = T11;
        out.p = p11 * std::exp(-(out.Hgp - H11) * out.g / (R * T11));
    }
    out.a = 20.046368 * std::sqrt(out.T); // m/s per sqrt(K), air
    return out;
}

double inletRecovery(double Mp, bool subsonic) {
    using std::pow;
    const double M = Mp;
    // Plain powers summed from the highest term down, not nested.
    if (subsonic) // turns negative above about M = 1.9
        return -0.241727 * pow(M, 7) + 1.13499 * pow(M, 6) - 2.06503 * pow(M, 5) +
               1.80033 * pow(M, 4) - 0.738764 * pow(M, 3) + 0.0550222 * pow(M, 2) + 0.068038 * M +
               0.959;
    return 0.00484722 * pow(M, 9) - 0.0646015 * pow(M, 8) + 0.356703 * pow(M, 7) -
           1.05743 * pow(M, 6) + 1.8326 * pow(M, 5) - 1.91817 * pow(M, 4) + 1.229 * pow(M, 3) -
           0.522367 * pow(M, 2) + 0.188494 * M + 0.919;
}

namespace {

struct Node {
    double T;   // K
    double D;   // denominator of the Lagrange basis
    double air; // kJ/kg
    double gas; // kJ per kg of fuel
};

// The denominators are the products of (T_i - T_j) rounded to three or four
// digits (only the 500 K one is exact), so the curve misses most node values
// slightly. Kept as they are: the results depend on them.
constexpr Node nodes[enthalpyNodes] = {
    {300, 1.536e24, 300.23, 460},    {500, -3.193344e23, 503.16, 900},
    {700, 2.16e23, 713.4, 1440},     {1100, -2.124e23, 1161, 2640},
    {1500, 2.06e23, 1634.98, 4040},  {1900, -2.758e23, 2127.4, 5560},
    {2300, 5.31e23, 2629.56, 7200},  {2700, -1.298e24, 3139.55, 8840},
    {2900, 4.152e24, 3396.88, 9680},
};
static_assert(nodes[0].T == enthalpyLowestT && nodes[enthalpyNodes - 1].T == enthalpyHighestT);

// The Lagrange basis products at T: for each node, the product of the
// differences to the eight other nodes, multiplied in node order.
void basisProducts(double T, double* differences, double* products) {
    for (int i = 0; i < enthalpyNodes; ++i)
        differences[i] = T - nodes[i].T;
    for (int i = 0; i < enthalpyNodes; ++i) {
        double product = 1;
        for (int j = 0; j < enthalpyNodes; ++j)
            if (j != i)
                product *= differences[j];
        products[i] = product;
    }
}

} // namespace

double enthalpy(double T, Gas gas, double* dT, double* term) {
    double differences[enthalpyNodes], products[enthalpyNodes];
    basisProducts(T, differences, products);
    double sum = 0;
    for (int i = 0; i < enthalpyNodes; ++i) {
        const double value = gas == Gas::air ? nodes[i].air : nodes[i].gas;
        const double t = value * products[i] / nodes[i].D;
        if (term)
            term[i] = t;
        sum += t;
    }
    if (dT)
        for (int i = 0; i < enthalpyNodes; ++i)
            dT[i] = differences[i];
    return sum;
}

void enthalpies(double T, double& air, double& gas) {
    double differences[enthalpyNodes], products[enthalpyNodes];
    basisProducts(T, differences, products);
    air = 0;
    gas = 0;
    for (int i = 0; i < enthalpyNodes; ++i) {
        air += nodes[i].air * products[i] / nodes[i].D;
        gas += nodes[i].gas * products[i] / nodes[i].D;
    }
}

double pi(double lambda, double k) {
    const double c = (k - 1) / (k + 1);
    return std::pow(1 - c * (lambda * lambda), k / (k - 1));
}

double tau(double lambda, double k) {
    const double c = (k - 1) / (k + 1);
    return 1 - c * (lambda * lambda);
}

double q(double lambda, double k) {
    const double c = (k - 1) / (k + 1);
    return lambda * std::pow((k + 1) / 2 * (1 - c * (lambda * lambda)), 1 / (k - 1));
}

} // namespace properties
