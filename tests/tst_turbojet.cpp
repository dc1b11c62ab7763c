/*
 * Drives the turbojet and afterburning turbojet tabs of the main window, plus the Clear buttons
 * and the nozzle and inlet switches of every tab. Most tests build a WindowFixture, type inputs,
 * click a Run or a switch, and then compare field texts, the messages gathered during the Run, or
 * members of CalcState and the window's two shared flags. Helper functions supply the default
 * expected texts and a full cruise input set, so that rows differ only in what they test. One test
 * uses a bare MainWindow and a timer to accept the real message boxes, while a Watchdog must stay
 * unfired.
 */
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <qcustomplot.h>

#include <cmath>

// Runs of the Turbojet and Turbojet (ab) tabs through the window: type the
// inputs, click Run, read the fields; plus the switches and Clear buttons.
class TestTurbojet : public QObject {
    Q_OBJECT

    using Fixture = WindowFixture;

    // Every result field after a default turbojet Run. The nozzle flag starts as converging, and
    // deltaps of 48789 shows a pressure surplus at the exit.
    static Texts defaultTurbojet() {
        return {
            {"lineEdit_pn", "101325"},     {"lineEdit_Tn", "288.1"},  {"lineEdit_sigmavh", "0.96"},
            {"lineEdit_pv", "97171"},      {"lineEdit_Tv", "288.1"},  {"lineEdit_Vp", "0.0"},
            {"lineEdit_pk", "621892"},     {"lineEdit_Tk", "534.0"},  {"lineEdit_pg", "590798"},
            {"lineEdit_pit", "2.13"},      {"lineEdit_pt", "277989"}, {"lineEdit_ps", "270604"},
            {"lineEdit_deltaps", "48789"}, {"lineEdit_Tt", "1182.7"}, {"lineEdit_Cs", "610.8"},
            {"lineEdit_Pud", "786.3"},     {"lineEdit_Cud", "0.114"}, {"lineEdit_P", "78632"},
            {"lineEdit_kpde", "0.18"},     {"lineEdit_kpdp", "0.00"}, {"lineEdit_kpdo", "0.00"},
            {"lineEdit_kpdter", "0.40"},   {"lineEdit_alfa", "2.62"}, {"lineEdit_Mud", "0.011"}};
    }

