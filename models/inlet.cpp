#include "inlet.h"

#include <cmath>

using std::pow;

Inlet::Inlet(QObject* parent)
    : QObject(parent) {}

void Inlet::inletCalc(double Mp, bool subsonic) {
    const double M = Mp;
    // Plain powers summed from the highest term down, not nested.
    if (subsonic) {
        // Turns negative above about M = 1.9.
        sigma = -0.241727 * pow(M, 7) + 1.13499 * pow(M, 6) - 2.06503 * pow(M, 5) +
                1.80033 * pow(M, 4) - 0.738764 * pow(M, 3) + 0.0550222 * pow(M, 2) + 0.068038 * M +
                0.959;
    } else {
        sigma = 0.00484722 * pow(M, 9) - 0.0646015 * pow(M, 8) + 0.356703 * pow(M, 7) -
                1.05743 * pow(M, 6) + 1.8326 * pow(M, 5) - 1.91817 * pow(M, 4) + 1.229 * pow(M, 3) -
                0.522367 * pow(M, 2) + 0.188494 * M + 0.919;
    }
    emit sendInlet(sigma);
}
