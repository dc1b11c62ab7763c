/*
 * Runs the engine away from its design point: an OffDesign is built from the design inputs in SI,
 * the --operate values overwrite its design operating point, and each point, single or swept over
 * H, Mp or Tg, is either matched directly or driven to a maximum rating. OperatingTable decides at
 * construction which operating values it shows and whether Tg is a result, writes its header in
 * begin, then one row or block per point in text, CSV or JSON. Range messages go to standard error
 * once each and findings per point in text format. After the table, output is flushed, the last
 * matched point may be saved as a report, and the exit status is chosen.
 */
#include "cli/operate.h"

#include "cli/table.h"
#include "cli/writer.h"
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/units.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"
#include "outputs/report.h"
#include "outputs/safefile.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Also the width of the design and operating columns of the text block.
constexpr int width = 14; // characters of a text column

std::string pad(const QString& cell) {
    std::string text = cell.toStdString();
    // Right-aligns a cell to the column width with at least one leading space: "1200" gets ten
    // spaces, while a 20-character cell gets one and pushes later columns right instead of
    // touching its neighbour.
    return text.insert(0, std::string(std::max(1, width - int(cell.size())), ' '));
}

// The operating point's H, Mp and Tg are the engine's inputs of the same
// names; the other values of --operate have no input field.
const InputField* operatingInput(const Engine& engine, int i) {
    // inputIndex gives a negative index where the engine has no input of that name, which becomes
    // a null pointer.
    const int input = inputIndex(engine, QLatin1String(operateNames()[std::size_t(i)].name));
    return input < 0 ? nullptr : &engine.inputs[std::size_t(input)];
}

const OperateName& operateName(int i) {
    return operateNames()[std::size_t(i)];
}

// "H (m)", "P (N)": a value of the operating point as headers name it.
QString operatingHeader(const Engine& engine, int i, UnitSystem units) {
    // Values backed by an input field use that field's column name; the others use the bare name,
    // with the unit in parentheses only when there is one.
    const OperateName& n = operateName(i);
    const InputField* f = operatingInput(engine, i);
    if (f)
        return columnName(f->stem, f->caption, f->quantity, units);
    const QString unit = unitText(n.quantity, units);
    return unit.isEmpty() ? QLatin1String(n.name)
                          : QStringLiteral("%1 (%2)").arg(QLatin1String(n.name), unit);
}

QString operatingUnit(const Engine& engine, int i, UnitSystem units) {
    const InputField* f = operatingInput(engine, i);
    return f ? captionUnit(f->caption, f->quantity, units)
             : unitText(operateName(i).quantity, units);
}

// How a maximum rating's limiter is named on the command line: as --limit.
QString limiterName(const QString& limiter) {
    // An internal limiter with no entry in limitNames is shown unchanged.
    for (const LimitName& l : limitNames())
        if (limiter == QLatin1String(l.limiter))
            return QLatin1String(l.name);
    return limiter;
}

// The operating points in the chosen format: an aligned text block with the
// design beside the operating point (or a row per point of a sweep), CSV rows
// with a header, or a JSON object per point and line.
class OperatingTable {
public:
    // The references are held for the table's whole life, so the options, engine and writer must
    // outlive it.
    OperatingTable(const Options& o, const OffDesign& engine, Writer& out)
        : o(o)
        , engine(engine)
        , out(out) {
        // H, Mp and Tg, then the other values given; Tg is a result where
        // another throttle or a rating sets the point.
        for (int i = 0; i < operatingValueCount; ++i)
            shownValues << i;
        // Values past H, Mp and Tg appear in operateNames order, not command-line order, and only
        // where --operate gives them.
        for (std::size_t i = operatingValueCount; i < operateNames().size(); ++i)
            for (const OperateValue& v : o.operate)
                if (v.value == int(i))
                    shownValues << int(i);
        // Setting any throttle other than Tg makes Tg an outcome of the match; a rated run does
        // the same.
        for (const OperateValue& v : o.operate)
            if (operateName(v.value).throttle && operateName(v.value).value != &OperatingPoint::Tg)
                tgIsResult = true;
        tgIsResult = tgIsResult || o.rated();
    }