    // Builds a complete turbojet input set from H, Mp, pik and Tg, with the other eight inputs
    // fixed, so cruise rows differ only in these four. Gv of 50 stays inside the 1 to 2000 range
    // that the air-flow message states.
    static Texts cruise(const QString& H, const QString& Mp, const QString& pik,
                        const QString& Tg) {
        return {{"lineEdit_H_tj", H},          {"lineEdit_Mp_tj", Mp},
                {"lineEdit_pik_tj", pik},      {"lineEdit_Tg_tj", Tg},
                {"lineEdit_Gv_tj", "50"},      {"lineEdit_kpdk_tj", "0.84"},
                {"lineEdit_kpdt_tj", "0.9"},   {"lineEdit_kpdm_tj", "0.99"},
                {"lineEdit_etaks_tj", "0.97"}, {"lineEdit_sigmaks_tj", "0.95"},
                {"lineEdit_fis_tj", "0.98"},   {"lineEdit_deltaotb_tj", "0.03"}};
    }

private slots:
    // Same columns as the turbofan table; expected holds only the fields to compare.
    void referenceRuns_data() {
        QTest::addColumn<QString>("runButton");
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<Texts>("expected");

        // This row compares every result field of the tab, through defaultTurbojet.
        QTest::newRow("turbojet, defaults, choked")
            << "QPushButton_run" << Texts() << QStringList() << defaultTurbojet();
        // With the converging-diverging nozzle the jet expands fully, so deltaps is 0. Cs rises
        // from 610.8 to 763.9, while thrust falls slightly from 78632 to 78289.
        QTest::newRow("turbojet, defaults, expanded")
            << "QPushButton_run" << Texts() << QStringList{"radioButton_condiv"}
            << Texts{
                   {"lineEdit_pk", "621892"}, {"lineEdit_ps", "265714"}, {"lineEdit_deltaps", "0"},
                   {"lineEdit_Cs", "763.9"},  {"lineEdit_Pud", "782.9"}, {"lineEdit_Cud", "0.115"},
                   {"lineEdit_P", "78289"},   {"lineEdit_kpde", "0.28"}, {"lineEdit_Mud", "0.011"}};
        // At cruise the flight speed is nonzero, so kpdp and kpdo read 1.23 and 0.18 instead of
        // the 0.00 shown at rest.
        QTest::newRow("turbojet, cruise, choked")
            << "QPushButton_run" << cruise("11000", "0.9", "8", "1300") << QStringList()
            << Texts{{"lineEdit_pn", "22808"},      {"lineEdit_Tn", "216.7"},
                     {"lineEdit_sigmavh", "0.98"},  {"lineEdit_Vp", "265.6"},
                     {"lineEdit_pt", "126478"},     {"lineEdit_ps", "123118"},
                     {"lineEdit_deltaps", "45490"}, {"lineEdit_Cs", "585.2"},
                     {"lineEdit_Pud", "646.9"},     {"lineEdit_Cud", "0.125"},
                     {"lineEdit_P", "32343"},       {"lineEdit_kpde", "0.14"},
                     {"lineEdit_kpdp", "1.23"},     {"lineEdit_kpdo", "0.18"},
                     {"lineEdit_kpdter", "0.52"},   {"lineEdit_alfa", "2.91"},
                     {"lineEdit_Mud", "0.000"}};
        // The supersonic inlet gives sigmavh 0.92, against 0.98 for the subsonic cruise row at the
        // same 11000 altitude.
        QTest::newRow("turbojet, supersonic, expanded")
            << "QPushButton_run" << cruise("11000", "2.0", "5", "1500")
            << QStringList{"radioButton_supersonic", "radioButton_condiv"}
            << Texts{{"lineEdit_sigmavh", "0.92"}, {"lineEdit_Vp", "590.1"},
                     {"lineEdit_pv", "163693"},    {"lineEdit_Tv", "390.0"},
                     {"lineEdit_pt", "355202"},    {"lineEdit_ps", "304845"},
                     {"lineEdit_deltaps", "0"},    {"lineEdit_Cs", "1178.1"},
                     {"lineEdit_Pud", "617.0"},    {"lineEdit_P", "30852"},
                     {"lineEdit_kpdp", "0.68"},    {"lineEdit_kpdo", "0.34"}};
        // Only alfa is compared; with Tg at 700 the field is expected to read 15.4.
        QTest::newRow("turbojet, alfa cut to its field")
            << "QPushButton_run" << Texts{{"lineEdit_Tg_tj", "700"}} << QStringList()
            << Texts{{"lineEdit_alfa", "15.4"}};
        // Afterburner defaults: Tt stays 1182.7 as in the plain turbojet, deltaps is 0, and pf, Cs
        // and thrust differ from the turbojet's values.
        QTest::newRow("afterburner, defaults")
            << "QPushButton_run_tjab" << Texts() << QStringList()
            << Texts{{"lineEdit_pn_tjab", "101325"},    {"lineEdit_Tn_tjab", "288.1"},
                     {"lineEdit_sigmavh_tjab", "0.96"}, {"lineEdit_pv_tjab", "97171"},
                     {"lineEdit_Tv_tjab", "288.1"},     {"lineEdit_Vp_tjab", "0.0"},
                     {"lineEdit_pk_tjab", "621892"},    {"lineEdit_Tk_tjab", "534.0"},
                     {"lineEdit_pg_tjab", "590798"},    {"lineEdit_pit_tjab", "2.13"},
                     {"lineEdit_pt_tjab", "277989"},    {"lineEdit_pf_tjab", "258529"},
                     {"lineEdit_ps_tjab", "248236"},    {"lineEdit_deltaps_tjab", "0"},
                     {"lineEdit_Tt_tjab", "1182.7"},    {"lineEdit_Cs_tjab", "895.8"},
                     {"lineEdit_Pud_tjab", "935.6"},    {"lineEdit_Cud_tjab", "0.171"},
                     {"lineEdit_P_tjab", "93563"},      {"lineEdit_kpde_tjab", "0.22"},
                     {"lineEdit_kpdp_tjab", "0.00"},    {"lineEdit_kpdo_tjab", "0.00"},
                     {"lineEdit_kpdter_tjab", "0.40"},  {"lineEdit_alfa_tjab", "1.49"},
                     {"lineEdit_Mud_tjab", "0.010"}};
        // The nozzle flag does not reach the afterburner engine.
        QTest::newRow("afterburner ignores the nozzle flag")
            << "QPushButton_run_tjab" << Texts() << QStringList{"radioButton_con"}
            << Texts{{"lineEdit_Cs_tjab", "895.8"}, {"lineEdit_deltaps_tjab", "0"}};
        // A switch clicked on the turbofan tab reaches this engine, which shows sigmavh 0.92.
        QTest::newRow("afterburner reads the inlet flag of another tab")
            << "QPushButton_run_tjab" << Texts() << QStringList{"radioButton_supersonic_tf"}
            << Texts{{"lineEdit_sigmavh_tjab", "0.92"}};
    }

