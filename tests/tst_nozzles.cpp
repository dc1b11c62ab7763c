/*
 * Checks the nozzle results of each engine through the calculator window, which a WindowFixture
 * drives by clicking buttons and typing inputs. chokeThreshold bisects one input until the nozzle
 * pressure ratio sits at the critical 1.85. It then checks both sides of that ratio under the
 * converging and the converging-diverging flag. rootForms and the afterburner test type "." into a
 * loss field and compare the text that shows up. Data rows carry pointers to CalcState members, so
 * one test body can read whichever nozzle's ratio and velocity coefficient a row names.
 */
#include "testsupport.h"

#include <QtTest>

#include <cmath>

using StateValue = double CalcState::*;
// Registering the pointer-to-member type lets it be stored in a QTest data column and fetched back
// with QFETCH.
Q_DECLARE_METATYPE(StateValue)

// The nozzles of every engine: the choke test at the critical pressure ratio
// under both nozzle flags, and the form of each engine's square roots.
class TestNozzles : public QObject {
    Q_OBJECT

private slots:
    // Each row varies one input so that the nozzle's pressure ratio crosses
    // the critical 1.85, and looks at the two sides of the crossing.
    void chokeThreshold_data() {
        QTest::addColumn<QString>("runButton");
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<QString>("varied");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<StateValue>("pis");
        QTest::addColumn<StateValue>("lambdasId");
        QTest::addColumn<QString>("surplusField");

        // One entry per nozzle; the loop below turns each entry into two rows, one per nozzle
        // flag.
        const struct {
            const char* name;
            const char* runButton;
            Texts inputs;
            const char* varied;
            double low, high;
            StateValue pis, lambdasId;
            const char* surplusField;
        } nozzles[] = {
            {"turbojet",
             "QPushButton_run",
             {},
             "lineEdit_sigmaks_tj",
             0.3,
             1,
             &CalcState::pis,
             &CalcState::lambdasId,
             "lineEdit_deltaps"},
            {"turbofan internal",
             "QPushButton_run_tf",
             {},
             "lineEdit_sigmaks_tf",
             0.5,
             1,
             &CalcState::pis1,
             &CalcState::lambdasId1,
             "lineEdit_deltaps1_tf"},
            {"turbofan external",
             "QPushButton_run_tf",
             {},
             "lineEdit_sigma2_tf",
             0.5,
             1.2,
             &CalcState::pis2,
             &CalcState::lambdasId2,
             "lineEdit_deltaps2_tf"},
            {"turboprop",
             "QPushButton_run_tp",
             {{"lineEdit_H_tp", "8000"}, {"lineEdit_pik_tp", "12"}, {"lineEdit_Tg_tp", "1500"}},
             "lineEdit_Mp_tp",
             0.1,
             1.5,
             &CalcState::pis,
             &CalcState::lambdasId,
             "lineEdit_deltaps_tp"},
        };
        for (const auto& n : nozzles)
            for (const char* flag : {"radioButton_con", "radioButton_condiv"}) {
                Texts inputs = n.inputs;
                QTest::addRow("%s, %s", n.name, flag + 12)
                    << n.runButton << inputs << n.varied << n.low << n.high << n.pis << n.lambdasId
                    << n.surplusField;
            }
    }