    void begin() {
        // CSV always gets a header line; text gets a header only in a sweep, since a single point
        // is written as a block with its own headings, and JSON records need none.
        if (o.format == Format::csv) {
            std::string line;
            for (const int i : shownValues)
                line += csvCell(operatingHeader(engine.engine(), i, o.units)) + ',';
            for (const OperatingColumn& c : engine.columns())
                line += csvCell(columnName(c.stem, c.caption, c.quantity, o.units)) + ',';
            if (o.rated())
                line += "limiter,";
            out << line << "status,messages";
            out.endRecord();
        } else if (o.format == Format::text && !o.sweeps.isEmpty()) {
            for (const int i : shownValues)
                out << pad(operatingHeader(engine.engine(), i, o.units));
            for (const OperatingColumn& c : engine.columns())
                out << pad(columnName(c.stem, c.caption, c.quantity, o.units));
            if (o.rated())
                out << pad(QStringLiteral("limiter"));
            out << pad(QStringLiteral("status"));
            out.endRecord();
        }
    }

    void row(const OperatingPoint& p, const OperatingState& s, const QStringList& messages) {
        switch (o.format) {
        case Format::csv:
            csvRow(p, s, messages);
            break;
        case Format::json:
            json(p, s, messages);
            break;
        case Format::text:
            if (o.sweeps.isEmpty())
                textBlock(p, s);
            else
                textRow(p, s);
            break;
        }
    }

private:
    void csvRow(const OperatingPoint& p, const OperatingState& s, const QStringList& messages) {
        // The line buffer is reused for every row to avoid building a new string each time.
        line.clear();
        for (const int i : shownValues) {
            appendNumber(line, shownOperating(p, s, i));
            line += ',';
        }
        for (const OperatingColumn& c : engine.columns()) {
            // An unmatched point writes NaN in every result column.
            appendNumber(line, s.matched ? shown(c, s) : std::nan(""));
            line += ',';
        }
        if (o.rated())
            line += csvCell(limiterName(s.limiter)) + ',';
        // A point not matched has no state to check.
        if (s.matched)
            line += statusName(pointStatus(s.findings));
        line += ',';
        // All of the point's messages share one quoted cell, joined by "; ".
        line += csvCell(messages.join(QLatin1String("; ")));
        out << line;
        out.endRecord();
    }

    void value(double v) { out.jsonNumber(v); }

    // Writes one JSON object of the result columns, with flag columns as true or false and numbers
    // in the run's units.
    void results(const OperatingState& s) {
        out << '{';
        bool first = true;
        for (const OperatingColumn& c : engine.columns()) {
            out << (first ? "" : ",") << jsonString(QLatin1String(c.stem)) << ':';
            if (c.isFlag())
                out << (c.of(s) != 0 ? "true" : "false");
            else
                value(shown(c, s));
            first = false;
        }
        // Where each spool turns and each compressor and turbine runs on its
        // map: the maps' own values, a surge margin in %.
        out << ",\"spools\":{";
        const Rows<SpoolRow> spools = engine.spools();
        for (std::size_t i = 0; i < spools.size(); ++i) {
            out << (i ? "," : "") << jsonString(QLatin1String(spools[i].stem)) << ':';
            // A spool with no speed in the state is written as NaN.
            value(s.spoolSpeeds.value(int(i), std::nan("")));
        }
        out << "},\"components\":{";
        for (int i = 0; i < s.components.size(); ++i) {
            const ComponentOperation& c = s.components[i];
            // The index check keeps components beyond the list of maps from reading it; such
            // components count as not compressors and get no rline or surge margin.
            const bool compressor = i < engine.maps().size() &&
                                    engine.maps()[i].row.kind == MapComponentRow::compressor;
            out << (i ? "," : "") << jsonString(QLatin1String(c.stem)) << ":{\"speed\":";
            value(c.speed);
            if (compressor) {
                out << ",\"rline\":";
                value(c.coordinate);
            }
            out << ",\"flow\":";
            value(c.flow);
            out << ",\"pressureRatio\":";
            value(c.pressureRatio);
            out << ",\"efficiency\":";
            value(c.efficiency);
            if (compressor) {
                out << ",\"surgeMargin\":";
                // Surge margin is held as a fraction and written as a percentage, so 0.18 becomes
                // 18.
                value(100 * c.surgeMargin);
            }
            out << '}';
        }
        out << "}}";
    }

