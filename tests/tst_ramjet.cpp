// The ramjet without a window: design points against a calculation by hand,
// and the physical check of the points where a ramjet cannot work.
//
// The hand calculation, step by step, for the defaults (H = 11000 m,
// M = 2.5, T_g = 1800 K, G_a = 50 kg/s, η_cc = 0.96, σ_cc = 0.95,
// φ_n = 0.98). Gas constants: air k = 1.4, R = 287.053 J/(kg K); gas
// k_g = 1.33, R_g = 287.7 J/(kg K); H_u = 42900 kJ/kg; 14.8 kg of air per kg
// of fuel.
//
// 1. Atmosphere. The textbook standard atmosphere at 11 km gives
//    T_0 = 216.65 K and p_0 = 22632 Pa. The program's model (help, Property
//    models) takes the geometric altitude and the local gravity:
//    H_gp = 11000·6371210/6382210 = 10981.04 m, g = 9.80665·0.998276² =
//    9.77285 m/s², T_0 = 288.15 − 0.00651122·10981.04 = 216.65 K,
//    p_0 = 101325·(216.65/288.15)^(9.77285/(287.053·0.00651122))
//        = 101325·0.751865^5.22874 = 22807.85 Pa (0.8 % above the textbook),
//    a = 20.046368·√216.65 = 295.0632 m/s, V_f = 2.5·a = 737.658 m/s.
// 2. Ram and inlet. 1 + 0.2·M² = 2.25, so T_in = 216.65·2.25 = 487.4626 K;
//    free-stream total pressure 22807.85·2.25^3.5 = 22807.85·17.08594.
//    Supersonic inlet polynomial at M = 2.5: σ_in = 0.8341174;
//    p_in = 0.8341174·17.08594·22807.85 = 325050.1 Pa (p_in/p_0 = 14.25168).
// 3. Chamber, from the inlet's state. Enthalpy fit values: h_air(1800 K) =
//    2001.030, h_air(487.4626 K) = 490.0750 kJ/kg; h_gas(1800 K) = 5164.777,
//    h_gas(288.15 K) = 443.2387 kJ per kg of fuel.
//    g_T = (2001.030 − 490.0750)/(42900·0.96 − 5164.777 + 443.2387)
//        = 1510.955/36462.46 = 0.04143864; α = 1/(14.8·g_T) = 1.630545.
//    p_cc = 0.95·325050.1 = 308797.6 Pa.
// 4. Nozzle: p_cc/p_0 = 13.53909.
//    Converging, choked (above 1.85): λ = 0.98, static exit pressure
//    0.54·308797.6 = 166750.7 Pa, p_n+ = 166750.7 − 22807.85 = 143942.8 Pa;
//    π(0.98) = (1 − (0.33/2.33)·0.98²)^(1.33/0.33) = 0.5547355, so
//    p_n = 166750.7/0.5547355 = 300595.0 Pa. Critical velocity
//    √(2·1.33·287.7·1800/2.33) = 768.8985 m/s, V_n = 0.98·768.8985 =
//    753.5206 m/s. Exit area per kg/s of air from G = m q(λ) p A/√T with
//    m = √(1.33/287.7·(2/2.33)^(2.33/0.33)) and q(0.98) = 0.999533:
//    A = 1.04143864·√1800/(m·0.999533·300595.0) = 0.003708394 m² s/kg.
//    P_sp = 1.04143864·753.5206 − 737.658 + 143942.8·0.003708394
//         = 580.8841 N s/kg; P = 50·P_sp = 29044.21 N;
//    C_sp = 3600·g_T/P_sp = 0.2568139 kg/(N h).
//    Kinetic energy added L_e = (753.5206²·1.04143864 − 737.658²)/2 =
//    23591.23 J/kg: η_fl = P_sp·V_f/L_e = 18.16327 (the pressure thrust is
//    not in L_e), η_eff = L_e/(g_T·H_u) = 0.01327052, η_tot = 0.2410359;
//    η_ter = 1 − 14.25168^(−0.4/1.4) = 0.5319158.
//    Converging-diverging, expanded to p_0: λ_id = √(2.33/0.33·(1 −
//    13.53909^(−0.33/1.33))) = 1.833498, λ = 1.796828, π(λ) = 0.08517229,
//    p_n = 22807.85/0.08517229 = 267784.8 Pa, V_n = 1381.578 m/s,
//    P_sp = 1.04143864·1381.578 − 737.658 = 701.1710 N s/kg, P = 35058.55 N,
//    C_sp = 0.2127571, L_e = 721857.8 J/kg, η_fl = 0.7165184,
//    η_eff = 0.4060588, η_tot = 0.2909486.
// The same steps for the other rows (the subsonic inlet polynomial at
// M = 1.5 gives σ_in = 0.9224906; at 20 km the upper layer gives
// T_0 = 216.66 K, p_0 = 5604.863 Pa, and the supersonic inlet at M = 3
// σ_in = 0.7165898), with the values in the table.
//
// Tolerance: the hand values are written to seven significant digits, so
// they are compared within 1e-5 of the larger value, well above their
// rounding and well below what a wrong term (a cooling share, another
// inlet curve, a gas constant of air in the nozzle) moves them by.
#include "cycle/findings.h"
#include "enginetests.h"

