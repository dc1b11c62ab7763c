/*
 * A caption's unit is the text after its last ", "; a null caption or one without ", " gives none.
 */
#include "cycle/engine.h"

QString unitOfCaption(const char* caption) {
    const QString text = QString::fromUtf8(caption ? caption : "");
    const int comma = text.lastIndexOf(QLatin1String(", "));
    return comma < 0 ? QString() : text.mid(comma + 2);
}
