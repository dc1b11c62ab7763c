/*
 * Stores the inlet recovery for the Mach number and inlet kind, then emits it.
 */
#include "models/inlet.h"

#include "physics/properties.h"

Inlet::Inlet(QObject* parent)
    : QObject(parent) {}

void Inlet::inletCalc(double Mp, bool subsonic) {
    sigma = properties::inletRecovery(Mp, subsonic);
    emit sendInlet(sigma);
}