    // Each expected field is compared directly, and a mismatch reports the name, the actual text
    // and the expected text.
    void referenceRuns() {
        QFETCH(QString, runButton);
        QFETCH(Texts, inputs);
        QFETCH(QStringList, switches);
        QFETCH(Texts, expected);
        Fixture f;
        f.run(runButton, inputs, switches);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
        for (auto i = expected.begin(); i != expected.end(); ++i)
            QVERIFY2(f.field(i.key())->text() == i.value(),
                     qPrintable(i.key() + ": " + f.field(i.key())->text() + " != " + i.value()));
    }

    // After a default Run, state holds the default inputs (H 0, pik 6.4, deltaotb 0.035). gT is
    // compared to seven decimals (258064 means 0.0258064), psStat and Meng to two (150113.86 and
    // 896.04), and pikEq equals pik. inputTexts and inputValues are empty once the Run returns.
    void turbojetState() {
        Fixture f;
        f.click("QPushButton_run");
        const CalcState& s = f.w.state;
        QCOMPARE(f.w.engineType, QStringLiteral("turbojet"));
        QVERIFY(f.w.inputTexts.isEmpty());
        QVERIFY(f.w.inputValues.isEmpty());
        QCOMPARE(s.H, 0.0);
        QCOMPARE(s.pik, 6.4);
        QCOMPARE(s.deltaotb, 0.035);
        QCOMPARE(qRound(s.gT * 1e7), 258064);
        QCOMPARE(s.lambdas, 0.98);
        QCOMPARE(qRound(s.psStat * 100), 15011386);
        QCOMPARE(qRound(s.Meng * 100), 89604);
        QCOMPARE(s.pikEq, 6.4);
        QVERIFY(s.pis > 1.85);

        // In flight the mass estimate keeps the values of the static run.
        f.field("lineEdit_H_tj")->setText("1000");
        // s refers to f.w.state, not to a copy, so the checks below see this second, in-flight
        // Run.
        f.click("QPushButton_run");
        QCOMPARE(s.Mud, 0.0);
        QCOMPARE(qRound(s.Meng * 100), 89604);
    }

    // gT and gTf are compared to five decimals (0.02581 and 0.01956), lambdasId to four (1.24),
    // and pis to three (2.551). Meng is compared to two (950.25), and psStat equals pn.
    void afterburnerState() {
        Fixture f;
        f.click("QPushButton_run_tjab");
        const CalcState& s = f.w.state;
        QCOMPARE(f.w.engineType, QStringLiteral("turbojet with afterburner"));
        QCOMPARE(qRound(s.gT * 1e5), 2581);
        QCOMPARE(qRound(s.gTf * 1e5), 1956);
        QCOMPARE(qRound(s.lambdasId * 1e4), 12400);
        QCOMPARE(qRound(s.pis * 1e3), 2551);
        QCOMPARE(qRound(s.Meng * 100), 95025);
        QCOMPARE(s.psStat, s.pn);
    }

