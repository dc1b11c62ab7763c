/*
 * Drives the turbofan and afterburning turbofan tabs of the main window through a WindowFixture
 * from testsupport.h. Each test builds a fresh fixture, types inputs, clicks a Run button, and
 * then compares displayed field texts or members of the window's CalcState. Each data-driven slot
 * pairs a *_data table with a checker that fetches its columns by name, so the column names and
 * types must match the QFETCH calls. Other tests check that Runs of different tabs share one state
 * without wiping each other's values, that out-of-domain inputs show as nan or inf, and that the
 * charts carry the expected station labels.
 */
#include "testsupport.h"

#include <QtTest>
#include <qcustomplot.h>

#include <cmath>

// Runs of the Turbofan and Turbofan (ab) tabs through the window.
class TestTurbofan : public QObject {
    Q_OBJECT

private slots:
    // Each row names the Run button to click, the field texts typed before it, the radio buttons
    // clicked, and the field texts to compare afterwards; fields left out of expected are not
    // checked.
    void referenceRuns_data() {
        QTest::addColumn<QString>("runButton");
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<Texts>("expected");

        // Internal nozzle choked (pis1 about 1.888), external fully expanded.
        QTest::newRow("turbofan, defaults")
            << "QPushButton_run_tf" << Texts() << QStringList()
            << Texts{{"lineEdit_pn_tf", "101325"},     {"lineEdit_sigmavh_tf", "0.96"},
                     {"lineEdit_Vp_tf", "0.0"},        {"lineEdit_pk_tf", "2307804"},
                     {"lineEdit_Tk_tf", "807.9"},      {"lineEdit_alfa_tf", "3.18"},
                     {"lineEdit_pitk_tf", "3.81"},     {"lineEdit_ptk_tf", "575118."},
                     {"lineEdit_pitv_tf", "3.01"},     {"lineEdit_ps1_tf", "187418"},
                     {"lineEdit_deltaps1_tf", "1969"}, {"lineEdit_Cs1_tf", "524.3"},
                     {"lineEdit_ps2_tf", "173049"},    {"lineEdit_deltaps2_tf", "0"},
                     {"lineEdit_Cs2_tf", "319.2"},     {"lineEdit_Pud_tf", "375.2"},
                     {"lineEdit_Cud_tf", "0.049"},     {"lineEdit_P_tf", "79463"},
                     {"lineEdit_kpde_tf", "0.34"},     {"lineEdit_kpdp_tf", "0.00"},
                     {"lineEdit_kpdo_tf", "0.00"},     {"lineEdit_Mud_tf", "0.016"}};
        // Both nozzles expand to ambient pressure: no surplus pressure.
        QTest::newRow("turbofan, converging-diverging")
            << "QPushButton_run_tf" << Texts() << QStringList{"radioButton_condiv_tf"}
            << Texts{{"lineEdit_deltaps1_tf", "0"},
                     {"lineEdit_deltaps2_tf", "0"},
                     {"lineEdit_ps2_tf", "173049"},
                     {"lineEdit_Cs2_tf", "319.2"}};
        // Only ambient pressure and specific mass are compared; in flight the specific-mass field
        // shows 0.000, as it does in the turbojet test where Mud becomes 0 once H is nonzero.
        QTest::newRow("turbofan, in flight")
            << "QPushButton_run_tf" << Texts{{"lineEdit_H_tf", "11000"}, {"lineEdit_Mp_tf", "0.8"}}
            << QStringList() << Texts{{"lineEdit_pn_tf", "22808"}, {"lineEdit_Mud_tf", "0.000"}};
        // Reference texts for the afterburning turbofan, with every input left at its default.
        QTest::newRow("turbofan (ab), defaults")
            << "QPushButton_run_tfab" << Texts() << QStringList()
            << Texts{{"lineEdit_p1_tfab", "245768"},  {"lineEdit_p2_tfab", "228351"},
                     {"lineEdit_psm_tfab", "236932"}, {"lineEdit_Tsm_tfab", "669.3"},
                     {"lineEdit_pf_tfab", "213713"},  {"lineEdit_ps_tfab", "195912"},
                     {"lineEdit_Cs_tfab", "875.3"},   {"lineEdit_lambda2_tfab", "0.27"},
                     {"lineEdit_Pud_tfab", "927.7"},  {"lineEdit_Cud_tfab", "0.23"},
                     {"lineEdit_P_tfab", "78948"},    {"lineEdit_alfa_tfab", "2.83"},
                     {"lineEdit_Mud_tfab", "0.011"},  {"lineEdit_Tf_tfab", "2000.0"},
                     {"lineEdit_kpdp_tfab", "0.00"},  {"lineEdit_sigmavh_tfab", "0.96"}};
        // The afterburning engine never reads the nozzle flag.
        QTest::newRow("turbofan (ab) ignores the nozzle flag")
            << "QPushButton_run_tfab" << Texts() << QStringList{"radioButton_con"}
            << Texts{{"lineEdit_Cs_tfab", "875.3"}, {"lineEdit_ps_tfab", "195912"}};
        // Clicking supersonic on the plain turbojet tab changes this tab's inlet recovery from
        // 0.96 to 0.92.
        QTest::newRow("turbofan (ab) reads the inlet flag of another tab")
            << "QPushButton_run_tfab" << Texts() << QStringList{"radioButton_supersonic"}
            << Texts{{"lineEdit_sigmavh_tfab", "0.92"}};
    }

