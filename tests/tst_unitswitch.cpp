#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "gui/chartpages.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/reportfilecommands.h"
#include "gui/solvewindow.h"
#include "gui/studywindow.h"
#include "gui/tsplot.h"
#include "gui/unitchoice.h"
#include "outputs/designfile.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <qcustomplot.h>

#include <cmath>

// View > Units in the window: a switch converts the fields, captions,
// results and chart and switching back gives every text back; a Run in US
// units is the same Run; designs stay in SI; the choice is remembered.
class TestUnitSwitch : public QObject {
    Q_OBJECT

    static EngineTabController* tab(const MainWindow& w, const char* id) {
        return w.tabControllers().at(std::size_t(engineIndex(engineOf(id))));
    }
    static QLineEdit* input(const MainWindow& w, const char* id, const char* stem) {
        return tab(w, id)->widgets().inputs.at(inputIndex(engineOf(id), QLatin1String(stem)));
    }
    static QLineEdit* result(const MainWindow& w, const char* id, const char* stem) {
        const Engine& e = engineOf(id);
        for (std::size_t i = 0; i < e.results.size(); ++i)
            if (qstrcmp(e.results[i].stem, stem) == 0)
                return tab(w, id)->widgets().results.at(int(i));
        qFatal("no result %s", stem);
    }
    static int resultIndex(const Engine& e, const char* stem) {
        for (std::size_t i = 0; i < e.results.size(); ++i)
            if (qstrcmp(e.results[i].stem, stem) == 0)
                return int(i);
        return -1;
    }
    static void choose(const MainWindow& w, const char* action) {
        w.findChild<QAction*>(QLatin1String(action))->trigger();
    }

private slots:
    // The two choices under View > Units, one checked at a time.
    void menu() {
        const MainWindow w;
        auto* units = w.findChild<QMenu*>(QStringLiteral("menuUnits"));
        QVERIFY(units);
        QVERIFY(w.findChild<QMenu*>(QStringLiteral("menuView"))
                    ->actions()
                    .contains(units->menuAction()));
        auto* si = w.findChild<QAction*>(QStringLiteral("actionUnitsSi"));
        auto* us = w.findChild<QAction*>(QStringLiteral("actionUnitsUs"));
        QCOMPARE(si->text(), QStringLiteral("SI"));
        QCOMPARE(us->text(), QStringLiteral("US customary"));
        QVERIFY(si->isChecked() && !us->isChecked());
        us->trigger();
        QVERIFY(!si->isChecked() && us->isChecked());
        QCOMPARE(w.unitChoice()->units(), UnitSystem::us);
    }

    // Texts typed into the turbojet's fields: in US units the numbers are
    // converted, anything else kept; back in SI every text is as typed.
    void switchBackAndForth_data() {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("si");
        QTest::addColumn<QString>("us");
        QTest::newRow("temperature") << "Tg"
                                     << "1400"
                                     << "2520";
        QTest::newRow("trailing zeros kept on the way back") << "Tg"
                                                             << "1400.000"
                                                             << "2520";
        QTest::newRow("altitude, typed digits and two more") << "H"
                                                             << "11000"
                                                             << "36089.24";
        QTest::newRow("exponent") << "H"
                                  << "1.1e4"
                                  << "36089.2";
        QTest::newRow("air flow") << "Gv"
                                  << "100"
                                  << "220.462";
        QTest::newRow("upper bound stays inside") << "H"
                                                  << "25000"
                                                  << "82020.997";
        QTest::newRow("lower bound stays inside") << "Gv"
                                                  << "1"
                                                  << "2.204623";
        QTest::newRow("outside keeps its digits") << "Tg"
                                                  << "3001"
                                                  << "5401.8";
        QTest::newRow("not a number") << "Gv"
                                      << "abc"
                                      << "abc";
        QTest::newRow("empty") << "H"
                               << ""
                               << "";
        QTest::newRow("dimensionless") << "pik"
                                       << "6.40"
                                       << "6.40";
    }
    void switchBackAndForth() {
        QFETCH(QString, stem);
        QFETCH(QString, si);
        QFETCH(QString, us);
        const MainWindow w;
        QLineEdit* field = input(w, "turbojet", qPrintable(stem));
        field->setText(si);
        choose(w, "actionUnitsUs");
        QCOMPARE(field->text(), us);
        choose(w, "actionUnitsSi");
        QCOMPARE(field->text(), si);
    }

