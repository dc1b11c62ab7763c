#pragma once

#include <qcustomplot.h>

// Ticks of an axis whose coordinates are in one unit and whose labels read
// in another, `factor` times the coordinate (a temperature in K labelled in
// °R: 1.8). The ticks fall on round values of the labelled unit, so a plot
// keeps its data and its geometry and only reads in other units.
class ScaledTicker : public QCPAxisTicker {
public:
    explicit ScaledTicker(double factor)
        : factor(factor) {}

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override;

private:
    double factor;
};
