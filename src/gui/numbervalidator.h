#pragma once

#include <QDoubleValidator>

// A number field's validator: digits, one decimal point and an exponent,
// never a group separator. A typed comma is the decimal separator in every
// locale: it becomes the point, which the calculation reads, so "0,8" is 0.8
// and never 08; a second separator is refused.
class NumberValidator : public QDoubleValidator {
    Q_OBJECT

public:
    NumberValidator(double bottom, double top, int decimals, QObject* parent = nullptr);
    explicit NumberValidator(QObject* parent = nullptr); // any number

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    // False when the text has a comma and another decimal separator.
    static bool toPoint(QString& input);
};