    void chokeThreshold() {
        QFETCH(QString, runButton);
        QFETCH(Texts, inputs);
        QFETCH(QString, varied);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(StateValue, pis);
        QFETCH(StateValue, lambdasId);
        QFETCH(QString, surplusField);
        // A tag like "turbojet, condiv" makes this false; "turbojet, con" does not end in
        // "condiv", so it counts as converging.
        const bool converging = !QByteArray(QTest::currentDataTag()).endsWith("condiv");

        WindowFixture f;
        f.click(converging ? "radioButton_con" : "radioButton_condiv");
        const CalcState& s = f.w.state;
        const auto runAt = [&](double x) {
            // Seventeen significant digits let the typed text round-trip the double exactly, so
            // the last bisection steps still change the input.
            inputs[varied] = QString::number(x, 'g', 17);
            f.run(runButton, inputs);
            return s.*pis;
        };
        // The bisection needs a bracket: low must give a ratio below 1.85 and high one above it,
        // or the search below is meaningless.
        QVERIFY(runAt(low) < 1.85);
        QVERIFY(runAt(high) > 1.85);
        // Sixty halvings shrink the bracket by 2^-60; for the turbojet's width of 0.7 that is
        // about 6e-19, finer than a double can resolve. low keeps the ratios at or below 1.85 and
        // high the ones above, so both ends settle next to the crossing.
        for (int i = 0; i < 60; ++i) {
            const double mid = (low + high) / 2;
            (runAt(mid) > 1.85 ? high : low) = mid;
        }

        // Just at or below the critical ratio: full expansion, no surplus.
        QVERIFY(std::abs(runAt(low) - 1.85) < 1e-9);
        QVERIFY(s.*lambdasId < 1);
        QCOMPARE(f.text(surplusField), QStringLiteral("0"));

        // Just above: a converging nozzle chokes, with a static pressure of
        // 0.54 of the total, a little below ambient.
        QVERIFY(runAt(high) > 1.85);
        QVERIFY(s.*pis - 1.85 < 1e-9);
        if (converging) {
            QCOMPARE(s.*lambdasId, 1.0);
            // The expected surplus is (0.54·pis − 1)·pn, rounded to a whole number. With pis ≈
            // 1.85 the factor is 0.999 − 1 = −0.001, so a pn of 101325 would show "-101".
            QCOMPARE(f.text(surplusField), QString::number((0.54 * s.*pis - 1) * s.pn, 'f', 0));
            QVERIFY(f.text(surplusField).startsWith('-'));
        } else {
            QVERIFY(s.*lambdasId < 1);
            QCOMPARE(f.text(surplusField), QStringLiteral("0"));
        }
    }

    // A nozzle total pressure of 0 (a loss factor typed as ".") makes the
    // radicand of the exit velocity coefficient -inf: a square root gives NaN,
    // a power of 0.5 gives inf. Each engine keeps its own form.
    void rootForms_data() {
        QTest::addColumn<QString>("runButton");
        QTest::addColumn<QString>("lossField");
        QTest::addColumn<QString>("velocityField");
        QTest::addColumn<QString>("expected");
        QTest::newRow("turbojet: power") << "QPushButton_run"
                                         << "lineEdit_sigmaks_tj"
                                         << "lineEdit_Cs"
                                         << "inf";
        QTest::newRow("turbojet (ab): sqrt") << "QPushButton_run_tjab"
                                             << "lineEdit_sigmaf_tjab"
                                             << "lineEdit_Cs_tjab"
                                             << "nan";
        QTest::newRow("turbofan: power") << "QPushButton_run_tf"
                                         << "lineEdit_sigmaks_tf"
                                         << "lineEdit_Cs1_tf"
                                         << "inf";
        QTest::newRow("turbofan (ab): power") << "QPushButton_run_tfab"
                                              << "lineEdit_sigmaf_tfab"
                                              << "lineEdit_Cs_tfab"
                                              << "inf";
    }

    void rootForms() {
        QFETCH(QString, runButton);
        QFETCH(QString, lossField);
        QFETCH(QString, velocityField);
        QFETCH(QString, expected);
        WindowFixture f;
        // Every row uses the converging-diverging nozzle, so the exit velocity coefficient comes
        // from the expanding branch.
        f.click("radioButton_condiv");
        f.run(runButton, {{lossField, "."}});
        // The infinite inverse ratio lives in pisInv for some engines and in pisInv1 for others,
        // so either one may carry it.
        QVERIFY(std::isinf(f.w.state.pisInv) || std::isinf(f.w.state.pisInv1));
        QCOMPARE(f.text(velocityField), expected);
    }

    void thrustOfTheAfterburnerWithoutPressure() {
        WindowFixture f;
        f.run("QPushButton_run_tjab", {{"lineEdit_sigmaf_tjab", "."}});
        // With no nozzle total pressure, the afterburning turbojet's thrust is expected to show
        // "nan".
        QCOMPARE(f.text("lineEdit_P_tjab"), QStringLiteral("nan"));
    }
};

// QTEST_MAIN builds an application object before the tests run, which the window fixture's widgets
// need.
QTEST_MAIN(TestNozzles)
#include "tst_nozzles.moc"