    // A non-empty messages list fails the row and prints the collected messages; the mismatching
    // fields are then printed one per line.
    void referenceRuns() {
        QFETCH(QString, runButton);
        QFETCH(Texts, inputs);
        QFETCH(QStringList, switches);
        QFETCH(Texts, expected);
        WindowFixture f;
        f.run(runButton, inputs, switches);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
        const QStringList wrong = f.mismatches(expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // In a default run the internal nozzle is choked, so lambdasId1 is exactly 1 and psStat1 is
    // 0.54 of ptv. The external stream expands to ambient, so psStat2 equals pn and Cs2eff equals
    // Cs2. The window's inputTexts and inputValues are empty once the Run returns.
    void turbofanState() {
        WindowFixture f;
        f.click("QPushButton_run_tf");
        const CalcState& s = f.w.state;
        QCOMPARE(f.w.engineType, QStringLiteral("turbofan"));
        QVERIFY(f.w.inputTexts.isEmpty() && f.w.inputValues.isEmpty());
        QCOMPARE(s.fis2, 0.98);
        // The values are compared to three decimals; for example, a pis1 of 1.8884 gives
        // qRound(1888.4) = 1888.
        QCOMPARE(qRound(s.pis1 * 1000), 1888);
        QCOMPARE(qRound(s.pis2 * 1000), 1749);
        QCOMPARE(s.lambdasId1, 1.0);
        QCOMPARE(s.lambdas1, s.fis1);
        QCOMPARE(s.psStat1, 0.54 * s.ptv);
        QCOMPARE(s.psStat2, s.pn);
        QCOMPARE(s.Cs2eff, s.Cs2);
        QVERIFY(s.Cs1eff > s.Cs1); // the pressure term enters the thrust
    }

    // kMix and gTf are compared to four decimals, so 13682 means 1.3682 and 494 means 0.0494. T1
    // and T2 equal Ttv and Tvn, psStat equals pn, and ptk is positive even though this tab does
    // not display it.
    void turbofanAbState() {
        WindowFixture f;
        f.click("QPushButton_run_tfab");
        const CalcState& s = f.w.state;
        QCOMPARE(f.w.engineType, QStringLiteral("turbofan with afterburner"));
        QCOMPARE(qRound(s.lambda2 * 1e4), 2731);
        QCOMPARE(qRound(s.kMix * 1e4), 13682);
        QCOMPARE(qRound(s.gTf * 1e4), 494);
        QCOMPARE(s.T1, s.Ttv);
        QCOMPARE(s.T2, s.Tvn);
        QCOMPARE(s.psStat, s.pn);
        QVERIFY(s.ptk > 0); // computed although this tab does not show it
    }

    // Values outside the physical domain show as the formatter writes them.
    void mixerAndSpecificMass_data() {
        // Same shape as referenceRuns_data, but with no Run button or switches: every row runs the
        // afterburning turbofan.
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<Texts>("expected");
        // The core stream's static pressure above the bypass pressure: no mixer.
        QTest::newRow("bypass below the core's static pressure")
            << Texts{{"lineEdit_sigma2_tfab", "0.5"}}
            << Texts{{"lineEdit_lambda2_tfab", "nan"}, {"lineEdit_psm_tfab", "nan"},
                     {"lineEdit_pf_tfab", "nan"},      {"lineEdit_P_tfab", "nan"},
                     {"lineEdit_Tsm_tfab", "669.3"},   {"lineEdit_p1_tfab", "245768"}};
        // With no bypass air the defaults leave the mixer undefined, so the
        // mass estimate meets a NaN thrust; at lambda1 = 1 the thrust is finite.
        QTest::newRow("no bypass, mixer undefined")
            << Texts{{"lineEdit_m_tfab", "0"}} << Texts{{"lineEdit_Mud_tfab", "nan"}};
        QTest::newRow("no bypass, mixer defined")
            << Texts{{"lineEdit_m_tfab", "0"}, {"lineEdit_lambda1_tfab", "1"}}
            << Texts{{"lineEdit_Mud_tfab", "inf"}};
    }

    // Only field texts are compared here; unlike referenceRuns, these rows do not require the
    // messages list to be empty.
    void mixerAndSpecificMass() {
        QFETCH(Texts, inputs);
        QFETCH(Texts, expected);
        WindowFixture f;
        f.run("QPushButton_run_tfab", inputs);
        const QStringList wrong = f.mismatches(expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // With a zero value in lineEdit_m_tf on the plain turbofan, the engine mass estimate Meng is
    // infinite and its field shows inf.
    void turbofanWithoutBypass() {
        WindowFixture f;
        f.run("QPushButton_run_tf", {{"lineEdit_m_tf", "0"}});
        QVERIFY(std::isinf(f.w.state.Meng));
        QCOMPARE(f.text("lineEdit_Mud_tf"), QStringLiteral("inf"));
    }

    // Runs of other tabs leave what they do not compute; fields of a tab
    // change only with its own Run.
    void runsBetweenOtherTabs() {
        // The turbojet runs first. The turbofan Run then leaves pit, pt, Tt, Cs and kpdter as the
        // turbojet set them, but it changes pk in the shared state. The turbojet tab's pk field
        // still shows 621892.
        WindowFixture f;
        f.click("QPushButton_run");
        const CalcState jet = f.w.state;
        f.click("QPushButton_run_tf");
        QCOMPARE(f.w.state.pit, jet.pit);
        QCOMPARE(f.w.state.pt, jet.pt);
        QCOMPARE(f.w.state.Tt, jet.Tt);
        QCOMPARE(f.w.state.Cs, jet.Cs);
        QCOMPARE(f.w.state.kpdter, jet.kpdter);
        QVERIFY(f.w.state.pk != jet.pk);
        QCOMPARE(f.text("lineEdit_pk"), QStringLiteral("621892"));

        // The afterburning turbofan Run keeps the turbojet's pt and deltaps and the turbofan's Cs1
        // and pis1, and it leaves the turbofan tab's pk field at 2307804.
        const CalcState fan = f.w.state;
        f.click("QPushButton_run_tfab");
        const CalcState mixed = f.w.state;
        QVERIFY(std::isfinite(mixed.psm) && mixed.psm > 0);
        QCOMPARE(f.w.state.pt, jet.pt);
        QCOMPARE(f.w.state.deltaps, jet.deltaps);
        QCOMPARE(f.w.state.Cs1, fan.Cs1);
        QCOMPARE(f.w.state.pis1, fan.pis1);
        QCOMPARE(f.text("lineEdit_pk_tf"), QStringLiteral("2307804"));

        // A turbojet-with-afterburner Run keeps psm and lambda2 but replaces Tf. The turbofan (ab)
        // tab still shows its own psm, and engineType names the latest Run.
        f.click("QPushButton_run_tjab");
        QCOMPARE(f.w.state.psm, mixed.psm); // the mixer's values stay
        QCOMPARE(f.w.state.lambda2, mixed.lambda2);
        QVERIFY(f.w.state.Tf != mixed.Tf); // the afterburner's are the new Run's
        QCOMPARE(f.text("lineEdit_psm_tfab"), QStringLiteral("236932"));
        QCOMPARE(f.w.engineType, QStringLiteral("turbojet with afterburner"));
    }

    // Each row lists, in order, the expected x-axis tick labels of one tab's chart.
    void charts_data() {
        QTest::addColumn<QString>("runButton");
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QStringList>("stations");
        QTest::newRow("turbofan") << "QPushButton_run_tf"
                                  << "graph_tf"
                                  << QStringList{"amb",  "inl",      "fan",      "comp",
                                                 "comb", "com-turb", "fan-turb", "noz"};
        QTest::newRow("turbofan (ab)")
            << "QPushButton_run_tfab"
            << "graph_tfab" << QStringList{"amb",   "inl",   "fan", "comp", "comb",
                                           "c/tur", "f/tur", "mix", "ab",   "noz"};
    }

    // The chart must hold a pressure graph and a temperature graph, with one pressure point per
    // station. The text ticker's labels must equal the stations, and the y axis must end at
    // state.pk.
    void charts() {
        QFETCH(QString, runButton);
        QFETCH(QString, plot);
        QFETCH(QStringList, stations);
        WindowFixture f;
        f.click(runButton);
        auto* chart = f.w.findChild<QCustomPlot*>(plot);
        QCOMPARE(chart->graphCount(), 2);
        QCOMPARE(chart->graph(0)->name(), QStringLiteral("Internal Pressure"));
        QCOMPARE(chart->graph(1)->name(), QStringLiteral("Internal Temperature"));
        QCOMPARE(chart->graph(0)->data()->size(), stations.size());
        // dynamicCast returns null when the axis uses another ticker type, and QVERIFY stops the
        // test before ticks() is read.
        auto ticker = chart->xAxis->ticker().dynamicCast<QCPAxisTickerText>();
        QVERIFY(ticker);
        QStringList labels;
        // ticks() is a QMap keyed by tick position, so iterating it yields the labels in ascending
        // x order.
        for (const QString& label : ticker->ticks())
            labels << label;
        QCOMPARE(labels, stations);
        // The last station repeats the temperature of the one before it.
        const auto last = chart->graph(1)->data()->constEnd() - 1;
        // constEnd() - 1 is the last temperature point, and last - 1 is the one before it; for
        // example, two trailing points at 900 K pass.
        QCOMPARE(last->value, (last - 1)->value);
        QCOMPARE(chart->yAxis->range().upper, f.w.state.pk);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot. The moc
// include supplies the Q_OBJECT code for a class defined in this .cpp.
QTEST_MAIN(TestTurbofan)
#include "tst_turbofan.moc"