    // A US value typed anew reads back in SI to the precision typed.
    void typedInUs() {
        const MainWindow w;
        choose(w, "actionUnitsUs");
        QLineEdit* field = input(w, "turbofan", "H");
        field->setText(QStringLiteral("35000"));
        choose(w, "actionUnitsSi");
        QCOMPARE(field->text(), QStringLiteral("10668")); // 35000 ft, five digits and two more
        QCOMPARE(tab(w, "turbofan")->inputValues().at(0), 10668.0);
    }

    // Captions, shown results and chart axes follow without a new Run, and
    // come back to their SI texts.
    void resultsAndCaptions() {
        WindowFixture f;
        EngineTabController* c = tab(f.w, "turbojet");
        c->run();
        const TabRun* run = c->lastRun();
        QVERIFY(run);
        QLineEdit* thrust = result(f.w, "turbojet", "P");
        QLineEdit* pn = result(f.w, "turbojet", "pn");
        const QString siThrust = thrust->text(), siPn = pn->text();
        const QLabel* caption = c->widgets().inputCaptions.at(3); // T_g
        const QString siCaption = caption->text();
        QCustomPlot* chart = c->widgets().chart;

        choose(f.w, "actionUnitsUs");
        QCOMPARE(c->lastRun(), run); // no new Run
        QCOMPARE(thrust->text(), QString::number(run->state.P / 4.4482216152605, 'f', 1));
        QCOMPARE(pn->text(), QStringLiteral("14.6959"));
        QVERIFY2(caption->text().contains(QStringLiteral("°R")), qPrintable(caption->text()));
        QCOMPARE(chart->yAxis->label(), QStringLiteral("Total Pressure, psia"));
        QCOMPARE(chart->yAxis2->label(), QStringLiteral("Total Temperature, °R"));
        QVERIFY(std::abs(chart->graph(0)->data()->at(0)->value - 14.6959) < 1e-3);
        QVERIFY(c->widgets().chartPages->tsPlot()->yAxis->label().endsWith(QStringLiteral("°R")));

        choose(f.w, "actionUnitsSi");
        QCOMPARE(thrust->text(), siThrust);
        QCOMPARE(pn->text(), siPn);
        QCOMPARE(caption->text(), siCaption);
        QCOMPARE(chart->yAxis->label(), QStringLiteral("Total Pressure, Pa"));
        QCOMPARE(chart->graph(0)->data()->at(0)->value, run->state.pn);
    }

    // A Run of the fields in US units is the Run of the same point in SI; the
    // range check works in the units shown and its messages name them.
    void runInUs() {
        WindowFixture si, us;
        tab(si.w, "turbofan")->run();
        choose(us.w, "actionUnitsUs");
        input(us.w, "turbofan", "Tg")->setText(QStringLiteral("2700")); // 1500 K
        input(si.w, "turbofan", "Tg")->setText(QStringLiteral("1500"));
        tab(si.w, "turbofan")->run();
        tab(us.w, "turbofan")->run();
        QVERIFY(std::abs(us.w.state.P - si.w.state.P) <= 1e-6 * si.w.state.P);
        QVERIFY(std::abs(us.w.state.Tg - 1500) < 1e-9);
        QCOMPARE(us.messages, QStringList());

        input(us.w, "turbofan", "Gv")->setText(QStringLiteral("4410")); // above 4409.2452
        tab(us.w, "turbofan")->run();
        QCOMPARE(us.messages,
                 QStringList{"Air mass flow is out of range (2.2046226 < G, lbm/s < 4409.2452)!"});
        QCOMPARE(tab(us.w, "turbofan")->lastRun()->outcome.messages, us.messages);
    }

