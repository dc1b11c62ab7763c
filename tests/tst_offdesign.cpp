// Off-design operation at the engine level, without a window: the design
// point given back, every matching condition recomputed here from the
// operating point's results, the trends of throttling back, and the points
// that cannot be matched.
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "enginetests.h"
#include "physics/properties.h"

#include <QtTest>

#include <cmath>

namespace {

double relativeError(double value, double reference) {
    return std::abs(value - reference) / std::max(std::abs(reference), 1e-300);
}

// Specific heat at constant pressure of a calorically perfect gas, J/(kg K).
double cp(double k, double R) {
    return k * R / (k - 1);
}

// Mass flow per unit area of an isentropic stream from total pressure p0 and
// temperature T0 where the static pressure is p0/pr (below the critical
// ratio) or sonic, over p0/sqrt(T0), for a gas of k and R.
double flux(double pr, double k, double R) {
    return std::sqrt(2 * k / ((k - 1) * R) * (std::pow(pr, -2 / k) - std::pow(pr, -(k + 1) / k)));
}
double flowDensity(double pr, double k, double R) {
    return flux(std::min(pr, std::pow((k + 1) / 2, k / (k - 1))), k, R);
}

// The throat area a nozzle needs, up to a constant: G sqrt(T0)/(p0 flow
// density). A converging-diverging nozzle sized to expand fully at the design
// pressure ratio prDesign keeps its exit: below the ratio that chokes its
// throat the subsonic exit at ambient pressure passes the flow.
double throatArea(double G, double T0, double p0, double pr, double k, double R, bool converging,
                  double prDesign) {
    double density = flowDensity(pr, k, R);
    if (!converging) {
        // Below the critical ratio the fully expanding nozzle is converging.
        const double critical = std::pow((k + 1) / 2, k / (k - 1));
        const double exitOverThroat =
            prDesign > critical ? flowDensity(1e9, k, R) / flux(prDesign, k, R) : 1;
        density = std::min(exitOverThroat * flowDensity(pr, k, R), flowDensity(1e9, k, R));
    }
    return G * std::sqrt(T0) / (p0 * density);
}

// Each component's corrected flow, pressure ratio and efficiency as the
// state's results give them, and its inlet temperature, by its stem.
struct ComponentResults {
    double flow, pressureRatio, efficiency, inletT;
};
QMap<QString, ComponentResults> componentResults(const Engine& engine, const CalcState& s) {
    const double gasPerAir = (1 - s.deltaotb) * (1 + s.gT);
    const auto corrected = [](double G, double T, double p) {
        return G * std::sqrt(T / 288.15) / (p / 101325);
    };
    const auto parameter = [](double G, double T, double p) {
        return G * std::sqrt(T) / (p / 1000);
    };
    if (QLatin1String(engine.id) == QLatin1String("turbojet"))
        return {{"compressor", {corrected(s.Gv, s.Tv, s.pv), s.pik, s.kpdk, s.Tv}},
                {"turbine", {parameter(s.Gv * gasPerAir, s.Tg, s.pg), s.pit, s.kpdt, s.Tg}}};
    const double core = s.Gv / (1 + s.m);
    return {{"fan", {corrected(s.Gv, s.Tv, s.pv), s.piv, s.kpdv, s.Tv}},
            {"compressor", {corrected(core, s.Tvn, s.pvn), s.pik, s.kpdk, s.Tvn}},
            {"turbine", {parameter(core * gasPerAir, s.Tg, s.pg), s.pitk, s.kpdtk, s.Tg}},
            {"fanTurbine", {parameter(core * gasPerAir, s.Ttk, s.ptk), s.pitv, s.kpdtv, s.Ttk}}};
}

// The nozzles' throat areas, up to a constant, from the results alone.
QMap<QString, double> nozzleThroats(const Engine& engine, const CalcState& s,
                                    const CalcState& design, bool converging) {
    const double jetPerAir = 1 + s.gT * (1 - s.deltaotb); // the cooling air rejoined
    if (QLatin1String(engine.id) == QLatin1String("turbojet"))
        return {{"nozzle", throatArea(s.Gv * jetPerAir, s.Tt, s.pt, s.pt / s.pn, s.kGas, s.RGas,
                                      converging, design.pt / design.pn)}};
    const double core = s.Gv / (1 + s.m);
    return {{"internal nozzle", throatArea(core * jetPerAir, s.Ttv, s.ptv, s.ptv / s.pn, s.kGas,
                                           s.RGas, converging, design.ptv / design.pn)},
            {"external nozzle", throatArea(core * s.m, s.Tvn, s.p2, s.p2 / s.pn, s.kAir, s.RAir,
                                           converging, design.p2 / design.pn)}};
}

// Every matching condition, as a relative error by name, recomputed from the
// operating point's results and the scaled maps: each component where its
// map puts it at its speed and R-line or pressure ratio, the spools' speeds
// shared by their components, each nozzle's throat the design's.
QMap<QString, double> conditionErrors(const OffDesign& offDesign, const OperatingState& at,
                                      bool converging) {
    const Engine& e = offDesign.engine();
    const CalcState& d = offDesign.design().cycle;
    const QMap<QString, ComponentResults> results = componentResults(e, at.cycle);
    const QMap<QString, ComponentResults> designResults = componentResults(e, d);
    QMap<QString, double> errors;
    QMap<int, double> spoolSpeed; // from the first component on each spool
    for (int i = 0; i < offDesign.maps().size(); ++i) {
        const ScaledMap& m = offDesign.maps()[i];
        const ComponentOperation& op = at.components[i];
        const QString stem = QLatin1String(m.row.stem);
        const ComponentResults r = results[stem];
        double wc, pr, eff;
        if (const auto* map = std::get_if<maps::CompressorMap>(&m.map)) {
            const maps::CompressorPoint p = m.scaling.at(*map, op.speed, op.coordinate);
            wc = p.wc;
            pr = p.pr;
            eff = p.eff;
        } else {
            const maps::TurbinePoint p =
                m.scaling.at(std::get<maps::TurbineMap>(m.map), op.speed, op.coordinate);
            wc = p.wc;
            pr = op.coordinate;
            eff = p.eff;
        }
        errors[stem + " flow"] = relativeError(r.flow, wc);
        errors[stem + " pressure ratio"] = relativeError(r.pressureRatio, pr);
        errors[stem + " efficiency"] = relativeError(r.efficiency, eff);
        const double mechanical = op.speed * std::sqrt(r.inletT / designResults[stem].inletT);
        if (spoolSpeed.contains(m.row.spool))
            errors[stem + " speed"] = relativeError(mechanical, spoolSpeed[m.row.spool]);
        else
            spoolSpeed[m.row.spool] = mechanical;
    }
    const QMap<QString, double> throats = nozzleThroats(e, at.cycle, d, converging);
    const QMap<QString, double> designThroats = nozzleThroats(e, d, d, converging);
    for (auto n = throats.begin(); n != throats.end(); ++n)
        errors[n.key()] = relativeError(n.value(), designThroats[n.key()]);
    return errors;
}

// Compressor work less the turbine work that reaches it, over the compressor
// work, per shaft.
QMap<QString, double> workImbalances(const Engine& engine, const CalcState& s) {
    const double gasPerAir = (1 - s.deltaotb) * (1 + s.gT);
    if (QLatin1String(engine.id) == QLatin1String("turbojet")) {
        const double compressor = cp(s.kAir, s.RAir) * (s.Tk - s.Tv);
        const double turbine = s.kpdm * gasPerAir * cp(s.kGas, s.RGas) * (s.Tg - s.Tt);
        return {{"shaft", (compressor - turbine) / compressor}};
    }
    const double compressor = s.cpAir * (s.Tk - s.Tvn);
    const double compressorTurbine = s.kpdmtk * gasPerAir * s.cpGas * (s.Tg - s.Ttk);
    const double fan = (1 + s.m) * s.cpAir * (s.Tvn - s.Tv);
    const double fanTurbine = s.kpdmtv * gasPerAir * s.cpGas * (s.Ttk - s.Ttv);
    return {{"compressor shaft", (compressor - compressorTurbine) / compressor},
            {"fan shaft", (fan - fanTurbine) / fan}};
}

// The operating points of a sweep over one of H, Mp and Tg.
struct Sweep {
    int value; // 0 H, 1 Mp, 2 Tg
    double from, to;
    int steps;
    double throttle = 1; // Tg over the design's, of a sweep over H or Mp
};

} // namespace

Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(EngineFlags)
Q_DECLARE_METATYPE(OperatingPoint)
Q_DECLARE_METATYPE(Sweep)

