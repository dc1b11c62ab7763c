// Component maps without a window: the interpolation through the tables and
// its smoothness, the scaling to a design point, the map text's reader and
// its refusals, the maps the program ships, and points off a map.
#include "cycle/maps/mapreader.h"
#include "cycle/maps/mapscaling.h"
#include "cycle/maps/shippedmaps.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace maps;

Q_DECLARE_METATYPE(maps::AxisSide)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// A map's quantities at a point (Wc, PR, eff of a compressor; Wc, eff of a
// turbine), each with its derivatives by the two coordinates.
struct Quantity {
    double value, dx, dy;
};

std::vector<Quantity> quantities(const ComponentMap& map, double x, double y) {
    if (const auto* c = std::get_if<CompressorMap>(&map)) {
        const CompressorPoint p = c->at(x, y);
        return {{p.wc, p.dWcdN, p.dWcdR}, {p.pr, p.dPRdN, p.dPRdR}, {p.eff, p.dEffdN, p.dEffdR}};
    }
    const TurbinePoint p = std::get<TurbineMap>(map).at(x, y);
    return {{p.wc, p.dWcdN, p.dWcdPR}, {p.eff, p.dEffdN, p.dEffdPR}};
}

// The axes and the tables of a map, whatever its kind.
struct Grid {
    std::vector<double> x, y;
    std::vector<const std::vector<double>*> tables;
};

Grid gridOf(const ComponentMap& map) {
    if (const auto* c = std::get_if<CompressorMap>(&map)) {
        const CompressorMap::Tables& t = c->tables();
        return {t.speeds, t.rlines, {&t.wc, &t.pr, &t.eff}};
    }
    const TurbineMap::Tables& t = std::get<TurbineMap>(map).tables();
    return {t.speeds, t.pressureRatios, {&t.wc, &t.eff}};
}

ComponentMap shipped(const QString& name) {
    MapError error;
    const std::optional<ComponentMap> map = readMap(shippedMapText(name), &error);
    if (!map)
        qFatal("shipped map %s does not read: %s", qPrintable(name), qPrintable(error.text()));
    return *map;
}

void addShippedMaps() {
    QTest::addColumn<QString>("name");
    for (const QString& name : shippedMapNames())
        QTest::newRow(qPrintable(name)) << name;
}

// Points along and across every node line of a grid: the nodes, a little
// either side of them, and the middles of the cells.
std::vector<double> probes(const std::vector<double>& axis) {
    std::vector<double> p;
    for (size_t i = 0; i < axis.size(); ++i) {
        const double span = axis.back() - axis.front();
        p.push_back(axis[i]);
        if (i > 0)
            p.push_back(axis[i] - 1e-3 * span);
        if (i + 1 < axis.size()) {
            p.push_back(axis[i] + 1e-3 * span);
            p.push_back(0.5 * (axis[i] + axis[i + 1]));
        }
    }
    return p;
}

// A small compressor map with uneven spacing on both axes.
const char* smallCompressor = R"(# a small map
kind compressor
design 1 2
speeds 0.5 0.8 1 1.1
rlines 1 1.5 2 3
table wc
10 11 12 12.5
16 17.5 18.5 19
20 21 22 22.4
21 21.8 22.5 22.8
table pr
2.0 1.9 1.7 1.4
3.2 3.1 2.8 2.3
4.5 4.3 4.0 3.2
5.0 4.8 4.5 3.9
table eff
0.80 0.82 0.81 0.75
0.84 0.86 0.85 0.79
0.85 0.87 0.86 0.80
0.83 0.85 0.84 0.79
)";

CompressorMap small(const QString& extra = QString()) {
    const std::optional<ComponentMap> map = readMap(QString::fromLatin1(smallCompressor) + extra);
    if (!map)
        qFatal("the small map does not read");
    return std::get<CompressorMap>(*map);
}

} // namespace

