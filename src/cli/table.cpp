/*
 * Writes each command-line run in the format the options choose, and lists an engine's inputs. A
 * RunTable is built once: its constructor fixes the result columns, which are the CSV table's own
 * plus, in the real-gas model, the gas results, and the extra CSV column names. setSolution, if
 * used, comes before begin, which writes the CSV header or, for a text sweep, the heading line.
 * row is then called once per point; it first reads the state into values and stations, which the
 * CSV, JSON and text writers share. writeFlagsJson and writeFindingsJson write keys with a leading
 * comma, so an earlier key must already be written.
 */
#include "cli/table.h"

#include "cli/stationcolumns.h"
#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "outputs/numbertext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int width = 14; // characters of a text column

// Right-aligns a cell in a column of width characters. The gap is counted in QString characters,
// not UTF-8 bytes, so units such as "°R" still line up. At least one space is always added, so an
// overlong cell stays apart from the one before. Example: "12.5" gets 10 spaces.
std::string pad(const QString& cell) {
    std::string text = cell.toStdString();
    const int shown = cell.size(); // characters, not bytes
    return text.insert(0, std::string(std::max(1, width - shown), ' '));
}

} // namespace

RunTable::RunTable(const Options& o, Writer& out)
    : o(o)
    , out(out)
    , csv(*o.engine)
    , results(csv.results()) {
    csv.setUnits(o.units);
    // The real-gas model's results follow the engine's own; in CSV they go
    // before the stations among the further columns.
    QStringList extra;
    // The gas results are appended after the CSV table's own results. row's
    // values.mid(csv.results().size()) therefore picks exactly these, in the same order as their
    // names here, and the station names follow them as the station values do in row.
    if (o.flags.gas.realGas())
        for (const ResultField* r : gasResults(*o.engine)) {
            results << r;
            extra << columnName(r->stem, r->caption, r->quantity, o.units);
        }
    if (o.stations)
        extra << stationColumnNames(*o.engine, o.units, o.flags.gas.realGas());
    csv.setExtraColumns(extra);
}

// The state is in SI; each result is read through its member pointer and converted to the run's
// units. stations is recomputed only with --stations.
void RunTable::readRow(const CalcState& s) {
    if (o.stations)
        stations = stationEntropies(*o.engine, s, o.flags.gas);
    values.resize(results.size());
    for (int r = 0; r < results.size(); ++r)
        values[r] = toUnits(results[r]->quantity, o.units, s.*(results[r]->value));
}

void RunTable::setSolution(const QString& status, int evaluations) {
    solutionStatus = status;
    solutionEvaluations = evaluations;
}

void RunTable::begin() {
    if (o.format == Format::csv) {
        std::string line;
        csv.appendHeader(line);
        // The solution columns must go on the same record, so the header's own line end is removed
        // before they are added.
        line.pop_back(); // the record's end is the writer's
        out << line;
        if (!solutionStatus.isEmpty())
            out << ",solution,evaluations";
        out.endRecord();
    } else if (o.format == Format::text && !o.sweeps.isEmpty()) {
        // The heading order must match textRow: inputs, results, station columns, then status.
        for (const InputField& f : o.engine->inputs)
            out << pad(columnName(f.stem, f.caption, f.quantity, o.units));
        for (const ResultField* r : results)
            out << pad(columnName(r->stem, r->caption, r->quantity, o.units));
        if (o.stations)
            for (const QString& name :
                 stationColumnNames(*o.engine, o.units, o.flags.gas.realGas()))
                out << pad(name);
        out << pad(QStringLiteral("status"));
        out.endRecord();
    }
}

void RunTable::row(const CalcState& s, const QList<double>& inputs, const RunOutcome& outcome) {
    readRow(s);
    switch (o.format) {
    case Format::csv: {
        line.clear();
        // These are the values past the CSV table's own results, which are the gas results.
        // Example: with 20 table results and 3 gas results, mid(20) gives the 3 gas values, and
        // the station values are appended after them.
        QVector<double> extra = values.mid(csv.results().size());
        extra << stationColumnValues(stations, o.units, o.flags.gas.realGas());
        csv.appendRow(line, inputs, values.constData(), pointStatus(outcome.findings),
                      outcome.messages, extra);
        line.pop_back();
        out << line;
        if (!solutionStatus.isEmpty())
            out << ',' << csvCell(solutionStatus) << ',' << std::to_string(solutionEvaluations);
        out.endRecord();
        break;
    }
    case Format::json:
        json(inputs, outcome);
        break;
    case Format::text:
        // A single run is shown as a block of name, value and unit lines; a sweep gets one aligned
        // row per point.
        if (o.sweeps.isEmpty())
            textBlock(inputs);
        else
            textRow(inputs, pointStatus(outcome.findings));
        break;
    }
}