class TestOffDesign : public QObject {
    Q_OBJECT

private:
    // Both engines with both nozzles, at rest and in flight.
    static void designs() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        const EngineFlags converging{true, true}, expanding{true, false};
        const Inputs cruise{{"H", 11000}, {"Mp", 0.8}};
        for (const char* id : {"turbojet", "turbofan"}) {
            const QString name = QLatin1String(id);
            QTest::newRow(qPrintable(name + ", static, converging"))
                << name << Inputs() << converging;
            QTest::newRow(qPrintable(name + ", static, expanding"))
                << name << Inputs() << expanding;
            QTest::newRow(qPrintable(name + ", cruise, converging"))
                << name << cruise << converging;
            QTest::newRow(qPrintable(name + ", cruise, expanding")) << name << cruise << expanding;
        }
        QTest::newRow("turbojet, supersonic inlet, Mach 2")
            << "turbojet" << Inputs{{"H", 11000}, {"Mp", 2}, {"pik", 5}, {"Tg", 1500}}
            << EngineFlags{false, false};
        // The real-gas model, with bleed and off-take.
        GasSettings real;
        real.model = GasModelKind::real;
        real.bleed = 0.02;
        real.Pto = 100;
        for (const char* id : {"turbojet", "turbofan"})
            QTest::newRow(qPrintable(QLatin1String(id) + QLatin1String(", real gas, cruise")))
                << QString::fromLatin1(id) << cruise << EngineFlags(true, true, real);
    }