    // The pressure axis spans exactly pv to pk, with pv 97170.675. The temperature axis on yAxis2
    // is fixed from 288.15 to 1400. A second Run still leaves two graphs. The afterburner chart
    // has seven temperature points ending at 1700, and its x range ends at 6 * 1.05.
    void chartAfterRun() {
        Fixture f;
        f.click("QPushButton_run");
        auto* plot = f.w.findChild<QCustomPlot*>("graph");
        QCOMPARE(plot->graphCount(), 2);
        QCOMPARE(plot->xAxis->range().lower, -0.25);
        QCOMPARE(plot->xAxis->range().upper, 5.25);
        QCOMPARE(plot->yAxis->range().lower, f.w.state.pv);
        QCOMPARE(plot->yAxis->range().upper, f.w.state.pk);
        QCOMPARE(qRound(plot->yAxis->range().lower * 1000), 97170675);
        QCOMPARE(plot->yAxis2->range().lower, 288.15);
        QCOMPARE(plot->yAxis2->range().upper, 1400.0);
        f.click("QPushButton_run");
        QCOMPARE(plot->graphCount(), 2);

        f.click("QPushButton_run_tjab");
        auto* ab = f.w.findChild<QCustomPlot*>("graph_tjab");
        QCOMPARE(ab->graph(1)->data()->size(), 7);
        QCOMPARE((ab->graph(1)->data()->constEnd() - 1)->value, 1700.0);
        QCOMPARE(ab->xAxis->range().upper, 6 * 1.05);
    }

    // Results outside the physical domain show as the formatter writes them.
    void nanAndInfinity() {
        // The fixture is reused for three Runs; each run call types its own inputs and switches
        // before clicking.
        Fixture f;
        // Turbine exit below ambient pressure with a fully expanding nozzle.
        f.run("QPushButton_run", {{"lineEdit_sigmaks_tj", "0.1"}}, {"radioButton_condiv"});
        // With sigmaks at 0.1, pis falls below 1 and the listed nozzle and performance fields show
        // nan. No message is raised, pk keeps 621892, and the chart is still redrawn with two
        // graphs.
        QCOMPARE(f.messages.size(), 0);
        QVERIFY(f.w.state.pis < 1);
        for (const char* name : {"lineEdit_Cs", "lineEdit_Pud", "lineEdit_Cud", "lineEdit_P",
                                 "lineEdit_kpde", "lineEdit_kpdp", "lineEdit_kpdo", "lineEdit_Mud"})
            QCOMPARE(f.field(name)->text(), QStringLiteral("nan"));
        QCOMPARE(f.field("lineEdit_pk")->text(), QStringLiteral("621892"));
        QCOMPARE(f.w.findChild<QCustomPlot*>("graph")->graphCount(), 2);

        // Afterburner exit below ambient pressure: the nozzle has no solution,
        // while the thermal efficiency depends on the compressor alone.
        f.run("QPushButton_run_tjab", {{"lineEdit_sigmaf_tjab", "0.3"}}, {});
        // Checking pf below pn first shows that the nan texts come from that case; kpdter is still
        // computed and shows 0.40.
        QVERIFY(f.w.state.pf < f.w.state.pn);
        for (const char* name : {"lineEdit_Cs_tjab", "lineEdit_Pud_tjab", "lineEdit_P_tjab",
                                 "lineEdit_kpde_tjab", "lineEdit_kpdp_tjab", "lineEdit_kpdo_tjab"})
            QCOMPARE(f.field(name)->text(), QStringLiteral("nan"));
        QCOMPARE(f.field("lineEdit_kpdter_tjab")->text(), QStringLiteral("0.40"));

        // No fuel when the chamber does not heat: infinite excess air.
        f.run("QPushButton_run",
              {{"lineEdit_sigmaks_tj", "0.95"},
               {"lineEdit_pik_tj", "1"},
               {"lineEdit_Tg_tj", "288.15"}},
              {});
        // A pik of 1 and a Tg of 288.15 give zero fuel: gT is exactly 0.0, and alfa, the air
        // divided by that fuel, shows inf.
        QCOMPARE(f.w.state.gT, 0.0);
        QCOMPARE(f.field("lineEdit_alfa")->text(), QStringLiteral("inf"));
    }

