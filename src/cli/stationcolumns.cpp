#include "cli/stationcolumns.h"

#include "outputs/numbertext.h"

#include <cmath>

namespace {

const char* streamName(TsStation::Stream stream) {
    return stream == TsStation::Stream::bypass ? "bypass" : "core";
}

// The quantities of a station's p, T and s.
constexpr Quantity columnQuantity[] = {Quantity::pressure, Quantity::temperature,
                                       Quantity::specificEntropy};

} // namespace

QStringList stationColumnNames(const Engine& engine, UnitSystem units) {
    QStringList names;
    const QString p = unitText(Quantity::pressure, units),
                  T = unitText(Quantity::temperature, units),
                  s = unitText(Quantity::specificEntropy, units);
    for (const TsStation& row : engine.tsStations) {
        const QString name = QLatin1String(row.label);
        names << QStringLiteral("%1 p (%2)").arg(name, p)
              << QStringLiteral("%1 T (%2)").arg(name, T)
              << QStringLiteral("%1 s (%2)").arg(name, s);
    }
    return names;
}

QVector<double> stationColumnValues(const QVector<StationEntropy>& stations, UnitSystem units) {
    QVector<double> values;
    values.reserve(3 * stations.size());
    for (const StationEntropy& st : stations)
        values << toUnits(Quantity::pressure, units, st.p)
               << toUnits(Quantity::temperature, units, st.T)
               << toUnits(Quantity::specificEntropy, units, st.s);
    return values;
}

QString stationValueText(double value, int column, UnitSystem units) {
    const Quantity quantity = columnQuantity[column];
    return resultText(value, 'f', precisionInUnits(quantity, units, 'f', column == 0 ? 0 : 2), 0);
}

void writeStationsJson(Writer& out, const QVector<StationEntropy>& stations, UnitSystem units) {
    const auto value = [&out](double v) {
        if (std::isfinite(v))
            out.number(v);
        else
            out << "null";
    };
    out << ",\"stations\":[";
    for (int i = 0; i < stations.size(); ++i) {
        const StationEntropy& st = stations[i];
        out << (i ? "," : "") << "{\"name\":" << jsonString(QLatin1String(st.row->label))
            << ",\"stream\":\"" << streamName(st.row->stream) << "\",\"p\":";
        value(toUnits(Quantity::pressure, units, st.p));
        out << ",\"T\":";
        value(toUnits(Quantity::temperature, units, st.T));
        out << ",\"s\":";
        value(toUnits(Quantity::specificEntropy, units, st.s));
        out << ",\"from\":";
        if (st.from >= 0)
            out << jsonString(QLatin1String(stations[st.from].row->label));
        else
            out << "null";
        out << '}';
    }
    out << ']';
}

void writeStationsBlock(Writer& out, const QVector<StationEntropy>& stations, UnitSystem units) {
    const auto line = [&out](const QString& name, const QString& stream, const QString& p,
                             const QString& T, const QString& s, const QString& from) {
        out << name.leftJustified(12) << stream.leftJustified(7) << p.rightJustified(12)
            << T.rightJustified(12) << s.rightJustified(14) << "  " << from;
        out.endRecord();
    };
    const auto unit = [units](const char* symbol, Quantity quantity) {
        return QStringLiteral("%1, %2").arg(QLatin1String(symbol), unitText(quantity, units));
    };
    line(QStringLiteral("station"), QStringLiteral("stream"), unit("p", Quantity::pressure),
         unit("T", Quantity::temperature), unit("s", Quantity::specificEntropy),
         QStringLiteral("from"));
    for (const StationEntropy& st : stations) {
        const auto text = [&](int column, double si) {
            return stationValueText(toUnits(columnQuantity[column], units, si), column, units);
        };
        line(QLatin1String(st.row->label), QLatin1String(streamName(st.row->stream)), text(0, st.p),
             text(1, st.T), text(2, st.s),
             st.from >= 0 ? QLatin1String(stations[st.from].row->label) : QString());
    }
}