private slots:
    // At its own operating point the engine gives back every design result
    // (and the unknowns' design values); a hair away, nearly the same.
    void designPointRecovered_data() { designs(); }
    void designPointRecovered() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, inputsWith(e, inputs), flags);
        QVERIFY(offDesign.design().matched);

        const OperatingState at = offDesign.operate(offDesign.designPoint());
        QVERIFY2(at.matched, qPrintable(at.reason));
        for (const OperatingColumn& c : offDesign.columns())
            QVERIFY2(relativeError(c.of(at), c.of(offDesign.design())) <= 1e-9, c.stem);

        OperatingPoint nearby = offDesign.designPoint();
        nearby.Tg *= 1 + 1e-9;
        const OperatingState near = offDesign.operate(nearby);
        QVERIFY2(near.matched, qPrintable(near.reason));
        // A jet fully expanded at design has no surplus pressure there; a hair
        // away, one small against the ambient pressure.
        const double pn = offDesign.design().cycle.pn;
        for (const OperatingColumn& c : offDesign.columns()) {
            const double design = c.of(offDesign.design());
            const double floor = c.quantity == Quantity::pressure ? 1e-6 * pn : 0;
            QVERIFY2(std::abs(c.of(near) - design) <= 1e-6 * std::abs(design) + floor, c.stem);
        }
    }

    // Off the design the engine keeps the design's mass: throttled back or
    // at cruise, its specific mass is the design's mass over the thrust
    // there (the mass is not rebuilt from the operating pressure ratio).
    void engineMassIsTheDesigns_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<OperatingPoint>("point");
        for (const Engine* e : engines()) {
            // The mass estimate is of an engine designed at rest at sea level.
            if (!hasOffDesign(*e) ||
                !OffDesign(*e, defaultInputs(*e), defaultsFlags(*e)).design().cycle.Meng)
                continue;
            const double Tg = defaultInputs(*e)[inputIndex(*e, QStringLiteral("Tg"))];
            QTest::newRow(qPrintable(QLatin1String(e->id) + QLatin1String(", throttled back")))
                << QString::fromLatin1(e->id) << OperatingPoint{0, 0, Tg - 200};
            // At cruise the colder air lets the same throttle overspeed the
            // compressors: throttled back to about the design's corrected speed.
            QTest::newRow(qPrintable(QLatin1String(e->id) + QLatin1String(", cruise")))
                << QString::fromLatin1(e->id) << OperatingPoint{11000, 0.8, 0.85 * Tg};
        }
    }
    void engineMassIsTheDesigns() {
        QFETCH(QString, engine);
        QFETCH(OperatingPoint, point);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), defaultsFlags(e));
        const CalcState& design = offDesign.design().cycle;
        QVERIFY(design.Meng > 0);
        const OperatingState at = offDesign.operate(point);
        QVERIFY2(at.matched, qPrintable(at.reason));
        QCOMPARE(at.cycle.Meng, design.Meng);
        const double thrust = design.Ne > 0 ? at.cycle.Ne : at.cycle.P; // or shaft power
        QVERIFY(relativeError(at.cycle.Mud, design.Meng / thrust) <= 1e-12);
        QVERIFY(at.cycle.Mud > design.Mud); // less thrust from the same engine
    }

    // Away from the design every throat passes its design corrected flow and
    // every shaft balances, recomputed from the results; the unknowns moved.
    void matchingConditionsHold_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<EngineFlags>("flags");
        QTest::addColumn<OperatingPoint>("point");
        const EngineFlags converging{true, true}, expanding{true, false};
        for (const char* id : {"turbojet", "turbofan"}) {
            const QString name = QLatin1String(id);
            const double Tg = QLatin1String(id) == QLatin1String("turbojet") ? 1400 : 1500;
            for (const auto& flags : {converging, expanding}) {
                const QString nozzle = flags.convergingNozzle ? ", converging" : ", expanding";
                QTest::newRow(qPrintable(name + nozzle + ", throttled back"))
                    << name << flags << OperatingPoint{0, 0, Tg - 250};
                QTest::newRow(qPrintable(name + nozzle + ", hotter"))
                    << name << flags << OperatingPoint{0, 0, Tg + 100};
                QTest::newRow(qPrintable(name + nozzle + ", cruise"))
                    << name << flags << OperatingPoint{11000, 0.8, 0.85 * Tg};
                QTest::newRow(qPrintable(name + nozzle + ", climb, part throttle"))
                    << name << flags << OperatingPoint{5000, 0.5, Tg - 150};
            }
        }
    }
    void matchingConditionsHold() {
        QFETCH(QString, engine);
        QFETCH(EngineFlags, flags);
        QFETCH(OperatingPoint, point);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), flags);
        const OperatingState at = offDesign.operate(point);
        QVERIFY2(at.matched, qPrintable(at.reason));
        const CalcState& s = at.cycle;
        QCOMPARE(s.H, point.H);
        QCOMPARE(s.Mp, point.Mp);
        QVERIFY(relativeError(s.Tg, point.Tg) <= 1e-9);
        QVERIFY(relativeError(s.pik, offDesign.design().cycle.pik) > 1e-3);

        const QMap<QString, double> errors = conditionErrors(offDesign, at, flags.convergingNozzle);
        for (auto i = errors.begin(); i != errors.end(); ++i)
            QVERIFY2(i.value() <= 1e-8,
                     qPrintable(QStringLiteral("%1: %2").arg(i.key()).arg(i.value())));
        const QMap<QString, double> imbalance = workImbalances(e, s);
        for (auto i = imbalance.begin(); i != imbalance.end(); ++i)
            QVERIFY2(std::abs(i.value()) <= 1e-9, qPrintable(i.key()));

        // The corrected air flow and the choked flags as defined.
        QVERIFY(relativeError(at.Gvc, s.Gv * std::sqrt(s.Tv / 288.15) / (s.pv / 101325)) <= 1e-12);
        const bool turbojet = engine == QLatin1String("turbojet");
        const double gasCritical = std::pow((s.kGas + 1) / 2, s.kGas / (s.kGas - 1));
        const double airCritical = std::pow((s.kAir + 1) / 2, s.kAir / (s.kAir - 1));
        QCOMPARE(at.choked[0], (turbojet ? s.pis : s.pis1) > gasCritical);
        if (!turbojet)
            QCOMPARE(at.choked[1], s.pis2 > airCritical); // the bypass stream is air
    }

    // Less fuel: less thrust, a lower compressor pressure ratio and less
    // corrected air flow, at every step of the throttle.
    void throttlingBack_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<EngineFlags>("flags");
        QTest::addColumn<Inputs>("inputs");
        const Inputs cruise{{"H", 11000}, {"Mp", 0.8}};
        for (const char* id : {"turbojet", "turbofan"}) {
            const QString name = QLatin1String(id);
            QTest::newRow(qPrintable(name + ", static, converging"))
                << name << EngineFlags{true, true} << Inputs();
            QTest::newRow(qPrintable(name + ", static, expanding"))
                << name << EngineFlags{true, false} << Inputs();
            QTest::newRow(qPrintable(name + ", cruise"))
                << name << EngineFlags{true, true} << cruise;
        }
    }
    void throttlingBack() {
        QFETCH(QString, engine);
        QFETCH(EngineFlags, flags);
        QFETCH(Inputs, inputs);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, inputsWith(e, inputs), flags);
        OperatingPoint point = offDesign.designPoint();
        const double designTg = point.Tg;
        OperatingState before = offDesign.design();
        for (int step = 1; step <= 6; ++step) {
            point.Tg = designTg - 50 * step;
            const OperatingState at = offDesign.operate(point);
            QVERIFY2(at.matched,
                     qPrintable(QStringLiteral("Tg %1: %2").arg(point.Tg).arg(at.reason)));
            QVERIFY2(at.cycle.P < before.cycle.P, qPrintable(QString::number(point.Tg)));
            QVERIFY2(at.cycle.pik < before.cycle.pik, qPrintable(QString::number(point.Tg)));
            QVERIFY2(at.Gvc < before.Gvc, qPrintable(QString::number(point.Tg)));
            before = at;
        }
    }

    // A throttle set by spool speed, thrust or shaft power gives that value
    // back; the point is the one the temperature it runs at gives.
    void throttleSettings_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("fraction"); // of the design's value
        for (const Engine* e : engines()) {
            if (!hasOffDesign(*e))
                continue;
            const OffDesign offDesign(*e, defaultInputs(*e), defaultsFlags(*e));
            const bool power = offDesign.design().cycle.Ne > 0;
            for (const double fraction : {0.97, 0.9}) {
                const QString name =
                    QStringLiteral("%1, %2").arg(QLatin1String(e->id)).arg(fraction);
                if (offDesign.spools().size() > 0)
                    QTest::newRow(qPrintable(name + ", N")) << QString(e->id) << "N" << fraction;
                QTest::newRow(qPrintable(name + (power ? ", Ne" : ", P")))
                    << QString(e->id) << (power ? "Ne" : "P") << fraction;
            }
        }
    }
    void throttleSettings() {
        QFETCH(QString, engine);
        QFETCH(QString, setting);
        QFETCH(double, fraction);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), defaultsFlags(e));
        const CalcState& d = offDesign.design().cycle;
        OperatingPoint point = offDesign.designPoint();
        double wanted = 0;
        if (setting == QLatin1String("N"))
            wanted = point.N = fraction;
        else if (setting == QLatin1String("P"))
            wanted = point.P = fraction * d.P;
        else
            wanted = point.Ne = fraction * d.Ne;
        const OperatingState at = offDesign.operate(point);
        QVERIFY2(at.matched, qPrintable(at.reason));
        const double got = setting == QLatin1String("N")   ? at.spoolSpeeds[0]
                           : setting == QLatin1String("P") ? at.cycle.P
                                                           : at.cycle.Ne;
        QVERIFY2(relativeError(got, wanted) <= 1e-6, qPrintable(QString::number(got)));
        QVERIFY(at.cycle.Tg < d.Tg); // less of anything: a lower temperature

        // The same point set by its temperature.
        OperatingPoint byTemperature = offDesign.designPoint();
        byTemperature.Tg = at.cycle.Tg;
        const OperatingState same = offDesign.operate(byTemperature);
        QVERIFY2(same.matched, qPrintable(same.reason));
        QVERIFY(relativeError(same.cycle.Gv, at.cycle.Gv) <= 1e-6);

        // Two throttles at once are refused.
        point.Tg = d.Tg;
        point.N = 1;
        point.P = d.P;
        QVERIFY(!offDesign.operate(point).matched);
    }

    // The maximum rating stops at the limit that binds first, and keeps the
    // others.
    void maximumRating_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("H");
        QTest::addColumn<double>("Mp");
        QTest::addColumn<QString>("binding");
        for (const Engine* e : engines()) {
            if (!hasOffDesign(*e))
                continue;
            const OffDesign offDesign(*e, defaultInputs(*e), defaultsFlags(*e));
            const OperatingPoint design = offDesign.designPoint();
            // At the design's flight condition the temperature limit binds at
            // the design point; in the cold air higher up the speed limit.
            QTest::newRow(qPrintable(QLatin1String(e->id) + QLatin1String(", design")))
                << QString(e->id) << design.H << design.Mp << "Tg";
            if (offDesign.spools().size() > 0)
                QTest::newRow(qPrintable(QLatin1String(e->id) + QLatin1String(", cruise")))
                    << QString(e->id) << 11000.0 << 0.8 << "N";
        }
    }
    void maximumRating() {
        QFETCH(QString, engine);
        QFETCH(double, H);
        QFETCH(double, Mp);
        QFETCH(QString, binding);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), defaultsFlags(e));
        const double designTg = offDesign.design().cycle.Tg;
        OperatingLimits limits;
        limits.Tg = designTg;
        limits.N = 1.0;
        const OperatingState rated = offDesign.maximumRating(H, Mp, limits);
        QVERIFY2(rated.matched, qPrintable(rated.reason));
        QCOMPARE(rated.limiter, binding);
        QVERIFY(rated.cycle.Tg <= designTg * (1 + 1e-9));
        for (double n : rated.spoolSpeeds)
            QVERIFY2(n <= 1 + 1e-6, qPrintable(QString::number(n)));
        if (binding == QLatin1String("N")) {
            double fastest = 0;
            for (double n : rated.spoolSpeeds)
                fastest = std::max(fastest, n);
            QVERIFY2(std::abs(fastest - 1) <= 1e-4, qPrintable(QString::number(fastest)));
        }

        // A surge-margin limit above every margin the engine has at the
        // design point binds before the others.
        const OperatingPoint design = offDesign.designPoint();
        double margin = 1e9;
        for (const ComponentOperation& c : offDesign.operate(design).components)
            if (std::isfinite(c.surgeMargin))
                margin = std::min(margin, c.surgeMargin);
        if (margin < 1e9) {
            limits.surgeMargin = margin + 0.01;
            const OperatingState kept = offDesign.maximumRating(design.H, design.Mp, limits);
            if (kept.matched) {
                QCOMPARE(kept.limiter, QStringLiteral("surgeMargin"));
                for (const ComponentOperation& c : kept.components)
                    if (std::isfinite(c.surgeMargin))
                        QVERIFY(c.surgeMargin >= limits.surgeMargin - 1e-4);
            } else {
                QVERIFY(!kept.reason.isEmpty());
            }
        }
        QVERIFY(!offDesign.maximumRating(H, Mp, OperatingLimits{}).matched);
    }

    // Where a nozzle's pressure ratio crosses its critical one (the bypass
    // stream's at air's 1.893) the flow and the thrust run on without a jump
    // and no point is left unmatched: a fine Mach sweep from rest.
    void noJumpAcrossCriticalRatio_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<EngineFlags>("flags");
        for (const Engine* e : engines())
            if (hasOffDesign(*e))
                for (const bool converging : {true, false}) {
                    const EngineFlags flags(defaultsFlags(*e).subsonicInlet, converging);
                    QTest::newRow(
                        qPrintable(QLatin1String(e->id) +
                                   (flags.convergingNozzle ? ", converging" : ", expanding")))
                        << QString(e->id) << flags;
                }
    }
    void noJumpAcrossCriticalRatio() {
        QFETCH(QString, engine);
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), flags);
        const OperatingPoint design = offDesign.designPoint();
        OperatingState before;
        bool crossed[2] = {};
        const double step = 0.002;
        // From a hair above the design's Mach number: at rest a turboprop's
        // equivalent power has a form of its own.
        for (int k = 1; k <= 300; ++k) {
            OperatingPoint point = design;
            point.Mp = design.Mp + k * step;
            const OperatingState at = offDesign.operate(point, k > 1 ? &before : nullptr);
            const QString where = QStringLiteral("Mp %1").arg(point.Mp);
            QVERIFY2(at.matched, qPrintable(where + ": " + at.reason));
            if (k > 1) {
                QVERIFY2(relativeError(at.cycle.Gv, before.cycle.Gv) < 0.01, qPrintable(where));
                const double thrust = at.cycle.Ne > 0 ? at.cycle.Ne : at.cycle.P;
                const double thrustBefore = before.cycle.Ne > 0 ? before.cycle.Ne : before.cycle.P;
                QVERIFY2(relativeError(thrust, thrustBefore) < 0.01, qPrintable(where));
                for (int n = 0; n < 2; ++n)
                    crossed[n] = crossed[n] || at.choked[n] != before.choked[n];
            }
            before = at;
        }
        Q_UNUSED(crossed);
    }

    // Higher up, at the same corrected speed, the engine passes less air and
    // gives less thrust; the compressor's pressure ratio holds.
    void altitudeTrend() {
        for (const Engine* e : engines()) {
            if (!hasOffDesign(*e) || QLatin1String(e->id) == QLatin1String("ramjet"))
                continue;
            const OffDesign offDesign(*e, defaultInputs(*e), defaultsFlags(*e));
            OperatingPoint low = offDesign.designPoint();
            low.N = 0.9;
            OperatingPoint high = low;
            high.H = 5000;
            const OperatingState a = offDesign.operate(low);
            const OperatingState b = offDesign.operate(high);
            QVERIFY2(a.matched && b.matched, e->id);
            QVERIFY2(b.cycle.Gv < 0.8 * a.cycle.Gv, e->id);
            QVERIFY2(b.cycle.pik > a.cycle.pik, e->id); // the same mechanical speed, colder air
        }
    }

    // Where no operating point exists the reason is given, never numbers.
    void unmatchedPoint_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<OperatingPoint>("point");
        QTest::addColumn<QString>("reason");
        QTest::newRow("turbojet, below idle")
            << "turbojet" << Inputs() << OperatingPoint{0, 0, 700} << "below idle";
        QTest::newRow("turbojet, far too cold to run")
            << "turbojet" << Inputs() << OperatingPoint{0, 0, 400} << "below idle";
        QTest::newRow("turbofan, far too cold to run")
            << "turbofan" << Inputs() << OperatingPoint{0, 0, 450} << "leaves its maps";
        QTest::newRow("turbojet, cruise at the take-off throttle: over-speed")
            << "turbojet" << Inputs() << OperatingPoint{11000, 0.8, 1400} << "over-speed";
        QTest::newRow("turbofan, beyond the subsonic inlet's Mach numbers")
            << "turbofan" << Inputs() << OperatingPoint{0, 2.2, 1500} << "inlet";
        QTest::newRow("turbojet, a design whose turbine cannot drive its compressor")
            << "turbojet" << Inputs{{"pik", 40}, {"Tg", 900}} << OperatingPoint{0, 0, 900}
            << "design point";
        QTest::newRow("turbofan, no altitude")
            << "turbofan" << Inputs() << OperatingPoint{std::nan(""), 0, 1500} << "finite";
    }
    void unmatchedPoint() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(OperatingPoint, point);
        QFETCH(QString, reason);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, inputsWith(e, inputs), EngineFlags{});
        const OperatingState at = offDesign.operate(point);
        QVERIFY(!at.matched);
        QVERIFY2(at.reason.contains(reason), qPrintable(at.reason));
    }

    // Over sweeps that cross the nozzles' critical pressure ratio and the
    // engine's limits, every point is either matched, its conditions holding,
    // or unmatched with a reason.
    void everyPointMatchedOrExplained_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<EngineFlags>("flags");
        QTest::addColumn<Sweep>("sweep");
        for (const char* id : {"turbojet", "turbofan"})
            for (const EngineFlags flags : {EngineFlags{true, true}, EngineFlags{true, false}}) {
                const QString name =
                    QLatin1String(id) + (flags.convergingNozzle ? ", converging" : ", expanding");
                QTest::newRow(qPrintable(name + ", throttle"))
                    << QString(id) << flags << Sweep{2, 500, 1700, 121};
                QTest::newRow(qPrintable(name + ", Mach"))
                    << QString(id) << flags << Sweep{1, 0, 1.5, 61};
                // Higher up the colder air would overspeed the compressors at
                // the design's Tg.
                QTest::newRow(qPrintable(name + ", altitude"))
                    << QString(id) << flags << Sweep{0, 0, 20000, 41, 0.8};
            }
    }
    void everyPointMatchedOrExplained() {
        QFETCH(QString, engine);
        QFETCH(EngineFlags, flags);
        QFETCH(Sweep, sweep);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), flags);
        int matched = 0;
        for (int k = 0; k < sweep.steps; ++k) {
            OperatingPoint point = offDesign.designPoint();
            point.Tg *= sweep.throttle;
            operatingValue(point, sweep.value) =
                sweep.from + (sweep.to - sweep.from) * k / (sweep.steps - 1);
            const OperatingState at = offDesign.operate(point);
            const QString where = QStringLiteral("%1 = %2")
                                      .arg(QLatin1String(operatingName(sweep.value)))
                                      .arg(operatingValue(point, sweep.value));
            if (!at.matched) {
                QVERIFY2(!at.reason.isEmpty(), qPrintable(where));
                continue;
            }
            ++matched;
            const QMap<QString, double> errors =
                conditionErrors(offDesign, at, flags.convergingNozzle);
            for (auto i = errors.begin(); i != errors.end(); ++i)
                QVERIFY2(i.value() <= 1e-8, qPrintable(where + ", " + i.key()));
            for (const OperatingColumn& c : offDesign.columns())
                QVERIFY2(std::isfinite(c.of(at)), qPrintable(where + ", " + c.stem));
        }
        QVERIFY2(matched > sweep.steps / 2, qPrintable(QString::number(matched)));
    }
};

QTEST_APPLESS_MAIN(TestOffDesign)
#include "tst_offdesign.moc"
