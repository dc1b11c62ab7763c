#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The accepted range of every input and the conversion of typed texts to
// numbers, shared by the window's input check and every other front end.

// A value passes when low <= value <= high. Efficiencies, recoveries and
// velocity coefficients are tested against 0.1, though their messages say 0.2.
struct InputRange {
    int position; // 1 is the first number after the engine type name
    double low;
    double high;
    const char* message; // untranslated; context "MainWindow"
};

// Decimal point only, no group separators; anything that is not a finite
// number counts as 0.
double inputNumber(const QString& text);

// How many numbers an engine type sends: the common twelve plus its own.
int inputCount(const QString& engineType);

// The range test of the number at a position (1-based), or null if none.
const InputRange* inputRange(const QString& engineType, int position);

// The tests of an engine type in the order they run: the common twelve, then
// the type's own. Every number of the type's list has exactly one test.
std::vector<InputRange> rangeTests(const QString& engineType);

// The translated messages of the values out of range, in the order they are
// shown: the common twelve inputs first, then the engine's own.
QStringList rangeMessages(const QString& engineType, const QList<double>& values);
