/*
 * Shortens a formatted number by dropping trailing decimals only, never the sign, whole digits or
 * exponent.
 */
#include "resulttext.h"

#include <algorithm>

QString resultText(double value, char format, int precision, int maxLength) {
    const QString text = QString::number(value, format, precision);
    if (maxLength <= 0 || text.size() <= maxLength)
        return text;
    const int e = text.indexOf(QLatin1Char('e'));
    const QString exponent = e < 0 ? QString() : text.mid(e);
    QString mantissa = e < 0 ? text : text.left(e);
    const int dot = mantissa.indexOf(QLatin1Char('.'));
    const int wholeDigits = dot < 0 ? mantissa.size() : dot; // sign included
    // E.g. "1.23456e+20" with maxLength 8: the exponent takes 4, so the mantissa keeps 4
    // characters, giving "1.23e+20"; the whole digits win when the limit is smaller.
    mantissa.truncate(std::max(maxLength - int(exponent.size()), wholeDigits));
    if (!exponent.isEmpty() && mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    return mantissa + exponent;
}
