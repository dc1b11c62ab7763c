/*
 * Turns a CalcState into plain-text report blocks. reportText picks the engine's own line table,
 * or the table of common lines when there is no engine, and hands it to writeReport. writeReport
 * walks the lines in order, indenting items, adding the engine name to headings and writing each
 * value in SI or converted units. findingsReport and gasModelReport build the optional blocks that
 * follow the report; each is empty when it has nothing to add and otherwise ends with the closing
 * line's text.
 */
#include "outputs/report.h"

#include "cycle/gasinputs.h"
#include "cycle/registry.h"
#include "cycle/reportlines.h"

#include <QLocale>
#include <QTextStream>

namespace {

using namespace reportline;

// The report before any Run: the lines that every engine has.
constexpr ReportLine noEngineReport[] = {
    heading,
    blank,
    inputTitle,
    altitude,
    speed,
    airFlow,
    compressorRatio,
    compressorEfficiency,
    chamberTemperature,
    chamberRecovery,
    combustionEfficiency,
    turbineEfficiency,
    mechanicalEfficiency,
    blank,
    resultTitle,
    flightVelocity,
    ambientPressure,
    ambientTemperature,
    inletRecovery,
    inletPressure,
    inletTemperature,
    compressorPressure,
    compressorTemperature,
    excessAir,
    chamberPressure,
    blank,
    closing,
};

// The indent written before every Item line of the report and before every line of the findings
// and gas-model blocks.
constexpr const char* itemIndent = "         ";

// Numbers in a text stream's default form in the C locale: six significant
// digits, trailing zeros dropped, exponent form from 1e6 up and below 1e-4.
QString writeReport(const CalcState& state, const QString& engineType, Rows<ReportLine> lines,
                    UnitSystem units) {
    QString text;
    QTextStream out(&text);
    out.setLocale(QLocale::c());
    // A newline is written before a line rather than after it, so that a More line goes on with
    // the previous line's text; lineOpen records that a line has been started and still needs
    // ending.
    bool lineOpen = false;
    for (const ReportLine& line : lines) {
        if (line.form != ReportLine::More && lineOpen)
            out << '\n';
        if (line.form == ReportLine::Item)
            out << itemIndent;
        out << line.text;
        if (line.form == ReportLine::Heading)
            out << engineType << " ***";
        // In SI the stored value is written with the line's own unit text. Otherwise the value is
        // converted, and labelled with its quantity's unit name, or with the line's unit when it
        // has no quantity.
        if (line.value && units == UnitSystem::si) {
            out << state.*(line.value) << line.unit;
        } else if (line.value) {
            out << toUnits(line.quantity, units, state.*(line.value));
            if (line.quantity != Quantity::none)
                out << ' ' << unitText(line.quantity, units);
            else
                out << line.unit;
        }
        lineOpen = true;
    }
    // Ends the last line; an empty table writes nothing and gives empty text.
    if (lineOpen)
        out << '\n';
    out.flush();
    return text;
}

} // namespace

QString reportText(const CalcState& state, const QString& engineType, UnitSystem units) {
    // When no engine matches the type, the common lines are written, still headed with the name as
    // given.
    const Engine* engine = engineOfType(engineType);
    return writeReport(state, engineType,
                       engine ? engine->report : Rows<ReportLine>(noEngineReport), units);
}

QString reportText(const CalcState& state, const Engine* engine, UnitSystem units) {
    // This form takes the heading's name from the engine itself; a null engine gets an empty name.
    return engine ? writeReport(state, QLatin1String(engine->engineType), engine->report, units)
                  : writeReport(state, QString(), noEngineReport, units);
}

QString findingsReport(const Findings& findings, UnitSystem units) {
    if (findings.isEmpty())
        return QString();
    // The leading newline sets the block apart from the report's last line.
    QString text = QLatin1String("\n*** Findings of the physical check ***\n");
    for (const Finding& f : findings)
        text += QLatin1String(itemIndent) + findingLine(f, units) + QLatin1Char('\n');
    return text + QLatin1String(closing.text) + QLatin1Char('\n');
}

QString gasModelReport(const Engine& engine, const CalcState& state, const GasSettings& gas,
                       UnitSystem units) {
    if (!gas.realGas())
        return QString();
    QString text;
    QTextStream out(&text);
    out.setLocale(QLocale::c());
    out << "\n*** Gas model: real gas ***\n";
    out << itemIndent << "Fuel: " << fuelRow(gas.fuel).title << '\n';
    for (const GasInput& input : gasInputs()) {
        if (!takesGasInput(engine, input))
            continue;
        // The heating-value setting is described by a fixed text rather than by its field's
        // tooltip.
        const bool heating = input.setting == &GasSettings::LHV;
        out << itemIndent << input.field.stem << " = "
            << toUnits(input.field.quantity, units, settingInUse(gas, input));
        if (input.field.quantity != Quantity::none)
            out << ' ' << unitText(input.field.quantity, units);
        out << " (" << (heating ? "lower heating value of the fuel" : input.field.tooltip) << ")\n";
    }
    for (const ResultField* r : gasResults(engine))
        out << itemIndent << r->stem << " = " << state.*(r->value) << " (" << r->tooltip << ")\n";
    out << closing.text << '\n';
    out.flush();
    return text;
}
