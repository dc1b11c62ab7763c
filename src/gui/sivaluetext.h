#pragma once

#include "cycle/quantity.h"
#include "cycle/units.h"

#include <QMetaType>
#include <QString>
#include <QVector>

// The exact SI values behind a field's text, which shows them converted to
// the field's units and rounded. While the text stays as written, and the
// field is still the value of the same input or result (its key), it reads
// back as those very values: a unit switch there and back, or a field left
// alone, gives the values written and never their rounding, so that a range
// does not creep past its accepted bounds. An edited text is read as typed.
class SiValueText {
public:
    // Nothing written: every text is read as typed.
    SiValueText() = default;
    // `text` shows `si`; `key` tells what it is the value of where a field
    // can change that (the input chosen beside it).
    SiValueText(double si, const QString& text, int key = 0);
    // `text` shows the list `si`.
    SiValueText(const QVector<double>& si, const QString& text, int key = 0);

    // The SI value of `text` shown in `units`: the value written while it
    // holds, else the number typed converted from `units`; false where the
    // text is no number.
    bool value(const QString& text, Quantity quantity, UnitSystem units, double& si,
               int key = 0) const;
    // The same for a list of numbers separated by commas, semicolons or
    // blanks; an empty text is an empty list.
    bool values(const QString& text, Quantity quantity, UnitSystem units,
                QVector<double>& si) const;

private:
    // True while `text` and `key` are those written.
    bool holds(const QString& text, int key = 0) const;

    QVector<double> written; // SI
    QString shown;
    int writtenKey = 0;
    bool kept = false;
};

// A table cell keeps one in an item data role.
Q_DECLARE_METATYPE(SiValueText)
