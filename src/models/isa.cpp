/*
 * Copies all five atmosphere values for the getters; the signal carries only temperature, pressure
 * and sound speed.
 */
#include "models/isa.h"

#include "physics/properties.h"

Isa::Isa(QObject* parent)
    : QObject(parent) {}

void Isa::isaCalc(double H) {
    const properties::Atmosphere air = properties::standardAtmosphere(H);
    T = air.T;
    p = air.p;
    a = air.a;
    g = air.g;
    Hgp = air.Hgp;
    emit sendIsa(T, p, a);
}
