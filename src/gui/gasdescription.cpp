/*
 * Builds two descriptions of a Run's gas model: a short option that names the fuel, and one HTML
 * line with the fuel and each setting the engine takes, each value in the given units followed by
 * its caption's unit. Both are empty in the textbook model.
 */
#include "gui/gasdescription.h"

#include "cycle/gasinputs.h"
#include "gui/studytext.h"
#include "gui/windowtr.h"

#include <QStringList>

QString gasModelOption(const GasSettings& gas) {
    if (!gas.realGas())
        return QString();
    return windowTr("real gas, %1").arg(windowTr(fuelRow(gas.fuel).title));
}

QString gasSettingsHtml(const Engine& engine, const GasSettings& gas, UnitSystem units) {
    if (!gas.realGas())
        return QString();
    QStringList parts{windowTr(fuelRow(gas.fuel).title).toHtmlEscaped()};
    // Settings that takesGasInput says this engine does not read are left out of the line.
    for (const GasInput& input : gasInputs()) {
        if (!takesGasInput(engine, input))
            continue;
        const InputField& f = input.field;
        QString value = inputTextInUnits(f, settingInUse(gas, input), units, 6);
        const QString unit = captionUnit(f.caption, f.quantity, units);
        // A caption with no unit in these units leaves the value alone, with no trailing space.
        if (!unit.isEmpty())
            value += QLatin1Char(' ') + unit;
        parts << symbolHtml(f.caption) + QLatin1Char(' ') + value.toHtmlEscaped();
    }
    // Only the template is escaped here, because each part was escaped on its own and the symbols'
    // markup in the parts must survive.
    return windowTr("Real gas: %1").toHtmlEscaped().arg(parts.join(QStringLiteral(", ")));
}
