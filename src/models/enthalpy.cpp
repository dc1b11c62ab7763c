/*
 * Both slots call the same interpolation with a different gas, store the value for the getters,
 * and then emit it.
 */
#include "models/enthalpy.h"

#include "physics/properties.h"

Enthalpy::Enthalpy(QObject* parent)
    : QObject(parent) {}

void Enthalpy::enthalpyCalc(double T) {
    cpT = properties::enthalpy(T, properties::Gas::air, dT.data(), term.data());
    emit sendEnthalpy(cpT);
}

void Enthalpy::enthalpynCalc(double T) {
    cpnT = properties::enthalpy(T, properties::Gas::combustionProducts, dT.data(), term.data());
    emit sendnEnthalpy(cpnT);
}
