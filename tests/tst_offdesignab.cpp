// Off-design operation of the afterburning engines, without a window: the
// design point given back, throttling back on the maps, and the afterburner
// lit and unlit behind its two-position nozzle.
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "enginetests.h"
#include "physics/properties.h"

#include <QtTest>

#include <cmath>
#include <optional>

namespace {

double relativeError(double value, double reference) {
    return std::abs(value - reference) / std::max(std::abs(reference), 1e-300);
}

// The engines with an afterburner, by their command-line names.
QStringList afterburningEngines() {
    QStringList ids;
    for (const Engine* e : engines())
        if (inputIndex(*e, QStringLiteral("Tf")) >= 0)
            ids << QLatin1String(e->id);
    return ids;
}

GasSettings realGas() {
    GasSettings real;
    real.model = GasModelKind::real;
    real.bleed = 0.02;
    real.Pto = 100;
    return real;
}

// Each afterburning engine in both gas models and with both nozzles, at rest
// and in flight; with each afterburner setting given (NaN: the design's, 0:
// unlit), a row for each.
void designs(const QVector<double>& afterburner = {}) {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<EngineFlags>("flags");
    if (!afterburner.isEmpty())
        QTest::addColumn<double>("Tf");
    const Inputs flight{{"H", 5000}, {"Mp", 0.8}};
    for (const QString& id : afterburningEngines())
        for (const bool real : {false, true})
            for (const bool converging : {true, false})
                for (const bool inFlight : {false, true}) {
                    const EngineFlags flags(true, converging, real ? realGas() : GasSettings{});
                    const QString name = id + (real ? ", real gas" : ", textbook gas") +
                                         (converging ? ", converging" : ", expanding") +
                                         (inFlight ? ", in flight" : ", static");
                    const Inputs inputs = inFlight ? flight : Inputs();
                    if (afterburner.isEmpty())
                        QTest::newRow(qPrintable(name)) << id << inputs << flags;
                    for (const double Tf : afterburner)
                        QTest::newRow(qPrintable(name + (Tf == 0 ? ", unlit" : ", lit")))
                            << id << inputs << flags << Tf;
                }
}

// Of a mixer (an engine with the input lambda1) and the textbook gas: its
// entry areas, each up to a factor, G sqrt(T)/(p q(lambda)) of the core gas
// and the bypass air, and its static pressures, core over bypass.
struct Mixer {
    double coreArea = 0, bypassArea = 0, staticRatio = 0;
};

std::optional<Mixer> mixerOf(const Engine& engine, EngineFlags flags, const CalcState& s) {
    if (inputIndex(engine, QStringLiteral("lambda1")) < 0 || flags.gas.realGas())
        return std::nullopt;
    const double core = s.Gv / (1 + s.m) * (1 + s.gT * (1 - s.deltaotb));
    const double bypass = s.Gv * s.m / (1 + s.m);
    return Mixer{core * std::sqrt(s.T1) / (s.p1 * properties::q(s.lambda1, s.kGas)),
                 bypass * std::sqrt(s.T2) / (s.p2 * properties::q(s.lambda2, s.kAir)),
                 s.p1 * properties::pi(s.lambda1, s.kGas) /
                     (s.p2 * properties::pi(s.lambda2, s.kAir))};
}

// The main chamber's temperature of the point (as set) and the afterburner's.
OperatingPoint pointAt(const OffDesign& engine, double Tg, double Tf) {
    OperatingPoint p = engine.designPoint();
    p.Tg = Tg;
    p.Tf = Tf;
    return p;
}

QString describe(const OperatingPoint& p, const OperatingState& s) {
    return QStringLiteral("Tg %1, Tf %2: %3").arg(p.Tg).arg(p.Tf).arg(s.reason);
}

} // namespace

Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(EngineFlags)

class TestOffDesignAb : public QObject {
    Q_OBJECT

private slots:
    void everyAfterburningEngineRunsOffTheDesign() {
        QVERIFY(!afterburningEngines().isEmpty());
        for (const QString& id : afterburningEngines())
            QVERIFY2(hasOffDesign(engineOf(id)), qPrintable(id));
    }

