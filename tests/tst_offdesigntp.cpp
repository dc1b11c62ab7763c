// Off-design operation of the turboprop and the ramjet, without a window: the
// design point given back, the turboprop set by its shaft power or its gas
// generator's speed and throttled back with its free turbine governed, and the
// ramjet's inlet across Mach numbers, swallowing its streamtube above its
// design Mach number and spilling air below it.
#include "cycle/offdesign.h"
#include "enginetests.h"
#include "physics/properties.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

double relativeError(double value, double reference) {
    return std::abs(value - reference) / std::max(std::abs(reference), 1e-300);
}

GasSettings realGas(double sigmain = 0) {
    GasSettings gas;
    gas.model = GasModelKind::real;
    gas.sigmain = sigmain;
    return gas;
}

// "converging, textbook gas".
QString flagsName(const EngineFlags& flags) {
    return QLatin1String(flags.convergingNozzle ? "converging" : "expanding") +
           QLatin1String(flags.gas.realGas() ? ", real gas" : ", textbook gas");
}

// The turboprop's defaults (at rest) with both nozzles in both gas models.
QList<EngineFlags> turbopropFlags() {
    QList<EngineFlags> all;
    for (const bool converging : {true, false}) {
        all << EngineFlags{true, converging};
        all << EngineFlags{true, converging, realGas()};
    }
    return all;
}

// The ramjet's defaults (Mach 2.5) need the supersonic inlet.
QList<EngineFlags> ramjetFlags() {
    QList<EngineFlags> all;
    for (const bool converging : {true, false}) {
        all << EngineFlags{false, converging};
        all << EngineFlags{false, converging, realGas()};
    }
    return all;
}

// G sqrt(T0)/(p0 q(lambda)) of a converging nozzle's ideal jet: its exit
// area times a constant of the gas.
double nozzleFlowParameter(double G, double T0, double p0, double lambda, double k) {
    return G * std::sqrt(T0) / (p0 * properties::q(lambda, k));
}

// The ramjet's inlet at a state: the air of the design's capture streamtube
// at the free stream's density and velocity, kg/s, and the recovery of the
// inlet's model at the flight Mach number.
double capturedAir(const CalcState& design, const CalcState& s) {
    return design.Gv * (s.pn / s.Tn * s.Vp) / (design.pn / design.Tn * design.Vp);
}

double modelRecovery(const EngineFlags& flags, double Mp) {
    return flags.gas.realGas() && flags.gas.sigmain > 0 ? flags.gas.sigmain
                                                        : properties::inletRecovery(Mp, false);
}

} // namespace

Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(EngineFlags)
Q_DECLARE_METATYPE(OperatingPoint)

