#pragma once

#include <QObject>

// Gas-dynamic functions of the velocity coefficient lambda for a gas with the
// ratio of specific heats k. Above lambda = sqrt((k+1)/(k-1)) pi and q are NaN.
class GDFunction : public QObject {
    Q_OBJECT

public:
    explicit GDFunction(QObject* parent = nullptr);

    // Results of the last call of each slot.
    double pi() const { return piResult; }
    double tau() const { return tauResult; }
    double q() const { return qResult; }

public slots:
    void piCalc(double lambda, double k);  // static over total pressure
    void tauCalc(double lambda, double k); // static over total temperature
    void qCalc(double lambda, double k);   // reduced mass-flow density

signals:
    void sendpi(double pi0);
    void sendtau(double tau0);
    void sendq(double q0);

private:
    double piResult = 0;
    double tauResult = 0;
    double qResult = 0;
};
