/*
 * Writes the --sensitivity table of the design point in the run's format. writeSensitivity
 * converts the typed inputs to SI, prints their range messages to err, computes a Sensitivity
 * table from them, and passes it to the text, CSV or JSON writer. The text and JSON writers walk
 * the table's inputs as rows and its results as columns. A row differenced on one side gets a star
 * and a note in text, and an entry in a "oneSided" object in JSON.
 */
#include "cli/sensitivitytable.h"

#include "cycle/inputs.h"
#include "cycle/run.h"
#include "cycle/units.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"
#include "outputs/sensitivity.h"

#include <algorithm>
#include <cmath>

namespace {

void writeText(const Sensitivity& table, UnitSystem units, Writer& out) {
    const QVector<const ResultField*>& results = table.results();
    QVector<QString> headers;
    // Every result column shares one width, that of the widest header plus 2, and never less than
    // 10. For example, a longest header of 7 characters gives 9, so the width stays 10.
    int width = 10; // characters of a column: its header's and at least 10
    for (const ResultField* r : results) {
        headers << columnName(r->stem, r->caption);
        width = std::max(width, int(headers.back().size()) + 2);
    }
    const auto cell = [&](const QString& text) { out << text.rightJustified(width); };
    out << QLatin1String(table.engine().engineType)
        << ": % change of each result for +1 % of each input";
    out.endRecord();
    out.endRecord();
    out << QStringLiteral("input").leftJustified(10);
    for (const QString& h : headers)
        cell(h);
    out.endRecord();
    const auto stem = [&table](int row) {
        return QString::fromLatin1(table.engine().inputs[std::size_t(table.inputs()[row])].stem);
    };
    // A row differenced on one side is marked, and said why below the table.
    for (int row = 0; row < table.inputs().size(); ++row) {
        // The star is appended before padding, so a marked row's name still fills 10 characters.
        out << (stem(row) + (table.oneSided(row) ? QStringLiteral("*") : QString()))
                   .leftJustified(10);
        for (int c = 0; c < results.size(); ++c) {
            const double v = table.percent(row, c);
            // A value that is not finite is shown as "-" instead of a number.
            cell(std::isfinite(v) ? resultText(v, 'f', 4, 0) : QStringLiteral("-"));
        }
        out.endRecord();
    }
    // Without one-sided rows the text ends at the table; otherwise a blank line follows, then one
    // "* " note per marked row.
    if (!table.anyOneSided())
        return;
    out.endRecord();
    for (int row = 0; row < table.inputs().size(); ++row)
        if (table.oneSided(row)) {
            out << "* " << table.oneSidedNote(row, stem(row), units);
            out.endRecord();
        }
}

void writeJson(const Sensitivity& table, Writer& out) {
    const Engine& engine = table.engine();
    // The object is written piece by piece, with a comma placed before every member except the
    // first.
    out << "{\"engine\":" << jsonString(QLatin1String(engine.engineType)) << ",\"sensitivity\":{";
    for (int row = 0; row < table.inputs().size(); ++row) {
        out << (row ? "," : "")
            << jsonString(QLatin1String(engine.inputs[std::size_t(table.inputs()[row])].stem))
            << ":{";
        for (int c = 0; c < table.results().size(); ++c) {
            out << (c ? "," : "") << jsonString(QLatin1String(table.results()[c]->stem)) << ':';
            out.jsonNumber(table.percent(row, c));
        }
        out << '}';
    }
    out << '}';
    // Only where a row is one-sided: a central table reads as it always has.
    if (table.anyOneSided()) {
        out << ",\"oneSided\":{";
        bool first = true;
        for (int row = 0; row < table.inputs().size(); ++row)
            if (table.oneSided(row)) {
                out << (first ? "" : ",")
                    << jsonString(
                           QLatin1String(engine.inputs[std::size_t(table.inputs()[row])].stem))
                    << ':'
                    << jsonString(QLatin1String(sensitivityDifferenceName(table.difference(row))));
                first = false;
            }
        out << '}';
    }
    out << '}';
    out.endRecord();
}

} // namespace

void writeSensitivity(const Options& o, Writer& out, std::FILE* err) {
    // The point's own messages, as a single run gives them. A % change is the
    // same in any units: the cycle runs in SI.
    const QList<double> si = inputsToSi(*o.engine, o.inputs, o.units);
    for (const QString& m : rangeMessagesOf(o, si))
        std::fprintf(err, "%s\n", qPrintable(m));
    Sensitivity table(*o.engine, si, o.flags);
    table.compute();
    switch (o.format) {
    case Format::text:
        writeText(table, o.units, out);
        break;
    case Format::csv: {
        std::string text = table.csv();
        // The table's CSV text ends its own last record; that character is dropped so that
        // endRecord ends the record instead.
        text.pop_back(); // the record's end is the writer's
        out << text;
        out.endRecord();
        break;
    }
    case Format::json:
        writeJson(table, out);
        break;
    }
}
