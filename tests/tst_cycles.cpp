// The cycles at the engine level, without a window: reference points of
// every engine, and the balances that every design point must satisfy (shaft
// work, chamber and afterburner heat, nozzle exit, thrust and power).
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "enginetests.h"
#include "physics/properties.h"

#include <QtTest>

#include <cmath>

namespace {

using Results = QMap<QString, double>; // result stem -> expected value

// A Run of an engine at its defaults with some inputs changed.
CalcState run(const Engine& engine, const Inputs& changes, EngineFlags flags) {
    return runAt(engine, inputsWith(engine, changes), flags);
}

double resultOf(const Engine& engine, const CalcState& s, const QString& stem) {
    for (const ResultField& r : engine.results)
        if (stem == QLatin1String(r.stem))
            return s.*(r.value);
    qFatal("%s has no result %s", engine.id, qPrintable(stem));
}

bool near(double a, double b, double relative) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// Specific heat at constant pressure of a calorically perfect gas, J/(kg K).
double cp(double k, double R) {
    return k * R / (k - 1);
}

double hAir(double T) {
    return properties::enthalpy(T, properties::Gas::air);
}
double hGas(double T) {
    return properties::enthalpy(T, properties::Gas::combustionProducts);
}

} // namespace

Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(EngineFlags)

