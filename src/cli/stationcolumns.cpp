/*
 * Lays out the temperature-entropy stations as columns for every output format. Each station has a
 * fixed sequence of columns, the order of Column: p, T and s, then, with the real-gas model, cp,
 * k, the fuel-air ratio and stationSpeciesCount mole fractions. stationColumnCount,
 * stationColumnNames and stationColumnValues all follow that sequence station after station, so a
 * name and a value at the same flat index belong together. writeStationsJson and
 * writeStationsBlock write the same values as a JSON array or as an aligned text table. Each
 * station names the station it comes from through its `from` index.
 */
#include "cli/stationcolumns.h"

#include "outputs/numbertext.h"

#include <algorithm>
#include <cmath>

namespace {

const char* streamName(TsStation::Stream stream) {
    return stream == TsStation::Stream::bypass ? "bypass" : "core";
}

// A station's columns: p, T and s, then those of the real-gas model: cp, k,
// fuel-air ratio and the mole fractions.
enum Column { pColumn, TColumn, sColumn, cpColumn, kColumn, fuelAirColumn, speciesColumn };
// Equal to 3: the columns every gas model has. cpColumn is the first of the real-gas columns.
constexpr int ownColumns = cpColumn;

Quantity columnQuantity(int column) {
    switch (column) {
    case pColumn:
        return Quantity::pressure;
    case TColumn:
        return Quantity::temperature;
    case sColumn:
    case cpColumn: // J/(kg K), as an entropy
        return Quantity::specificEntropy;
    default:
        return Quantity::none;
    }
}

// The value of a column in the system's units.
double columnValue(const StationEntropy& st, int column, UnitSystem units) {
    switch (column) {
    case pColumn:
        return toUnits(Quantity::pressure, units, st.p);
    case TColumn:
        return toUnits(Quantity::temperature, units, st.T);
    case sColumn:
        return toUnits(Quantity::specificEntropy, units, st.s);
    case cpColumn:
        return toUnits(Quantity::specificEntropy, units, st.cp);
    case kColumn:
        return st.k;
    case fuelAirColumn:
        return st.fuelAir;
    default:
        // Every column from speciesColumn on is a mole fraction, so column speciesColumn + i reads
        // moleFractions[i].
        return st.moleFractions[std::size_t(column - speciesColumn)];
    }
}

} // namespace

int stationColumnCount(bool realGas) {
    // For example, the textbook model gives 3 columns per station, and the real-gas model gives 6
    // plus stationSpeciesCount.
    return realGas ? speciesColumn + stationSpeciesCount : ownColumns;
}

QStringList stationColumnNames(const Engine& engine, UnitSystem units, bool realGas) {
    QStringList names;
    const QString p = unitText(Quantity::pressure, units),
                  T = unitText(Quantity::temperature, units),
                  s = unitText(Quantity::specificEntropy, units);
    for (const TsStation& row : engine.tsStations) {
        const QString name = QLatin1String(row.label);
        // The names follow the Column order exactly, which keeps them aligned with
        // stationColumnValues.
        names << QStringLiteral("%1 p (%2)").arg(name, p)
              << QStringLiteral("%1 T (%2)").arg(name, T)
              << QStringLiteral("%1 s (%2)").arg(name, s);
        if (!realGas)
            continue;
        names << QStringLiteral("%1 cp (%2)").arg(name, s) << name + QLatin1String(" k")
              << name + QLatin1String(" fuelAir");
        for (int i = 0; i < stationSpeciesCount; ++i)
            names << QStringLiteral("%1 x_%2").arg(name, QLatin1String(stationSpecies(i)));
    }
    return names;
}

QVector<double> stationColumnValues(const QVector<StationEntropy>& stations, UnitSystem units,
                                    bool realGas) {
    const int count = stationColumnCount(realGas);
    QVector<double> values;
    // The values are flat, station by station: the value of column c of station i is at index i *
    // count + c.
    values.reserve(count * stations.size());
    for (const StationEntropy& st : stations)
        for (int column = 0; column < count; ++column)
            values << columnValue(st, column, units);
    return values;
}

