// The real-gas model in the elements and the engines, without a window:
// published reference cases, the 1976 atmosphere, isentropic compression,
// energy balances of the elements that mix or take work, bleed and off-take
// against a hand energy balance, fuels and every engine of the registry.
#include "enginetests.h"
#include "referencecases.h"

#include "cycle/gasinputs.h"
#include "cycle/realgas.h"
#include "cycle/steps.h"
#include "physics/atmosphere1976.h"
#include "physics/thermo.h"

#include <QtTest>

#include <cmath>

using namespace cycle;

namespace {

GasSettings realGas() {
    GasSettings g;
    g.model = GasModelKind::real;
    return g;
}

// The real-gas model over the property formulas, its air dry.
struct Gas {
    DirectProperties formulas;
    RealGas model;
    explicit Gas(const GasSettings& settings = realGas())
        : model(formulas, settings) {}
};

Flow flow(double Pt, double Tt, double fuelAir = 0, double W = 1) {
    Flow f =
        flowAt(Pt, Tt, Composition{fuelAir > 0 ? GasKind::combustion : GasKind::air, fuelAir, 0});
    f.W = W;
    return f;
}

double relative(double a, double b) {
    return std::abs(a - b) / std::abs(b);
}

// A Run without an error among its findings.
bool runsCleanly(const Engine& engine, const QList<double>& inputs, EngineFlags flags,
                 CalcState* state = nullptr) {
    CalcState s;
    setGasConstants(s);
    const RunOutcome outcome = runEngine(engine, s, inputs, flags);
    if (state)
        *state = s;
    return pointStatus(outcome.findings) != PointStatus::error;
}

} // namespace

