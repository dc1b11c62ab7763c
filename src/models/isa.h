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
    double Hgp = 0;
};
