/*
 * Sums the jets into specific thrust, fuel consumption, jet work and the propulsive, thermal and
 * overall efficiencies, all per kg/s of air entering. runShaft gives a turboprop's equivalent
 * shaft power instead.
 */
#include "cycle/elements/performance.h"

#include <cmath>

namespace cycle {

void Performance::run(std::initializer_list<Jet> jets, double fuel) {
    const double V = flightVelocity;
    double air = 0, thrust = 0, work = 0;
    for (const Jet& jet : jets) {
        air += jet.air;
        // Each jet's momentum leaving, less the momentum its air brought in at flight speed.
        thrust += jet.velocity * jet.gas - jet.air * V;
        work += jet.workVelocity * jet.workVelocity * jet.gas - jet.air * V * V;
    }
    const double g = fuel / air; // fuel per kg of air entering
    Pud = thrust / air;
    Cud = 3600 * g / Pud;
    P = airFlow * Pud;
    Le = work * 0.5 / air;
    kpdp = Pud * V / Le;
    // The heating value is in kJ/kg, hence the 1000.
    kpde = Le / (g * heatingValue * 1000);
    kpdo = kpdp * kpde;
    if (idealCycleEfficiency)
        kpdter = 1 - 1 / std::pow(compressionPressure / ambientPressure, (kAir - 1) / kAir);
}

void Performance::runShaft(double shaftWork, double gearboxEfficiency, const Jet& jet, double fuel,
                           bool atRest) {
    // Divided by 1000 to give kW.
    const double N = gearboxEfficiency * shaftWork * jet.gas / 1000; // kW s/kg
    if (atRest)
        Neud = N + 0.068 * jet.velocity * jet.gas;
    else
        Neud = N + (jet.velocity - flightVelocity) * flightVelocity * jet.gas / 1000;
    Ceud = 3600 * fuel / Neud;
    Ne = Neud * airFlow;
}

} // namespace cycle