class TestRealGas : public QObject {
    Q_OBJECT

private slots:
    void referenceCases_data() {
        QTest::addColumn<int>("index");
        const QList<ReferenceCase> cases = ::referenceCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].title) << i;
    }
    void referenceCases() {
        QFETCH(int, index);
        const ReferenceCase c = ::referenceCases()[index];
        const Engine& engine = engineOf(QString::fromLatin1(c.engine));
        Inputs changes;
        for (const auto& input : c.inputs)
            changes[input.first] = input.second;
        CalcState s;
        QVERIFY(runsCleanly(engine, inputsWith(engine, changes), c.flags, &s));
        for (const ReferenceValue& v : c.values) {
            const double got = s.*(v.value);
            QVERIFY2(relative(got, v.published) <= v.tolerance,
                     qPrintable(QStringLiteral("%1: %2 against %3 published (%4 %)")
                                    .arg(v.name)
                                    .arg(got, 0, 'g', 7)
                                    .arg(v.published, 0, 'g', 7)
                                    .arg(100 * (got - v.published) / v.published, 0, 'f', 2)));
        }
    }

    // U.S. Standard Atmosphere, 1976 (NOAA-S/T 76-1562), Table I, geometric
    // altitude: temperature to 0.01 K, pressure to 0.05 % (the table's
    // rounding). A non-standard day shifts the temperature and keeps the
    // pressure.
    void atmosphere1976_data() {
        QTest::addColumn<double>("H");
        QTest::addColumn<double>("dT");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("p");
        QTest::newRow("sea level") << 0.0 << 0.0 << 288.15 << 101325.0;
        QTest::newRow("1 km") << 1000.0 << 0.0 << 281.651 << 89874.6;
        QTest::newRow("5 km") << 5000.0 << 0.0 << 255.676 << 54048.3;
        QTest::newRow("10 km") << 10000.0 << 0.0 << 223.252 << 26499.9;
        QTest::newRow("20 km") << 20000.0 << 0.0 << 216.650 << 5529.29;
        QTest::newRow("30 km") << 30000.0 << 0.0 << 226.509 << 1197.03;
        QTest::newRow("40 km") << 40000.0 << 0.0 << 250.350 << 287.143;
        QTest::newRow("50 km") << 50000.0 << 0.0 << 270.650 << 79.7790;
        QTest::newRow("hot day, 5 km") << 5000.0 << 20.0 << 275.676 << 54048.3;
        QTest::newRow("cold day, sea level") << 0.0 << -30.0 << 258.15 << 101325.0;
    }
    void atmosphere1976() {
        QFETCH(double, H);
        QFETCH(double, dT);
        QFETCH(double, T);
        QFETCH(double, p);
        const properties::Atmosphere1976 a = properties::standardAtmosphere1976(H, dT);
        QVERIFY2(std::abs(a.T - T) <= 0.01, qPrintable(QString::number(a.T, 'f', 4)));
        QVERIFY2(relative(a.p, p) <= 5e-4, qPrintable(QString::number(a.p, 'f', 3)));
    }

    // At efficiency 1 a compression keeps the entropy s°(T) - R ln p of the
    // gas (dry or humid); below 1 it raises it, and the exit temperature is
    // the one whose enthalpy rise is the ideal one over the efficiency.
    void compressor_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("efficiency");
        QTest::addColumn<double>("humidity");
        QTest::newRow("ideal, pi 13.5") << 13.5 << 1.0 << 0.0;
        QTest::newRow("ideal, pi 40, humid") << 40.0 << 1.0 << 0.9;
        QTest::newRow("pi 13.5, eta 0.83") << 13.5 << 0.83 << 0.0;
        QTest::newRow("fan pi 1.6, eta 0.88, humid") << 1.6 << 0.88 << 0.5;
    }
    void compressor() {
        QFETCH(double, ratio);
        QFETCH(double, efficiency);
        QFETCH(double, humidity);
        GasSettings settings = realGas();
        settings.humidity = humidity;
        Gas gas(settings);
        gas.model.atmosphere(0);
        const Flow in = flow(101325, 288.15);
        const Flow out = Compressor{ratio, efficiency}.run(in, gas.model);
        QCOMPARE(out.Pt, in.Pt * ratio);
        const double ds = gas.model.entropyChange(in.gas, in.Tt, in.Pt, out.Tt, out.Pt);
        const double hIn = gas.model.enthalpy(in.gas, in.Tt);
        const double ideal = gas.model.isentropicTemperature(in.gas, in.Tt, in.Pt, out.Pt);
        const double idealRise = gas.model.enthalpy(in.gas, ideal) - hIn;
        QVERIFY(relative(gas.model.enthalpy(in.gas, out.Tt) - hIn, idealRise / efficiency) < 1e-9);
        if (efficiency == 1)
            QVERIFY2(std::abs(ds) < 1e-8, qPrintable(QString::number(ds)));
        else
            QVERIFY(ds > 1);
    }

    // A cooled turbine with an off-take: the gas through the blades gives
    // the compressor's work and the off-take through the mechanical losses,
    // and the cooling air rejoins with its enthalpy: the enthalpy entering
    // less the work leaving is the enthalpy leaving.
    void turbineEnergyBalance_data() {
        QTest::addColumn<double>("cooling");
        QTest::addColumn<double>("offTake"); // J per kg of core air
        QTest::addColumn<double>("bleed");
        QTest::newRow("uncooled") << 0.0 << 0.0 << 0.0;
        QTest::newRow("cooled 0.05") << 0.05 << 0.0 << 0.0;
        QTest::newRow("cooled, off-take, bleed") << 0.08 << 20e3 << 0.03;
    }
    void turbineEnergyBalance() {
        QFETCH(double, cooling);
        QFETCH(double, offTake);
        QFETCH(double, bleed);
        Gas gas;
        const Flow entry = flow(101325, 288.15);
        const Compressor compressor{12, 0.85};
        Flow compressed = compressor.run(entry, gas.model);
        compressed.W -= bleed;
        CombustionChamber chamber{1500, 0.99, 0.96};
        const Flow burnt = chamber.run(compressed, gas.model);
        Turbine turbine{0.89, 0.99, cooling};
        turbine.coolingAir = compressed;
        turbine.offTake = offTake;
        const Flow out = turbine.driveCompressor(burnt, compressor, entry, gas.model);

        const double compressorWork = gas.model.enthalpy(compressed.gas, compressed.Tt) -
                                      gas.model.enthalpy(entry.gas, entry.Tt);
        const double work = (compressorWork + offTake) / 0.99;
        const double throughBlades = (burnt.W - cooling) * (1 + burnt.gas.fuelAir);
        const double in = throughBlades * gas.model.enthalpy(burnt.gas, burnt.Tt) +
                          cooling * gas.model.enthalpy(compressed.gas, compressed.Tt);
        const double leaving = out.gasFlow() * gas.model.enthalpy(out.gas, out.Tt);
        QVERIFY2(std::abs(in - work - leaving) < 1e-6 * work,
                 qPrintable(QString::number(in - work - leaving)));
        // The fuel stays with the stream: what burnt, over all its air.
        QVERIFY(relative(out.fuel(), (burnt.W - cooling) * burnt.gas.fuelAir) < 1e-12);
        QCOMPARE(out.W, 1 - bleed);
        // The pressure ratio is that of the isentropic expansion of the
        // efficiency's share of the enthalpy drop.
        const double drop = work / throughBlades;
        const double ideal = gas.model.isentropicTemperature(burnt.gas, burnt.Tt, burnt.Pt,
                                                             burnt.Pt / turbine.pressureRatio);
        QVERIFY(
            relative(gas.model.enthalpy(burnt.gas, burnt.Tt) - gas.model.enthalpy(burnt.gas, ideal),
                     drop / 0.89) < 1e-8);
    }

    // A nozzle of varying properties: the ideal exit velocity is the
    // enthalpy drop to the exit's static pressure along the entropy; a
    // converging nozzle chokes where that drop reaches the speed of sound
    // and passes its greatest mass flux there (q = 1); its thrust per kg/s
    // runs on without a jump across the critical pressure ratio.
    void nozzle_data() {
        QTest::addColumn<bool>("converging");
        QTest::addColumn<double>("pressureRatio");
        QTest::newRow("converging, subcritical") << true << 1.5;
        QTest::newRow("converging, choked") << true << 3.0;
        QTest::newRow("expanding, 3") << false << 3.0;
        QTest::newRow("expanding, 12") << false << 12.0;
    }
    void nozzle() {
        QFETCH(bool, converging);
        QFETCH(double, pressureRatio);
        Gas gas;
        const Flow in = flow(pressureRatio * 50e3, 1000, 0.02);
        Nozzle ideal(converging, 1);
        ideal.run(in, 50e3, gas.model);
        const double Ts = gas.model.isentropicTemperature(in.gas, in.Tt, in.Pt, ideal.psStat);
        const double drop = gas.model.enthalpy(in.gas, in.Tt) - gas.model.enthalpy(in.gas, Ts);
        QVERIFY(relative(0.5 * ideal.Cs * ideal.Cs, drop) < 1e-9);
        const double sound = std::sqrt(gas.model.k(in.gas, Ts) * gas.model.R(in.gas) * Ts);
        if (converging && ideal.psStat > 50e3) {
            QVERIFY(relative(ideal.Cs, sound) < 1e-9);
            QVERIFY(std::abs(ideal.qExit - 1) < 1e-9);
        } else {
            QCOMPARE(ideal.psStat, 50e3);
            QCOMPARE(ideal.Cs > sound, !converging && pressureRatio > 2);
        }
        // A velocity loss: lower velocity and exit total pressure.
        Nozzle lossy(converging, 0.97);
        lossy.run(in, 50e3, gas.model);
        QVERIFY(relative(lossy.Cs, 0.97 * ideal.Cs) < 1e-12);
        QVERIFY(lossy.ps < ideal.ps);
    }
    void nozzleWithoutJump() {
        Gas gas;
        const Flow in = flow(100e3, 900, 0.02);
        Nozzle probe(true, 0.98);
        probe.run(in, 10e3, gas.model);
        const double critical = probe.psStat; // the sonic state's static pressure
        Nozzle below(true, 0.98), above(true, 0.98);
        below.run(in, critical * (1 + 1e-7), gas.model);
        above.run(in, critical * (1 - 1e-7), gas.model);
        QVERIFY(below.psStat == critical * (1 + 1e-7)); // expands fully
        QCOMPARE(above.psStat, critical);               // choked
        QVERIFY(relative(below.thrustVelocity, above.thrustVelocity) < 1e-6);
        QVERIFY(relative(below.qExit, above.qExit) < 1e-6);
    }

    // The mixer keeps the enthalpy of both streams and the fuel of the core.
    void mixerEnergyBalance() {
        Gas gas;
        const Flow core = flow(250e3, 900, 0.02, 0.97);
        const Flow bypass = flow(260e3, 350, 0, 1.2);
        Mixer mixer(0.4);
        const Flow mixed = mixer.run(core, bypass, gas.model);
        const double in = core.gasFlow() * gas.model.enthalpy(core.gas, core.Tt) +
                          bypass.gasFlow() * gas.model.enthalpy(bypass.gas, bypass.Tt);
        const double out = mixed.gasFlow() * gas.model.enthalpy(mixed.gas, mixed.Tt);
        QVERIFY(std::abs(in - out) < 1e-9 * std::abs(in));
        QVERIFY(relative(mixed.fuel(), core.fuel()) < 1e-12);
        QVERIFY(mixed.Tt > bypass.Tt && mixed.Tt < core.Tt);
        QVERIFY(mixed.Pt > core.Pt && mixed.Pt < bypass.Pt);
    }

    // Bleed and off-take against a hand energy balance of an uncooled
    // turbojet: the bleed leaves the chamber's fuel-air ratio alone, takes
    // its share of the fuel and asks the remaining gas for the whole
    // compressor's work; the off-take asks the turbine for Pto / Gv more.
    void bleedAndOffTake_data() {
        QTest::addColumn<double>("bleed");
        QTest::addColumn<double>("Pto"); // kW
        QTest::newRow("bleed 0.05") << 0.05 << 0.0;
        QTest::newRow("off-take 500 kW") << 0.0 << 500.0;
        QTest::newRow("both") << 0.03 << 300.0;
    }
    void bleedAndOffTake() {
        QFETCH(double, bleed);
        QFETCH(double, Pto);
        const Engine& engine = engineOf(QStringLiteral("turbojet"));
        const QList<double> inputs = inputsWith(engine, {{"deltaotb", 0}, {"kpdm", 0.98}});
        EngineFlags flags(true, true, realGas());
        CalcState plain, taken;
        QVERIFY(runsCleanly(engine, inputs, flags, &plain));
        flags.gas.bleed = bleed;
        flags.gas.Pto = Pto;
        QVERIFY(runsCleanly(engine, inputs, flags, &taken));

        QCOMPARE(taken.gT, plain.gT);
        const Gas gas;
        const Composition burnt{GasKind::combustion, plain.gT, 0};
        const auto drop = [&](const CalcState& s) {
            return gas.model.enthalpy(burnt, s.Tg) - gas.model.enthalpy(burnt, s.Tt);
        };
        const double compressorWork = drop(plain) * (1 + plain.gT) * 0.98;
        const double expected = (compressorWork + Pto * 1000 / plain.Gv) / 0.98;
        QVERIFY(relative((1 - bleed) * (1 + taken.gT) * drop(taken), expected) < 1e-8);
        // Fuel per kg of the air entering, from the specific values.
        QVERIFY(relative(taken.Cud * taken.Pud / 3600, taken.gT * (1 - bleed)) < 1e-9);
        QVERIFY(taken.Pud < plain.Pud);
    }

    // Each fuel burns to its own fuel-air ratio (less fuel the more heat it
    // gives), and the excess-air coefficient is counted with its own
    // stoichiometric air.
    void fuels_data() {
        QTest::addColumn<int>("fuel");
        for (const FuelRow& row : ::fuels())
            QTest::newRow(row.name) << int(row.fuel);
    }
    void fuels() {
        QFETCH(int, fuel);
        const Engine& engine = engineOf(QStringLiteral("turbojet"));
        EngineFlags flags(true, true, realGas());
        flags.gas.fuel = FuelKind(fuel);
        CalcState s;
        QVERIFY(runsCleanly(engine, defaultInputs(engine), flags, &s));
        const thermo::Fuel& f = RealGas::fuelOf(FuelKind(fuel));
        const double stoichiometricAir = 1 / thermo::stoichiometricFuelAir(f, thermo::dryAir());
        QVERIFY(relative(s.alfa * s.gT * stoichiometricAir, 1) < 1e-12);
        QCOMPARE(s.Hu, f.heatingValue / 1000);
        // The heat the fuel brings is about the air's enthalpy rise.
        const double heat = s.gT * s.Hu * 0.96;
        QVERIFY2(heat > 700 && heat < 1400, qPrintable(QString::number(heat)));
    }

    // A hot day thins the air: less thrust, the same pressure; humid air is
    // lighter and holds more heat.
    void nonStandardDay() {
        const Engine& engine = engineOf(QStringLiteral("turbojet"));
        EngineFlags flags(true, true, realGas());
        CalcState standard, hot, humid;
        QVERIFY(runsCleanly(engine, defaultInputs(engine), flags, &standard));
        flags.gas.dTisa = 20;
        QVERIFY(runsCleanly(engine, defaultInputs(engine), flags, &hot));
        QCOMPARE(hot.Tn, standard.Tn + 20);
        QCOMPARE(hot.pn, standard.pn);
        QVERIFY(hot.P < standard.P);
        flags.gas.dTisa = 0;
        flags.gas.humidity = 1;
        QVERIFY(runsCleanly(engine, defaultInputs(engine), flags, &humid));
        QVERIFY(humid.Tk != standard.Tk);
    }

    // A fixed inlet recovery overrides the inlet model's.
    void inletRecovery() {
        const Engine& engine = engineOf(QStringLiteral("turbojet"));
        EngineFlags flags(true, true, realGas());
        flags.gas.sigmain = 0.93;
        CalcState s;
        QVERIFY(runsCleanly(engine, inputsWith(engine, {{"Mp", 0.8}}), flags, &s));
        QCOMPARE(s.sigmavh, 0.93);
    }

    // Every engine of the registry runs in the real-gas model at a design
    // point where the textbook model runs cleanly, to other numbers, and the
    // settings out of range give their messages.
    void everyEngine_data() {
        QTest::addColumn<QString>("id");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString::fromLatin1(e->id);
    }
    void everyEngine() {
        QFETCH(QString, id);
        const Engine& engine = engineOf(id);
        QList<double> inputs = defaultInputs(engine);
        EngineFlags flags = defaultsFlags(engine);
        CalcState textbook, real;
        if (!runsCleanly(engine, inputs, flags, &textbook)) {
            inputs = inputsWith(engine, supersonicFlight(engine));
            flags = EngineFlags(false, false);
            QVERIFY(runsCleanly(engine, inputs, flags, &textbook));
        }
        flags.gas = realGas();
        QVERIFY(runsCleanly(engine, inputs, flags, &real));
        QVERIFY(real.gT > 0 && real.gT != textbook.gT);
        QVERIFY(relative(real.gT, textbook.gT) < 0.1);

        flags.gas.humidity = 2;
        CalcState s;
        setGasConstants(s);
        const RunOutcome outcome = runEngine(engine, s, inputs, flags);
        QVERIFY(outcome.messages.contains(
            QStringLiteral("Relative humidity is out of range (0 < phi < 1)!")));
    }
};

QTEST_GUILESS_MAIN(TestRealGas)
#include "tst_realgas.moc"