class TestOffDesignTp : public QObject {
    Q_OBJECT

private slots:
    // At its own operating point each engine gives back every design result,
    // its spools at design speed; a hair away, nearly the same.
    void designPointRecovered_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        const Inputs cruise{{"H", 6000}, {"Mp", 0.5}};
        for (const EngineFlags& flags : turbopropFlags()) {
            QTest::newRow(qPrintable("turboprop, static, " + flagsName(flags)))
                << "turboprop" << Inputs() << flags;
            QTest::newRow(qPrintable("turboprop, cruise, " + flagsName(flags)))
                << "turboprop" << cruise << flags;
        }
        for (const EngineFlags& flags : ramjetFlags())
            QTest::newRow(qPrintable("ramjet, " + flagsName(flags)))
                << "ramjet" << Inputs() << flags;
        QTest::newRow("ramjet, real gas, the inlet's recovery set")
            << "ramjet" << Inputs() << EngineFlags{false, true, realGas(0.9)};
    }
    void designPointRecovered() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, inputsWith(e, inputs), flags);
        QVERIFY2(offDesign.design().matched, qPrintable(offDesign.design().reason));

        const OperatingState at = offDesign.operate(offDesign.designPoint());
        QVERIFY2(at.matched, qPrintable(at.reason));
        for (const OperatingColumn& c : offDesign.columns())
            QVERIFY2(relativeError(c.of(at), c.of(offDesign.design())) <= 1e-9, c.stem);
        QCOMPARE(at.spoolSpeeds.size(), int(offDesign.spools().size()));
        for (const double N : at.spoolSpeeds)
            QVERIFY2(std::abs(N - 1) <= 1e-9, qPrintable(QString::number(N, 'g', 17)));

        OperatingPoint nearby = offDesign.designPoint();
        nearby.Tg *= 1 + 1e-9;
        const OperatingState near = offDesign.operate(nearby);
        QVERIFY2(near.matched, qPrintable(near.reason));
        // A pressure that is 0 at the design (an exit fully expanded) moves
        // off it by a hair of the ambient pressure.
        const double pn = offDesign.design().cycle.pn;
        for (const OperatingColumn& c : offDesign.columns()) {
            const double design = c.of(offDesign.design());
            const double floor = c.quantity == Quantity::pressure ? 1e-6 * pn : 0;
            QVERIFY2(std::abs(c.of(near) - design) <= 1e-6 * std::abs(design) + floor, c.stem);
        }
    }

    // Set by its shaft power or its gas generator's speed, the turboprop
    // runs there; the governor holds the free turbine at its design speed,
    // and the jet passes the nozzle the design sized.
    void turbopropThrottle_data() {
        QTest::addColumn<EngineFlags>("flags");
        QTest::addColumn<QString>("throttle"); // "Ne" or "N"
        QTest::addColumn<double>("share");     // of the design's value
        for (const EngineFlags& flags : turbopropFlags()) {
            for (const double share : {0.3, 0.5, 0.8, 1.1})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, Ne %2 of design").arg(flagsName(flags)).arg(share)))
                    << flags << "Ne" << share;
            for (const double share : {0.9, 0.95})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, N %2").arg(flagsName(flags)).arg(share)))
                    << flags << "N" << share;
        }
    }
    void turbopropThrottle() {
        QFETCH(EngineFlags, flags);
        QFETCH(QString, throttle);
        QFETCH(double, share);
        const Engine& e = engineOf(QStringLiteral("turboprop"));
        const OffDesign offDesign(e, defaultInputs(e), flags);
        const CalcState& design = offDesign.design().cycle;
        OperatingPoint point = offDesign.designPoint();
        if (throttle == QLatin1String("Ne"))
            point.Ne = share * design.Ne;
        else
            point.N = share;
        const OperatingState at = offDesign.operate(point);
        QVERIFY2(at.matched, qPrintable(at.reason));
        const CalcState& s = at.cycle;
        QCOMPARE(at.spoolSpeeds.size(), 2);
        if (throttle == QLatin1String("Ne"))
            QVERIFY2(relativeError(s.Ne, point.Ne) <= 1e-6, qPrintable(QString::number(s.Ne)));
        else
            QVERIFY2(std::abs(at.spoolSpeeds[0] - share) <= 1e-9,
                     qPrintable(QString::number(at.spoolSpeeds[0])));
        QVERIFY(share < 1 ? s.Tg < design.Tg : s.Tg > design.Tg);

        // The free turbine turns at its design speed: on its map at the
        // corrected speed of its inlet temperature, at the efficiency the
        // cycle ran with.
        QCOMPARE(at.spoolSpeeds[1], 1.0);
        const auto freeTurbine =
            std::find_if(at.components.begin(), at.components.end(), [](const auto& c) {
                return QLatin1String(c.stem) == QLatin1String("freeTurbine");
            });
        QVERIFY(freeTurbine != at.components.end());
        QVERIFY(relativeError(freeTurbine->speed * std::sqrt(s.Ttk / design.Ttk), 1) <= 1e-12);
        QVERIFY(relativeError(freeTurbine->efficiency, s.kpdtsv) <= 1e-9);
        QVERIFY(relativeError(freeTurbine->pressureRatio, s.pitsv) <= 1e-12);
        QVERIFY(relativeError(s.pitsv, design.pitsv) > 1e-3);

        // The converging nozzle's exit area, from the ideal jet of a perfect
        // gas out of the free turbine.
        if (flags.convergingNozzle && !flags.gas.realGas()) {
            const auto area = [](const CalcState& c) {
                const double gas = c.Gv * (1 + c.gT * (1 - c.deltaotb));
                return nozzleFlowParameter(gas, c.Tt, c.pt, c.lambdasId, c.kGas);
            };
            QVERIFY2(relativeError(area(s), area(design)) <= 1e-9,
                     qPrintable(QStringLiteral("%1 != %2").arg(area(s)).arg(area(design))));
        }
    }

    // Less fuel: less shaft power and a slower gas generator at every step;
    // the free turbine still at its design speed.
    void turbopropThrottledBack_data() {
        QTest::addColumn<EngineFlags>("flags");
        for (const EngineFlags& flags : turbopropFlags())
            QTest::newRow(qPrintable(flagsName(flags))) << flags;
    }
    void turbopropThrottledBack() {
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(QStringLiteral("turboprop"));
        const OffDesign offDesign(e, defaultInputs(e), flags);
        OperatingPoint point = offDesign.designPoint();
        const double designTg = point.Tg;
        OperatingState before = offDesign.design();
        for (int step = 1; step <= 6; ++step) {
            point.Tg = designTg - 50 * step;
            const OperatingState at = offDesign.operate(point);
            const QString where = QStringLiteral("Tg %1").arg(point.Tg);
            QVERIFY2(at.matched, qPrintable(where + ": " + at.reason));
            QVERIFY2(at.cycle.Ne < before.cycle.Ne, qPrintable(where));
            QVERIFY2(at.spoolSpeeds[0] < before.spoolSpeeds[0], qPrintable(where));
            QCOMPARE(at.spoolSpeeds[1], 1.0);
            before = at;
        }
    }

    // From Mach 1.5 to 3 at the design's altitude and Tg, every point
    // matches: below the design Mach number the inlet keeps its model's
    // recovery and spills air, above it swallows its whole streamtube at a
    // lower recovery. The thrust changes little between neighbours, and a
    // point started from its neighbour is the same point.
    void ramjetAcrossMachNumbers_data() {
        QTest::addColumn<EngineFlags>("flags");
        for (const EngineFlags& flags : ramjetFlags())
            QTest::newRow(qPrintable(flagsName(flags))) << flags;
        QTest::newRow("real gas, the inlet's recovery set")
            << EngineFlags{false, true, realGas(0.9)};
    }
    void ramjetAcrossMachNumbers() {
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(QStringLiteral("ramjet"));
        const OffDesign offDesign(e, defaultInputs(e), flags);
        const CalcState& design = offDesign.design().cycle;
        const double step = 0.005;
        OperatingState last;
        int spilling = 0, swallowing = 0;
        for (int k = 0; k <= 300; ++k) {
            OperatingPoint point = offDesign.designPoint();
            point.Mp = 1.5 + step * k;
            const OperatingState at = offDesign.operate(point);
            const QString where = QStringLiteral("Mach %1").arg(point.Mp);
            QVERIFY2(at.matched, qPrintable(where + ": " + at.reason));
            const CalcState& s = at.cycle;
            QVERIFY2(relativeError(s.Tg, design.Tg) <= 1e-9, qPrintable(where));
            const double captured = capturedAir(design, s);
            const double model = modelRecovery(flags, point.Mp);
            if (point.Mp < design.Mp - 1e-9) {
                ++spilling;
                QVERIFY2(relativeError(s.sigmavh, model) <= 1e-9, qPrintable(where));
                QVERIFY2(s.Gv < captured, qPrintable(where));
            } else if (point.Mp > design.Mp + 1e-9) {
                ++swallowing;
                QVERIFY2(relativeError(s.Gv, captured) <= 1e-9, qPrintable(where));
                QVERIFY2(s.sigmavh < model, qPrintable(where));
            }
            if (k > 0) {
                QVERIFY2(
                    std::abs(s.P - last.cycle.P) <= 0.01 * design.P,
                    qPrintable(
                        QStringLiteral("%1: %2 after %3").arg(where).arg(s.P).arg(last.cycle.P)));
                const OperatingState walked = offDesign.operate(point, &last);
                QVERIFY2(walked.matched, qPrintable(where + ": " + walked.reason));
                QVERIFY2(relativeError(walked.cycle.P, s.P) <= 1e-9, qPrintable(where));
                QVERIFY2(relativeError(walked.cycle.sigmavh, s.sigmavh) <= 1e-9, qPrintable(where));
            }
            last = at;
        }
        QCOMPARE(spilling, 200);
        QCOMPARE(swallowing, 100);
    }

    // Where the engine cannot run, the reason in words.
    void ramjetUnmatched_data() {
        QTest::addColumn<OperatingPoint>("point");
        QTest::addColumn<QString>("reason");
        OperatingPoint slow{11000, 0.2, 1800};
        QTest::newRow("too slow for the ram pressure to drive the flow")
            << slow << "cannot pass the flow";
        OperatingPoint bySpeed{11000, 2.5, 1800};
        bySpeed.N = 1;
        QTest::newRow("set by a spool's speed") << bySpeed << "no spool";
    }
    void ramjetUnmatched() {
        QFETCH(OperatingPoint, point);
        QFETCH(QString, reason);
        const Engine& e = engineOf(QStringLiteral("ramjet"));
        const OffDesign offDesign(e, defaultInputs(e), EngineFlags{false, true});
        const OperatingState at = offDesign.operate(point);
        QVERIFY(!at.matched);
        QVERIFY2(at.reason.contains(reason), qPrintable(at.reason));
    }
};

QTEST_APPLESS_MAIN(TestOffDesignTp)
#include "tst_offdesigntp.moc"
