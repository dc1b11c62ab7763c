/*
 * Computes entropy, gas constants and isentropic ends for an engine's temperature-entropy stations
 * from a finished state. walk visits the rows in order, resolves each row's starting station to an
 * earlier entry, and lets a model-specific callback fill in the gas data. The textbook path chains
 * each entropy from its start using the state's k and R. The real-gas path takes each station's
 * absolute entropy less the ambient air's, and uses the start only for the isentropic end.
 */
#include "cycle/entropy.h"

#include "cycle/realgas.h"
#include "cycle/run.h"
#include "cycle/textbookgas.h"

#include <cmath>
#include <cstring>
#include <limits>

// The gas model's constants; the mixer's k as its Run kept it.
GasConstants gasConstants(const CalcState& s, TsStation::Gas gas) {
    DirectProperties formulas;
    const TextbookGas model(s, formulas);
    const Composition composition{gas, 0, 0};
    // The mixer's k is read from the state. Every other kind asks the textbook model, with no fuel
    // in the composition.
    return {gas == GasKind::mixer ? s.kMix : model.k(composition, 0), model.R(composition)};
}

double entropyChange(const GasConstants& gas, double T1, double p1, double T2, double p2) {
    // A loss at constant temperature to 0.95 of the pressure, with R 287, adds -287 ln 0.95 ≈ 14.7
    // J/(kg K).
    return gas.cp() * std::log(T2 / T1) - gas.R * std::log(p2 / p1);
}

double isentropicTemperature(const GasConstants& gas, double T1, double p1, double p2) {
    // With k 1.4 and a pressure ratio of 8, 288 K becomes about 522 K.
    return T1 * std::pow(p2 / p1, (gas.k - 1) / gas.k);
}

int tsStationIndex(const Engine& engine, const char* label) {
    // The first matching label wins; a null label gives -1.
    if (!label)
        return -1;
    for (std::size_t i = 0; i < engine.tsStations.size(); ++i)
        if (std::strcmp(engine.tsStations[i].label, label) == 0)
            return int(i);
    return -1;
}

const char* stationSpecies(int index) {
    return thermo::species(thermo::Species(index)).name;
}

namespace {

// The fuel per kg of air of a station's gas, as the cycle kept it.
double fuelAirOf(const CalcState& s, TsStation::Gas gas) {
    switch (gas) {
    case GasKind::air:
        return 0;
    case GasKind::combustion:
        return s.gT;
    case GasKind::afterburner:
        return s.abFuelAir;
    case GasKind::mixer:
        return s.mixFuelAir;
    }
    return 0;
}

bool hasIdealEnd(const TsStation& row) {
    return row.process == TsStation::Process::compression ||
           row.process == TsStation::Process::expansion;
}

// Walks the rows in order: each gets its state and the row its process
// starts at (a row may only start where an earlier one ends), then its gas,
// entropy and isentropic end from `describe(station, start)`, start null for
// the first row and for one that starts nowhere earlier.
template <class Describe>
QVector<StationEntropy> walk(const Engine& engine, const CalcState& s, Describe describe) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    QVector<StationEntropy> out;
    out.reserve(int(engine.tsStations.size()));
    for (std::size_t i = 0; i < engine.tsStations.size(); ++i) {
        const TsStation& row = engine.tsStations[i];
        StationEntropy st{
            &row, -1, tsStationIndex(engine, row.joins), s.*(row.pressure), s.*(row.temperature),
            nan,  nan};
        const StationEntropy* start = nullptr;
        if (i > 0) {
            // An explicit label names the start; otherwise the row before does. A label that is
            // missing or not earlier leaves from at -1 and no start, so the pointer into out only
            // reaches rows already appended.
            st.from = row.from ? tsStationIndex(engine, row.from) : int(i) - 1;
            if (st.from >= 0 && st.from < int(i))
                start = &out[st.from];
            else
                st.from = -1;
        }
        describe(st, start);
        // Infinities become NaN, so every non-finite entropy reads as NaN.
        if (!std::isfinite(st.s))
            st.s = nan;
        out << st;
    }
    return out;
}

} // namespace

QVector<StationEntropy> stationEntropies(const Engine& engine, const CalcState& s,
                                         const GasSettings& settings) {
    if (settings.realGas()) {
        DirectProperties formulas;
        RealGas model(formulas, settings);
        model.atmosphere(s.H); // the day's humid air
        // The reference is the ambient humid air at Tn and pn, subtracted from every station.
        const double ambient = thermo::s(model.mixture(Composition{}), s.Tn, s.pn);
        return walk(engine, s, [&](StationEntropy& st, const StationEntropy* start) {
            const Composition gas{st.row->gas, fuelAirOf(s, st.row->gas), 0};
            const thermo::Mixture mixture = model.mixture(gas);
            st.fuelAir = gas.fuelAir;
            st.cp = model.cp(gas, st.T);
            st.R = model.R(gas);
            st.k = model.k(gas, st.T);
            for (int j = 0; j < stationSpeciesCount; ++j)
                st.moleFractions[std::size_t(j)] = mixture.x[std::size_t(j)];
            // Each station gets its absolute entropy, so a row without a start still gets one; the
            // start only gives the isentropic end.
            st.s = thermo::s(mixture, st.T, st.p) - ambient;
            if (start && hasIdealEnd(*st.row))
                st.idealT = model.isentropicTemperature(gas, start->T, start->p, st.p);
        });
    }
    return walk(engine, s, [&](StationEntropy& st, const StationEntropy* start) {
        const GasConstants gas = gasConstants(s, st.row->gas);
        st.k = gas.k;
        st.R = gas.R;
        st.cp = gas.cp();
        // Only the first row is measured from ambient. Any later row without a start keeps s at
        // NaN.
        if (st.row == &engine.tsStations[0]) {
            st.s = entropyChange(gas, s.Tn, s.pn, st.T, st.p);
        } else if (start) {
            st.s = start->s + entropyChange(gas, start->T, start->p, st.T, st.p);
            if (hasIdealEnd(*st.row))
                st.idealT = isentropicTemperature(gas, start->T, start->p, st.p);
        }
    });
}
