#pragma once

#include <QObject>

// Total-pressure recovery of the air inlet as a polynomial in the flight Mach
// number. Neither polynomial is limited to a Mach range.
class Inlet : public QObject {
    Q_OBJECT

public:
    explicit Inlet(QObject* parent = nullptr);

    double recovery() const { return sigma; } // result of the last call

public slots:
    void inletCalc(double Mp, bool subsonic); // subsonic: true for the subsonic inlet

signals:
    void sendInlet(double sigmavh0);

private:
    double sigma = 0;
};
