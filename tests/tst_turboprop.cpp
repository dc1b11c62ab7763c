#include "testsupport.h"

#include <QtTest>
#include <qcustomplot.h>

#include <cmath>

// Runs of the Turboprop tab through the window.
class TestTurboprop : public QObject {
    Q_OBJECT

    static Texts fastHighFlight() {
        return {{"lineEdit_H_tp", "8000"},
                {"lineEdit_Mp_tp", "1.5"},
                {"lineEdit_pik_tp", "12"},
                {"lineEdit_Tg_tp", "1500"}};
    }

private slots:
    void referenceRun() {
        WindowFixture f;
        f.click("QPushButton_run_tp");
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
        const QStringList wrong =
            f.mismatches({{"lineEdit_pn_tp", "101325"},    {"lineEdit_Tn_tp", "288.1"},
                          {"lineEdit_sigmavh_tp", "0.97"}, {"lineEdit_pv_tp", "98285"},
                          {"lineEdit_Tv_tp", "288.1"},     {"lineEdit_Vp_tp", "0.0"},
                          {"lineEdit_pk_tp", "589712"},    {"lineEdit_Tk_tp", "523.1"},
                          {"lineEdit_pg_tp", "560226"},    {"lineEdit_pitk_tp", "2.28"},
                          {"lineEdit_ptk_tp", "245968."},  {"lineEdit_pt_tp", "102334"},
                          {"lineEdit_psiopt_tp", "0.01"},  {"lineEdit_ps_tp", "102178"},
                          {"lineEdit_deltaps_tp", "0"},    {"lineEdit_Ttk_tp", "998.3"},
                          {"lineEdit_pitsv_tp", "2.40"},   {"lineEdit_Tt_tp", "820.6"},
                          {"lineEdit_Cs_tp", "62.9"},      {"lineEdit_Neud_tp", "211.1"},
                          {"lineEdit_Ceud_tp", "0.32"},    {"lineEdit_Ne_tp", "738.7"},
                          {"lineEdit_Mud_tp", "0.237"}});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));

        const CalcState& s = f.w.state;
        QCOMPARE(f.w.engineType, QStringLiteral("turboprop"));
        QCOMPARE(qRound(s.gT * 1e5), 1922);
        QCOMPARE(qRound(s.alfa * 1e3), 3516);
        QCOMPARE(qRound(s.pis * 1e4), 10100);
        QCOMPARE(qRound(s.lambdasId * 1e4), 1317);
        QCOMPARE(s.Meng, 175.0);
        QCOMPARE(s.sigmavh, 0.97);
    }

    // The nozzle flag of the other tabs decides whether the jet chokes.
    void chokingFlight_data() {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<bool>("choked");
        QTest::addColumn<double>("Neud");
        QTest::newRow("converging") << QStringList{"radioButton_con"} << true << 397.0;
        QTest::newRow("converging-diverging")
            << QStringList{"radioButton_condiv_tf"} << false << 429.5;
    }

    void chokingFlight() {
        QFETCH(QStringList, switches);
        QFETCH(bool, choked);
        QFETCH(double, Neud);
        WindowFixture f;
        f.run("QPushButton_run_tp", fastHighFlight(), switches);
        const CalcState& s = f.w.state;
        QCOMPARE(qRound(s.psiopt * 1e4), 2765);
        QCOMPARE(qRound(s.pis * 1e3), 2295);
        QCOMPARE(qRound(s.Neud * 10), qRound(Neud * 10));
        QCOMPARE(f.text("lineEdit_Neud_tp"), QString::number(Neud, 'f', 1));
        QCOMPARE(f.text("lineEdit_Mud_tp"), QStringLiteral("0.000"));
        if (choked) {
            QCOMPARE(s.lambdasId, 1.0);
            QCOMPARE(qRound(s.deltaps), 8552);
            QCOMPARE(f.text("lineEdit_deltaps_tp"), QStringLiteral("8552"));
        } else {
            QCOMPARE(s.deltaps, 0.0);
            QCOMPARE(f.text("lineEdit_deltaps_tp"), QStringLiteral("0"));
        }
    }

    // The split is not bounded: a share of 1 or more leaves the free turbine
    // no work or negative work.
    void splitOfOneOrMore() {
        WindowFixture f;
        // Fast flight with a weak gas generator.
        f.run("QPushButton_run_tp", {{"lineEdit_Mp_tp", "3"}, {"lineEdit_H_tp", "11000"}});
        const CalcState& s = f.w.state;
        QVERIFY2(s.psiopt >= 1, qPrintable(QString::number(s.psiopt)));
        QVERIFY(s.pitsv <= 1);
        QVERIFY(s.Tt >= s.Ttk);
        QCOMPARE(f.text("lineEdit_psiopt_tp"),
                 QString::number(s.psiopt, 'g', 6).left(4)); // few digits, no exponent
    }

    // A small share keeps its exponent in the four-character field.
    void smallShareKeepsItsExponent() {
        WindowFixture f;
        f.run("QPushButton_run_tp", {{"lineEdit_Mp_tp", "0.001"}});
        const double psiopt = f.w.state.psiopt;
        QVERIFY(psiopt < 1e-4);
        const QString full = QString::number(psiopt, 'g', 6);
        QVERIFY(full.contains('e'));
        const QString shown = f.text("lineEdit_psiopt_tp");
        QVERIFY2(shown.endsWith(full.mid(full.indexOf('e'))), qPrintable(shown));
        QCOMPARE(shown.toDouble() > 0, true);
    }

    // ptk equal to pn: no expansion work is left, so in flight the share is
    // infinite and at rest it stays 0.01.
    void noExpansionWork() {
        WindowFixture f;
        // The compressor turbine's ratio does not depend on the chamber's
        // pressure loss, so this loss brings ptk down to pn.
        f.run("QPushButton_run_tp", {{"lineEdit_Mp_tp", "0.5"}});
        const CalcState first = f.w.state;
        const double sigmaks = first.pn * first.pitk / first.pk;
        f.run("QPushButton_run_tp", {{"lineEdit_sigmaks_tp", QString::number(sigmaks, 'g', 17)}});
        const CalcState& s = f.w.state;
        QCOMPARE(s.ptk, s.pn);
        QVERIFY(std::isinf(s.psiopt));
        QCOMPARE(f.text("lineEdit_psiopt_tp"), QStringLiteral("inf"));

        f.run("QPushButton_run_tp", {{"lineEdit_Mp_tp", "0"}});
        QCOMPARE(s.psiopt, 0.01);
        QCOMPARE(f.text("lineEdit_psiopt_tp"), QStringLiteral("0.01"));
    }

    // Runs of other tabs do not touch this tab's fields, and a turboprop Run
    // leaves what it does not compute.
    void runBetweenOtherTabs() {
        WindowFixture f;
        f.click("QPushButton_run_tf");
        const CalcState fan = f.w.state;
        f.click("QPushButton_run_tp");
        QCOMPARE(f.w.state.Pud, fan.Pud);
        QCOMPARE(f.w.state.P, fan.P);
        QCOMPARE(f.w.state.pikEq, fan.pikEq);
        QCOMPARE(f.w.state.ptv, fan.ptv);
        const QString ne = f.text("lineEdit_Ne_tp");
        const CalcState prop = f.w.state;
        QVERIFY(std::isfinite(prop.Neud) && prop.Neud > 0);
        f.click("QPushButton_run");
        QCOMPARE(f.text("lineEdit_Ne_tp"), ne);
        QCOMPARE(f.w.state.Neud, prop.Neud); // the turbojet leaves the power as it was
        QCOMPARE(f.w.state.pitsv, prop.pitsv);
        QVERIFY(f.w.state.pit != prop.pit);
        QCOMPARE(f.text("lineEdit_P_tf"), QStringLiteral("79463"));
        f.click("QPushButton_run_tp");
        QCOMPARE(f.text("lineEdit_Ne_tp"), ne);
        QCOMPARE(f.w.engineType, QStringLiteral("turboprop"));
    }

    void chart() {
        WindowFixture f;
        f.click("QPushButton_run_tp");
        auto* plot = f.w.findChild<QCustomPlot*>("graph_tp");
        QCOMPARE(plot->graphCount(), 2);
        QCOMPARE(plot->graph(0)->name(), QStringLiteral("Pressure"));
        QCOMPARE(plot->graph(1)->data()->size(), 7);
        QCOMPARE((plot->graph(1)->data()->constEnd() - 1)->value, f.w.state.Tt);
        QCOMPARE((plot->graph(0)->data()->constEnd() - 1)->value, f.w.state.ps);
    }
};

QTEST_MAIN(TestTurboprop)
#include "tst_turboprop.moc"
