#pragma once

#include <QDoubleValidator>

// A number field's validator: digits, one decimal point and an exponent,
// never a group separator, so that "0,8" or "11,000" cannot be typed and then
// read as 0. Where the user's locale writes decimals with a comma, a typed
// comma becomes the point, which the calculation reads.
class NumberValidator : public QDoubleValidator {
    Q_OBJECT

public:
    NumberValidator(double bottom, double top, int decimals, QObject* parent = nullptr);
    explicit NumberValidator(QObject* parent = nullptr); // any number

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    void toPoint(QString& input) const;
};