    void json(const OperatingPoint& p, const OperatingState& s, const QStringList& messages) {
        const Engine& e = engine.engine();
        out << "{\"engine\":" << jsonString(QLatin1String(e.engineType)) << ",\"inputs\":{";
        for (std::size_t i = 0; i < e.inputs.size(); ++i) {
            out << (i ? "," : "") << jsonString(QLatin1String(e.inputs[i].stem)) << ':';
            // Design inputs are written as given in the run's units, not the SI values that were
            // matched.
            value(o.inputs.value(int(i)));
        }
        out << "},\"operating\":{";
        for (const int i : shownValues) {
            out << (i ? "," : "") << jsonString(QLatin1String(operateName(i).name)) << ':';
            value(shownOperating(p, s, i));
        }
        out << "},\"design\":";
        results(engine.design());
        out << ",\"results\":";
        // An unmatched point has no results, so null is written and the design object alone
        // carries numbers.
        if (s.matched)
            results(s);
        else
            out << "null";
        if (o.rated()) {
            out << ",\"limiter\":";
            if (s.matched && !s.limiter.isEmpty())
                out << jsonString(limiterName(s.limiter));
            else
                out << "null";
        }
        out << ",\"units\":{";
        bool first = true;
        // Units are given once per key: inputs first, then operating values with no input field,
        // then result columns that are neither inputs nor shown operating values, so no key
        // repeats.
        for (const InputField& f : e.inputs) {
            out << (first ? "" : ",") << jsonString(QLatin1String(f.stem)) << ':'
                << jsonString(captionUnit(f.caption, f.quantity, o.units));
            first = false;
        }
        for (const int i : shownValues)
            if (!operatingInput(e, i))
                out << ',' << jsonString(QLatin1String(operateName(i).name)) << ':'
                    << jsonString(operatingUnit(e, i, o.units));
        for (const OperatingColumn& c : engine.columns())
            if (inputIndex(e, QLatin1String(c.stem)) < 0 && !showsValue(c.stem))
                out << ',' << jsonString(QLatin1String(c.stem)) << ':' << jsonString(unitOf(c));
        out << '}';
        writeFlagsJson(out, *o.engine, o.flags, o.units);
        out << ",\"messages\":[";
        for (int i = 0; i < messages.size(); ++i)
            out << (i ? "," : "") << jsonString(messages[i]);
        out << ']';
        if (s.matched)
            writeFindingsJson(out, s.findings, o.units);
        else
            out << ",\"status\":null,\"findings\":[]";
        out << '}';
        out.endRecord();
    }

    // A value in the run's units.
    double shown(const OperatingColumn& c, const OperatingState& s) const {
        return toUnits(c.quantity, o.units, c.of(s));
    }

    // A value of the operating point in the run's units: as set, or of the
    // state where the point's throttle is another (Tg under N, P, Ne or a
    // rating) or the value is the design's (the afterburner's NaN).
    double shownOperating(const OperatingPoint& p, const OperatingState& s, int i) const {
        const OperateName& n = operateName(i);
        double v = p.*n.value;
        if (!std::isfinite(v) || (n.value == &OperatingPoint::Tg && tgIsResult)) {
            if (!s.matched)
                v = std::nan("");
            else if (n.value == &OperatingPoint::Tg)
                v = s.cycle.Tg;
            else if (n.value == &OperatingPoint::N)
                v = s.spoolSpeeds.value(0, std::nan(""));
            else if (n.value == &OperatingPoint::P)
                v = s.cycle.P;
            else if (n.value == &OperatingPoint::Ne)
                v = s.cycle.Ne;
            else if (n.value == &OperatingPoint::Tf)
                v = s.cycle.Tf;
        }
        return toUnits(n.quantity, o.units, v);
    }