// The result's precision is converted along with its value, so text in US units keeps a comparable
// resolution.
QString RunTable::shown(int r) const {
    const ResultField& f = *results[r];
    return resultText(values[r], f.format,
                      precisionInUnits(f.quantity, o.units, f.format, f.precision), 0);
}

void RunTable::textRow(const QList<double>& inputs, PointStatus status) {
    for (const double v : inputs)
        out << pad(numberText(v));
    for (int r = 0; r < results.size(); ++r)
        out << pad(shown(r));
    const bool realGas = o.flags.gas.realGas();
    const QVector<double> stationValues = stationColumnValues(stations, o.units, realGas);
    const int columns = stationColumnCount(realGas);
    // i % columns is the column's place within its station, which picks that column's format.
    // Example: with 3 columns per station, index 4 gives 1, the second station's T.
    for (int i = 0; i < stationValues.size(); ++i)
        out << pad(stationValueText(stationValues[i], i % columns, o.units));
    out << pad(QLatin1String(statusName(status)));
    out.endRecord();
}

// The block is the engine type, a blank line, the input table, a blank line, the result table and,
// with --stations, the station table. inputs.value gives 0 for an index past the list's end.
void RunTable::textBlock(const QList<double>& inputs) {
    const auto line = [this](const QString& name, const QString& value, const QString& unit) {
        out << name.leftJustified(10) << ' ' << value.rightJustified(width) << "  " << unit;
        out.endRecord();
    };
    out << QLatin1String(o.engine->engineType);
    out.endRecord();
    out.endRecord();
    line(QStringLiteral("input"), QStringLiteral("value"), QStringLiteral("unit"));
    for (std::size_t i = 0; i < o.engine->inputs.size(); ++i) {
        const InputField& f = o.engine->inputs[i];
        line(QLatin1String(f.stem), numberText(inputs.value(int(i))),
             captionUnit(f.caption, f.quantity, o.units));
    }
    out.endRecord();
    line(QStringLiteral("result"), QStringLiteral("value"), QStringLiteral("unit"));
    for (int r = 0; r < results.size(); ++r)
        line(QLatin1String(results[r]->stem), shown(r),
             captionUnit(results[r]->caption, results[r]->quantity, o.units));
    if (o.stations) {
        out.endRecord();
        writeStationsBlock(out, stations, o.units, o.flags.gas.realGas());
    }
}

// One JSON object per record, with keys in this order: engine, inputs, results, units, flags,
// messages, status and findings, stations, solution. Numbers that are not finite are written as
// null by jsonNumber.
void RunTable::json(const QList<double>& inputs, const RunOutcome& outcome) {
    const QStringList& messages = outcome.messages;
    const auto value = [this](double v) { out.jsonNumber(v); };
    out << "{\"engine\":" << jsonString(QLatin1String(o.engine->engineType)) << ",\"inputs\":{";
    for (std::size_t i = 0; i < o.engine->inputs.size(); ++i) {
        out << (i ? "," : "") << jsonString(QLatin1String(o.engine->inputs[i].stem)) << ':';
        value(inputs.value(int(i)));
    }
    out << "},\"results\":{";
    for (int i = 0; i < results.size(); ++i) {
        out << (i ? "," : "") << jsonString(QLatin1String(results[i]->stem)) << ':';
        value(values[i]);
    }
    out << "},\"units\":{";
    bool first = true;
    for (const InputField& f : o.engine->inputs) {
        out << (first ? "" : ",") << jsonString(QLatin1String(f.stem)) << ':'
            << jsonString(captionUnit(f.caption, f.quantity, o.units));
        first = false;
    }
    for (const ResultField* r : results)
        out << ',' << jsonString(QLatin1String(r->stem)) << ':'
            << jsonString(captionUnit(r->caption, r->quantity, o.units));
    out << '}';
    writeFlagsJson(out, *o.engine, o.flags, o.units);
    out << ",\"messages\":[";
    for (int i = 0; i < messages.size(); ++i)
        out << (i ? "," : "") << jsonString(messages[i]);
    out << ']';
    writeFindingsJson(out, outcome.findings, o.units);
    if (o.stations)
        writeStationsJson(out, stations, o.units, o.flags.gas.realGas());
    if (!solutionStatus.isEmpty())
        out << ",\"solution\":{\"status\":" << jsonString(solutionStatus)
            << ",\"evaluations\":" << std::to_string(solutionEvaluations) << "}";
    out << '}';
    out.endRecord();
}

