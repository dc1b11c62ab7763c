#include "enthalpy.h"

struct Enthalpy::Node {
    double T;   // K
    double D;   // denominator of the Lagrange basis
    double air; // kJ/kg
    double gas; // kJ per kg of fuel
};

Enthalpy::Enthalpy(QObject* parent)
    : QObject(parent) {}

double Enthalpy::interpolate(double T, double Node::*value) {
    // The denominators are the products of (T_i - T_j) rounded to three or four
    // digits (only the 500 K one is exact), so the curve misses most node values
    // slightly. Kept as they are: the results depend on them.
    static constexpr Node nodes[nodeCount] = {
        {300, 1.536e24, 300.23, 460},    {500, -3.193344e23, 503.16, 900},
        {700, 2.16e23, 713.4, 1440},     {1100, -2.124e23, 1161, 2640},
        {1500, 2.06e23, 1634.98, 4040},  {1900, -2.758e23, 2127.4, 5560},
        {2300, 5.31e23, 2629.56, 7200},  {2700, -1.298e24, 3139.55, 8840},
        {2900, 4.152e24, 3396.88, 9680},
    };

    for (int i = 0; i < nodeCount; ++i)
        dT[i] = T - nodes[i].T;

    double sum = 0;
    for (int i = 0; i < nodeCount; ++i) {
        double product = 1;
        for (int j = 0; j < nodeCount; ++j) {
            if (j != i)
                product *= dT[j];
        }
        term[i] = nodes[i].*value * product / nodes[i].D;
        sum += term[i];
    }
    return sum;
}

void Enthalpy::enthalpyCalc(double T) {
    cpT = interpolate(T, &Node::air);
    emit sendEnthalpy(cpT);
}

void Enthalpy::enthalpynCalc(double T) {
    cpnT = interpolate(T, &Node::gas);
    emit sendnEnthalpy(cpnT);
}
