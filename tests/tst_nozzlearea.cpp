// A converging-diverging nozzle of fixed throat and exit areas, without a
// window: at the pressure ratio its areas were sized for it is the fully
// expanding nozzle; around it the jet leaves over- or under-expanded, the
// exit carries the throat's flow and the thrust has no jump; and the turbojet
// off the design keeps its areas.
#include "cycle/elements/isentropicflow.h"
#include "cycle/elements/nozzle.h"
#include "cycle/matching.h"
#include "cycle/offdesign.h"
#include "cycle/realgas.h"
#include "cycle/steps.h"
#include "cycle/textbookgas.h"
#include "enginetests.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace cycle;

namespace {

// The textbook gas over the fixed constants, or the real gas, both over the
// property formulas.
struct Gas {
    CalcState constants;
    DirectProperties formulas;
    std::unique_ptr<GasModel> model;
    explicit Gas(bool real) {
        setGasConstants(constants);
        if (real) {
            GasSettings settings;
            settings.model = GasModelKind::real;
            model = std::make_unique<RealGas>(formulas, settings);
        } else {
            model = std::make_unique<TextbookGas>(constants, formulas);
        }
    }
};

const Composition burnt{GasKind::combustion, 0.02, 0};
constexpr double T0 = 900; // K, at the nozzle's entry
constexpr double pn = 50000;

// Exit over throat area of the nozzle that expands fully from p0 to pn: the
// sonic flux over the exit's.
double fullExpansion(Gas& gas, double p0) {
    if (gas.model->constantProperties()) {
        const double k = gas.model->k(burnt, T0);
        const double critical = std::pow((k + 1) / 2, k / (k - 1));
        // The flux where the static pressure is p0/r, up to a constant.
        const auto flux = [k](double r) {
            return std::sqrt(std::pow(r, -2 / k) - std::pow(r, -(k + 1) / k));
        };
        return p0 / pn > critical ? flux(critical) / flux(p0 / pn) : 1;
    }
    return sonicState(*gas.model, burnt, T0, p0).flux() /
           expandedTo(*gas.model, burnt, T0, p0, pn).flux();
}

// Of a nozzle without loss: the flow its exit carries over the flow its
// throat passes (1 where mass is kept), each by the gas model's own formulas.
double exitOverThroatFlow(Gas& gas, const Nozzle& n, double p0, double areaRatio) {
    if (gas.model->constantProperties()) {
        const double k = gas.model->k(burnt, T0), R = gas.model->R(burnt);
        const double m = std::sqrt(k / R * std::pow(2 / (k + 1), (k + 1) / (k - 1)));
        return areaRatio * m * n.ps * n.qExit / std::sqrt(T0) /
               matching::nozzleFlowDensity(p0, T0, pn, k, R, areaRatio);
    }
    // The exit's flux over the sonic flux; the throat passes the sonic flux,
    // or less where the subsonic exit at ambient pressure carries less.
    const StaticState sonic = sonicState(*gas.model, burnt, T0, p0);
    const double subsonic =
        areaRatio * expandedTo(*gas.model, burnt, T0, p0, std::max(pn, sonic.p)).flux();
    return areaRatio * n.qExit / std::min(1.0, subsonic / sonic.flux());
}

} // namespace