// The gas object appears only in the real-gas model and holds only the settings takesGasInput
// admits for this engine. Each setting is converted from the state's SI value into the requested
// units.
void writeFlagsJson(Writer& out, const Engine& engine, const EngineFlags& flags, UnitSystem units) {
    out << ",\"flags\":{\"subsonicInlet\":" << (flags.subsonicInlet ? "true" : "false")
        << ",\"convergingNozzle\":" << (flags.convergingNozzle ? "true" : "false");
    const GasSettings& gas = flags.gas;
    if (gas.realGas()) {
        out << ",\"gas\":{\"model\":" << jsonString(QLatin1String(gasModelName(gas.model)))
            << ",\"fuel\":" << jsonString(QLatin1String(fuelRow(gas.fuel).name));
        for (const GasInput& input : gasInputs())
            if (takesGasInput(engine, input)) {
                out << ',' << jsonString(QLatin1String(input.field.stem)) << ':';
                out.jsonNumber(toUnits(input.field.quantity, units, gas.*input.setting));
            }
        out << '}';
    }
    out << '}';
}

// status is the gravest finding as pointStatus judges it; with no findings it is whatever
// pointStatus gives for an empty list.
void writeFindingsJson(Writer& out, const Findings& findings, UnitSystem units) {
    out << ",\"status\":" << jsonString(QLatin1String(statusName(pointStatus(findings))))
        << ",\"findings\":[";
    for (int i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        out << (i ? "," : "")
            << "{\"severity\":" << jsonString(QLatin1String(severityName(f.severity)))
            << ",\"where\":" << jsonString(QLatin1String(f.where))
            << ",\"message\":" << jsonString(f.message(units)) << '}';
    }
    out << ']';
}

void listInputs(const Engine& engine, Writer& out, UnitSystem units) {
    const QString type = QLatin1String(engine.engineType);
    out << "inputs of " << type << " (NAME=VALUE; the default is used where none is given)";
    out.endRecord();
    // A negative field width in QString::arg left-justifies, so the heading and every input line
    // share the same column starts.
    out << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(QStringLiteral("name"), -9)
               .arg(QStringLiteral("default"), -8)
               .arg(QStringLiteral("unit"), -6)
               .arg(QStringLiteral("accepted range"), -18)
               .arg(QStringLiteral("meaning"));
    out.endRecord();
    for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
        const InputField& f = engine.inputs[i];
        const InputRange range = rangeInUnits(f.range, f.quantity, units);
        const QString low = rangeBoundText(range.low, units);
        const QString high = rangeBoundText(range.high, units);
        QString accepted = QStringLiteral("%1 to %2").arg(low, high);
        // An unbounded low end reads as "up to", e.g. "up to 5" instead of "-inf to 5".
        if (std::isinf(range.low))
            accepted = QStringLiteral("up to %1").arg(high);
        // In SI, or for a unitless input, the default is shown exactly as typed. Otherwise it is
        // parsed, converted and formatted again in the chosen units.
        const bool asTyped = units == UnitSystem::si || f.quantity == Quantity::none;
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(QLatin1String(f.stem), -9)
                   .arg(asTyped ? QLatin1String(f.defaultText)
                                : inputText(toUnits(f.quantity, units,
                                                    inputNumber(QLatin1String(f.defaultText)))),
                        -8)
                   .arg(captionUnit(f.caption, f.quantity, units), -6)
                   .arg(accepted, -18)
                   .arg(QLatin1String(f.tooltip));
        out.endRecord();
    }
}