    // Designs keep SI: saved from US fields, the untouched texts as they
    // were typed in SI; opened, converted to the units shown.
    void designsStayInSi() {
        const MainWindow w;
        QLineEdit* tg = input(w, "turbojet", "Tg");
        QLineEdit* h = input(w, "turbojet", "H");
        choose(w, "actionUnitsUs");
        h->setText(QStringLiteral("32808.4"));
        const Design saved = w.designs()->current();
        const QStringList texts = saved.texts(engineOf("turbojet"));
        QCOMPARE(texts.at(3), QStringLiteral("1400")); // untouched: the default's text
        QVERIFY(std::abs(texts.at(0).toDouble() - 10000) < 0.01);

        Design other = saved;
        QStringList changed = texts;
        changed[3] = QStringLiteral("1500");
        other.setTexts(engineOf("turbojet"), changed);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("hot.pyrmox"));
        QVERIFY(saveDesign(file, other, nullptr));
        const MainWindow opened;
        choose(opened, "actionUnitsUs");
        opened.designs()->open(file);
        QLineEdit* openedTg = input(opened, "turbojet", "Tg");
        QCOMPARE(openedTg->text(), QStringLiteral("2700"));
        choose(opened, "actionUnitsSi");
        QCOMPARE(openedTg->text(), QStringLiteral("1500"));
        QCOMPARE(tg->text(), QStringLiteral("2520"));
    }

    // A switch is no edit: a design open stays unmodified both ways, and a
    // typed change made in US units still counts.
    void switchIsNoEdit() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("plain.pyrmox"));
        QVERIFY(saveDesign(file, defaultDesign(), nullptr));
        const MainWindow w;
        QVERIFY(w.designs()->open(file));
        QVERIFY(!w.designs()->isModified());
        choose(w, "actionUnitsUs");
        QVERIFY(!w.designs()->isModified());
        choose(w, "actionUnitsSi");
        QVERIFY(!w.designs()->isModified());
        choose(w, "actionUnitsUs");
        input(w, "turbojet", "Tg")->setText(QStringLiteral("2700"));
        QVERIFY(w.designs()->isModified());
    }

    // The report file in US units carries them; in SI it is as always.
    void report() {
        const MainWindow w;
        EngineTabController* c = tab(w, "turboprop");
        c->run();
        const QString si = QString::fromUtf8(tabReport(*c));
        choose(w, "actionUnitsUs");
        const QString us = QString::fromUtf8(tabReport(*c));
        QVERIFY(si.contains(" kW\n") && !si.contains(" hp\n"));
        QVERIFY2(us.contains(" hp\n") && us.contains("Altitude: 0 ft ") && !us.contains(" kW\n"),
                 qPrintable(us));
        choose(w, "actionUnitsSi");
        QCOMPARE(QString::fromUtf8(tabReport(*c)), si);
    }

    // The findings name their values in the units shown: the banner is
    // worded anew at a switch (out of date stays out of date), and the
    // report's findings follow.
    void findingsFollow() {
        const MainWindow w;
        EngineTabController* c = tab(w, "turbojet");
        input(w, "turbojet", "Tg")->setText(QStringLiteral("400"));
        c->run();
        auto* banner = w.findChild<QLabel*>(QStringLiteral("label_findings"));
        QVERIFY(banner);
        QVERIFY2(banner->toolTip().contains("T_g = 400 K"), qPrintable(banner->toolTip()));
        choose(w, "actionUnitsUs");
        QVERIFY2(banner->toolTip().contains(QStringLiteral("T_g = 720 °R")) &&
                     banner->toolTip().contains(QStringLiteral("T_c = 961.2 °R")),
                 qPrintable(banner->toolTip()));
        QVERIFY(QString::fromUtf8(tabReport(*c)).contains(QStringLiteral("T_g = 720 °R")));
        QTest::keyClick(input(w, "turbojet", "Tg"), Qt::Key_0); // out of date
        choose(w, "actionUnitsSi");
        QVERIFY(banner->toolTip().contains("Inputs changed since this Run"));
        QCOMPARE(banner->property("look").toString(), QStringLiteral("outOfDate"));
        QVERIFY2(banner->toolTip().contains("T_g = 400 K"), qPrintable(banner->toolTip()));
    }

    // A study opened in US units reads in them and follows a switch; its
    // ranges typed in US units study the same points.
    void studyFollows() {
        WindowFixture f;
        choose(f.w, "actionUnitsUs");
        f.w.findChild<QAction*>(QStringLiteral("actionParametric_study"))->trigger();
        auto* study = f.w.findChild<StudyWindow*>();
        QVERIFY(study);
        QTRY_VERIFY_WITH_TIMEOUT(!study->isComputing(), 60000);
        QCOMPARE(study->units(), UnitSystem::us);
        const StudyAxis tg = study->results()->spec().axes[1];
        QCOMPARE(tg.input, 3);
        auto* from = study->findChild<QLineEdit*>(QStringLiteral("from2"));
        QVERIFY(std::abs(from->text().toDouble() - 1.8 * tg.from) < 1e-6);
        const QAbstractItemModel* table = study->findChild<QTableView*>("table")->model();
        QVERIFY(table->headerData(3, Qt::Horizontal).toString().endsWith(QStringLiteral("°R")));
        QVERIFY(std::abs(table->index(0, 3).data().toDouble() - 1.8 * tg.from) < 1e-6);

        // The plot's choices name the units of its axes.
        const auto* y = study->findChild<QComboBox*>(QStringLiteral("yQuantity"));
        QVERIFY2(y->currentText().endsWith(QStringLiteral("lbf*s/lbm")),
                 qPrintable(y->currentText()));
        QCOMPARE(study->plotWidget()->yAxis->label(), y->currentText());

        study->compute();
        QTRY_VERIFY_WITH_TIMEOUT(!study->isComputing(), 60000);
        QVERIFY(std::abs(study->results()->spec().axes[1].from - tg.from) < 1e-6);

        // A range up to an accepted bound, shown in ft, studies up to the
        // bound itself, not a rounding past it.
        study->setAxis(0, 0, 0, 25000, 3);
        QCOMPARE(study->findChild<QLineEdit*>(QStringLiteral("to1"))->text(),
                 QStringLiteral("82020.9973753"));
        study->compute();
        QTRY_VERIFY_WITH_TIMEOUT(!study->isComputing(), 60000);
        QVERIFY(study->results()->spec().axes[0].to == 25000.0); // exactly, not fuzzily
        QVERIFY(study->results()->rangeReport().isEmpty());
        study->setAxis(0, 2, 0, 0, 21);
        study->compute();
        QTRY_VERIFY_WITH_TIMEOUT(!study->isComputing(), 60000);

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("study.csv"));
        QVERIFY(study->exportCsv(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readLine()).contains(QStringLiteral("Tg (°R),Gv (lbm/s)")));

        choose(f.w, "actionUnitsSi");
        QCOMPARE(study->units(), UnitSystem::si);
        QVERIFY(y->currentText().endsWith(QStringLiteral("N*s/kg")));
        QVERIFY(table->headerData(3, Qt::Horizontal).toString().endsWith(QStringLiteral(", K")));
        QVERIFY(std::abs(from->text().toDouble() - tg.from) < 1e-6);
        study->close();
    }

    // Solve opened in US units: the target, ranges and limits read and typed
    // in them ask the SI question; its answer applied to the tab reads in them.
    void solveInUs() {
        WindowFixture f;
        choose(f.w, "actionUnitsUs");
        f.w.findChild<QAction*>(QStringLiteral("actionSolve"))->trigger();
        auto* window = f.w.findChild<SolveWindow*>();
        QVERIFY(window);
        const Engine& turbojet = engineOf("turbojet");
        const int gv = inputIndex(turbojet, "Gv");
        QVERIFY(window->findChild<QComboBox*>(QStringLiteral("result"))
                    ->currentText()
                    .endsWith(QStringLiteral(", lbf")));
        // Three digits of the thrust in lbf, and the air flow's range in lbm/s.
        const QString target = window->findChild<QLineEdit*>(QStringLiteral("target"))->text();
        QCOMPARE(QString::number(target.toDouble(), 'g', 3).toDouble(), target.toDouble());
        auto* inputs = window->findChild<QTableWidget*>(QStringLiteral("inputs"));
        QCOMPARE(inputs->item(gv, 1)->text(), QStringLiteral("220.462")); // as the field shows it

        window->setTarget(10000 * 4.4482216152605);
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("target"))->text(),
                 QStringLiteral("10000"));
        window->addLimit(resultIndex(turbojet, "Tt"), true, 1300);
        SolveSpec spec;
        const QStringList problems = window->question(spec);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(std::abs(spec.target - 44482.216152605) < 1e-6);
        QVERIFY(std::abs(spec.constraints[0].limit - 1300) < 1e-9);
        QVERIFY(std::abs(spec.base[gv] - 220.462 * 0.45359237) < 1e-9);

        QSignalSpy finished(window, &SolveWindow::finished);
        window->solve();
        QVERIFY(finished.wait(60000));
        QVERIFY(window->answer() && window->answer()->converged());
        const QString answer = window->findChild<QTextBrowser*>("answer")->toPlainText();
        QVERIFY2(answer.contains(QStringLiteral("lbm/s")) && answer.contains(QStringLiteral("°R")),
                 qPrintable(answer));
        window->findChild<QPushButton*>(QStringLiteral("apply"))->click();
        tab(f.w, "turbojet")->run();
        QVERIFY(std::abs(f.w.state.P - 44482.216152605) < 1e-6 * 44482.216152605);
        window->close();
    }

    // The choice is kept in the settings and taken at the next start.
    void remembered() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("units.ini")), QSettings::IniFormat);
        {
            const MainWindow w;
            w.unitChoice()->useSettings(&settings);
            QCOMPARE(w.unitChoice()->units(), UnitSystem::si);
            choose(w, "actionUnitsUs");
        }
        const MainWindow w;
        w.unitChoice()->useSettings(&settings);
        QCOMPARE(w.unitChoice()->units(), UnitSystem::us);
        QVERIFY(w.findChild<QAction*>(QStringLiteral("actionUnitsUs"))->isChecked());
        QCOMPARE(input(w, "turbojet", "Tg")->text(), QStringLiteral("2520"));
    }
};

QTEST_MAIN(TestUnitSwitch)
#include "tst_unitswitch.moc"