    // The same as text: as typed where set, rounded as a result where it
    // comes from the matched point.
    QString operatingText(const OperatingPoint& p, const OperatingState& s, int i) const {
        const OperateName& n = operateName(i);
        const double v = shownOperating(p, s, i);
        // A value the user set keeps numberText's form as typed; a value taken from the match is
        // rounded to the quantity's decimals in the run's units, and a missing one shows "-".
        if (std::isfinite(p.*n.value) && !(n.value == &OperatingPoint::Tg && tgIsResult))
            return numberText(v);
        if (!std::isfinite(v))
            return QStringLiteral("-");
        return resultText(v, 'f', precisionInUnits(n.quantity, o.units, 'f', n.decimals), 0);
    }

    // Whether a value of the operating point of that name is shown.
    bool showsValue(const char* name) const {
        // Lets the JSON units object skip a result column already named as an operating value.
        return std::any_of(shownValues.begin(), shownValues.end(),
                           [name](int i) { return qstrcmp(operateName(i).name, name) == 0; });
    }

    QString unitOf(const OperatingColumn& c) const {
        return captionUnit(c.caption, c.quantity, o.units);
    }

    QString cellText(const OperatingColumn& c, const OperatingState& s) const {
        if (c.isFlag())
            return c.of(s) != 0 ? QStringLiteral("yes") : QStringLiteral("no");
        return resultText(shown(c, s), c.format,
                          precisionInUnits(c.quantity, o.units, c.format, c.precision), 0);
    }

    // An unmatched point shows its operating values and then the reason where the result columns
    // would be.
    void textRow(const OperatingPoint& p, const OperatingState& s) {
        for (const int i : shownValues)
            out << pad(operatingText(p, s, i));
        if (s.matched) {
            for (const OperatingColumn& c : engine.columns())
                out << pad(cellText(c, s));
            if (o.rated())
                out << pad(s.limiter.isEmpty() ? QStringLiteral("-") : limiterName(s.limiter));
            out << pad(QLatin1String(statusName(pointStatus(s.findings))));
        } else
            out << "  not matched: " << s.reason;
        out.endRecord();
    }

