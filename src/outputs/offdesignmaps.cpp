/*
 * Computes and exports the off-design maps of a designed engine. compute first fills the envelope
 * (every altitude over every Mach step at one Tg), then the throttle line (Tg varied at one flight
 * condition). Each operation becomes a MapPoint whose outputs are NaN where the point is not
 * matched. The CSV writers stream the stored points through a local row builder that converts each
 * number into the header's units. Until compute has run, the envelope and throttle writers produce
 * only a header.
 */
#include "outputs/offdesignmaps.h"

#include "outputs/csvtable.h"
#include "outputs/numbertext.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

MapSpec defaultMapSpec(const OffDesign& engine, const OperatingPoint& at) {
    MapSpec spec;
    spec.altitudes = {0, 3000, 6000, 9000, 11000};
    // 19 Mach numbers from 0 to 0.9, in steps of 0.05.
    spec.mach = {0, 0.9, 19};
    spec.envelopeTg = at.Tg;
    spec.throttleAt = at;
    const double designTg = engine.designPoint().Tg;
    // From a round temperature near 65 % of the design's, in steps of 10 K or
    // so, up to the design's.
    spec.throttleTg = {std::round(0.65 * designTg / 10) * 10, designTg, 21};
    return spec;
}

OffDesignMaps::OffDesignMaps(std::shared_ptr<const OffDesign> engine, const MapSpec& spec)
    : designed(std::move(engine))
    , maps(spec) {}

namespace {

// Only the throttle line passes onMaps, so only those points carry component operations. Unmatched
// points get NaN outputs, which the CSV writes as "nan".
MapPoint mapPoint(const OffDesign& engine, const OperatingPoint& point, bool onMaps = false) {
    const OperatingState s = engine.operate(point);
    MapPoint p;
    p.point = point;
    p.matched = s.matched;
    p.reason = s.reason;
    p.status = pointStatus(s.findings);
    const double nan = std::nan("");
    p.P = s.matched ? s.cycle.P : nan;
    p.Cud = s.matched ? s.cycle.Cud : nan;
    p.pik = s.matched ? s.cycle.pik : nan;
    p.Gvc = s.matched ? s.Gvc : nan;
    if (onMaps && s.matched)
        p.components = s.components;
    return p;
}

} // namespace

bool OffDesignMaps::compute(const std::atomic<bool>& cancel, std::atomic<int>& done) {
    // Clearing first lets compute run again. The reserve sizes come from the spec, so push_back
    // never reallocates. If a run is cancelled, the vectors hold only the points finished so far,
    // and envelopeAt is valid only for those.
    envelopePoints.clear();
    throttlePoints.clear();
    envelopePoints.reserve(std::size_t(maps.altitudes.size() * maps.mach.steps));
    throttlePoints.reserve(std::size_t(maps.throttleTg.steps));
    for (const double H : maps.altitudes)
        for (int k = 0; k < maps.mach.steps; ++k) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            envelopePoints.push_back(mapPoint(*designed, {H, maps.mach.at(k), maps.envelopeTg}));
            // done only reports progress, so relaxed ordering is enough.
            done.fetch_add(1, std::memory_order_relaxed);
        }
    for (int k = 0; k < maps.throttleTg.steps; ++k) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        // Copied whole, so every field but Tg comes from the spec's throttle condition.
        OperatingPoint point = maps.throttleAt;
        point.Tg = maps.throttleTg.at(k);
        throttlePoints.push_back(mapPoint(*designed, point, true));
        done.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

namespace {

using Q = Quantity;

// Rows of numbers and a last text cell, written at once; the numbers in the
// units of the header.
class CsvText {
public:
    struct Column {
        const char* name;
        Quantity quantity;
    };
    // Writes the header row at once. A column with a unit reads "name (unit)", and the status and
    // messages columns close the row. The quantities are kept in column order for number().
    CsvText(std::initializer_list<Column> header, UnitSystem units)
        : units(units) {
        for (const Column& c : header) {
            const QString unit = unitText(c.quantity, units);
            text += csvCell(unit.isEmpty()
                                ? QLatin1String(c.name)
                                : QStringLiteral("%1 (%2)").arg(QLatin1String(c.name), unit));
            text += ',';
            quantities.push_back(c.quantity);
        }
        text += "status,messages\n";
    }
    void number(double v) {
        // The first cell of an operating line's row is its name.
        appendNumber(text, toUnits(quantities[column++ % quantities.size()], units, v));
        text += ',';
    }
    void cell(const QString& s) {
        text += csvCell(s);
        text += ',';
        ++column;
    }
    // The status of a matched point, then the last cell.
    void end(bool matched, PointStatus status, const QString& last) {
        // An unmatched point leaves the status cell empty, but the comma is still written so the
        // columns stay aligned.
        if (matched)
            text += statusName(status);
        text += ',';
        text += csvCell(last);
        text += '\n';
        column = 0;
    }
    bool writeTo(QIODevice& out) const {
        // Returns true only if the device takes every byte in this single write.
        return out.write(text.data(), qint64(text.size())) == qint64(text.size());
    }

private:
    UnitSystem units;
    std::vector<Quantity> quantities;
    std::size_t column = 0;
    std::string text;
};

// The points of a line of the envelope or of the throttle line.
bool writePoints(const std::vector<MapPoint>& points, QIODevice& out, UnitSystem units) {
    // The order of number() calls in the loop below must follow these columns.
    CsvText csv({{"H", Q::length},
                 {"Mp", Q::none},
                 {"Tg", Q::temperature},
                 {"P", Q::force},
                 {"Cud", Q::specificFuelConsumption}},
                units);
    for (const MapPoint& p : points) {
        csv.number(p.point.H);
        csv.number(p.point.Mp);
        csv.number(p.point.Tg);
        csv.number(p.P);
        csv.number(p.Cud);
        csv.end(p.matched, p.status, p.reason);
    }
    return csv.writeTo(out);
}

} // namespace

bool OffDesignMaps::writeEnvelopeCsv(QIODevice& out, UnitSystem units) const {
    return writePoints(envelopePoints, out, units);
}

bool OffDesignMaps::writeThrottleCsv(QIODevice& out, UnitSystem units) const {
    return writePoints(throttlePoints, out, units);
}

// The design point first, then the throttle line.
bool OffDesignMaps::writeOperatingLineCsv(QIODevice& out, UnitSystem units) const {
    CsvText csv({{"point", Q::none},
                 {"H", Q::length},
                 {"Mp", Q::none},
                 {"Tg", Q::temperature},
                 {"Gvc", Q::massFlow},
                 {"pik", Q::none}},
                units);
    // The design row comes from the engine itself rather than from compute, so it is written even
    // when no throttle points exist.
    const OperatingState& design = designed->design();
    const OperatingPoint at = designed->designPoint();
    csv.cell(QStringLiteral("design"));
    csv.number(at.H);
    csv.number(at.Mp);
    csv.number(at.Tg);
    csv.number(design.Gvc);
    csv.number(design.cycle.pik);
    csv.end(design.matched, pointStatus(design.findings), design.reason);
    for (const MapPoint& p : throttlePoints) {
        csv.cell(QStringLiteral("throttle"));
        csv.number(p.point.H);
        csv.number(p.point.Mp);
        csv.number(p.point.Tg);
        csv.number(p.Gvc);
        csv.number(p.pik);
        csv.end(p.matched, p.status, p.reason);
    }
    return csv.writeTo(out);
}
