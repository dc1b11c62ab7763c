#pragma once

#include "cycle/engine.h"
#include "cycle/units.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Typed texts to numbers, and the accepted ranges of the inputs: the one home
// of both for every front end.

// A finite number in the C locale filling the whole text (surrounding blanks
// aside); no group separators. False for anything else.
bool parseNumber(const QString& text, double& value);

// Why parseNumber refuses a text, in a few words ("not a finite number",
// or that it is too close to 0 to be held); empty when it accepts it.
QString numberProblem(const QString& text);

// The input check's reading of a field: a number as parseNumber reads it,
// anything else 0.
double inputNumber(const QString& text);

inline bool outOfRange(const InputRange& range, double value) {
    return value < range.low || value > range.high;
}

// The inputs that the input check reads for an engine type name, in order:
// the engine's own, or for a name that no engine has, the twelve common
// inputs that every engine begins with.
std::vector<const InputField*> checkedInputs(const QString& engineType);

// The translated messages of the inputs (SI values) out of range, in input
// order, naming the bounds in the units of the system.
QStringList rangeMessages(const Engine& engine, const QList<double>& values,
                          UnitSystem units = UnitSystem::si);

// Every input at its default text.
QList<double> defaultInputs(const Engine& engine);

// Index of the input of that name, or -1.
int inputIndex(const Engine& engine, const QString& stem);
