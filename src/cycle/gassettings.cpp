/*
 * Compares gas settings field by field, and maps the model kind to and from its written name.
 */
#include "cycle/gassettings.h"

#include <QString>

bool operator==(const GasSettings& a, const GasSettings& b) {
    return a.model == b.model && a.fuel == b.fuel && a.LHV == b.LHV && a.dTisa == b.dTisa &&
           a.humidity == b.humidity && a.bleed == b.bleed && a.Pto == b.Pto &&
           a.sigmain == b.sigmain;
}

const char* gasModelName(GasModelKind model) {
    // Any kind other than real is written as "textbook".
    return model == GasModelKind::real ? "real" : "textbook";
}

bool gasModelNamed(const QString& name, GasModelKind& model) {
    // Names must match exactly, case included. For an unknown name, model is left unchanged and
    // false is returned.
    if (name == QLatin1String("textbook"))
        model = GasModelKind::textbook;
    else if (name == QLatin1String("real"))
        model = GasModelKind::real;
    else
        return false;
    return true;
}