class TestNozzleArea : public QObject {
    Q_OBJECT

private:
    // Both gas models, the exit's total pressure from its static pressure or
    // from the ideal expansion, without and with a velocity loss.
    static void nozzles(std::initializer_list<double> pressureRatios) {
        QTest::addColumn<bool>("real");
        QTest::addColumn<bool>("fromIdeal");
        QTest::addColumn<double>("fi");
        QTest::addColumn<double>("pressureRatio");
        for (const bool real : {false, true})
            for (const bool fromIdeal : {false, true})
                for (const double fi : {1.0, 0.96})
                    for (const double pr : pressureRatios)
                        QTest::addRow("%s, %s, fi %g, pi %g", real ? "real gas" : "textbook gas",
                                      fromIdeal ? "exit from ideal" : "exit from static", fi, pr)
                            << real << fromIdeal << fi << pr;
    }

private slots:
    // Sized for the pressure ratio, the fixed areas give the full expansion.
    void designRatio_data() { nozzles({1.5, 3, 8}); }
    void designRatio() {
        QFETCH(bool, real);
        QFETCH(bool, fromIdeal);
        QFETCH(double, fi);
        QFETCH(double, pressureRatio);
        Gas gas(real);
        const double p0 = pn * pressureRatio;
        Nozzle expanding(false, fi), fixed(false, fi);
        expanding.exitPressureFromIdeal = fixed.exitPressureFromIdeal = fromIdeal;
        fixed.exitAreaRatio = fullExpansion(gas, p0);
        const Flow in = flowAt(p0, T0, burnt);
        const Flow a = expanding.run(in, pn, *gas.model);
        const Flow b = fixed.run(in, pn, *gas.model);
        QVERIFY(std::abs(fixed.deltaps) <= 1e-9 * pn);
        const struct {
            const char* name;
            double expanded, fixed;
        } values[] = {
            {"lambdasId", expanding.lambdasId, fixed.lambdasId},
            {"lambdas", expanding.lambdas, fixed.lambdas},
            {"psStat", expanding.psStat, fixed.psStat},
            {"ps", expanding.ps, fixed.ps},
            {"Cs", expanding.Cs, fixed.Cs},
            {"qExit", expanding.qExit, fixed.qExit},
            {"thrustVelocity", expanding.thrustVelocity, fixed.thrustVelocity},
            {"out Pt", a.Pt, b.Pt},
        };
        for (const auto& v : values)
            QVERIFY2(std::abs(v.fixed - v.expanded) <= 1e-9 * std::abs(v.expanded),
                     qPrintable(QStringLiteral("%1: %2 fixed, %3 expanded")
                                    .arg(QLatin1String(v.name))
                                    .arg(v.fixed, 0, 'g', 17)
                                    .arg(v.expanded, 0, 'g', 17)));
    }

    // The areas sized for a pressure ratio of `pressureRatio`, swept from 1.01
    // to 20: over-expanded below that ratio, under-expanded above, the thrust
    // without a jump, and, without loss, the exit carrying the throat's flow.
    void sweep_data() { nozzles({3, 6}); }
    void sweep() {
        QFETCH(bool, real);
        QFETCH(bool, fromIdeal);
        QFETCH(double, fi);
        QFETCH(double, pressureRatio);
        Gas gas(real);
        Nozzle n(false, fi);
        n.exitPressureFromIdeal = fromIdeal;
        n.exitAreaRatio = fullExpansion(gas, pn * pressureRatio);
        constexpr double first = 1.01, step = 0.01;
        std::vector<double> thrust;
        bool overExpanded = false;
        for (int i = 0; first + i * step <= 20; ++i) {
            const double pr = first + i * step, p0 = pn * pr;
            n.run(flowAt(p0, T0, burnt), pn, *gas.model);
            const QByteArray at = QByteArray::number(pr, 'g', 6);
            QVERIFY2(std::isfinite(n.thrustVelocity) && std::isfinite(n.ps), at);
            if (pr < pressureRatio * (1 - 1e-6))
                QVERIFY2(n.deltaps <= 1e-9 * pn, at);
            else if (pr > pressureRatio * (1 + 1e-6))
                QVERIFY2(n.deltaps > 0, at);
            overExpanded = overExpanded || n.deltaps < 0;
            if (fi == 1)
                QVERIFY2(std::abs(exitOverThroatFlow(gas, n, p0, n.exitAreaRatio) - 1) <= 1e-8, at);
            thrust.push_back(n.thrustVelocity);
        }
        QVERIFY(overExpanded);
        // Each step's change no larger than twice the larger of its
        // neighbours' (a kink may change the slope; a jump stands out), and
        // the thrust rising with the pressure ratio.
        for (std::size_t i = 1; i + 2 < thrust.size(); ++i) {
            const double change = thrust[i + 1] - thrust[i];
            const double neighbours = std::max(std::abs(thrust[i] - thrust[i - 1]),
                                               std::abs(thrust[i + 2] - thrust[i + 1]));
            QVERIFY2(change > 0 && change <= 2 * neighbours + 1e-6,
                     qPrintable(QStringLiteral("pi %1: %2 m/s to %3 m/s")
                                    .arg(first + i * step)
                                    .arg(thrust[i], 0, 'g', 9)
                                    .arg(thrust[i + 1], 0, 'g', 9)));
        }
    }

