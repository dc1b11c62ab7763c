#include "cycle/inputs.h"

#include "cycle/registry.h"

#include <QCoreApplication>
#include <QLocale>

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

QStringList rangeMessages(const Engine& engine, const QList<double>& values) {
    QStringList messages;
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        if (outOfRange(engine.inputs[i].range, values.value(int(i))))
            messages << QCoreApplication::translate("MainWindow", engine.inputs[i].range.message);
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