class TestMaps : public QObject {
    Q_OBJECT

private slots:
    void shipsTheGenericMaps() {
        const QStringList names = shippedMapNames();
        for (const char* name : {"axi5", "fan", "lpt2269"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY(!shippedMap(QStringLiteral("nosuchmap")));
        QVERIFY(!shippedMap(QString()));
    }

    // Each shipped map reads, names its source, and rises where a map must:
    // corrected flow along each speed line towards choke (towards a higher
    // pressure ratio in a turbine), and a compressor's surge-line flow with
    // speed; efficiencies in (0, 1] where there is work; the design point on
    // the map.
    void shippedMapIsSound_data() { addShippedMaps(); }
    void shippedMapIsSound() {
        QFETCH(QString, name);
        QVERIFY(shippedMapText(name).contains(QLatin1String("pyCycle")));
        const ComponentMap map = shipped(name);
        const Grid g = gridOf(map);
        const size_t m = g.y.size();
        for (size_t i = 0; i < g.x.size(); ++i)
            for (size_t j = 1; j < m; ++j)
                QVERIFY2((*g.tables[0])[i * m + j] >= (*g.tables[0])[i * m + j - 1],
                         qPrintable(QStringLiteral("speed line %1, node %2").arg(i).arg(j)));
        // A compressor's node without pressure rise does no work: efficiency 0.
        const std::vector<double>& eff = *g.tables.back();
        for (size_t k = 0; k < eff.size(); ++k)
            QVERIFY((eff[k] > 0 && eff[k] <= 1) ||
                    (g.tables.size() == 3 && (*g.tables[1])[k] == 1));
        if (const auto* c = std::get_if<CompressorMap>(&map)) {
            for (size_t i = 1; i < g.x.size(); ++i)
                QVERIFY(c->surge(g.x[i]).wc > c->surge(g.x[i - 1]).wc);
            QVERIFY(c->design().onMap());
            QVERIFY(c->design().pr > 1);
        } else {
            QVERIFY(std::get<TurbineMap>(map).design().onMap());
        }
    }

    // The interpolation passes through every node of every table.
    void reproducesEveryNode_data() { addShippedMaps(); }
    void reproducesEveryNode() {
        QFETCH(QString, name);
        const ComponentMap map = shipped(name);
        const Grid g = gridOf(map);
        for (size_t i = 0; i < g.x.size(); ++i)
            for (size_t j = 0; j < g.y.size(); ++j) {
                const std::vector<Quantity> q = quantities(map, g.x[i], g.y[j]);
                for (size_t k = 0; k < q.size(); ++k) {
                    const double node = (*g.tables[k])[i * g.y.size() + j];
                    QVERIFY2(std::abs(q[k].value - node) <= 1e-12 * std::abs(node),
                             qPrintable(QStringLiteral("table %1 at (%2, %3): %4 for %5")
                                            .arg(k)
                                            .arg(g.x[i])
                                            .arg(g.y[j])
                                            .arg(q[k].value)
                                            .arg(node)));
                }
            }
    }

    // The derivatives are those of the values (central differences), and
    // neither values nor derivatives jump across a node line: a Newton
    // matching meets no kink. Probed at, beside and between the nodes, and
    // across the map's edges into the straight continuation.
    void smoothWithTrueDerivatives_data() { addShippedMaps(); }
    void smoothWithTrueDerivatives() {
        QFETCH(QString, name);
        const ComponentMap map = shipped(name);
        const Grid g = gridOf(map);
        std::vector<double> xs = probes(g.x), ys = probes(g.y);
        const double hx = 1e-6 * (g.x.back() - g.x.front());
        const double hy = 1e-6 * (g.y.back() - g.y.front());
        std::vector<double> largest;
        for (const std::vector<double>* t : g.tables)
            largest.push_back(*std::max_element(t->begin(), t->end()));
        xs.push_back(g.x.back() + 0.05 * (g.x.back() - g.x.front()));
        ys.push_back(g.y.front() - 0.05 * (g.y.back() - g.y.front()));
        for (const double x : xs)
            for (const double y : ys) {
                const std::vector<Quantity> q = quantities(map, x, y);
                const std::vector<Quantity> xp = quantities(map, x + hx, y);
                const std::vector<Quantity> xm = quantities(map, x - hx, y);
                const std::vector<Quantity> yp = quantities(map, x, y + hy);
                const std::vector<Quantity> ym = quantities(map, x, y - hy);
                for (size_t k = 0; k < q.size(); ++k) {
                    // The scale of a table's slopes, for the tolerances.
                    const double sx = largest[k] / (g.x.back() - g.x.front());
                    const double sy = largest[k] / (g.y.back() - g.y.front());
                    const QByteArray where = QStringLiteral("table %1 at (%2, %3)")
                                                 .arg(k)
                                                 .arg(x, 0, 'g', 10)
                                                 .arg(y, 0, 'g', 10)
                                                 .toLatin1();
                    const double fdx = (xp[k].value - xm[k].value) / (2 * hx);
                    const double fdy = (yp[k].value - ym[k].value) / (2 * hy);
                    QVERIFY2(std::abs(fdx - q[k].dx) <= 1e-4 * sx, where);
                    QVERIFY2(std::abs(fdy - q[k].dy) <= 1e-4 * sy, where);
                    // Either side of the point the derivatives agree: no kink.
                    QVERIFY2(std::abs(xp[k].dx - xm[k].dx) <= 1e-3 * sx, where);
                    QVERIFY2(std::abs(yp[k].dy - ym[k].dy) <= 1e-3 * sy, where);
                    QVERIFY2(std::abs(xp[k].dy - xm[k].dy) <= 1e-3 * sy, where);
                    QVERIFY2(std::abs(yp[k].dx - ym[k].dx) <= 1e-3 * sx, where);
                }
            }
    }

    // A table of products of quadratics is interpolated exactly, between the
    // nodes too and on uneven spacing: the node slopes are those of the
    // parabola through each node and its neighbours.
    void quadraticsExactly_data() {
        QTest::addColumn<std::vector<double>>("speeds");
        QTest::addColumn<std::vector<double>>("rlines");
        QTest::newRow("even") << std::vector<double>{0.4, 0.6, 0.8, 1.0, 1.2}
                              << std::vector<double>{1, 1.5, 2, 2.5};
        QTest::newRow("uneven") << std::vector<double>{0.3, 0.5, 0.9, 1.0, 1.15}
                                << std::vector<double>{1, 1.2, 2, 2.1, 3.5};
        QTest::newRow("three by three")
            << std::vector<double>{0.5, 0.7, 1.1} << std::vector<double>{1, 1.8, 2.2};
    }
    void quadraticsExactly() {
        QFETCH(std::vector<double>, speeds);
        QFETCH(std::vector<double>, rlines);
        const auto f = [](double n, double r) {
            return (1 + 2 * n - 0.7 * n * n) * (3 - 0.4 * r + 0.25 * r * r);
        };
        const auto fn = [](double n, double r) {
            return (2 - 1.4 * n) * (3 - 0.4 * r + 0.25 * r * r);
        };
        const auto fr = [](double n, double r) {
            return (1 + 2 * n - 0.7 * n * n) * (-0.4 + 0.5 * r);
        };
        CompressorMap::Tables t;
        t.speeds = speeds;
        t.rlines = rlines;
        for (const double n : speeds)
            for (const double r : rlines) {
                t.wc.push_back(f(n, r));
                t.pr.push_back(2);
                t.eff.push_back(0.8);
            }
        t.designSpeed = speeds[1];
        t.designRline = rlines[1];
        t.surgeRline = rlines.front();
        const CompressorMap map(t);
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                const double n = speeds.front() + (speeds.back() - speeds.front()) * i / 20;
                const double r = rlines.front() + (rlines.back() - rlines.front()) * j / 20;
                const CompressorPoint p = map.at(n, r);
                QVERIFY2(std::abs(p.wc - f(n, r)) < 1e-12, qPrintable(QString::number(n)));
                QVERIFY(std::abs(p.dWcdN - fn(n, r)) < 1e-10);
                QVERIFY(std::abs(p.dWcdR - fr(n, r)) < 1e-10);
            }
    }

    // Scaled to a design point, the map gives the design's values exactly at
    // relative speed 1 on the map's design R-line or at the design's pressure
    // ratio, the factors are as defined, and the scaled derivatives are those
    // of the scaled values.
    void scalingPassesThroughTheDesign_data() { addShippedMaps(); }
    void scalingPassesThroughTheDesign() {
        QFETCH(QString, name);
        const ComponentMap map = shipped(name);
        const double wcDes = 87.5, effDes = 0.883;
        if (const auto* c = std::get_if<CompressorMap>(&map)) {
            const double prDes = 17.3;
            const MapScaling s = MapScaling::forCompressor(*c, wcDes, prDes, effDes);
            const CompressorPoint m = c->design();
            QCOMPARE(s.speed, c->tables().designSpeed);
            QCOMPARE(s.flow, wcDes / m.wc);
            QCOMPARE(s.pressureRatio, (prDes - 1) / (m.pr - 1));
            QCOMPARE(s.efficiency, effDes / m.eff);
            const double r = c->tables().designRline;
            const CompressorPoint p = s.at(*c, 1, r);
            QCOMPARE(p.wc, wcDes);
            QCOMPARE(p.pr, prDes);
            QCOMPARE(p.eff, effDes);
            const double h = 1e-6;
            const CompressorPoint np = s.at(*c, 0.9 + h, r), nm = s.at(*c, 0.9 - h, r);
            const CompressorPoint at = s.at(*c, 0.9, r);
            QVERIFY(std::abs((np.wc - nm.wc) / (2 * h) - at.dWcdN) < 1e-5 * std::abs(at.dWcdN));
            QVERIFY(std::abs((np.pr - nm.pr) / (2 * h) - at.dPRdN) < 1e-5 * std::abs(at.dPRdN));
            const CompressorPoint rp = s.at(*c, 0.9, r + h), rm = s.at(*c, 0.9, r - h);
            QVERIFY(std::abs((rp.pr - rm.pr) / (2 * h) - at.dPRdR) < 1e-5 * std::abs(at.dPRdR));
        } else {
            const TurbineMap& t = std::get<TurbineMap>(map);
            const double prDes = 2.7;
            const MapScaling s = MapScaling::forTurbine(t, wcDes, prDes, effDes);
            const TurbinePoint m = t.design();
            QCOMPARE(s.speed, t.tables().designSpeed);
            QCOMPARE(s.flow, wcDes / m.wc);
            QCOMPARE(s.pressureRatio, (prDes - 1) / (t.tables().designPR - 1));
            QCOMPARE(s.efficiency, effDes / m.eff);
            const TurbinePoint p = s.at(t, 1, prDes);
            QCOMPARE(p.wc, wcDes);
            QCOMPARE(p.eff, effDes);
            // Off the design's pressure ratio, the map's own ratio is found
            // by the same scaling: 1 + (PR - 1) / factor.
            const double pr = 2.2;
            QCOMPARE(s.at(t, 0.9, pr).eff,
                     effDes / m.eff * t.at(0.9 * s.speed, 1 + (pr - 1) / s.pressureRatio).eff);
            const double h = 1e-6;
            const TurbinePoint at = s.at(t, 0.9, pr);
            const double fdPR = (s.at(t, 0.9, pr + h).eff - s.at(t, 0.9, pr - h).eff) / (2 * h);
            QVERIFY(std::abs(fdPR - at.dEffdPR) < 1e-4 * std::abs(at.dEffdPR) + 1e-9);
            const double fdN = (s.at(t, 0.9 + h, pr).eff - s.at(t, 0.9 - h, pr).eff) / (2 * h);
            QVERIFY(std::abs(fdN - at.dEffdN) < 1e-4 * std::abs(at.dEffdN) + 1e-9);
        }
    }

    // Points off the map are answered (a straight continuation) and flagged,
    // with the side named in words.
    void flagsPointsOffTheMap_data() {
        QTest::addColumn<double>("nc");
        QTest::addColumn<double>("rline");
        QTest::addColumn<AxisSide>("speedSide");
        QTest::addColumn<AxisSide>("lineSide");
        QTest::addColumn<QString>("words");
        QTest::newRow("inside") << 0.9 << 1.7 << AxisSide::inside << AxisSide::inside << QString();
        QTest::newRow("on the corner node")
            << 1.1 << 3.0 << AxisSide::inside << AxisSide::inside << QString();
        QTest::newRow("below the lowest speed")
            << 0.45 << 2.0 << AxisSide::below << AxisSide::inside << "lowest speed line";
        QTest::newRow("above the highest speed")
            << 1.2 << 2.0 << AxisSide::above << AxisSide::inside << "highest speed line";
        QTest::newRow("past surge")
            << 0.9 << 0.9 << AxisSide::inside << AxisSide::below << "surge line";
        QTest::newRow("past choke")
            << 0.9 << 3.2 << AxisSide::inside << AxisSide::above << "last R-line";
        QTest::newRow("both") << 1.3 << 0.8 << AxisSide::above << AxisSide::below
                              << "highest speed line; beyond the surge line";
    }
    void flagsPointsOffTheMap() {
        QFETCH(double, nc);
        QFETCH(double, rline);
        QFETCH(AxisSide, speedSide);
        QFETCH(AxisSide, lineSide);
        QFETCH(QString, words);
        const CompressorPoint p = small().at(nc, rline);
        QCOMPARE(p.speedSide, speedSide);
        QCOMPARE(p.lineSide, lineSide);
        QCOMPARE(p.onMap(), words.isEmpty());
        QVERIFY(std::isfinite(p.wc) && std::isfinite(p.pr) && std::isfinite(p.eff));
        if (words.isEmpty())
            QVERIFY(offMapText(p).isEmpty());
        else
            QVERIFY2(offMapText(p).contains(words), qPrintable(offMapText(p)));
    }

    void flagsTurbinePointsOffTheMap() {
        const TurbineMap t = std::get<TurbineMap>(shipped(QStringLiteral("lpt2269")));
        QVERIFY(t.at(100, 5).onMap());
        const TurbinePoint low = t.at(100, 2.5);
        QCOMPARE(low.prSide, AxisSide::below);
        QVERIFY(offMapText(low).contains(QLatin1String("pressure ratio below")));
        const TurbinePoint fast = t.at(130, 9);
        QCOMPARE(fast.speedSide, AxisSide::above);
        QCOMPARE(fast.prSide, AxisSide::above);
    }

    // The surge line is the lowest R-line unless the map names one; a point
    // below a named surge line is past surge though still within the table.
    // The margin is taken at constant corrected flow: the surge line's
    // pressure ratio where it passes the point's flow, found here by bisection.
    void surgeLineAndMargin() {
        const CompressorMap plain = small();
        QCOMPARE(plain.surgePressureRatio(1.0), 4.5);
        QCOMPARE(plain.surge(1.0).wc, 20.0);
        QCOMPARE(plain.surgeMargin(1.0, 1.0), 0.0);
        const auto surgeAtFlow = [&](double wc) {
            double low = 0.5, high = 1.1;
            for (int i = 0; i < 200; ++i) {
                const double mid = (low + high) / 2;
                (plain.surge(mid).wc < wc ? low : high) = mid;
            }
            return plain.surge(low).pr;
        };
        const CompressorPoint point = plain.at(0.8, 3.0); // wc 19, between surge nodes
        QVERIFY(std::abs(plain.surgeMargin(0.8, 3.0) - (surgeAtFlow(point.wc) / point.pr - 1)) <
                1e-12);
        QVERIFY(plain.surgeMargin(0.8, 3.0) > plain.surgeMargin(0.8, 2.0));

        const CompressorMap named = small(QStringLiteral("surge 1.5\n"));
        QCOMPARE(named.surgePressureRatio(0.8), 3.1);
        QCOMPARE(named.at(0.8, 1.2).lineSide, AxisSide::below);
        QCOMPARE(named.at(0.8, 1.5).lineSide, AxisSide::inside);
        QVERIFY(named.surgeMargin(0.8, 2.0) > 0);

        // Scaled, the margin is that of the scaled pressure ratios: the design
        // ratio 4 becomes 7 (factor 2), the surge line's 4.5 becomes 8.
        const MapScaling s = MapScaling::forCompressor(plain, 50, 7, 0.9);
        QCOMPARE(s.pressureRatio, 2.0);
        QCOMPARE(s.surgeMargin(plain, 1, 1), 0.0);
        const double scaledSurge = 1 + 2 * (surgeAtFlow(point.wc) - 1);
        const double scaledPoint = 1 + 2 * (point.pr - 1);
        QVERIFY(std::abs(s.surgeMargin(plain, 0.8, 3.0) - (scaledSurge / scaledPoint - 1)) < 1e-12);
    }

    // Malformed texts are refused with the line and the reason.
    void refusesMalformedMaps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const QString head = QStringLiteral("kind compressor\ndesign 1 2\nspeeds 0.5 1\n"
                                            "rlines 1 2 3\n");
        const QString wc = QStringLiteral("table wc\n1 2 3\n2 3 4\n");
        const QString pr = QStringLiteral("table pr\n3 2 1.5\n4 3 2\n");
        const QString eff = QStringLiteral("table eff\n0.8 0.8 0.8\n0.8 0.8 0.8\n");
        const QString turbine = QStringLiteral("kind turbine\ndesign 100 3\nspeeds 90 100\n"
                                               "pressureratios 2 3 4\n");
        QTest::newRow("empty") << QString() << 1 << "kind";
        QTest::newRow("no kind first") << "# a map\nspeeds 1 2\n" << 2 << "kind";
        QTest::newRow("unknown kind") << "kind pump\n" << 1 << "compressor or turbine";
        QTest::newRow("unknown keyword") << head + "colour red\n" << 5 << "unknown keyword";
        QTest::newRow("non-number") << "kind compressor\ndesign 1 2\nspeeds 0.5 1,0\n"
                                    << 3 << "\"1,0\" is not a number";
        QTest::newRow("speeds not rising") << "kind compressor\nspeeds 0.5 0.9 0.8\n"
                                           << 2 << "speeds do not rise";
        QTest::newRow("equal R-lines") << "kind compressor\nspeeds 0.5 1\nrlines 1 2 2\n"
                                       << 3 << "R-lines do not rise";
        QTest::newRow("one speed") << "kind compressor\nspeeds 1\n" << 2 << "at least two";
        QTest::newRow("speeds twice") << head + "speeds 0.5 1\n" << 5 << "given twice";
        QTest::newRow("design of one number") << "kind compressor\ndesign 1\n"
                                              << 2 << "design takes two numbers";
        QTest::newRow("table before axes") << "kind compressor\nspeeds 0.5 1\ntable wc\n"
                                           << 3 << "before the speeds";
        QTest::newRow("unknown table") << head + "table flow\n" << 5 << "wc, pr, eff";
        QTest::newRow("word in a row") << head + "table wc\n1 2 3\nnan 3 4\n"
                                       << 7 << "\"nan\" is not a number";
        QTest::newRow("short row") << head + "table wc\n1 2 3\n2 3\n" << 7 << "wrong count";
        QTest::newRow("too few rows") << head + "table wc\n1 2 3\ntable pr\n"
                                      << 5 << "wrong count: table wc has 1 rows for 2 speeds";
        QTest::newRow("too few rows at the end") << head + wc + pr + "table eff\n0.8 0.8 0.8\n"
                                                 << 11 << "table eff has 1 rows";
        QTest::newRow("too many rows") << head + "table wc\n1 2 3\n2 3 4\n3 4 5\n"
                                       << 8 << "more rows";
        QTest::newRow("table twice") << head + wc + wc << 8 << "table wc given twice";
        QTest::newRow("missing table") << head + wc + pr << 10 << "missing table eff";
        QTest::newRow("missing design")
            << "kind compressor\nspeeds 0.5 1\nrlines 1 2 3\n" + wc + pr + eff << 12
            << "missing design";
        QTest::newRow("efficiency above 1")
            << head + wc + pr + "table eff\n0.8 0.8 0.8\n0.8 1.01 0.8\n"
            << 13 << "efficiency";
        QTest::newRow("efficiency zero") << head + wc + pr + "table eff\n0 0.8 0.8\n0.8 0.8 0.8\n"
                                         << 12 << "outside (0, 1]";
        QTest::newRow("efficiency zero with a pressure rise")
            << head + "table pr\n3 2 1\n4 3 2\n" + wc + "table eff\n0.8 0.8 0.8\n0.8 0.8 0\n"
            << 13 << "efficiency 0 outside (0, 1]";
        QTest::newRow("turbine efficiency zero") << turbine + "table eff\n0.8 0.8 0.8\n0 0.8 0.8\n"
                                                 << 7 << "outside (0, 1]";
        QTest::newRow("negative flow") << head + "table wc\n1 -2 3\n" << 6 << "not positive";
        QTest::newRow("numbers outside a table") << head + "1 2 3\n" << 5 << "outside a table";
        QTest::newRow("design off the map")
            << "kind compressor\ndesign 1.2 2\nspeeds 0.5 1\nrlines 1 2 3\n" + wc + pr + eff << 2
            << "design point lies off the map";
        QTest::newRow("surge off the map")
            << head + "surge 0.5\n" + wc + pr + eff << 5 << "surge line lies off the map";
        QTest::newRow("pr table in a turbine") << turbine + "table pr\n" << 5 << "wc, eff";
        QTest::newRow("turbine expanding from 1") << "kind turbine\npressureratios 1 2\n"
                                                  << 2 << "above 1";
        QTest::newRow("surge in a turbine") << turbine + "surge 1\n" << 5 << "unknown keyword";
    }
    void refusesMalformedMaps() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, reason);
        MapError error;
        QVERIFY(!readMap(text, &error));
        QCOMPARE(error.line, line);
        QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
        QVERIFY(error.text().startsWith(QStringLiteral("line %1: ").arg(line)));
    }

    // Comments, blank lines and spacing are free; a turbine map reads too.
    void readsCommentsAndBothKinds() {
        const QString turbine = QStringLiteral("  # turbine\n\nkind turbine   # kind\n"
                                               "design 100 3\nspeeds\t90 100\n"
                                               "pressureratios 2 3 4\ntable wc\n"
                                               "5 5.5 5.6 # row 1\n5.1 5.4 5.5\n"
                                               "table eff\n0.8 0.9 0.85\n0.82 0.91 0.86");
        MapError error;
        const std::optional<ComponentMap> map = readMap(turbine, &error);
        QVERIFY2(map, qPrintable(error.text()));
        const TurbineMap& t = std::get<TurbineMap>(*map);
        QCOMPARE(t.design().wc, 5.4);
        QCOMPARE(t.design().eff, 0.91);
        QVERIFY(
            std::holds_alternative<CompressorMap>(*readMap(QString::fromLatin1(smallCompressor))));
        // Where a compressor's speed line reaches a pressure ratio of 1 it does
        // no work, and its efficiency may be 0 there.
        QVERIFY(readMap(QStringLiteral("kind compressor\ndesign 1 2\nspeeds 0.5 1\nrlines 1 2 3\n"
                                       "table pr\n3 2 1\n4 3 2\ntable wc\n1 2 3\n2 3 4\n"
                                       "table eff\n0.8 0.8 0\n0.8 0.8 0.8\n")));
    }
};

QTEST_GUILESS_MAIN(TestMaps)
#include "tst_maps.moc"
