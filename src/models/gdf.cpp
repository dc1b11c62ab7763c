/*
 * Each slot computes one gas-dynamic function, keeps it for its getter and emits the same value,
 * so a caller can connect to the signal or read the getter after the call.
 */
#include "models/gdf.h"

#include "physics/properties.h"

GDFunction::GDFunction(QObject* parent)
    : QObject(parent) {}

void GDFunction::piCalc(double lambda, double k) {
    piResult = properties::pi(lambda, k);
    emit sendpi(piResult);
}

void GDFunction::tauCalc(double lambda, double k) {
    tauResult = properties::tau(lambda, k);
    emit sendtau(tauResult);
}

void GDFunction::qCalc(double lambda, double k) {
    qResult = properties::q(lambda, k);
    emit sendq(qResult);
}
