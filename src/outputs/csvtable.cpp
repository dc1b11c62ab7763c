/*
 * Writes engine runs as CSV. The header names each input, each captioned result and any extra
 * column, with its unit in the chosen system, followed by status and messages. Each later line
 * holds one point in the same order. CsvTable keeps the engine's result columns and caches the
 * formatted cell of each input, so points that share input values format them only once.
 */
#include "outputs/csvtable.h"

#include "outputs/numbertext.h"

#include <cmath>

std::string csvCell(const QString& text) {
    // Only cells that hold a comma, a quote or a newline are quoted, with inner quotes doubled:
    // a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text.toStdString();
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + quoted.toStdString() + '"';
}

QString columnName(const char* stem, const char* caption, Quantity quantity, UnitSystem units) {
    const QString unit = captionUnit(caption, quantity, units);
    // A field without a unit is named by its stem alone; otherwise it is named as stem (unit).
    return unit.isEmpty() ? QLatin1String(stem)
                          : QStringLiteral("%1 (%2)").arg(QLatin1String(stem), unit);
}

QVector<const ResultField*> resultColumns(const Engine& engine) {
    QVector<const ResultField*> columns;
    for (const ResultField& r : engine.results)
        if (r.caption)
            columns << &r;
    return columns;
}

CsvTable::CsvTable(const Engine& engine)
    : engine(engine)
    , columns(resultColumns(engine)) {}

void CsvTable::appendHeader(std::string& out) const {
    for (const InputField& f : engine.inputs)
        out += csvCell(columnName(f.stem, f.caption, f.quantity, units)) + ',';
    for (const ResultField* r : columns)
        out += csvCell(columnName(r->stem, r->caption, r->quantity, units)) + ',';
    for (const QString& name : extraNames)
        out += csvCell(name) + ',';
    out += "status,messages\n";
}

void CsvTable::appendRow(std::string& out, const QList<double>& inputs, const double* results,
                         PointStatus status, const QStringList& messages,
                         const QVector<double>& extra) {
    inputCells.resize(std::size_t(inputs.size()));
    for (int i = 0; i < inputs.size(); ++i) {
        InputCell& cell = inputCells[std::size_t(i)];
        // The cached text is reused only for an equal value of the same sign. The sign test tells
        // 0 from -0, which compare equal, and the negated comparison makes NaN reformat every
        // time.
        if (cell.text.empty() || !(cell.value == inputs[i]) ||
            std::signbit(cell.value) != std::signbit(inputs[i])) {
            cell.value = inputs[i];
            cell.text.clear();
            appendNumber(cell.text, cell.value);
            cell.text += ',';
        }
        out += cell.text;
    }
    // results must hold one value per column, in the order that resultColumns gives.
    for (int r = 0; r < columns.size(); ++r) {
        appendNumber(out, results[r]);
        out += ',';
    }
    for (int e = 0; e < extraNames.size(); ++e) {
        // Missing extra values are written as NaN, so every row has one cell per extra name.
        appendNumber(out, extra.value(e, std::nan("")));
        out += ',';
    }
    out += statusName(status);
    out += ',';
    // All messages share one cell, joined with "; " and quoted if needed.
    out += csvCell(messages.join(QLatin1String("; ")));
    out += '\n';
}