    // The thrust keeps all its digits although the field holds seven.
    void longResultsKeepTheirDigits() {
        // A Gv of 20000 raises exactly one message, yet the Run completes. P, formatted with no
        // decimals, has eight characters, and the field shows all of them despite its maxLength of
        // 7. A later Run with a Gv of 100 brings back the default thrust text 78632.
        Fixture f;
        f.run("QPushButton_run", {{"lineEdit_Gv_tj", "20000"}}, {});
        QCOMPARE(f.messages, QStringList{"Air mass flow is out of range (1 < G, kg/s < 2000)!"});
        const QString thrust = QString::number(f.w.state.P, 'f', 0);
        QCOMPARE(thrust.size(), 8);
        QCOMPARE(f.field("lineEdit_P")->text(), thrust);
        f.run("QPushButton_run", {{"lineEdit_Gv_tj", "100"}}, {});
        QCOMPARE(f.field("lineEdit_P")->text(), QStringLiteral("78632"));
        QCOMPARE(f.field("lineEdit_P")->maxLength(), 7);
    }

    // Clear sets the tab's twelve inputs to 0.0 but leaves the results. The next Run reports nine
    // messages in the listed order, because H, Mp and deltaotb accept 0. inputValues is then
    // empty.
    void clearThenRun() {
        Fixture f;
        f.click("QPushButton_run");
        f.click("QPushButton_clear");
        for (const char* name : {"lineEdit_H_tj", "lineEdit_pik_tj", "lineEdit_deltaotb_tj"})
            QCOMPARE(f.field(name)->text(), QStringLiteral("0.0"));
        QCOMPARE(f.field("lineEdit_pk")->text(), QStringLiteral("621892")); // results stay
        f.click("QPushButton_run");
        QCOMPARE(
            f.messages,
            QStringList(
                {"Pressure ratio of compressor is out of range (1 < PR < 50)!",
                 "Temperature in combustion chamber is out of range (200 < T, K < 3000)!",
                 "Air mass flow is out of range (1 < G, kg/s < 2000)!",
                 "Efficiency of compressor is out of range (0.2 < eff < 1)!",
                 "Efficiency of turbine is out of range (0.2 < eff < 1)!",
                 "Mechanical efficiency is out of range (0.2 < eff < 1)!",
                 "Combustion efficiency is out of range (0.2 < eta < 1)!",
                 "Total pressure losses in combustion chamber is out of range (0.2 < sigma < 1)!",
                 "Nozzle efficiency is out of range (0.2 < fi < 1)!"}));
        QVERIFY(f.w.inputValues.isEmpty());
    }