    // An exit no wider than the throat is the throat: the nozzle chokes at the
    // gas's own critical ratio, its exit sonic.
    void exitNoWiderThanThroat_data() {
        QTest::addColumn<bool>("real");
        QTest::addColumn<double>("areaRatio");
        QTest::addColumn<double>("pressureRatio");
        for (const bool real : {false, true})
            for (const double areaRatio : {1.0, 0.8})
                for (const double pr : {1.5, 3.0})
                    QTest::addRow("%s, Ae/A8 %g, pi %g", real ? "real gas" : "textbook gas",
                                  areaRatio, pr)
                        << real << areaRatio << pr;
    }
    void exitNoWiderThanThroat() {
        QFETCH(bool, real);
        QFETCH(double, areaRatio);
        QFETCH(double, pressureRatio);
        Gas gas(real);
        const double p0 = pn * pressureRatio;
        Nozzle n(false, 1);
        n.exitAreaRatio = areaRatio;
        n.run(flowAt(p0, T0, burnt), pn, *gas.model);
        const double sonicP = real ? sonicState(*gas.model, burnt, T0, p0).p
                                   : p0 / matching::criticalPressureRatio(gas.model->k(burnt, T0));
        QVERIFY(std::abs(n.psStat - std::max(pn, sonicP)) <= 1e-9 * pn);
        QVERIFY(n.lambdasId <= 1 + 1e-9);
        QCOMPARE(std::abs(n.lambdasId - 1) <= 1e-9, sonicP > pn);
        QVERIFY(std::abs(exitOverThroatFlow(gas, n, p0, 1) - 1) <= 1e-8);
    }

    // The turbojet with the converging-diverging nozzle, designed at rest and
    // run at cruise at its design speed: the throat and exit areas stay the
    // design's, so the colder flight runs the compressor up its map, and the
    // nozzle's higher pressure ratio leaves the jet under-expanded. At rest it
    // is the design, fully expanded.
    void turbojetAtCruise_data() {
        QTest::addColumn<bool>("real");
        QTest::newRow("textbook gas") << false;
        QTest::newRow("real gas") << true;
    }
    void turbojetAtCruise() {
        QFETCH(bool, real);
        EngineFlags flags(true, false);
        if (real)
            flags.gas.model = GasModelKind::real;
        const Engine& e = engineOf(QStringLiteral("turbojet"));
        const OffDesign offDesign(e, defaultInputs(e), flags);
        const CalcState& design = offDesign.design().cycle;
        QVERIFY(offDesign.design().matched);
        QVERIFY(design.pis > 2); // supersonic in the exit
        const OperatingState rest = offDesign.operate(offDesign.designPoint());
        OperatingPoint cruise{11000, 0.8, design.Tg};
        cruise.N = 1;
        const OperatingState at = offDesign.operate(cruise);
        QVERIFY2(rest.matched, qPrintable(rest.reason));
        QVERIFY2(at.matched, qPrintable(at.reason));
        if (!real) // sized for the design's ratio with the gas's own k
            QCOMPARE(rest.cycle.deltaps, 0.0);
        QVERIFY(at.cycle.exitAreaRatio > 1);
        QCOMPARE(at.cycle.exitAreaRatio, rest.cycle.exitAreaRatio);
        QVERIFY(at.cycle.pik > rest.cycle.pik);
        QVERIFY(at.cycle.pis > rest.cycle.pis);
        QVERIFY(at.cycle.deltaps > 0);
    }
};

QTEST_GUILESS_MAIN(TestNozzleArea)
#include "tst_nozzlearea.moc"
