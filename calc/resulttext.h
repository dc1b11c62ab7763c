#pragma once

#include <QString>

// Text of a result as the number formatter writes it ('f' or 'g' with the
// given precision), cut to the field's maximum length where that drops only
// decimals: the sign, the digits before the decimal point and an exponent are
// always kept. maxLength 0 means no limit.
QString resultText(double value, char format, int precision, int maxLength);
