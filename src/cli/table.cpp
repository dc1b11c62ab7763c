#include "cli/table.h"

#include "cli/stationcolumns.h"
#include "outputs/numbertext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int width = 14; // characters of a text column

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
    if (o.stations)
        csv.setExtraColumns(stationColumnNames(*o.engine));
}

void RunTable::computeStations(const CalcState& s) {
    if (o.stations)
        stations = stationEntropies(*o.engine, s);
}

void RunTable::setSolution(const QString& status, int evaluations) {
    solutionStatus = status;
    solutionEvaluations = evaluations;
}

void RunTable::begin() {
    if (o.format == Format::csv) {
        std::string line;
        csv.appendHeader(line);
        line.pop_back(); // the record's end is the writer's
        out << line;
        if (!solutionStatus.isEmpty())
            out << ",solution,evaluations";
        out.endRecord();
    } else if (o.format == Format::text && !o.sweeps.isEmpty()) {
        for (const InputField& f : o.engine->inputs)
            out << pad(columnName(f.stem, f.caption));
        for (const ResultField* r : results)
            out << pad(columnName(r->stem, r->caption));
        if (o.stations)
            for (const QString& name : stationColumnNames(*o.engine))
                out << pad(name);
        out << pad(QStringLiteral("status"));
        out.endRecord();
    }
}

void RunTable::row(const CalcState& s, const QList<double>& inputs, const RunOutcome& outcome) {
    computeStations(s);
    switch (o.format) {
    case Format::csv:
        values.resize(results.size());
        for (int r = 0; r < results.size(); ++r)
            values[r] = s.*(results[r]->value);
        line.clear();
        csv.appendRow(line, inputs, values.constData(), pointStatus(outcome.findings),
                      outcome.messages, stationColumnValues(stations));
        line.pop_back();
        out << line;
        if (!solutionStatus.isEmpty())
            out << ',' << csvCell(solutionStatus) << ',' << std::to_string(solutionEvaluations);
        out.endRecord();
        break;
    case Format::json:
        json(s, inputs, outcome);
        break;
    case Format::text:
        if (o.sweeps.isEmpty())
            textBlock(s, inputs);
        else
            textRow(s, inputs, pointStatus(outcome.findings));
        break;
    }
}

void RunTable::textRow(const CalcState& s, const QList<double>& inputs, PointStatus status) {
    for (const double v : inputs)
        out << pad(numberText(v));
    for (const ResultField* r : results)
        out << pad(resultText(s.*(r->value), r->format, r->precision, 0));
    const QVector<double> stationValues = stationColumnValues(stations);
    for (int i = 0; i < stationValues.size(); ++i)
        out << pad(stationValueText(stationValues[i], i % 3));
    out << pad(QLatin1String(statusName(status)));
    out.endRecord();
}

void RunTable::textBlock(const CalcState& s, const QList<double>& inputs) {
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
        line(QLatin1String(f.stem), numberText(inputs.value(int(i))), unitOfCaption(f.caption));
    }
    out.endRecord();
    line(QStringLiteral("result"), QStringLiteral("value"), QStringLiteral("unit"));
    for (const ResultField* r : results)
        line(QLatin1String(r->stem), resultText(s.*(r->value), r->format, r->precision, 0),
             unitOfCaption(r->caption));
    if (o.stations) {
        out.endRecord();
        writeStationsBlock(out, stations);
    }
}

void RunTable::json(const CalcState& s, const QList<double>& inputs, const RunOutcome& outcome) {
    const QStringList& messages = outcome.messages;
    const auto value = [this](double v) {
        if (std::isfinite(v))
            out.number(v);
        else
            out << "null";
    };
    out << "{\"engine\":" << jsonString(QLatin1String(o.engine->engineType)) << ",\"inputs\":{";
    for (std::size_t i = 0; i < o.engine->inputs.size(); ++i) {
        out << (i ? "," : "") << jsonString(QLatin1String(o.engine->inputs[i].stem)) << ':';
        value(inputs.value(int(i)));
    }
    out << "},\"results\":{";
    for (int i = 0; i < results.size(); ++i) {
        out << (i ? "," : "") << jsonString(QLatin1String(results[i]->stem)) << ':';
        value(s.*(results[i]->value));
    }
    out << "},\"units\":{";
    bool first = true;
    for (const InputField& f : o.engine->inputs) {
        out << (first ? "" : ",") << jsonString(QLatin1String(f.stem)) << ':'
            << jsonString(unitOfCaption(f.caption));
        first = false;
    }
    for (const ResultField* r : results)
        out << ',' << jsonString(QLatin1String(r->stem)) << ':'
            << jsonString(unitOfCaption(r->caption));
    out << "},\"flags\":{\"subsonicInlet\":" << (o.flags.subsonicInlet ? "true" : "false")
        << ",\"convergingNozzle\":" << (o.flags.convergingNozzle ? "true" : "false")
        << "},\"messages\":[";
    for (int i = 0; i < messages.size(); ++i)
        out << (i ? "," : "") << jsonString(messages[i]);
    out << "],\"status\":" << jsonString(QLatin1String(statusName(pointStatus(outcome.findings))))
        << ",\"findings\":[";
    for (int i = 0; i < outcome.findings.size(); ++i) {
        const Finding& f = outcome.findings[i];
        out << (i ? "," : "")
            << "{\"severity\":" << jsonString(QLatin1String(severityName(f.severity)))
            << ",\"where\":" << jsonString(QLatin1String(f.where))
            << ",\"message\":" << jsonString(f.message()) << '}';
    }
    out << ']';
    if (o.stations)
        writeStationsJson(out, stations);
    if (!solutionStatus.isEmpty())
        out << ",\"solution\":{\"status\":" << jsonString(solutionStatus)
            << ",\"evaluations\":" << std::to_string(solutionEvaluations) << "}";
    out << '}';
    out.endRecord();
}

void listInputs(const Engine& engine, Writer& out) {
    const QString type = QLatin1String(engine.engineType);
    out << "inputs of " << type << " (NAME=VALUE; the default is used where none is given)";
    out.endRecord();
    out << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(QStringLiteral("name"), -9)
               .arg(QStringLiteral("default"), -8)
               .arg(QStringLiteral("unit"), -6)
               .arg(QStringLiteral("accepted range"), -18)
               .arg(QStringLiteral("meaning"));
    out.endRecord();
    for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
        const InputField& f = engine.inputs[i];
        const InputRange& range = f.range;
        QString accepted = QStringLiteral("%1 to %2").arg(range.low).arg(range.high);
        if (std::isinf(range.low))
            accepted = QStringLiteral("up to %1").arg(range.high);
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(QLatin1String(f.stem), -9)
                   .arg(QLatin1String(f.defaultText), -8)
                   .arg(unitOfCaption(f.caption), -6)
                   .arg(accepted, -18)
                   .arg(QLatin1String(f.tooltip));
        out.endRecord();
    }
}
