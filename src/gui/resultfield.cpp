/*
 * Shows a formatted result in a line edit whose maximum length grows just enough that setText
 * never cuts the result.
 */
#include "gui/resultfield.h"

#include <QLineEdit>

#include <algorithm>

void showResult(QLineEdit* field, double value, char format, int precision, int maxLength) {
    const QString text = resultText(value, format, precision, maxLength);
    constexpr int unlimited = 32767; // QLineEdit's own default
    field->setMaxLength(maxLength <= 0 ? unlimited : std::max(maxLength, int(text.size())));
    field->setText(text);
}
