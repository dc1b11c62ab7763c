#include "gui/numbervalidator.h"

#include <limits>

namespace {

// The C locale, whose point the default texts and the conversion use, and
// which refuses the comma as a group separator.
QLocale numberLocale() {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

} // namespace

NumberValidator::NumberValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent) {
    setLocale(numberLocale());
}

NumberValidator::NumberValidator(QObject* parent)
    : NumberValidator(-std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity(), 1000, parent) {}

// The user's locale, not the validator's own: a German keyboard's decimal
// key types a comma.
void NumberValidator::toPoint(QString& input) const {
    if (QString(QLocale().decimalPoint()) == QLatin1String(","))
        input.replace(QLatin1Char(','), QLatin1Char('.'));
}

QValidator::State NumberValidator::validate(QString& input, int& pos) const {
    toPoint(input);
    return QDoubleValidator::validate(input, pos);
}

void NumberValidator::fixup(QString& input) const {
    toPoint(input);
    QDoubleValidator::fixup(input);
}
