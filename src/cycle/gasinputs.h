#pragma once

#include "cycle/engine.h"
#include "cycle/gassettings.h"
#include "cycle/units.h"

#include <QStringList>

#include <vector>

// The fuels the real-gas model burns and its numeric settings as inputs, for
// every front end.

// A fuel as the command line and designs name it ("jet-a", "methane",
// "hydrogen"), as a menu shows it, and its lower heating value, MJ/kg.
struct FuelRow {
    FuelKind fuel;
    const char* name;
    const char* title;
    double heatingValue; // MJ/kg
};
Rows<FuelRow> fuels();
const FuelRow& fuelRow(FuelKind fuel);
bool fuelNamed(const QString& name, FuelKind& fuel);

// The lower heating value the real-gas model burns the fuel with, MJ/kg.
double heatingValueOf(const GasSettings& gas);

// The numeric real-gas settings as inputs: an input row as the engines' (name,
// caption, what it means, default text, quantity and accepted range; its
// state value null) and the setting it sets. Bleed and off-take belong to
// engines with a compressor.
struct GasInput {
    InputField field;
    double GasSettings::*setting;
    bool compressorOnly;
};
Rows<GasInput> gasInputs();

// The value a setting computes with: the heating value the fuel burns with
// where none is set, any other setting as it stands.
double settingInUse(const GasSettings& gas, const GasInput& input);

// Whether the engine takes an input (bleed and off-take need a compressor).
bool takesGasInput(const Engine& engine, const GasInput& input);

// The input of that name, or null.
const GasInput* gasInputNamed(const QString& stem);

// The translated messages of the settings out of range that the engine
// takes, in the order above, naming the bounds in the units of the system;
// none in the textbook model.
QStringList gasRangeMessages(const Engine& engine, const GasSettings& gas,
                             UnitSystem units = UnitSystem::si);

// The results the real-gas model adds to the engine's own: the fuel-air ratio
// of the main chamber and, of an engine with an afterburner, the afterburner's.
std::vector<const ResultField*> gasResults(const Engine& engine);
