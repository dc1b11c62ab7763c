#pragma once

#include "cycle/engine.h"
#include "cycle/quantity.h"

#include <QList>
#include <QString>
#include <QStringList>

// The units a person reads and types values in: SI (what the calculation
// works in) or US customary. One table holds, for every quantity, the SI and
// US unit texts and the exact factor between them; every front end converts
// through it at its edge, and the cycle only ever sees SI.

enum class UnitSystem { si, us };

// "si" or "us", as the command line and the settings write it.
const char* unitSystemName(UnitSystem units);
// The system of a name ("si", "us"); false for anything else.
bool unitSystemNamed(const QString& name, UnitSystem& units);

struct UnitRow {
    Quantity quantity;
    const char* si; // the unit text of the SI form, as the captions write it
    const char* us;
    // One US unit in SI units, and where the US scale starts (in SI units):
    // si = us * siPerUs + offset.
    double siPerUs;
    double offset;
    // Decimals a result shows in US units beyond its SI decimals, so that a
    // US value is never coarser than its SI value (a psi is 6895 Pa: 4 more).
    int extraDecimals;
};

// The row of a quantity; every Quantity has one.
const UnitRow& unitRow(Quantity quantity);

// The whole table, in the order of Quantity.
const UnitRow* unitRows(int* count);

// A value between SI and the units of the system; none and SI pass unchanged.
double toUnits(Quantity quantity, UnitSystem units, double si);
double fromUnits(Quantity quantity, UnitSystem units, double value);

// The unit text of a quantity in the system; empty for a dimensionless one.
QString unitText(Quantity quantity, UnitSystem units);

// A caption ("T_g, K") with its unit in the system ("T_g, °R"); SI and
// captions without a unit as they stand.
QString captionInUnits(const QString& caption, Quantity quantity, UnitSystem units);

// The unit of a caption (as unitOfCaption) in the system's units.
QString captionUnit(const char* caption, Quantity quantity, UnitSystem units);

// A bound of an accepted range as lists and messages write it: SI as it has
// always read, US with the digits that tell a bound from a rounded one.
QString rangeBoundText(double bound, UnitSystem units);

// The precision of a result shown in the system ('g' keeps its digits).
int precisionInUnits(Quantity quantity, UnitSystem units, char format, int precision);

// An accepted range in the system's units (temperatures keep their order).
InputRange rangeInUnits(const InputRange& range, Quantity quantity, UnitSystem units);

// The translated message of an input out of range, naming the bounds and
// the unit of the system: "(0 < H, ft < 82021)" for "(0 < H < 25000)".
QString rangeMessageInUnits(const InputField& field, UnitSystem units);

// A message of an input out of range as rangeMessages wrote it in SI, in the
// system's units; any other text as it stands.
QString messageInUnits(const Engine& engine, const QString& message, UnitSystem units);

// An input's SI value as the text of a field in the system's units, with at
// least `digits` significant digits: more where rounding would carry a value
// within the accepted range past a bound (25000 m is 82020.997 ft, not
// 82021 ft).
QString inputTextInUnits(const InputField& field, double si, UnitSystem units, int digits);

// The inputs of an engine (in table order) between the system and SI.
QList<double> inputsToSi(const Engine& engine, const QList<double>& values, UnitSystem units);
QList<double> inputsToUnits(const Engine& engine, const QList<double>& si, UnitSystem units);