    // At its own operating point the engine gives back every design result,
    // its afterburner lit at the design's temperature whether that is left
    // unset or given.
    void designPointRecovered_data() { designs(); }
    void designPointRecovered() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, inputsWith(e, inputs), flags);
        QVERIFY2(offDesign.design().matched, qPrintable(offDesign.design().reason));
        const OperatingPoint design = offDesign.designPoint();
        for (const double Tf : {notSet, offDesign.design().cycle.Tf}) {
            const OperatingState at = offDesign.operate(pointAt(offDesign, design.Tg, Tf));
            QVERIFY2(at.matched, qPrintable(at.reason));
            for (const OperatingColumn& c : offDesign.columns())
                QVERIFY2(relativeError(c.of(at), c.of(offDesign.design())) <= 1e-9, c.stem);
            QCOMPARE(at.unknowns, offDesign.design().unknowns);
        }
    }

    // Throttled back from the design's Tg, the afterburner lit at the
    // design's temperature or unlit: each point matches with no error found,
    // and its thrust, spool speeds and corrected air flow fall.
    void throttlingBack_data() { designs({notSet, 0}); }
    void throttlingBack() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        QFETCH(double, Tf);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, inputsWith(e, inputs), flags);
        const double designTg = offDesign.designPoint().Tg;
        OperatingState before = offDesign.operate(pointAt(offDesign, designTg, Tf));
        QVERIFY2(before.matched, qPrintable(before.reason));
        for (int step = 1; step <= 4; ++step) {
            const OperatingPoint point = pointAt(offDesign, designTg - 15 * step, Tf);
            const OperatingState at = offDesign.operate(point, &before);
            QVERIFY2(at.matched, qPrintable(describe(point, at)));
            QVERIFY2(at.findings.isEmpty() || at.findings.first().severity != Severity::error,
                     qPrintable(describe(point, at)));
            QCOMPARE(at.cycle.Tg, point.Tg);
            QCOMPARE(at.cycle.gTf > 0, Tf != 0);
            QVERIFY2(at.cycle.P < before.cycle.P, qPrintable(describe(point, at)));
            QVERIFY2(at.Gvc < before.Gvc, qPrintable(describe(point, at)));
            // The air the engine takes is what its first compressor's map passes.
            QVERIFY(relativeError(at.Gvc, at.components.first().flow) <= 1e-9);
            if (const auto mixer = mixerOf(e, flags, at.cycle)) {
                const Mixer design = *mixerOf(e, flags, offDesign.design().cycle);
                QVERIFY(relativeError(mixer->coreArea, design.coreArea) <= 1e-9);
                QVERIFY(relativeError(mixer->bypassArea, design.bypassArea) <= 1e-9);
                QVERIFY(std::abs(mixer->staticRatio - 1) <= 1e-9);
                // Both the bypass ratio and the core stream's velocity moved.
                QVERIFY(relativeError(at.cycle.m, offDesign.design().cycle.m) > 1e-4);
                QVERIFY(relativeError(at.cycle.lambda1, offDesign.design().cycle.lambda1) > 1e-4);
            }
            for (int i = 0; i < at.spoolSpeeds.size(); ++i)
                QVERIFY2(at.spoolSpeeds[i] < before.spoolSpeeds[i],
                         qPrintable(describe(point, at)));
            before = at;
        }
    }

    // Unlit at the design's Tg, the two-position nozzle closes to the throat
    // the gas generator needs dry: the gas generator runs where it runs lit,
    // with no afterburner fuel and less thrust.
    void unlitAgainstLit_data() { designs(); }
    void unlitAgainstLit() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(engine);
        const OffDesign offDesign(e, inputsWith(e, inputs), flags);
        const OperatingState& lit = offDesign.design();
        const OperatingPoint point = pointAt(offDesign, offDesign.designPoint().Tg, 0);
        const OperatingState unlit = offDesign.operate(point);
        QVERIFY2(unlit.matched, qPrintable(describe(point, unlit)));
        QVERIFY2(unlit.findings.isEmpty() || unlit.findings.first().severity != Severity::error,
                 qPrintable(describe(point, unlit)));
        QCOMPARE(unlit.cycle.gTf, 0.0);
        QVERIFY(unlit.cycle.Tf < lit.cycle.Tf);
        QVERIFY(unlit.cycle.P < 0.95 * lit.cycle.P);
        QVERIFY(unlit.cycle.Cud < lit.cycle.Cud);
        for (int i = 0; i < unlit.components.size(); ++i) {
            const ComponentOperation &dry = unlit.components[i], &wet = lit.components[i];
            QVERIFY2(std::abs(dry.speed - wet.speed) <= 1e-6, dry.stem);
            QVERIFY2(std::abs(dry.coordinate - wet.coordinate) <= 1e-6, dry.stem);
            QVERIFY2(relativeError(dry.flow, wet.flow) <= 1e-6, dry.stem);
        }
        QVERIFY(relativeError(unlit.cycle.Gv, lit.cycle.Gv) <= 1e-6);

        // Lit at a temperature between the two, on the lit throat, the gas
        // generator at its design speed: its fuel and thrust lie between theirs.
        const double Tf = (unlit.cycle.Tf + lit.cycle.Tf) / 2;
        OperatingPoint partly = pointAt(offDesign, point.Tg, Tf);
        partly.N = 1;
        const OperatingState between = offDesign.operate(partly);
        QVERIFY2(between.matched, qPrintable(describe(partly, between)));
        QCOMPARE(between.cycle.Tf, Tf);
        QVERIFY(between.cycle.gTf > 0 && between.cycle.gTf < lit.cycle.gTf);
        QVERIFY(std::abs(between.spoolSpeeds.first() - 1) <= 1e-9);
        QVERIFY(between.cycle.P > unlit.cycle.P && between.cycle.P < lit.cycle.P);
    }
};

QTEST_APPLESS_MAIN(TestOffDesignAb)
#include "tst_offdesignab.moc"