    // The real information boxes, closed as they appear.
    void realBoxesDoNotStopTheRun() {
        // A real MainWindow is used, with no fixture, so the information boxes are modal. A 10 ms
        // timer accepts the active box and records its title, which lets the click return. The
        // cleared afterburner inputs yield twelve boxes, the first titled Information. The Run
        // still sets engineType and the ambient pressure, and watchdog.fired() must stay false.
        MainWindow w;
        w.findChild<QPushButton*>("QPushButton_clear_tjab")->click();
        QStringList seen;
        QTimer closer;
        // seen is captured by reference and read only after closer.stop(), so no box is recorded
        // after the count is taken.
        connect(&closer, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->windowTitle();
                box->accept();
            }
        });
        closer.start(10);
        const Watchdog watchdog;
        w.findChild<QPushButton*>("QPushButton_run_tjab")->click();
        closer.stop();
        QVERIFY(!watchdog.fired());
        QCOMPARE(seen.size(), 12);
        QCOMPARE(seen.first(), QStringLiteral("Information"));
        QCOMPARE(w.engineType, QStringLiteral("turbojet with afterburner"));
        QCOMPARE(w.findChild<QLineEdit*>("lineEdit_pn_tjab")->text(), QStringLiteral("101325"));
    }

    // Each row gives a Clear button, the name suffix of its tab's input fields, and how many of
    // them must read 0.0. The turbofan (ab) button is named QPushButton_clear_tf_3.
    void clearButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("fields");
        QTest::newRow("turbojet") << "QPushButton_clear"
                                  << "_tj" << 12;
        QTest::newRow("turbojet (ab)") << "QPushButton_clear_tjab"
                                       << "_tjab" << 15;
        QTest::newRow("turbofan") << "QPushButton_clear_tf"
                                  << "_tf" << 19;
        QTest::newRow("turbofan (ab)") << "QPushButton_clear_tf_3"
                                       << "_tfab" << 22;
        QTest::newRow("turboprop") << "QPushButton_clear_tp"
                                   << "_tp" << 15;
    }

    // Supersonic is clicked first so the test can show that Clear leaves switches alone. The tab's
    // fields reading 0.0 must number exactly fields. A field outside the tab may read 0.0 only if
    // its name starts with lineEdit_H_ or lineEdit_Mp_.
    void clearButtons() {
        QFETCH(QString, button);
        QFETCH(QString, suffix);
        QFETCH(int, fields);
        Fixture f;
        f.click("radioButton_supersonic");
        f.click(button);
        int cleared = 0;
        for (const QLineEdit* e : f.w.findChildren<QLineEdit*>()) {
            // endsWith keeps the suffixes apart: lineEdit_H_tfab does not end with _tf, so it is
            // not counted for the turbofan row.
            const bool own = e->objectName().endsWith(suffix);
            if (own && e->text() == QLatin1String("0.0"))
                ++cleared;
            else if (!own && e->text() == QLatin1String("0.0"))
                QVERIFY2(e->objectName().startsWith(QLatin1String("lineEdit_H_")) ||
                             e->objectName().startsWith(QLatin1String("lineEdit_Mp_")),
                         qPrintable(e->objectName())); // defaults of other tabs
        }
        QCOMPARE(cleared, fields);
        QVERIFY(!f.w.subsonicInlet); // switches untouched
        QVERIFY(f.w.findChild<QRadioButton*>("radioButton_supersonic")->isChecked());
    }

    // One pair of flags for the window: every switch sets its flag, and every
    // tab whose calculation reads a flag shows its current value.
    void switches_data() {
        // Each row lists the switches clicked in order, the expected subsonicInlet and
        // convergingNozzle values, and radio buttons that must or must not be checked; buttons in
        // neither list are not checked.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("subsonic");
        QTest::addColumn<bool>("converging");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("unchecked");

        // Supersonic becomes checked on the turbojet, afterburner and both turbofan tabs.
        // radioButton_subsonic_tp stays checked although subsonicInlet is false.
        QTest::newRow("supersonic on the turbofan tab")
            << QStringList{"radioButton_supersonic_tf"} << false << true
            << QStringList{"radioButton_supersonic", "radioButton_supersonic_tjab",
                           "radioButton_supersonic_tf", "radioButton_supersonic_tfab",
                           "radioButton_subsonic_tp"}
            << QStringList{"radioButton_subsonic", "radioButton_subsonic_tjab",
                           "radioButton_subsonic_tf", "radioButton_subsonic_tfab"};
        // condiv_tjab makes convergingNozzle false, and the converging-diverging buttons on all
        // four jet tabs follow. con_tp is not checked.
        QTest::newRow("diverging on the afterburner tab")
            << QStringList{"radioButton_condiv_tjab"} << true << false
            << QStringList{"radioButton_condiv", "radioButton_condiv_tf", "radioButton_condiv_tjab",
                           "radioButton_condiv_tfab"}
            << QStringList{"radioButton_con", "radioButton_con_tf", "radioButton_con_tp"};
        // The later click on con_tp sets convergingNozzle back to true; con and con_tf follow,
        // while condiv_tjab and condiv_tfab stay checked.
        QTest::newRow("diverging, then converging on the turboprop tab")
            << QStringList{"radioButton_condiv", "radioButton_con_tp"} << true << true
            << QStringList{"radioButton_con", "radioButton_con_tf", "radioButton_con_tp",
                           "radioButton_condiv_tjab", "radioButton_condiv_tfab"}
            << QStringList{"radioButton_condiv", "radioButton_condiv_tf"};
        QTest::newRow("diverging on the turbofan (ab) tab")
            << QStringList{"radioButton_condiv_tfab"} << true << false
            << QStringList{"radioButton_condiv", "radioButton_condiv_tf"}
            << QStringList{"radioButton_con_tp"};
        // subsonic_tp restores subsonicInlet after supersonic_tjab, yet supersonic_tfab is not
        // checked afterwards.
        QTest::newRow("supersonic, then subsonic on the turboprop tab")
            << QStringList{"radioButton_supersonic_tjab", "radioButton_subsonic_tp"} << true << true
            << QStringList{"radioButton_subsonic", "radioButton_subsonic_tjab",
                           "radioButton_subsonic_tf", "radioButton_subsonic_tfab"}
            << QStringList{"radioButton_supersonic_tfab"};
        QTest::newRow("supersonic, then subsonic on the turbofan (ab) tab")
            << QStringList{"radioButton_supersonic_tfab", "radioButton_subsonic_tfab"} << true
            << true << QStringList{"radioButton_subsonic"} << QStringList{"radioButton_supersonic"};
        // A lone radio button toggles when clicked; these keep showing their choice.
        QTest::newRow("lone switches clicked twice")
            << QStringList{"radioButton_condiv_tjab", "radioButton_condiv_tjab",
                           "radioButton_condiv_tfab", "radioButton_condiv_tfab",
                           "radioButton_subsonic_tp", "radioButton_subsonic_tp"}
            << true << false
            << QStringList{"radioButton_condiv_tjab", "radioButton_condiv_tfab",
                           "radioButton_subsonic_tp", "radioButton_condiv"}
            << QStringList{"radioButton_con_tp"};
        // Two clicks on con_tp leave it checked, and con stays checked as well.
        QTest::newRow("converging on the turboprop tab twice")
            << QStringList{"radioButton_con_tp", "radioButton_con_tp"} << true << true
            << QStringList{"radioButton_con_tp", "radioButton_con"} << QStringList{};
        // Only the last click of each kind counts: supersonic_tfab after subsonic_tjab leaves the
        // inlet supersonic, and con after condiv_tf leaves the nozzle converging.
        QTest::newRow("every tab, last click wins")
            << QStringList{"radioButton_condiv_tf", "radioButton_supersonic", "radioButton_con",
                           "radioButton_subsonic_tjab", "radioButton_supersonic_tfab"}
            << false << true << QStringList{"radioButton_con_tp", "radioButton_supersonic_tf"}
            << QStringList{"radioButton_condiv_tf", "radioButton_subsonic"};
    }

    // Clicks go through the fixture in order, and the two flags are read directly from the window
    // after the last click.
    void switches() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, subsonic);
        QFETCH(bool, converging);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, unchecked);
        Fixture f;
        for (const QString& name : clicks)
            f.click(name);
        QCOMPARE(f.w.subsonicInlet, subsonic);
        QCOMPARE(f.w.convergingNozzle, converging);
        for (const QString& name : checked)
            QVERIFY2(f.w.findChild<QRadioButton*>(name)->isChecked(), qPrintable(name));
        for (const QString& name : unchecked)
            QVERIFY2(!f.w.findChild<QRadioButton*>(name)->isChecked(), qPrintable(name));
    }

    // A switch clicked on another tab decides the next turbojet Run.
    void flagsAreShared() {
        // condiv_tjab clears the shared nozzle flag. The plain turbojet then expands fully and
        // shows the converging-diverging values from referenceRuns: deltaps 0 and Cs 763.9.
        Fixture f;
        f.click("radioButton_condiv_tjab");
        f.click("QPushButton_run");
        QCOMPARE(f.field("lineEdit_deltaps")->text(), QStringLiteral("0"));
        QCOMPARE(f.field("lineEdit_Cs")->text(), QStringLiteral("763.9"));
    }
};

// QTEST_MAIN creates the QApplication that the message boxes and widgets need, then runs each
// private slot.
QTEST_MAIN(TestTurbojet)
#include "tst_turbojet.moc"
