/*
 * Evaluates the gas-dynamic functions π(λ), τ(λ) and q(λ) for adiabatic index k, keeps each result
 * and emits it by signal; at λ = 1 and k = 1.4 they give 0.528, 0.833 and 1.
 */
#include "gdf.h"

#include <cmath>

GDFunction::GDFunction(QObject* parent)
    : QObject(parent) {}

void GDFunction::piCalc(double lambda, double k) {
    const double c = (k - 1) / (k + 1);
    piResult = std::pow(1 - c * (lambda * lambda), k / (k - 1));
    emit sendpi(piResult);
}

void GDFunction::tauCalc(double lambda, double k) {
    const double c = (k - 1) / (k + 1);
    tauResult = 1 - c * (lambda * lambda);
    emit sendtau(tauResult);
}

void GDFunction::qCalc(double lambda, double k) {
    const double c = (k - 1) / (k + 1);
    qResult = lambda * std::pow((k + 1) / 2 * (1 - c * (lambda * lambda)), 1 / (k - 1));
    emit sendq(qResult);
}
