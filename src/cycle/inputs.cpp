#include "cycle/inputs.h"

#include "cycle/registry.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Every engine begins with the same twelve inputs (flight, compressor,
// chamber, turbine, nozzle, cooling).
constexpr int commonInputCount = 12;

} // namespace

bool parseNumber(const QString& text, double& value) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = c.toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value);
}

QString numberProblem(const QString& text) {
    double value = 0;
    if (parseNumber(text, value))
        return QString();
    const QString notFinite = QCoreApplication::translate("Inputs", "not a finite number");
    // A number in form that the parser still refused lies beyond the range of
    // a double: its first nonzero digit tells which end.
    static const QRegularExpression form(
        QStringLiteral("^[+-]?(\\d*)\\.?(\\d*)(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    const QString whole = m.captured(1), fraction = m.captured(2);
    const QString digits = whole + fraction;
    int lead = 0; // the first nonzero digit
    while (lead < digits.size() && digits[lead] == QLatin1Char('0'))
        ++lead;
    if (!m.hasMatch() || lead == digits.size())
        return notFinite; // no number, or zero, which is never out of range
    // The decimal exponent of the first nonzero digit: far beyond ±308 here.
    const QString exponent = m.captured(3);
    bool fits = exponent.isEmpty();
    const qint64 e = fits ? 0 : exponent.toLongLong(&fits);
    const bool tiny =
        fits ? e < qint64(lead) - (whole.size() - 1) : exponent.startsWith(QLatin1Char('-'));
    if (!tiny)
        return QCoreApplication::translate(
            "Inputs", "not a finite number: beyond the largest number, about 1.8e308");
    return QCoreApplication::translate("Inputs",
                                       "too close to 0: the smallest number but 0 is about "
                                       "4.9e-324; write 0 for zero");
}

double inputNumber(const QString& text) {
    double value = 0;
    return parseNumber(text, value) ? value : 0.0;
}

std::vector<const InputField*> checkedInputs(const QString& engineType) {
    const Engine* engine = engineOfType(engineType);
    const std::size_t count = engine ? engine->inputs.size() : std::size_t(commonInputCount);
    if (!engine)
        engine = engines()[0];
    std::vector<const InputField*> fields;
    for (std::size_t i = 0; i < count && i < engine->inputs.size(); ++i)
        fields.push_back(&engine->inputs[i]);
    return fields;
}

QStringList rangeMessages(const Engine& engine, const QList<double>& values, UnitSystem units) {
    QStringList messages;
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        if (outOfRange(engine.inputs[i].range, values.value(int(i))))
            messages << rangeMessageInUnits(engine.inputs[i], units);
    return messages;
}

QList<double> defaultInputs(const Engine& engine) {
    QList<double> values;
    for (const InputField& f : engine.inputs)
        values << inputNumber(QString::fromUtf8(f.defaultText));
    return values;
}

int inputIndex(const Engine& engine, const QString& stem) {
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        if (stem == QLatin1String(engine.inputs[i].stem))
            return int(i);
    return -1;
}