class TestCycles : public QObject {
    Q_OBJECT

private slots:
    // Design points of every engine, their values known from hand checks.
    void referencePoints_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<Results>("expected");
        QTest::newRow("turbojet, static")
            << "turbojet" << Inputs() << Results{{"P", 78632},   {"Pud", 786.32}, {"Cud", 0.11401},
                                                 {"Tk", 533.98}, {"pk", 621892},  {"Cs", 610.78}};
        QTest::newRow("turbojet, cruise")
            << "turbojet" << Inputs{{"H", 11000}, {"Mp", 0.8}}
            << Results{{"pn", 22808}, {"Pud", 709.33}, {"Cud", 0.13731}};
        QTest::newRow("turbojet (ab), static")
            << "turbojet-ab" << Inputs()
            << Results{{"P", 93563}, {"Cud", 0.17109}, {"Cs", 895.79}, {"pf", 258529}};
        QTest::newRow("turbofan, static") << "turbofan" << Inputs()
                                          << Results{{"P", 79463},
                                                     {"Cud", 0.049448},
                                                     {"pk", 2307804},
                                                     {"Cs1", 524.32},
                                                     {"Cs2", 319.21}};
        QTest::newRow("turbofan (ab), static")
            << "turbofan-ab" << Inputs()
            << Results{
                   {"P", 78948}, {"Cud", 0.23213}, {"psm", 236932}, {"pf", 213713}, {"Cs", 875.34}};
        QTest::newRow("turboprop, static")
            << "turboprop" << Inputs()
            << Results{{"Ne", 738.74}, {"Neud", 211.07}, {"Ceud", 0.32781}, {"Cs", 62.889}};
    }
    void referencePoints() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(Results, expected);
        const Engine& e = engineOf(engine);
        const CalcState s = run(e, inputs, EngineFlags{});
        for (auto x = expected.begin(); x != expected.end(); ++x) {
            const double got = resultOf(e, s, x.key());
            QVERIFY2(near(got, x.value(), 1e-4), qPrintable(QStringLiteral("%1 = %2, expected %3")
                                                                .arg(x.key())
                                                                .arg(got, 0, 'g', 8)
                                                                .arg(x.value())));
        }
    }

    // Every engine at its defaults, in climb and in supersonic flight with
    // both nozzle and inlet models: the balances of its components hold.
    void balances_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        for (const Engine* e : engines()) {
            const QByteArray id = e->id;
            QTest::newRow(id + ", defaults") << QString(id) << Inputs() << defaultsFlags(*e);
            QTest::newRow(id + ", climb")
                << QString(id) << Inputs{{"H", 5000}, {"Mp", 0.9}} << EngineFlags{};
            QTest::newRow(id + ", climb, expanding nozzle")
                << QString(id) << Inputs{{"H", 3000}, {"Mp", 0.6}} << EngineFlags{true, false};
            if (e->readsSubsonicInlet)
                QTest::newRow(id + ", supersonic")
                    << QString(id) << supersonicFlight(*e) << EngineFlags{false, false};
        }
    }
    void balances() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(engine);
        const CalcState s = run(e, inputs, flags);
        const double tolerance = 1e-9;
        const double coreGas = (1 + s.gT) * (1 - s.deltaotb); // per kg of core air

        // Inlet: total temperature of the flight, total pressure with the
        // inlet's recovery.
        const double M2 = s.Mp * s.Mp;
        QVERIFY(near(s.Tv, s.Tn * (1 + (s.kAir - 1) / 2 * M2), tolerance));
        QVERIFY(near(s.pv,
                     s.pn * s.sigmavh * std::pow(1 + (s.kAir - 1) / 2 * M2, s.kAir / (s.kAir - 1)),
                     tolerance));

        // Chamber: the fuel's heat raises the air from Tk to Tg.
        QVERIFY(near(s.gT * (s.Hu * s.etaks - hGas(s.Tg) + hGas(s.TStd)), hAir(s.Tg) - hAir(s.Tk),
                     tolerance));
        QVERIFY(near(s.pg, s.pk * s.sigmaks, tolerance));

        const bool fans =
            s.m > 0 && e.inputs.size() > 12 && inputIndex(e, QStringLiteral("m")) >= 0;
        if (fans) {
            // Each shaft: the turbine's work through its mechanical
            // efficiency drives its compressor, with the cycle's cp.
            QVERIFY(near(s.cpAir * (s.Tk - s.Tvn), s.kpdmtk * s.cpGas * (s.Tg - s.Ttk) * coreGas,
                         tolerance));
            QVERIFY(near((1 + s.m) * s.cpAir * (s.Tvn - s.Tv),
                         s.kpdmtv * s.cpGas * (s.Ttk - s.Ttv) * coreGas, tolerance));
        } else {
            // One shaft, with the gas constants' cp of air and of gas.
            const double Tout = inputIndex(e, QStringLiteral("kpdtsv")) >= 0 ? s.Ttk : s.Tt;
            QVERIFY(near(cp(s.kAir, s.RAir) * (s.Tk - s.Tv),
                         s.kpdm * cp(s.kGas, s.RGas) * (s.Tg - Tout) * coreGas, 1e-9));
        }

        if (inputIndex(e, QStringLiteral("Tf")) >= 0) {
            // Afterburner: its fuel heats the stream entering it to Tf.
            const double Tin = fans ? s.Tsm : s.Tt;
            const double carried = fans ? s.gT / (1 + s.m) : s.gT;
            QVERIFY(near(s.gTf * (s.Hu * s.etaf - hGas(s.Tf) + hGas(s.TStd)),
                         hAir(s.Tf) - hAir(Tin) + carried * (hGas(s.Tf) - hGas(Tin)), 1e-9));
            QVERIFY(near(s.pf, (fans ? s.psm : s.pt) * s.sigmaf, tolerance));
            // A fully expanding nozzle.
            QCOMPARE(s.psStat, s.pn);
        } else if (!fans) {
            // One nozzle: choked at the critical static pressure, else
            // expanded to ambient pressure.
            if (s.lambdasId == 1) {
                QVERIFY(flags.convergingNozzle);
                QVERIFY(near(s.psStat, 0.54 * s.pis * s.pn, tolerance));
            } else {
                QCOMPARE(s.psStat, s.pn);
            }
            QVERIFY(near(s.lambdas, s.lambdasId * s.fis, tolerance));
        } else {
            for (const double* p : {&s.psStat1, &s.psStat2})
                QVERIFY(*p == s.pn || flags.convergingNozzle);
            QVERIFY(near(s.p2, s.pvn * s.sigma2, tolerance));
        }

        // Thrust or power of the whole air flow.
        if (inputIndex(e, QStringLiteral("kpdtsv")) >= 0) {
            QVERIFY(near(s.Ne, s.Neud * s.Gv, tolerance));
            QVERIFY(near(s.Ceud, 3600 * s.gT / s.Neud, tolerance));
        } else {
            QVERIFY(near(s.P, s.Pud * s.Gv, tolerance));
            QVERIFY(s.Pud > 0 && s.Cud > 0);
        }
    }

    // With ideal components a compression or expansion follows the
    // isentrope, and the standard atmosphere holds its known points.
    void idealComponents_data() {
        QTest::addColumn<QString>("engine");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString(e->id);
    }
    void idealComponents() {
        QFETCH(QString, engine);
        const Engine& e = engineOf(engine);
        Inputs ideal{{"H", 0}};
        for (const InputField& f : e.inputs)
            if (QByteArray(f.stem).startsWith("kpd"))
                ideal[QLatin1String(f.stem)] = 1;
        const CalcState s = run(e, ideal, defaultsFlags(e));
        const double x = (s.kAir - 1) / s.kAir;
        const double in = inputIndex(e, QStringLiteral("piv")) >= 0 ? s.Tvn : s.Tv;
        // Without a compressor the chamber takes the air as the inlet leaves it.
        const double pik = inputIndex(e, QStringLiteral("pik")) >= 0 ? s.pik : 1.0;
        QVERIFY(near(s.Tk / in, std::pow(pik, x), 1e-12));
        QCOMPARE(s.Tn, 288.15);
        QVERIFY(near(s.pn, 101325, 1e-9));
    }
};

QTEST_MAIN(TestCycles)
#include "tst_cycles.moc"
