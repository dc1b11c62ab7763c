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

// The velocity coefficient of a jet, from its velocity and total temperature.
double lambdaOf(double C, double T0, double k, double R) {
    return C / std::sqrt(2 * k / (k + 1) * R * T0);
}

// G sqrt(T)/(p q(lambda)) of a nozzle whose jet leaves at velocity C.
double nozzleFlowParameter(double G, double T0, double p, double C, double k, double R) {
    return G * std::sqrt(T0) / (p * properties::q(lambdaOf(C, T0, k, R), k));
}

// Every condition that ties an operating point to its design, by name: the
// corrected gas flows of the throats and the work balances of the shafts,
// from the results alone.
QMap<QString, double> throatFlows(const Engine& engine, const CalcState& s) {
    const double gasPerAir = (1 - s.deltaotb) * (1 + s.gT); // through the turbines
    const double jetPerAir = 1 + s.gT * (1 - s.deltaotb);   // the cooling air rejoined
    if (QLatin1String(engine.id) == QLatin1String("turbojet"))
        return {
            {"turbine guide vanes", s.Gv * gasPerAir * std::sqrt(s.Tg) / s.pg},
            {"nozzle", nozzleFlowParameter(s.Gv * jetPerAir, s.Tt, s.ps, s.Cs, s.kGas, s.RGas)}};
    const double core = s.Gv / (1 + s.m);
    return {
        {"compressor turbine guide vanes", core * gasPerAir * std::sqrt(s.Tg) / s.pg},
        {"fan turbine guide vanes", core * gasPerAir * std::sqrt(s.Ttk) / s.ptk},
        {"internal nozzle",
         nozzleFlowParameter(core * jetPerAir, s.Ttv, s.ps1, s.Cs1, s.kGas, s.RGas)},
        {"external nozzle", nozzleFlowParameter(core * s.m, s.Tvn, s.ps2, s.Cs2, s.kAir, s.RAir)},
    };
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
            if (!hasOffDesign(*e))
                continue;
            const double Tg = defaultInputs(*e)[inputIndex(*e, QStringLiteral("Tg"))];
            QTest::newRow(qPrintable(QLatin1String(e->id) + QLatin1String(", throttled back")))
                << QString::fromLatin1(e->id) << OperatingPoint{0, 0, Tg - 200};
            QTest::newRow(qPrintable(QLatin1String(e->id) + QLatin1String(", cruise")))
                << QString::fromLatin1(e->id) << OperatingPoint{11000, 0.8, Tg};
        }
    }
    void engineMassIsTheDesigns() {
        QFETCH(QString, engine);
        QFETCH(OperatingPoint, point);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), EngineFlags{});
        const CalcState& design = offDesign.design().cycle;
        QVERIFY(design.Meng > 0);
        const OperatingState at = offDesign.operate(point);
        QVERIFY2(at.matched, qPrintable(at.reason));
        QCOMPARE(at.cycle.Meng, design.Meng);
        QVERIFY(relativeError(at.cycle.Mud, design.Meng / at.cycle.P) <= 1e-12);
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
                    << name << flags << OperatingPoint{11000, 0.8, Tg};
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
        QCOMPARE(s.Tg, point.Tg);
        QVERIFY(relativeError(s.pik, offDesign.design().cycle.pik) > 1e-3);

        const QMap<QString, double> design = throatFlows(e, offDesign.design().cycle);
        const QMap<QString, double> operating = throatFlows(e, s);
        for (auto d = design.begin(); d != design.end(); ++d)
            QVERIFY2(relativeError(operating[d.key()], d.value()) <= 1e-9,
                     qPrintable(QStringLiteral("%1: %2 != %3")
                                    .arg(d.key())
                                    .arg(operating[d.key()], 0, 'g', 12)
                                    .arg(d.value(), 0, 'g', 12)));
        const QMap<QString, double> imbalance = workImbalances(e, s);
        for (auto i = imbalance.begin(); i != imbalance.end(); ++i)
            QVERIFY2(std::abs(i.value()) <= 1e-9, qPrintable(i.key()));

        // The corrected air flow and the choked flags as defined.
        QVERIFY(relativeError(at.Gvc, s.Gv * std::sqrt(s.Tv / 288.15) / (s.pv / 101325)) <= 1e-12);
        const bool turbojet = engine == QLatin1String("turbojet");
        QCOMPARE(at.choked[0], (turbojet ? s.pis : s.pis1) > 1.85);
        if (!turbojet)
            QCOMPARE(at.choked[1], s.pis2 > 1.85);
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

    // Where no operating point exists the reason is given, never numbers.
    void unmatchedPoint_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<OperatingPoint>("point");
        QTest::addColumn<QString>("reason");
        QTest::newRow("turbojet, below idle")
            << "turbojet" << Inputs() << OperatingPoint{0, 0, 700} << "below idle";
        QTest::newRow("turbojet, far too cold to run")
            << "turbojet" << Inputs() << OperatingPoint{0, 0, 400} << "cannot drive the compressor";
        QTest::newRow("turbofan, far too cold to run")
            << "turbofan" << Inputs() << OperatingPoint{0, 0, 450} << "cannot drive the fan";
        QTest::newRow("turbofan, beyond the subsonic inlet's Mach numbers")
            << "turbofan" << Inputs() << OperatingPoint{0, 2.2, 1500} << "inlet";
        QTest::newRow("turbojet, a design whose turbine cannot drive its compressor")
            << "turbojet" << Inputs{{"pik", 40}, {"Tg", 900}} << OperatingPoint{0, 0, 900}
            << "design point";
        QTest::newRow("turbofan, no altitude")
            << "turbofan" << Inputs() << OperatingPoint{std::nan(""), 0, 1500} << "finite";
        QTest::newRow("turboprop, no matching model")
            << "turboprop" << Inputs() << OperatingPoint{0, 0, 1200}
            << "off-design is available for turbojet and turbofan";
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
                QTest::newRow(qPrintable(name + ", altitude"))
                    << QString(id) << flags << Sweep{0, 0, 20000, 41};
            }
    }
    void everyPointMatchedOrExplained() {
        QFETCH(QString, engine);
        QFETCH(EngineFlags, flags);
        QFETCH(Sweep, sweep);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, defaultInputs(e), flags);
        const QMap<QString, double> design = throatFlows(e, offDesign.design().cycle);
        int matched = 0;
        for (int k = 0; k < sweep.steps; ++k) {
            OperatingPoint point = offDesign.designPoint();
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
            const QMap<QString, double> operating = throatFlows(e, at.cycle);
            for (auto d = design.begin(); d != design.end(); ++d)
                QVERIFY2(relativeError(operating[d.key()], d.value()) <= 1e-9,
                         qPrintable(where + ", " + d.key()));
            for (const OperatingColumn& c : offDesign.columns())
                QVERIFY2(std::isfinite(c.of(at)), qPrintable(where + ", " + c.stem));
        }
        QVERIFY2(matched > sweep.steps / 2, qPrintable(QString::number(matched)));
    }
};

QTEST_APPLESS_MAIN(TestOffDesign)
#include "tst_offdesign.moc"