    // Writes the engine heading, the design inputs, the operating values side by side with the
    // design's own, the limiter for a rating, then every result with its design value, operating
    // value and change.
    void textBlock(const OperatingPoint& p, const OperatingState& s) {
        const Engine& e = engine.engine();
        const auto line = [this](const QString& name, const QString& design,
                                 const QString& operating, const QString& change,
                                 const QString& unit) {
            out << name.leftJustified(13) << ' ' << design.rightJustified(width)
                << operating.rightJustified(width) << change.rightJustified(10) << "  " << unit;
            out.endRecord();
        };
        out << QLatin1String(e.engineType) << ", off-design";
        out.endRecord();
        out.endRecord();
        // A negative field width left-justifies, so "design input" fills 13 characters like the
        // names below it.
        out << QStringLiteral("%1 %2  %3")
                   .arg(QStringLiteral("design input"), -13)
                   .arg(QStringLiteral("value"), width)
                   .arg(QStringLiteral("unit"));
        out.endRecord();
        for (std::size_t i = 0; i < e.inputs.size(); ++i) {
            const InputField& f = e.inputs[i];
            out << QStringLiteral("%1 %2  %3")
                       .arg(QLatin1String(f.stem), -13)
                       .arg(numberText(o.inputs.value(int(i))), width)
                       .arg(captionUnit(f.caption, f.quantity, o.units));
            out.endRecord();
        }
        out.endRecord();
        // The design column reuses operatingText with the design point and the design state, so
        // derived values are rounded the same way on both sides.
        const OperatingPoint design = engine.designPoint();
        line(QStringLiteral("operating"), QStringLiteral("design"), QStringLiteral("operating"),
             QString(), QStringLiteral("unit"));
        for (const int i : shownValues)
            line(QLatin1String(operateName(i).name), operatingText(design, engine.design(), i),
                 operatingText(p, s, i), QString(), operatingUnit(e, i, o.units));
        if (o.rated())
            line(QStringLiteral("limiter"), QString(),
                 s.matched && !s.limiter.isEmpty() ? limiterName(s.limiter) : QStringLiteral("-"),
                 QString(), QString());
        out.endRecord();
        if (!s.matched) {
            out << "not matched: " << s.reason;
            out.endRecord();
            out.endRecord();
        }
        line(QStringLiteral("result"), QStringLiteral("design"), QStringLiteral("operating"),
             QStringLiteral("change %"), QStringLiteral("unit"));
        for (const OperatingColumn& c : engine.columns()) {
            const double d = c.of(engine.design()), v = c.of(s);
            // Change is (v - d) / |d| in percent: d = 200 and v = 210 give 5.00, d = -10 and v =
            // -12 give -20.00; it stays blank for flags, a zero design value or an unmatched
            // point.
            const QString change = !s.matched || c.isFlag() || d == 0
                                       ? QString()
                                       : QString::number(100 * (v - d) / std::abs(d), 'f', 2);
            line(QLatin1String(c.stem), cellText(c, engine.design()),
                 s.matched ? cellText(c, s) : QStringLiteral("-"), change, unitOf(c));
        }
    }

    const Options& o;
    const OffDesign& engine;
    Writer& out;
    // Buffer for one CSV record, reused by csvRow.
    std::string line;
    QVector<int> shownValues; // rows of operateNames()
    bool tgIsResult = false;
};

} // namespace

