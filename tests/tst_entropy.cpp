// Entropy along the stations, at the engine level without a window: with
// ideal components every compression and expansion keeps the entropy (the
// inlet adds only its recovery's loss), and a loss of total pressure alone
// moves the entropy by -R ln(sigma) with the gas constant of its stream.
#include "cycle/entropy.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "enginetests.h"

#include <QtTest>

#include <cmath>

namespace {

// Every efficiency and every loss of an engine at 1 (the nozzles' velocity
// coefficients too), then the changes. A mixer's bypass stream then needs more
// pressure than the lossless core leaves at its static pressure: a stronger
// fan and a faster core stream.
CalcState idealRun(const Engine& engine, Inputs changes, EngineFlags flags) {
    QList<double> inputs = defaultInputs(engine);
    if (inputIndex(engine, QStringLiteral("lambda1")) >= 0) {
        const Inputs mixer{{"lambda1", 0.9}, {"m", 3}, {"piv", 3}};
        for (auto m = mixer.begin(); m != mixer.end(); ++m)
            if (!changes.contains(m.key()))
                changes[m.key()] = m.value();
    }
    for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
        const QByteArray stem = engine.inputs[i].stem;
        if (stem.startsWith("kpd") || stem.startsWith("eta") || stem.startsWith("sigma") ||
            stem.startsWith("fis"))
            inputs[int(i)] = 1;
    }
    return runAt(engine, inputsWith(engine, changes, inputs), flags);
}

// The entropy change of the process that leads to a station.
double stepTo(const QVector<StationEntropy>& stations, const QString& label) {
    for (const StationEntropy& st : stations)
        if (label == QLatin1String(st.row->label)) {
            if (st.from < 0)
                qFatal("%s has no process", qPrintable(label));
            return st.s - stations[st.from].s;
        }
    qFatal("no station %s", qPrintable(label));
}

} // namespace

Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(EngineFlags)

class TestEntropy : public QObject {
    Q_OBJECT

private slots:
    void idealProcessesAreVertical_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        for (const Engine* e : engines()) {
            const QByteArray id = e->id;
            QTest::newRow(id + ", defaults") << QString(id) << Inputs() << defaultsFlags(*e);
            QTest::newRow(id + ", cruise")
                << QString(id) << Inputs{{"H", 11000}, {"Mp", 0.8}} << EngineFlags{true, false};
            if (e->readsSubsonicInlet)
                QTest::newRow(id + ", supersonic")
                    << QString(id) << supersonicFlight(*e) << EngineFlags{false, true};
        }
    }

    // Each compression and expansion keeps the entropy and ends at its
    // isentropic end; the inlet's ram compression moves it only by the loss
    // of its recovery. The first station is the ambient at 0.
    void idealProcessesAreVertical() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        const Engine& e = engineOf(engine);
        const CalcState s = idealRun(e, inputs, flags);
        const QVector<StationEntropy> stations = stationEntropies(e, s);
        QCOMPARE(stations.size(), int(e.tsStations.size()));
        QCOMPARE(stations[0].s, 0.0);
        int vertical = 0;
        for (const StationEntropy& st : stations) {
            QVERIFY2(std::isfinite(st.s), st.row->label);
            if (st.row->process != TsStation::Process::compression &&
                st.row->process != TsStation::Process::expansion) {
                QVERIFY2(std::isnan(st.idealT), st.row->label);
                continue;
            }
            const StationEntropy& start = stations[st.from];
            const double expected = start.from < 0 ? -s.RAir * std::log(s.sigmavh) : 0.0;
            QVERIFY2(std::abs(st.s - start.s - expected) < 1e-9,
                     qPrintable(QStringLiteral("%1: %2").arg(st.row->label).arg(st.s - start.s)));
            if (start.from >= 0) {
                QVERIFY2(std::abs(st.idealT - st.T) < 1e-9 * st.T, st.row->label);
                ++vertical;
            }
        }
        // A compressor and its turbine at least; a ramjet has neither.
        if (inputIndex(e, QStringLiteral("pik")) >= 0)
            QVERIFY(vertical >= 2);
    }

    void pressureLossOnly_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("loss");    // the input changed
        QTest::addColumn<double>("sigma");    // its value; NaN: the station's own pressure ratio
        QTest::addColumn<QString>("station"); // where it acts
        QTest::addColumn<bool>("air");        // of air, else of combustion gas
        const auto row = [](const char* engine, const char* loss, double sigma, const char* station,
                            bool air) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 at %3").arg(engine, loss, station)))
                << engine << loss << sigma << station << air;
        };
        const double ratio = std::nan("");
        row("turbojet", "sigmaks", 0.9, "combustor", false);
        row("turbojet", "fis", ratio, "nozzle", false);
        row("turbojet-ab", "sigmaks", 0.93, "combustor", false);
        row("turbojet-ab", "sigmaf", 0.85, "afterburner", false);
        row("turbojet-ab", "fis", ratio, "nozzle", false);
        row("turbofan", "sigmaks", 0.92, "comb", false);
        row("turbofan", "sigma2", 0.9, "duct", true);
        row("turbofan", "fis1", ratio, "noz", false);
        row("turbofan", "fis2", ratio, "byp-noz", true);
        row("turbofan-ab", "sigmaks", 0.9, "comb", false);
        row("turbofan-ab", "sigma2", 0.97, "duct", true);
        row("turbofan-ab", "sigmaf", 0.88, "ab", false);
        row("turboprop", "sigmaks", 0.9, "comb", false);
        row("turboprop", "fis", ratio, "nozzle", false);
    }

    // The loss added to an otherwise ideal engine moves the entropy step of
    // its process by -R ln(sigma) and leaves every other step as it was.
    void pressureLossOnly() {
        QFETCH(QString, engine);
        QFETCH(QString, loss);
        QFETCH(double, sigma);
        QFETCH(QString, station);
        QFETCH(bool, air);
        const Engine& e = engineOf(engine);
        const CalcState ideal = idealRun(e, {}, EngineFlags{});
        const CalcState lossy = idealRun(e, {{loss, std::isnan(sigma) ? 0.9 : sigma}}, {});
        const QVector<StationEntropy> before = stationEntropies(e, ideal);
        const QVector<StationEntropy> after = stationEntropies(e, lossy);
        if (std::isnan(sigma)) { // a nozzle: its total-pressure ratio at constant temperature
            const int i = tsStationIndex(e, qPrintable(station));
            const StationEntropy& st = after[i];
            QCOMPARE(st.T, after[st.from].T);
            sigma = (st.p / after[st.from].p) / (before[i].p / before[st.from].p);
            QVERIFY(sigma < 1);
        }
        const double R = air ? lossy.RAir : lossy.RGas;
        const double moved = stepTo(after, station) - stepTo(before, station);
        QVERIFY2(std::abs(moved + R * std::log(sigma)) < 1e-9,
                 qPrintable(
                     QStringLiteral("moved %1, expected %2").arg(moved).arg(-R * std::log(sigma))));
        // The steps of the stations before it are untouched.
        for (int i = 1; i < after.size(); ++i) {
            const QString label = QLatin1String(after[i].row->label);
            if (label == station)
                break;
            QVERIFY2(std::abs(stepTo(after, label) - stepTo(before, label)) < 1e-9,
                     qPrintable(label));
        }
    }
};

QTEST_MAIN(TestEntropy)
#include "tst_entropy.moc"
