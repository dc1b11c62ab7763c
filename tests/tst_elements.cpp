// The elements alone, with the textbook gas model: each checked against a
// conservation law or a closed form that the element does not compute itself.
#include "cycle/run.h"
#include "cycle/steps.h"
#include "cycle/textbookgas.h"
#include "physics/properties.h"

#include <QtTest>

#include <cmath>

using namespace cycle;

namespace {

// The textbook gas over the fixed constants, its properties from the formulas.
struct Gas {
    CalcState constants;
    DirectProperties formulas;
    TextbookGas model{constants, formulas};
    Gas() { setGasConstants(constants); }
};

Flow air(double Pt, double Tt, double W = 1) {
    Flow f = flowAt(Pt, Tt);
    f.W = W;
    return f;
}

Flow combustionGas(double Pt, double Tt, double fuelAir) {
    return flowAt(Pt, Tt, Composition{GasKind::combustion, fuelAir, 0});
}

bool near(double a, double b, double relative) {
    return std::abs(a - b) <= relative * std::abs(b);
}

} // namespace

class TestElements : public QObject {
    Q_OBJECT

private slots:
    // Exit pressure is the ratio times the entry's; at efficiency 1 the
    // compression is isentropic (no entropy rise), below 1 it is not, and the
    // exit temperature is what the efficiency's definition gives.
    void compressor_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("efficiency");
        QTest::addColumn<double>("Tin");
        QTest::newRow("ideal, pi 6.4") << 6.4 << 1.0 << 288.15;
        QTest::newRow("pi 6.4, eta 0.82") << 6.4 << 0.82 << 288.15;
        QTest::newRow("fan pi 1.9, eta 0.84, cold") << 1.9 << 0.84 << 216.65;
        QTest::newRow("pi 1: no work") << 1.0 << 0.85 << 300.0;
    }
    void compressor() {
        QFETCH(double, ratio);
        QFETCH(double, efficiency);
        QFETCH(double, Tin);
        Gas gas;
        const Flow in = air(101325, Tin);
        const Flow out = Compressor{ratio, efficiency}.run(in, gas.model);
        QCOMPARE(out.Pt, 101325 * ratio);
        // The isentropic exit: zero entropy change at the exit pressure.
        const double idealT = Tin * std::pow(ratio, 0.4 / 1.4);
        QVERIFY(std::abs(gas.model.entropyChange(in.gas, Tin, in.Pt, idealT, out.Pt)) < 1e-9);
        QVERIFY(near(out.Tt - Tin, (idealT - Tin) / efficiency, 1e-12) || ratio == 1);
        const double ds = gas.model.entropyChange(in.gas, Tin, in.Pt, out.Tt, out.Pt);
        if (efficiency < 1 && ratio > 1)
            QVERIFY(ds > 0);
        else
            QVERIFY(std::abs(ds) < 1e-9);
    }

    // The shaft's work balance: what the turbine's gas gives, less the
    // mechanical loss, is what the compressor's air takes, in either form of
    // the balance (heat capacities from k and R, or the fixed ones).
    void turbineWorkBalance_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("Tg");
        QTest::addColumn<double>("cooling");
        QTest::addColumn<double>("airShare");
        QTest::newRow("pi 6.4, Tg 1400") << 6.4 << 1400.0 << 0.035 << 1.0;
        QTest::newRow("pi 20, Tg 1650, no cooling") << 20.0 << 1650.0 << 0.0 << 1.0;
        QTest::newRow("fan of bypass ratio 3") << 1.9 << 1100.0 << 0.03 << 4.0;
    }
    void turbineWorkBalance() {
        QFETCH(double, ratio);
        QFETCH(double, Tg);
        QFETCH(double, cooling);
        QFETCH(double, airShare);
        Gas gas;
        const CalcState& k = gas.constants;
        const Flow in = air(90000, 280);
        const Compressor compressor{ratio, 0.85};
        const Flow compressed = compressor.run(in, gas.model);
        const double fuelAir = 0.02;
        const Flow hot = combustionGas(1e6, Tg, fuelAir);
        const double gasThroughBlades = (1 + fuelAir) * (1 - cooling);

        if (airShare == 1) {
            Turbine single(0.9, 0.99, cooling);
            const Flow out = single.driveCompressor(hot, compressor, in, gas.model);
            const double cpA = k.kAir * k.RAir / (k.kAir - 1);
            const double cpG = k.kGas * k.RGas / (k.kGas - 1);
            QVERIFY(near(cpG * (Tg - out.Tt) * gasThroughBlades * 0.99,
                         cpA * (compressed.Tt - in.Tt), 1e-12));
            QVERIFY(near(out.Pt, hot.Pt / single.pressureRatio, 1e-15));
            QVERIFY(single.pressureRatio > 1);
        }
        Turbine turbine(0.9, 0.99, cooling);
        const Flow out = turbine.drive(hot, airShare, in, compressed, gas.model);
        QVERIFY(near(k.cpGas * (Tg - out.Tt) * gasThroughBlades * 0.99,
                     airShare * k.cpAir * (compressed.Tt - in.Tt), 1e-12));
        // The expansion at the turbine's efficiency: the isentropic drop over it.
        const double idealDrop = Tg * (1 - std::pow(turbine.pressureRatio, -(k.kGas - 1) / k.kGas));
        QVERIFY(near(Tg - out.Tt, 0.9 * idealDrop, 1e-12));
        // The cooling air rejoins behind, diluting the fuel.
        QVERIFY(near(out.gas.fuelAir, fuelAir * (1 - cooling), 1e-15));
    }

    // Choked when the pressure ratio is supercritical and the nozzle
    // converges; otherwise the exit is at ambient static pressure. A nozzle
    // without loss keeps its total pressure, and the exit velocity is the
    // one the enthalpy drop to the exit's static temperature gives.
    void nozzle_data() {
        QTest::addColumn<double>("pressureRatio");
        QTest::addColumn<bool>("converging");
        QTest::addColumn<bool>("fromIdeal");
        QTest::addColumn<bool>("choked");
        QTest::newRow("converging, subcritical") << 1.5 << true << false << false;
        QTest::newRow("converging, just below critical") << 1.849 << true << false << false;
        QTest::newRow("converging, supercritical") << 3.0 << true << false << true;
        QTest::newRow("fully expanding, pi 3") << 3.0 << false << false << false;
        QTest::newRow("converging-diverging, pi 8") << 8.0 << false << true << false;
    }
    void nozzle() {
        QFETCH(double, pressureRatio);
        QFETCH(bool, converging);
        QFETCH(bool, fromIdeal);
        QFETCH(bool, choked);
        Gas gas;
        const double pn = 50000, T0 = 900;
        Nozzle n;
        n.converging = converging;
        n.exitPressureFromIdeal = fromIdeal;
        n.velocityCoefficient = 1;
        const Flow out = n.run(combustionGas(pn * pressureRatio, T0, 0.02), pn, gas.model);
        QCOMPARE(n.lambdasId == 1, choked);
        QCOMPARE(n.psStat, choked ? chokedStaticRatio * pn * pressureRatio : pn);
        QCOMPARE(n.deltaps > 0, choked);
        // No loss at φ = 1; choked, the fixed 0.54 stands for the gas's own
        // critical ratio (0.5404 at k = 1.33).
        QVERIFY(near(out.Pt, pn * pressureRatio, choked ? 1e-3 : 1e-9));
        const double k = gas.constants.kGas, R = gas.constants.RGas;
        const double Tstatic = T0 * properties::tau(n.lambdas, k);
        QVERIFY(near(n.Cs, std::sqrt(2 * k * R / (k - 1) * (T0 - Tstatic)), 1e-12));
        // The surplus pressure only adds thrust.
        QCOMPARE(n.thrustVelocity > n.Cs, choked);
    }

    // A velocity loss lowers the exit velocity by φ and the exit total pressure.
    void nozzleLoss() {
        Gas gas;
        Nozzle ideal, lossy;
        lossy.velocityCoefficient = 0.95;
        const Flow in = combustionGas(80000, 800, 0.02);
        ideal.run(in, 50000, gas.model);
        const Flow out = lossy.run(in, 50000, gas.model);
        QVERIFY(near(lossy.Cs, 0.95 * ideal.Cs, 1e-12));
        QVERIFY(out.Pt < in.Pt);
    }

    // The mixer keeps mass and (at the textbook's equal heat capacities)
    // energy; its exit lies between the two entry pressures, and its mixture
    // has the mass-weighted ratio of specific heats.
    void mixerBalance_data() {
        QTest::addColumn<double>("bypassRatio");
        QTest::addColumn<double>("coreT");
        QTest::addColumn<double>("bypassT");
        QTest::newRow("m 1") << 1.0 << 900.0 << 350.0;
        QTest::newRow("m 0.3, hot core") << 0.3 << 1200.0 << 400.0;
        QTest::newRow("equal temperatures") << 2.0 << 500.0 << 500.0;
    }
    void mixerBalance() {
        QFETCH(double, bypassRatio);
        QFETCH(double, coreT);
        QFETCH(double, bypassT);
        Gas gas;
        const Flow core = combustionGas(300000, coreT, 0.02);
        const Flow bypass = air(290000, bypassT, bypassRatio);
        Mixer mixer(0.4);
        const Flow out = mixer.run(core, bypass, gas.model);
        QVERIFY(near(out.W, 1 + bypassRatio, 1e-15));
        QVERIFY(near(out.W * out.Tt, coreT + bypassRatio * bypassT, 1e-12));
        QVERIFY(out.Pt > std::min(core.Pt, bypass.Pt) * 0.9 && out.Pt < core.Pt);
        QVERIFY(mixer.bypassLambda > 0);
        const CalcState& k = gas.constants;
        QVERIFY(near(gas.model.k(out.gas, out.Tt),
                     (k.kAir * bypassRatio + k.kGas) / (1 + bypassRatio), 1e-15));
        QVERIFY(near(out.gas.fuelAir * out.W, 0.02, 1e-12)); // the fuel is all the core's
    }

    // The fuel balance: no fuel where nothing is heated, more for a hotter
    // exit or a worse efficiency; the excess air coefficient is its inverse
    // over the stoichiometric air.
    void chamber() {
        Gas gas;
        const Flow in = air(600000, 550);
        CombustionChamber same(550, 0.98, 0.95);
        same.run(in, gas.model);
        QCOMPARE(same.balance.fuelAir, 0.0);
        CombustionChamber hot(1400, 0.98, 0.95), hotter(1600, 0.98, 0.95), poor(1400, 0.9, 0.95);
        const Flow out = hot.run(in, gas.model);
        hotter.run(in, gas.model);
        poor.run(in, gas.model);
        QVERIFY(hot.balance.fuelAir > 0.01 && hot.balance.fuelAir < 0.04);
        QVERIFY(hotter.balance.fuelAir > hot.balance.fuelAir);
        QVERIFY(poor.balance.fuelAir > hot.balance.fuelAir);
        QCOMPARE(out.Pt, 600000 * 0.95);
        QCOMPARE(out.Tt, 1400.0);
        QVERIFY(near(hot.excessAir(gas.model) * 14.8 * hot.balance.fuelAir, 1, 1e-15));
    }

    // Thrust and efficiencies of jets: a static engine has no propulsive
    // efficiency; two jets are the sum of one-jet engines.
    void performance() {
        Performance rest;
        rest.airFlow = 100;
        rest.heatingValue = 42900;
        rest.run({{1.02, 1, 600, 600}}, 0.02);
        QVERIFY(near(rest.Pud, 612, 1e-15));
        QVERIFY(near(rest.P, 61200, 1e-15));
        QVERIFY(near(rest.Cud, 3600 * 0.02 / 612, 1e-15));
        QCOMPARE(rest.kpdp, 0.0);
        QVERIFY(near(rest.kpde, 0.5 * 1.02 * 600 * 600 / (0.02 * 42900e3), 1e-14));

        Performance core, bypass, both;
        for (Performance* p : {&core, &bypass, &both}) {
            p->flightVelocity = 250;
            p->airFlow = 1;
            p->heatingValue = 42900;
        }
        core.run({{1.02, 1, 700, 700}}, 0.02);
        bypass.run({{3, 3, 330, 330}}, 0);
        both.run({{1.02, 1, 700, 700}, {3, 3, 330, 330}}, 0.02);
        QVERIFY(near(both.Pud * 4, core.Pud * 1 + bypass.Pud * 3, 1e-14));
        QVERIFY(near(both.Le * 4, core.Le + bypass.Le * 3, 1e-14));
        QVERIFY(near(both.kpdp, both.Pud * 250 / both.Le, 1e-15));
    }
};

QTEST_APPLESS_MAIN(TestElements)
#include "tst_elements.moc"
