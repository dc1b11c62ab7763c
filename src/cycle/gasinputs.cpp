/*
 * Holds the table of fuels and the table of numeric real-gas settings as inputs, and answers
 * lookups into them for the front ends. Fuels are found by kind or by case-insensitive name, and
 * settings by stem. Bleed and off-take apply only to an engine that has a "pik" input. Range
 * messages come only in the real-gas model. The afterburner's fuel-air ratio is added to the
 * results only for an engine with a "Tf" input.
 */
#include "cycle/gasinputs.h"

#include "cycle/inputs.h"
#include "physics/thermo.h"

#include <QtGlobal>

namespace {

// The lower heating values of the fuels' data (physics/thermo.h), MJ/kg.
constexpr FuelRow fuelRows[] = {
    {FuelKind::jetA, "jet-a", "Jet-A", thermo::jetA.heatingValue / 1e6},
    {FuelKind::methane, "methane", "Methane", thermo::methane.heatingValue / 1e6},
    {FuelKind::hydrogen, "hydrogen", "Hydrogen", thermo::hydrogen.heatingValue / 1e6},
};

using G = GasSettings;

// Each row holds its input field (stem, caption, meaning, default text, no state value, quantity,
// and range with its message), the member it sets, and whether it needs a compressor.
// gasRangeMessages reports in this row order.
constexpr GasInput inputRows[] = {
    {{"LHV",
      "LHV, MJ/kg",
      "lower heating value of the fuel (0: the fuel's own)",
      "0",
      nullptr,
      Quantity::heatingValue,
      {0, 150,
       QT_TRANSLATE_NOOP("MainWindow",
                         "Lower heating value is out of range (0 < LHV, MJ/kg < 150)!")},
      true},
     &G::LHV,
     false},
    {{"dTisa",
      "ΔT_ISA, K",
      "ambient temperature above the standard day's",
      "0",
      nullptr,
      Quantity::temperature,
      {-80, 80,
       QT_TRANSLATE_NOOP("MainWindow",
                         "Temperature deviation is out of range (-80 < dT, K < 80)!")},
      false},
     &G::dTisa,
     false},
    {{"humidity",
      "φ_air",
      "relative humidity of the ambient air (0 to 1)",
      "0",
      nullptr,
      Quantity::none,
      {0, 1, QT_TRANSLATE_NOOP("MainWindow", "Relative humidity is out of range (0 < phi < 1)!")},
      true},
     &G::humidity,
     false},
    {{"sigmain",
      "σ_in,set",
      "inlet total-pressure recovery (0: the inlet model's)",
      "0",
      nullptr,
      Quantity::none,
      {0, 1, QT_TRANSLATE_NOOP("MainWindow", "Inlet recovery is out of range (0 < sigma < 1)!")},
      true},
     &G::sigmain,
     false},
    {{"bleed",
      "b_bleed",
      "customer bleed, fraction of the compressor exit air",
      "0",
      nullptr,
      Quantity::none,
      {0, 0.3,
       QT_TRANSLATE_NOOP("MainWindow", "Customer bleed is out of range (0 < bleed < 0.3)!")},
      true},
     &G::bleed,
     true},
    {{"Pto",
      "P_to, kW",
      "shaft power taken off the compressor's shaft",
      "0",
      nullptr,
      Quantity::power,
      {0, 50000,
       QT_TRANSLATE_NOOP("MainWindow", "Power off-take is out of range (0 < Pto, kW < 50000)!")},
      true},
     &G::Pto,
     true},
};

} // namespace

Rows<FuelRow> fuels() {
    return fuelRows;
}

const FuelRow& fuelRow(FuelKind fuel) {
    for (const FuelRow& row : fuelRows)
        if (row.fuel == fuel)
            return row;
    // An unlisted kind falls back to the first row, Jet-A, instead of failing.
    return fuelRows[0];
}

bool fuelNamed(const QString& name, FuelKind& fuel) {
    for (const FuelRow& row : fuelRows)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            fuel = row.fuel;
            return true;
        }
    return false;
}

double heatingValueOf(const GasSettings& gas) {
    // Only a positive LHV overrides the fuel's own value. With 0 or below, the table value is
    // used: LHV 0 with methane gives methane's heating value.
    return gas.LHV > 0 ? gas.LHV : fuelRow(gas.fuel).heatingValue;
}

Rows<GasInput> gasInputs() {
    return inputRows;
}

double settingInUse(const GasSettings& gas, const GasInput& input) {
    // Only the LHV row is resolved through heatingValueOf, so a stored 0 reads as the fuel's
    // value. Every other row reads its member through the pointer.
    return input.setting == &GasSettings::LHV ? heatingValueOf(gas) : gas.*input.setting;
}

bool takesGasInput(const Engine& engine, const GasInput& input) {
    // A compressor is recognised by the engine having a "pik" input.
    return !input.compressorOnly || inputIndex(engine, QStringLiteral("pik")) >= 0;
}

const GasInput* gasInputNamed(const QString& stem) {
    for (const GasInput& input : inputRows)
        if (stem == QLatin1String(input.field.stem))
            return &input;
    return nullptr;
}

QStringList gasRangeMessages(const Engine& engine, const GasSettings& gas, UnitSystem units) {
    QStringList messages;
    // The textbook model ignores these settings, so none of them is reported.
    if (!gas.realGas())
        return messages;
    for (const GasInput& input : inputRows)
        if (takesGasInput(engine, input) && outOfRange(input.field.range, gas.*input.setting))
            messages << rangeMessageInUnits(input.field, units);
    return messages;
}

namespace {

using S = CalcState;

constexpr ResultField chamberFuelAir{
    "gT", "g_T", "fuel-air ratio of the main chamber", &S::gT, Quantity::none, 'f', 5, 0};
constexpr ResultField afterburnerFuelAir{
    "gTf", "g_T,ab", "fuel-air ratio of the afterburner", &S::gTf, Quantity::none, 'f', 5, 0};

} // namespace

std::vector<const ResultField*> gasResults(const Engine& engine) {
    // The main chamber's ratio is always listed.
    std::vector<const ResultField*> rows{&chamberFuelAir};
    if (inputIndex(engine, QStringLiteral("Tf")) >= 0)
        rows.push_back(&afterburnerFuelAir);
    return rows;
}
