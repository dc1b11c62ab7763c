#pragma once

#include "physics/properties.h"

#include <QObject>

#include <array>

// Enthalpy of air and the enthalpy term of the combustion products, kJ/kg, by
// Lagrange interpolation through nine nodes from 300 K to 2900 K. Outside that
// range the same polynomial is evaluated.
class Enthalpy : public QObject {
    Q_OBJECT

public:
    static constexpr int nodeCount = properties::enthalpyNodes;

    explicit Enthalpy(QObject* parent = nullptr);

    // Results of the last call of each slot.
    double airEnthalpy() const { return cpT; }  // kJ/kg
    double gasEnthalpy() const { return cpnT; } // kJ per kg of fuel

public slots:
    void enthalpyCalc(double T);  // T in K
    void enthalpynCalc(double T); // T in K

signals:
    void sendEnthalpy(double cpT0);
    void sendnEnthalpy(double cpnT0);

private:
    // Shared by both slots; each call overwrites them.
    std::array<double, nodeCount> dT{}; // T - T_i, K
    std::array<double, nodeCount> term{};
    double cpT = 0;
    double cpnT = 0;
};
