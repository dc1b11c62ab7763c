#pragma once

#include "outputs/numbertext.h"

class QLineEdit;

// Writes a result into its field. A field keeps its maximum length unless the
// kept digits are longer; then it is widened just enough for them.
void showResult(QLineEdit* field, double value, char format, int precision, int maxLength);
