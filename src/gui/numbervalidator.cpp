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

// A comma where no point is yet is the decimal key of a keyboard or a habit:
// it stands for the point. Next to a point it can only be a group separator.
bool NumberValidator::toPoint(QString& input) {
    const int commas = input.count(QLatin1Char(','));
    if (commas == 0)
        return true;
    if (commas > 1 || input.contains(QLatin1Char('.')))
        return false;
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return true;
}

QValidator::State NumberValidator::validate(QString& input, int& pos) const {
    if (!toPoint(input))
        return Invalid;
    return QDoubleValidator::validate(input, pos);
}

void NumberValidator::fixup(QString& input) const {
    if (toPoint(input))
        QDoubleValidator::fixup(input);
}
