/*
 * Turns doubles into text in four forms. appendNumber writes the shortest text that reads back as
 * the same double using std::to_chars, and spells out NaN and the infinities itself. numberText
 * wraps that text in a QString. resultText trims a Qt-formatted result to a length limit, and
 * inputText writes twelve significant digits.
 */
#include "outputs/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

void appendNumber(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "nan";
    } else if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
    } else {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, end);
    }
}

QString numberText(double v) {
    std::string text;
    appendNumber(text, v);
    return QString::fromStdString(text);
}

QString resultText(double value, char format, int precision, int maxLength) {
    const QString text = QString::number(value, format, precision);
    if (maxLength <= 0 || text.size() <= maxLength)
        return text;
    const int e = text.indexOf(QLatin1Char('e'));
    const QString exponent = e < 0 ? QString() : text.mid(e);
    QString mantissa = e < 0 ? text : text.left(e);
    const int dot = mantissa.indexOf(QLatin1Char('.'));
    const int wholeDigits = dot < 0 ? mantissa.size() : dot; // sign included
    // Never cuts below the sign and whole digits. For example, "1.234567e+05" with maxLength 8
    // keeps 8 − 4 = 4 mantissa characters, giving "1.23e+05". With maxLength 6 it keeps "1.", and
    // the next step turns that into "1e+05".
    mantissa.truncate(std::max(maxLength - int(exponent.size()), wholeDigits));
    if (!exponent.isEmpty() && mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    return mantissa + exponent;
}

QString inputText(double v) {
    return QString::number(v, 'g', 12);
}
