#include "cli/stationcolumns.h"

#include "outputs/numbertext.h"

#include <cmath>

namespace {

const char* streamName(TsStation::Stream stream) {
    return stream == TsStation::Stream::bypass ? "bypass" : "core";
}

} // namespace

QStringList stationColumnNames(const Engine& engine) {
    QStringList names;
    for (const TsStation& row : engine.tsStations) {
        const QString name = QLatin1String(row.label);
        names << name + QStringLiteral(" p (Pa)") << name + QStringLiteral(" T (K)")
              << name + QStringLiteral(" s (J/(kg K))");
    }
    return names;
}

QVector<double> stationColumnValues(const QVector<StationEntropy>& stations) {
    QVector<double> values;
    values.reserve(3 * stations.size());
    for (const StationEntropy& st : stations)
        values << st.p << st.T << st.s;
    return values;
}

QString stationValueText(double value, int column) {
    return resultText(value, 'f', column == 0 ? 0 : 2, 0);
}

void writeStationsJson(Writer& out, const QVector<StationEntropy>& stations) {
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
        value(st.p);
        out << ",\"T\":";
        value(st.T);
        out << ",\"s\":";
        value(st.s);
        out << ",\"from\":";
        if (st.from >= 0)
            out << jsonString(QLatin1String(stations[st.from].row->label));
        else
            out << "null";
        out << '}';
    }
    out << ']';
}

void writeStationsBlock(Writer& out, const QVector<StationEntropy>& stations) {
    const auto line = [&out](const QString& name, const QString& stream, const QString& p,
                             const QString& T, const QString& s, const QString& from) {
        out << name.leftJustified(12) << stream.leftJustified(7) << p.rightJustified(12)
            << T.rightJustified(12) << s.rightJustified(14) << "  " << from;
        out.endRecord();
    };
    line(QStringLiteral("station"), QStringLiteral("stream"), QStringLiteral("p, Pa"),
         QStringLiteral("T, K"), QStringLiteral("s, J/(kg K)"), QStringLiteral("from"));
    for (const StationEntropy& st : stations)
        line(QLatin1String(st.row->label), QLatin1String(streamName(st.row->stream)),
             stationValueText(st.p, 0), stationValueText(st.T, 1), stationValueText(st.s, 2),
             st.from >= 0 ? QLatin1String(stations[st.from].row->label) : QString());
}
