/*
 * Reads a field's text back as SI values. While the text and key still match what was written, it
 * returns the exact values stored at construction. Otherwise it parses the text as typed and
 * converts it from the field's units.
 */
#include "gui/sivaluetext.h"

#include "cycle/inputs.h"

#include <QRegularExpression>
#include <QStringList>

SiValueText::SiValueText(double si, const QString& text, int key)
    : SiValueText(QVector<double>{si}, text, key) {}

SiValueText::SiValueText(const QVector<double>& si, const QString& text, int key)
    : written(si)
    , shown(text)
    , writtenKey(key)
    , kept(true) {}

bool SiValueText::holds(const QString& text, int key) const {
    return kept && shown == text && writtenKey == key;
}

bool SiValueText::value(const QString& text, Quantity quantity, UnitSystem units, double& si,
                        int key) const {
    // The single-value read needs exactly one value written; a written list falls through to
    // parsing the text.
    if (holds(text, key) && written.size() == 1) {
        si = written.first();
        return true;
    }
    if (!parseNumber(text, si))
        return false;
    si = fromUnits(quantity, units, si);
    return true;
}

bool SiValueText::values(const QString& text, Quantity quantity, UnitSystem units,
                         QVector<double>& si) const {
    si.clear();
    // No key is passed here, so the match is against key 0.
    if (holds(text)) {
        si = written;
        return true;
    }
    static const QRegularExpression apart(QStringLiteral("[,;\\s]+"));
    // Example: "1, 2;3" gives three numbers. Any part that is not a number fails the whole read.
    for (const QString& number : text.split(apart, Qt::SkipEmptyParts)) {
        double value = 0;
        if (!parseNumber(number, value))
            return false;
        si << fromUnits(quantity, units, value);
    }
    return true;
}