int runOperating(const Options& o, Writer& writer, std::FILE* err) {
    // Matched in SI; the values given and shown are in the run's units.
    const QList<double> designSi = inputsToSi(*o.engine, o.inputs, o.units);
    const OffDesign engine(*o.engine, designSi, o.flags, o.userMaps);
    const auto fromRunUnits = [&](int i, double v) {
        return fromUnits(operateName(i).quantity, o.units, v);
    };
    // Starts from the design's own operating point, so only the values given with --operate
    // change.
    OperatingPoint base = engine.designPoint();
    for (const OperateValue& v : o.operate)
        base.*operateName(v.value).value = fromRunUnits(v.value, v.number);

    // The inputs of each operating point: the design's, with its H, Mp and Tg.
    QList<double> inputs = designSi;
    // The design's range messages are computed once and lead every point's list.
    const QStringList designMessages = rangeMessagesOf(o, inputs);
    QSet<QString> reported; // each message once on standard error
    // Holds the last point run, which the report and the exit status read.
    OperatingState last;
    {
        OperatingTable table(o, engine, writer);
        table.begin();
        // swept: "H=3000 Tg=1200: " of a sweep's point, before its findings.
        const auto runPoint = [&](const OperatingPoint& p, const QString& swept) {
            // Each point writes its H, Mp and Tg into the SI inputs, so range messages are checked
            // for that point's own values.
            for (int i = 0; i < operatingValueCount; ++i)
                inputs[inputIndex(*o.engine, QLatin1String(operatingName(i)))] =
                    operatingValue(p, i);
            QStringList messages = designMessages;
            for (const QString& m : rangeMessages(*o.engine, inputs, o.units))
                if (!messages.contains(m))
                    messages << m;
            for (const QString& m : messages)
                if (!reported.contains(m)) {
                    reported.insert(m);
                    std::fprintf(err, "%s\n", qPrintable(m));
                }
            // A rating takes only H and Mp from the point and finds the rest within the limits;
            // otherwise the whole point is matched as given.
            last = o.rated() ? engine.maximumRating(p.H, p.Mp, o.limits) : engine.operate(p);
            if (o.strict)
                for (Finding& f : last.findings)
                    f.severity = Severity::error;
            if (o.format == Format::text)
                for (const Finding& f : last.findings)
                    std::fprintf(err, "%s%s\n", qPrintable(swept),
                                 qPrintable(findingLine(f, o.units)));
            // The reason joins the row's messages; standard error gets it only for a single point,
            // since each sweep row already shows it.
            if (!last.matched) {
                const QString reason = QStringLiteral("not matched: %1").arg(last.reason);
                messages << reason;
                if (o.sweeps.isEmpty())
                    std::fprintf(err, "%s\n", qPrintable(reason));
            }
            table.row(p, last, messages);
        };
        // A sweep's input is H, Mp or Tg: the operating value of that name.
        const auto operatingOf = [&](const Sweep& s) {
            // Finds which operating value the swept input names; 0 is returned when none matches.
            for (int i = 0; i < operatingValueCount; ++i)
                if (qstrcmp(o.engine->inputs[std::size_t(s.input)].stem, operatingName(i)) == 0)
                    return i;
            return 0;
        };
        const auto sweptText = [&](const Sweep& s, double value) {
            return QStringLiteral("%1=%2").arg(QLatin1String(operatingName(operatingOf(s))),
                                               numberText(value));
        };
        // Swept values are written into this one point in place, so an outer value holds through
        // all inner passes until the next outer step replaces it.
        OperatingPoint p = base;
        const Sweep single{0, 0, 0, 1};
        const Sweep& outer = o.sweeps.value(0, single);
        const Sweep& inner = o.sweeps.value(1, single);
        // A sweep stops at the first write that fails.
        for (qint64 i = 0; i < outer.points && !writer.failed(); ++i) {
            QString outerText;
            if (!o.sweeps.isEmpty()) {
                operatingValue(p, operatingOf(outer)) =
                    fromRunUnits(operatingOf(outer), outer.at(i));
                outerText = sweptText(outer, outer.at(i));
            }
            for (qint64 j = 0; j < inner.points && !writer.failed(); ++j) {
                QString swept = outerText;
                if (o.sweeps.size() > 1) {
                    operatingValue(p, operatingOf(inner)) =
                        fromRunUnits(operatingOf(inner), inner.at(j));
                    swept += QLatin1Char(' ') + sweptText(inner, inner.at(j));
                }
                // The prefix becomes, for example, "H=3000 Tg=1200: " before the point's findings,
                // and stays empty for a single point.
                runPoint(p, swept.isEmpty() ? swept : swept + QStringLiteral(": "));
            }
        }
    }
    writer.flush();
    if (writer.failed()) {
        std::fprintf(err, "pyrmox-cli: could not write to standard output: %s\n",
                     qPrintable(writer.errorString()));
        return 1;
    }
    if (!o.reportFile.isEmpty()) {
        // A report needs a matched point, so an unmatched last point exits with 3 even though the
        // table was written.
        if (!last.matched) {
            std::fprintf(err, "pyrmox-cli: no report: the operating point is not matched\n");
            return 3;
        }
        QString reason;
        if (!writeFileSafely(o.reportFile,
                             (reportText(last.cycle, o.engine, o.units) +
                              gasModelReport(*o.engine, last.cycle, o.flags.gas, o.units) +
                              findingsReport(last.findings, o.units))
                                 .toUtf8(),
                             &reason)) {
            std::fprintf(err, "pyrmox-cli: could not write the report %s: %s\n",
                         qPrintable(o.reportFile), qPrintable(reason));
            return 1;
        }
    }
    // A sweep exits with 0 whatever its points did; a single point gives 3 when unmatched, 4 on an
    // error finding and 0 otherwise.
    if (!o.sweeps.isEmpty())
        return 0;
    return !last.matched ? 3 : pointStatus(last.findings) == PointStatus::error ? 4 : 0;
}