#include <QtTest>

#include <cmath>

namespace {

using Results = QMap<QString, double>; // result stem -> value by hand

const Engine& ramjet() {
    return engineOf(QStringLiteral("ramjet"));
}

double resultOf(const CalcState& s, const QString& stem) {
    for (const ResultField& r : ramjet().results)
        if (stem == QLatin1String(r.stem))
            return s.*(r.value);
    qFatal("the ramjet has no result %s", qPrintable(stem));
}

bool near(double a, double b, double relative) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

constexpr EngineFlags supersonicConverging{false, true};
constexpr EngineFlags supersonicExpanding{false, false};
constexpr EngineFlags subsonicConverging{true, true};
constexpr EngineFlags subsonicExpanding{true, false};

} // namespace

Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(EngineFlags)
Q_DECLARE_METATYPE(Severity)

class TestRamjet : public QObject {
    Q_OBJECT

private slots:
    void handCalculation_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        QTest::addColumn<Results>("expected");

        const Results atmosphere11km{{"Tn", 216.65}, {"pn", 22807.85}, {"Vp", 737.658}};
        const Results inlet25{{"sigmavh", 0.8341174}, {"Tv", 487.4626},   {"pv", 325050.1},
                              {"pg", 308797.6},       {"alfa", 1.630545}, {"kpdter", 0.5319158}};
        const auto with = [](Results a, const Results& b) {
            for (auto i = b.begin(); i != b.end(); ++i)
                a[i.key()] = i.value();
            return a;
        };
        QTest::newRow("defaults, converging nozzle chokes")
            << Inputs() << supersonicConverging
            << with(with(atmosphere11km, inlet25), {{"ps", 300595.0},
                                                    {"deltaps", 143942.8},
                                                    {"Cs", 753.5206},
                                                    {"Pud", 580.8841},
                                                    {"Cud", 0.2568139},
                                                    {"P", 29044.21},
                                                    {"kpdp", 18.16327},
                                                    {"kpde", 0.01327052},
                                                    {"kpdo", 0.2410359}});
        QTest::newRow("defaults, converging-diverging nozzle expands fully")
            << Inputs() << supersonicExpanding
            << with(inlet25, {{"ps", 267784.8},
                              {"deltaps", 0},
                              {"Cs", 1381.578},
                              {"Pud", 701.1710},
                              {"Cud", 0.2127571},
                              {"P", 35058.55},
                              {"kpdp", 0.7165184},
                              {"kpde", 0.4060588},
                              {"kpdo", 0.2909486}});
        // Subsonic inlet: σ_in from its own polynomial; ram ratio 1.45^3.5.
        QTest::newRow("subsonic inlet at M 1.5, choked")
            << Inputs{{"Mp", 1.5}} << subsonicConverging
            << Results{{"sigmavh", 0.9224906}, {"Tv", 314.1425},   {"pv", 77238.57},
                       {"pg", 73376.64},       {"ps", 71427.53},   {"deltaps", 16815.54},
                       {"Cs", 753.5206},       {"Pud", 609.4504},  {"Cud", 0.2733872},
                       {"P", 30472.52},        {"alfa", 1.459904}, {"kpdter", 0.2942630}};
        // Upper layer of the atmosphere; ram ratio 2.8 in temperature.
        QTest::newRow("20 km at M 3, expanded")
            << Inputs{{"H", 20000}, {"Mp", 3}} << supersonicExpanding
            << Results{{"Tn", 216.66},         {"pn", 5604.863},    {"Vp", 885.2100},
                       {"sigmavh", 0.7165898}, {"Tv", 606.6480},    {"pv", 147532.8},
                       {"ps", 115837.6},       {"Cs", 1485.036},    {"Pud", 656.2687},
                       {"Cud", 0.2084944},     {"P", 32813.44},     {"alfa", 1.777726},
                       {"kpde", 0.4616742},    {"kpdp", 0.7717233}, {"kpdter", 0.6071803}};
    }

    void handCalculation() {
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        QFETCH(Results, expected);
        const CalcState s = runAt(ramjet(), inputsWith(ramjet(), inputs), flags);
        for (auto x = expected.begin(); x != expected.end(); ++x) {
            const double got = resultOf(s, x.key());
            QVERIFY2(near(got, x.value(), 1e-5), qPrintable(QStringLiteral("%1 = %2, by hand %3")
                                                                .arg(x.key())
                                                                .arg(got, 0, 'g', 8)
                                                                .arg(x.value(), 0, 'g', 8)));
        }
    }

    // The cause that the physical check names first, where, the field it
    // marks and what it says.
    void findings_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        QTest::addColumn<Severity>("severity");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("atFault");
        QTest::addColumn<QStringList>("says");
        const Severity E = Severity::error, W = Severity::warning;

        // At rest the inlet loses total pressure and the chamber more:
        // p_cc = 0.95·0.919·p_0 (supersonic) or 0.95·0.959·p_0 (subsonic).
        QTest::newRow("at rest, converging nozzle")
            << Inputs{{"Mp", 0}} << supersonicConverging << E << "nozzle"
            << "pg" << QStringList{"p_cc = 19912 Pa", "cannot flow out", "Raise Mp"};
        QTest::newRow("at rest at sea level, expanding nozzle")
            << Inputs{{"H", 0}, {"Mp", 0}} << subsonicExpanding << E << "nozzle"
            << "pg" << QStringList{"p_cc = 92312 Pa", "p_0 = 101325 Pa"};
        // The window starts with the subsonic inlet, which is past its
        // curve at the default M 2.5.
        QTest::newRow("defaults with the subsonic inlet")
            << Inputs() << subsonicConverging << E << "inlet"
            << "sigmavh" << QStringList{"σ_in = -11.85", "supersonic inlet"};
        QTest::newRow("chamber below the ram temperature")
            << Inputs{{"Tg", 450}} << supersonicExpanding << E << "combustion chamber"
            << "Tg" << QStringList{"T_g = 450 K", "T_in = 487.5 K", "negative"};
        QTest::newRow("rich chamber")
            << Inputs{{"Tg", 2900}} << supersonicExpanding << E << "combustion chamber"
            << "alfa" << QStringList{"below 1", "lower T_g (Tg)"};
        QTest::newRow("choked nozzle's pressure thrust puts the flying efficiency above 1")
            << Inputs() << supersonicConverging << W << "engine"
            << "kpdp" << QStringList{"η_fl = 18.16", "converging-diverging nozzle"};
    }

    void findings() {
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        QFETCH(Severity, severity);
        QFETCH(QString, where);
        QFETCH(QString, atFault);
        QFETCH(QStringList, says);
        CalcState s;
        setGasConstants(s);
        const Findings found = runEngine(ramjet(), s, inputsWith(ramjet(), inputs), flags).findings;
        QVERIFY2(!found.isEmpty(), "no finding");
        const Finding& cause = found.first();
        QStringList lines;
        for (const Finding& f : found)
            lines << findingLine(f);
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(cause.severity == severity && !cause.consequence, qPrintable(all));
        QCOMPARE(QLatin1String(cause.where), where);
        QStringList marked;
        for (const StateValue v : cause.atFault)
            for (const ResultField& r : ramjet().results)
                if (r.value == v)
                    marked << QLatin1String(r.stem);
        for (const StateValue v : cause.atFault)
            for (const InputField& i : ramjet().inputs)
                if (i.value == v)
                    marked << QLatin1String(i.stem);
        QVERIFY2(marked.contains(atFault), qPrintable(all));
        for (const QString& part : says)
            QVERIFY2(cause.message().contains(part), qPrintable(part + " not in: " + all));
        // A ramjet at rest gives no thrust: the point is an error whatever
        // follows the cause.
        if (inputs.value(QStringLiteral("Mp"), 1) == 0) {
            QVERIFY(!(s.P > 0));
            QCOMPARE(pointStatus(found), PointStatus::error);
        }
    }
};

QTEST_MAIN(TestRamjet)
#include "tst_ramjet.moc"
