#pragma once

#include "cycle/engine.h"
#include "cycle/gassettings.h"
#include "cycle/units.h"

#include <QString>

// The gas model as the windows describe a Run's options: nothing of the
// textbook model, so that its texts read as they always have.

// "real gas, Jet-A" among the switches of an introduction; empty in the
// textbook model.
QString gasModelOption(const GasSettings& gas);

// The model and every setting the engine's Run read, in the units of the system, on one
// line of HTML, the symbols' subscripts set low: "Real gas: Jet-A, LHV 43.2
// MJ/kg, ΔT<sub>ISA</sub> 0 K, ...". Empty in the textbook model.
QString gasSettingsHtml(const Engine& engine, const GasSettings& gas, UnitSystem units);