QString stationValueText(double value, int column, UnitSystem units) {
    const Quantity quantity = columnQuantity(column);
    // Pressure gets 0 decimals; T, s and cp get 2; k gets 4; the rest get 5. precisionInUnits then
    // takes this count together with the column's quantity and unit system.
    int decimals = 5; // fuel-air ratios and mole fractions
    if (column == pColumn)
        decimals = 0;
    else if (column < kColumn)
        decimals = 2;
    else if (column == kColumn)
        decimals = 4;
    return resultText(value, 'f', precisionInUnits(quantity, units, 'f', decimals), 0);
}

void writeStationsJson(Writer& out, const QVector<StationEntropy>& stations, UnitSystem units,
                       bool realGas) {
    out << ",\"stations\":[";
    for (int i = 0; i < stations.size(); ++i) {
        const StationEntropy& st = stations[i];
        out << (i ? "," : "") << "{\"name\":" << jsonString(QLatin1String(st.row->label))
            << ",\"stream\":\"" << streamName(st.row->stream) << "\",\"p\":";
        out.jsonNumber(columnValue(st, pColumn, units));
        out << ",\"T\":";
        out.jsonNumber(columnValue(st, TColumn, units));
        out << ",\"s\":";
        out.jsonNumber(columnValue(st, sColumn, units));
        if (realGas) {
            out << ",\"cp\":";
            out.jsonNumber(columnValue(st, cpColumn, units));
            out << ",\"k\":";
            out.jsonNumber(st.k);
            out << ",\"fuelAir\":";
            out.jsonNumber(st.fuelAir);
            out << ",\"moleFractions\":{";
            for (int s = 0; s < stationSpeciesCount; ++s) {
                out << (s ? "," : "") << jsonString(QLatin1String(stationSpecies(s))) << ':';
                out.jsonNumber(st.moleFractions[std::size_t(s)]);
            }
            out << '}';
        }
        out << ",\"from\":";
        // A negative `from` means the station follows no other and is written as null; otherwise
        // it is an index into `stations`.
        if (st.from >= 0)
            out << jsonString(QLatin1String(stations[st.from].row->label));
        else
            out << "null";
        out << '}';
    }
    out << ']';
}

void writeStationsBlock(Writer& out, const QVector<StationEntropy>& stations, UnitSystem units,
                        bool realGas) {
    // The gas's columns, between s and "from", in the real-gas model only.
    const auto unit = [units](const char* symbol, Quantity quantity) {
        return QStringLiteral("%1, %2").arg(QLatin1String(symbol), unitText(quantity, units));
    };
    // With the textbook model the heading stays empty, so the table has no gas columns at all.
    QStringList gasHeading;
    if (realGas) {
        gasHeading << unit("cp", Quantity::specificEntropy) << QStringLiteral("k")
                   << QStringLiteral("fuelAir");
        for (int s = 0; s < stationSpeciesCount; ++s)
            gasHeading << QStringLiteral("x_%1").arg(QLatin1String(stationSpecies(s)));
    }
    // A gas column is as wide as its heading needs, at least a value's 12.
    QVector<int> gasWidths;
    for (const QString& heading : gasHeading)
        gasWidths << std::max(12, int(heading.size()) + 2);
    const auto line = [&](const QString& name, const QString& stream, const QStringList& values,
                          const QStringList& gas, const QString& from) {
        // The first columns have fixed widths: name 12, stream 7, p 12, T 12 and s 14.
        out << name.leftJustified(12) << stream.leftJustified(7) << values[0].rightJustified(12)
            << values[1].rightJustified(12) << values[2].rightJustified(14);
        for (int g = 0; g < gas.size(); ++g)
            out << gas[g].rightJustified(gasWidths[g]);
        out << "  " << from;
        out.endRecord();
    };
    line(QStringLiteral("station"), QStringLiteral("stream"),
         {unit("p", Quantity::pressure), unit("T", Quantity::temperature),
          unit("s", Quantity::specificEntropy)},
         gasHeading, QStringLiteral("from"));
    const int count = stationColumnCount(realGas);
    for (const StationEntropy& st : stations) {
        QStringList values;
        for (int column = 0; column < count; ++column)
            values << stationValueText(columnValue(st, column, units), column, units);
        // The first three values go into the fixed p, T and s columns and the remainder into the
        // gas columns. With the textbook model the remainder is empty, matching the empty heading.
        line(QLatin1String(st.row->label), QLatin1String(streamName(st.row->stream)),
             values.mid(0, ownColumns), values.mid(ownColumns),
             st.from >= 0 ? QLatin1String(stations[st.from].row->label) : QString());
    }
}
