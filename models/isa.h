#pragma once

#include <QObject>

// Standard atmosphere in two layers: a troposphere with a constant lapse rate
// and an isothermal layer above it.
class Isa : public QObject {
    Q_OBJECT

public:
    explicit Isa(QObject* parent = nullptr);

    // Results of the last call.
    double temperature() const { return T; }            // K
    double pressure() const { return p; }               // Pa
    double soundSpeed() const { return a; }             // m/s
    double gravity() const { return g; }                // m/s^2, local
    double geopotentialAltitude() const { return Hgp; } // m

public slots:
    void isaCalc(double H); // H: geometric altitude, m

signals:
    void sendIsa(double Tn0, double pn0, double a0); // K, Pa, m/s

private:
    double T = 0;
    double p = 0;
    double a = 0;
    double g = 0;
    static constexpr double g0 = 9.80665; // m/s^2, sea level
    static constexpr double RE = 6371210; // m, earth radius
    double Hgp = 0;
    static constexpr double L = 0.00651122; // K/m, lapse rate
    static constexpr double T0 = 288.15;    // K
    static constexpr double T11 = 216.66;   // K, upper layer
    static constexpr double p0 = 101325;    // Pa
    static constexpr double p11 = 22807;    // Pa, at the base of the upper layer
    static constexpr double H11 = 10981;    // m, geopotential altitude of that base
    static constexpr double R = 287.053;    // J/(kg K)
};
