#pragma once

#include <QString>

#include <string>

// Numbers as text, for every front end: the one home of each form.

// Shortest text that reads back as the same double, in the C locale; "nan",
// "inf" and "-inf" as the number formatter writes them. For files and
// programs (CSV, JSON, the command line's inputs).
void appendNumber(std::string& out, double v);
QString numberText(double v);

// Text of a result as the number formatter writes it ('f' or 'g' with the
// given precision), cut to the field's maximum length where that drops only
// decimals: the sign, the digits before the decimal point and an exponent are
// always kept. maxLength 0 means no limit.
QString resultText(double value, char format, int precision, int maxLength);

// An input value as a person reads and types it: twelve significant digits,
// so that a step such as 0.1 reads as typed rather than as
// 0.30000000000000004.
QString inputText(double v);
