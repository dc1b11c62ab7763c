/*
 * Ticks are chosen on the scaled range, then divided back into coordinates.
 */
#include "gui/scaledticker.h"

void ScaledTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar,
                            int precision, QVector<double>& ticks, QVector<double>* subTicks,
                            QVector<QString>* tickLabels) {
    QCPRange scaled(range.lower * factor, range.upper * factor);
    // normalize puts lower below upper again when factor is negative.
    scaled.normalize();
    QCPAxisTicker::generate(scaled, locale, formatChar, precision, ticks, subTicks, tickLabels);
    for (double& t : ticks)
        t /= factor;
    if (subTicks)
        for (double& t : *subTicks)
            t /= factor;
}
