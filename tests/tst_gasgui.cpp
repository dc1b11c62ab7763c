#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "gui/comparepanel.h"
#include "gui/enginetabcontroller.h"
#include "gui/offdesignwindow.h"
#include "gui/reportdocument.h"
#include "gui/runmarks.h"
#include "gui/solvewindow.h"
#include "gui/studywindow.h"
#include "gui/unitchoice.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QtTest>

#include <cmath>
#include <memory>

// The gas model in the window: Calculation > Gas model, the Real gas panel
// and its settings in the units shown, their range messages, Undo, and what
// a Run and the report make of them.
class TestGasGui : public QObject {
    Q_OBJECT

    static EngineTabController* tabOf(const MainWindow& w, const Engine& e) {
        return w.tabControllers().at(std::size_t(engineIndex(e)));
    }
    static void showTab(const MainWindow& w, const Engine& e) {
        w.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(engineIndex(e));
    }
    static void choose(const MainWindow& w, const char* action) {
        auto* a = w.findChild<QAction*>(QLatin1String(action));
        QVERIFY2(a, action);
        a->trigger();
    }
    static QDockWidget* panel(const MainWindow& w) {
        return w.findChild<QDockWidget*>(QStringLiteral("gasPanel"));
    }
    static QLineEdit* gasField(const MainWindow& w, const char* stem) {
        return w.findChild<QLineEdit*>(QStringLiteral("gas_%1").arg(QLatin1String(stem)));
    }
    // Types a setting as a person does: the text, then Enter.
    static void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static QStringList resultTexts(const EngineTabController& tab) {
        QStringList texts;
        for (const QLineEdit* field : tab.widgets().results)
            texts << field->text();
        return texts;
    }
    // An engine of the registry that takes the setting, or null.
    static const Engine* engineTaking(const GasInput& input) {
        for (const Engine* e : engines())
            if (takesGasInput(*e, input))
                return e;
        return nullptr;
    }

private slots:
    // The submenu under Calculation, its two choices exclusive, textbook at
    // first; the panel shows only while the real-gas model is chosen.
    void menuChoosesModel() {
        const MainWindow w;
        auto* calculation = w.findChild<QMenu*>(QStringLiteral("menuCalculation"));
        QVERIFY(calculation);
        auto* textbook = w.findChild<QAction*>(QStringLiteral("actionGasModelTextbook"));
        auto* real = w.findChild<QAction*>(QStringLiteral("actionGasModelReal"));
        QVERIFY(textbook && real);
        QCOMPARE(textbook->text().remove(QLatin1Char('&')), QStringLiteral("Textbook"));
        QCOMPARE(real->text().remove(QLatin1Char('&')), QStringLiteral("Real gas"));
        auto* gasModel = w.findChild<QMenu*>(QStringLiteral("menuGasModel"));
        QVERIFY(gasModel && calculation->actions().contains(gasModel->menuAction()));
        QCOMPARE(gasModel->title().remove(QLatin1Char('&')), QStringLiteral("Gas model"));
        QCOMPARE(gasModel->actions(), (QList<QAction*>{textbook, real}));
        QVERIFY(textbook->isChecked() && !real->isChecked());
        QVERIFY(panel(w));
        QVERIFY(panel(w)->isHidden());

        real->trigger();
        QVERIFY(w.flags().gas.realGas());
        QVERIFY(!textbook->isChecked() && real->isChecked());
        QVERIFY(!panel(w)->isHidden());

        textbook->trigger();
        QVERIFY(!w.flags().gas.realGas());
        QVERIFY(textbook->isChecked() && !real->isChecked());
        QVERIFY(panel(w)->isHidden());
    }

    // Every engine's Run in the real-gas model differs from its textbook Run
    // and the panel shows the fuel-air ratios, the afterburner's only for an
    // engine with one.
    void realGasRun_data() {
        QTest::addColumn<QString>("engine");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString::fromLatin1(e->id);
    }
    void realGasRun() {
        QFETCH(QString, engine);
        const Engine& e = *engineNamed(engine);
        WindowFixture f;
        showTab(f.w, e);
        EngineTabController* tab = tabOf(f.w, e);
        tab->widgets().run->click();
        const QStringList textbook = resultTexts(*tab);
        for (const ResultField* r : gasResults(e)) {
            auto* shown = f.w.findChild<QLineEdit*>(
                QStringLiteral("gasResult_%1").arg(QLatin1String(r->stem)));
            QVERIFY2(shown, r->stem);
            QVERIFY(shown->text().isEmpty()); // no real-gas Run yet
        }

        choose(f.w, "actionGasModelReal");
        QVERIFY(tab->runMarks().outOfDate()); // the Run was of the other model
        tab->widgets().run->click();
        QVERIFY(tab->lastRun()->flags.gas.realGas());
        QVERIFY(resultTexts(*tab) != textbook);
        for (const ResultField* r : gasResults(e)) {
            auto* shown = f.w.findChild<QLineEdit*>(
                QStringLiteral("gasResult_%1").arg(QLatin1String(r->stem)));
            QVERIFY2(shown && shown->isVisibleTo(panel(f.w)), r->stem);
            QVERIFY(shown->isReadOnly());
            double value = 0;
            QVERIFY2(parseNumber(shown->text(), value), qPrintable(shown->text()));
            QVERIFY2(value > 0 && value < 0.1, qPrintable(shown->text()));
        }
        const bool afterburner = inputIndex(e, QStringLiteral("Tf")) >= 0;
        const QLineEdit* gTf = f.w.findChild<QLineEdit*>(QStringLiteral("gasResult_gTf"));
        QCOMPARE(gTf != nullptr && gTf->isVisibleTo(panel(f.w)), afterburner);
        QVERIFY(f.messages.isEmpty());
    }

    // Bleed and off-take are enabled only on the tabs of engines that take them.
    void fieldsFollowTab_data() {
        QTest::addColumn<QString>("engine");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString::fromLatin1(e->id);
    }
    void fieldsFollowTab() {
        QFETCH(QString, engine);
        const Engine& e = *engineNamed(engine);
        const MainWindow w;
        choose(w, "actionGasModelReal");
        showTab(w, e);
        for (const GasInput& input : gasInputs()) {
            QLineEdit* field = gasField(w, input.field.stem);
            QVERIFY2(field, input.field.stem);
            QCOMPARE(field->isEnabled(), takesGasInput(e, input));
        }
    }

    // A setting typed in US customary units reaches the window's flags, and
    // so every Run, in SI; the caption names the US unit.
    void usUnitsToSi_data() {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("si");
        // 1 °R = 5/9 K; 1 hp = 745.69987 W; 1 Btu/lbm = 2326 J/kg.
        QTest::newRow("temperature deviation") << "dTisa"
                                               << "18"
                                               << "°R" << 10.0;
        QTest::newRow("power off-take") << "Pto"
                                        << "100"
                                        << "hp" << 74.569987158227;
        QTest::newRow("heating value") << "LHV"
                                       << "18000"
                                       << "Btu/lbm" << 41.868;
        QTest::newRow("humidity, no unit") << "humidity"
                                           << "0.5"
                                           << "" << 0.5;
    }
    void usUnitsToSi() {
        QFETCH(QString, stem);
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QFETCH(double, si);
        const MainWindow w;
        choose(w, "actionGasModelReal");
        choose(w, "actionUnitsUs");
        const GasInput* input = gasInputNamed(stem);
        QVERIFY(input);
        showTab(w, *engineTaking(*input));
        QLineEdit* field = gasField(w, input->field.stem);
        bool captioned = false;
        for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>())
            if (label->buddy() == field) {
                const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
                captioned = unit.isEmpty() ? !text.contains(QLatin1Char(','))
                                           : text.endsWith(QStringLiteral(", ") + unit);
            }
        QVERIFY(captioned);
        type(field, typed);
        QVERIFY(qAbs(w.flags().gas.*(input->setting) - si) <= 1e-9 * qMax(1.0, si));
        QCOMPARE(field->text(), typed); // as typed, not rewritten
    }

    // A warmer day typed in °R warms the Run's ambient air by as many kelvin.
    void usDayReachesRun() {
        WindowFixture f;
        const Engine& e = *engines()[0];
        showTab(f.w, e);
        EngineTabController* tab = tabOf(f.w, e);
        choose(f.w, "actionGasModelReal");
        tab->widgets().run->click();
        const double standard = tab->lastRun()->state.Tn;
        choose(f.w, "actionUnitsUs");
        type(gasField(f.w, "dTisa"), QStringLiteral("27"));
        tab->widgets().run->click();
        QVERIFY(qAbs(tab->lastRun()->state.Tn - (standard + 15)) < 1e-9);
    }

    // A setting out of its range is warned of on Run, in the units shown,
    // and the Run goes on; in the textbook model it is not read at all.
    void outOfRange_data() {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<int>("units");
        for (const GasInput& input : gasInputs())
            for (UnitSystem u : {UnitSystem::si, UnitSystem::us})
                QTest::addRow("%s, %s", input.field.stem, unitSystemName(u))
                    << QString::fromLatin1(input.field.stem) << int(u);
    }
    void outOfRange() {
        QFETCH(QString, stem);
        QFETCH(int, units);
        const GasInput& input = *gasInputNamed(stem);
        const Engine* e = engineTaking(input);
        QVERIFY(e);
        WindowFixture f;
        f.w.unitChoice()->setUnits(UnitSystem(units));
        showTab(f.w, *e);
        EngineFlags flags = f.w.flags();
        const InputRange& range = input.field.range;
        flags.gas.*(input.setting) = range.high + (range.high - range.low);
        f.w.setFlags(flags); // textbook still
        EngineTabController* tab = tabOf(f.w, *e);
        tab->widgets().run->click();
        QVERIFY(f.messages.isEmpty());

        choose(f.w, "actionGasModelReal");
        tab->widgets().run->click();
        const QString message = rangeMessageInUnits(input.field, UnitSystem(units));
        QCOMPARE(f.messages, QStringList{message});
        QCOMPARE(tab->lastRun()->outcome.messages, QStringList{message});
        QVERIFY(!f.w.findChild<QLineEdit*>(QStringLiteral("gasResult_gT"))->text().isEmpty());
    }

    // The model, a typed setting and the fuel are one Undo step each: Undo
    // gives the textbook model back, with its menu and without the panel.
    void undo() {
        const MainWindow w;
        auto* undo = w.findChild<QAction*>(QStringLiteral("actionUndo"));
        auto* redo = w.findChild<QAction*>(QStringLiteral("actionRedo"));
        choose(w, "actionGasModelReal");
        type(gasField(w, "dTisa"), QStringLiteral("12"));
        auto* fuel = w.findChild<QComboBox*>(QStringLiteral("fuelBox"));
        QVERIFY(fuel);
        const int methane = fuel->findText(QStringLiteral("Methane"));
        QVERIFY(methane >= 0);
        fuel->setFocus();
        while (fuel->currentIndex() < methane) // chosen from the keyboard
            QTest::keyClick(fuel, Qt::Key_Down);
        QCOMPARE(w.flags().gas.fuel, FuelKind::methane);

        undo->trigger();
        QVERIFY(w.flags().gas.fuel != FuelKind::methane);
        QCOMPARE(w.flags().gas.dTisa, 12.0);
        undo->trigger();
        QCOMPARE(w.flags().gas.dTisa, 0.0);
        QCOMPARE(gasField(w, "dTisa")->text(), QStringLiteral("0"));
        QVERIFY(w.flags().gas.realGas());
        undo->trigger();
        QVERIFY(!w.flags().gas.realGas());
        QVERIFY(w.findChild<QAction*>(QStringLiteral("actionGasModelTextbook"))->isChecked());
        QVERIFY(panel(w)->isHidden());
        redo->trigger();
        QVERIFY(w.flags().gas.realGas());
        QVERIFY(!panel(w)->isHidden());
    }

    // A study's point and a kept reference point go back into the window
    // with the gas model and settings they were computed in, one Undo step.
    void putBackCarriesGasModel_data() {
        QTest::addColumn<bool>("fromStudy");
        QTest::newRow("study point") << true;
        QTest::newRow("reference point") << false;
    }
    void putBackCarriesGasModel() {
        QFETCH(bool, fromStudy);
        WindowFixture f;
        const Engine& e = *engines()[0];
        showTab(f.w, e);
        EngineTabController* tab = tabOf(f.w, e);
        EngineFlags real = f.w.flags();
        real.gas.model = GasModelKind::real;
        real.gas.dTisa = 7;
        f.w.setFlags(real);
        StudyWindow* study = nullptr;
        if (fromStudy) {
            choose(f.w, "actionParametric_study");
            study = f.w.findChild<StudyWindow*>();
            QVERIFY(study);
            study->compute();
            QTRY_VERIFY_WITH_TIMEOUT(!study->isComputing() && study->results(), 20000);
            study->selectPoint(0);
        } else {
            tab->widgets().run->click();
            QVERIFY(f.w.findChild<ComparePanel*>()->keepCurrent());
        }

        choose(f.w, "actionGasModelTextbook");
        QVERIFY(!f.w.flags().gas.realGas());
        if (fromStudy)
            study->findChild<QPushButton*>(QStringLiteral("putBack"))->click();
        else
            f.w.findChild<ComparePanel*>()->putBackReference(0);
        QCOMPARE(f.w.flags().gas, real.gas);
        QVERIFY(!panel(f.w)->isHidden());
        QCOMPARE(gasField(f.w, "dTisa")->text(), QStringLiteral("7"));
        f.w.findChild<QAction*>(QStringLiteral("actionUndo"))->trigger();
        QVERIFY(!f.w.flags().gas.realGas());
    }

    // The study, solve and off-design windows name the real-gas model among
    // their switches; in the textbook model their texts say nothing of it.
    void windowsNameModel_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("realGas");
        for (const char* window : {"study", "solve", "off-design"})
            for (bool realGas : {false, true})
                QTest::addRow("%s, %s", window, realGas ? "real gas" : "textbook")
                    << QString::fromLatin1(window) << realGas;
    }
    void windowsNameModel() {
        QFETCH(QString, window);
        QFETCH(bool, realGas);
        const Engine* e = engines()[0];
        if (window == QLatin1String("off-design")) {
            e = nullptr;
            for (const Engine* candidate : engines())
                if (!e && hasOffDesign(*candidate))
                    e = candidate;
            if (!e)
                QSKIP("no engine of the registry has an off-design calculation");
        }
        EngineFlags flags;
        flags.gas.model = realGas ? GasModelKind::real : GasModelKind::textbook;
        flags.gas.fuel = FuelKind::methane;
        std::unique_ptr<QWidget> shown;
        if (window == QLatin1String("study"))
            shown = std::make_unique<StudyWindow>(*e, defaultInputs(*e), flags);
        else if (window == QLatin1String("solve"))
            shown = std::make_unique<SolveWindow>(*e, defaultInputs(*e), flags);
        else
            shown = std::make_unique<OffDesignWindow>(*e, defaultInputs(*e), flags);
        QStringList texts;
        for (const QLabel* label : shown->findChildren<QLabel*>())
            texts << label->text();
        const QString all = texts.join('\n');
        QCOMPARE(all.contains(QStringLiteral("real gas, Methane")), realGas);
        QCOMPARE(all.contains(QStringLiteral("gas"), Qt::CaseInsensitive), realGas);
    }

    // Settings set as a design's are opened: the panel shows them, the
    // heating value left to the fuel shows the fuel's as a hint.
    void panelShowsSettings() {
        MainWindow w;
        EngineFlags flags = w.flags();
        flags.gas.model = GasModelKind::real;
        flags.gas.fuel = FuelKind::hydrogen;
        flags.gas.dTisa = -15;
        flags.gas.humidity = 0.6;
        w.setFlags(flags);
        QVERIFY(!panel(w)->isHidden());
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("fuelBox"))->currentText(),
                 QString::fromUtf8(fuelRow(FuelKind::hydrogen).title));
        QCOMPARE(gasField(w, "dTisa")->text(), QStringLiteral("-15"));
        QCOMPARE(gasField(w, "humidity")->text(), QStringLiteral("0.6"));
        QVERIFY(gasField(w, "LHV")->text().isEmpty());
        QCOMPARE(gasField(w, "LHV")->placeholderText(),
                 QString::number(fuelRow(FuelKind::hydrogen).heatingValue));
    }

    // The report names the real-gas model and its settings after the
    // switches; of a textbook Run it says nothing of a gas model.
    void report_data() {
        QTest::addColumn<QString>("engine");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString::fromLatin1(e->id);
    }
    void report() {
        QFETCH(QString, engine);
        const Engine& e = *engineNamed(engine);
        WindowFixture f;
        showTab(f.w, e);
        EngineTabController* tab = tabOf(f.w, e);
        tab->widgets().run->click();
        const QVector<ReportSection> textbookSections =
            ReportDocument(*tab, QString()).allSections();
        const QString textbook = ReportDocument(*tab, QString()).html();
        QVERIFY(!textbook.contains(QStringLiteral("Gas model")));
        QVERIFY(!textbook.contains(QStringLiteral("Real gas")));

        choose(f.w, "actionGasModelReal");
        tab->widgets().run->click();
        const QString real = ReportDocument(*tab, QString()).html();
        QVERIFY(real.contains(QStringLiteral("Gas model")));
        QVERIFY(real.contains(QStringLiteral("Real gas: %1")
                                  .arg(QString::fromUtf8(fuelRow(GasSettings().fuel).title))));
        QVERIFY(real.contains(QStringLiteral("g<sub>T</sub> = ")));
        // Only the settings the engine reads: bleed and off-take need a compressor.
        for (const GasInput& input : gasInputs()) {
            const QString caption = QString::fromUtf8(input.field.caption).section(", ", 0, 0);
            const QString symbol = caption.contains('_') ? caption.section('_', 0, 0) + "<sub>" +
                                                               caption.section('_', 1) + "</sub>"
                                                         : caption;
            QCOMPARE(real.contains(symbol + ' '), takesGasInput(e, input));
        }
        // After the switches' rows.
        QVERIFY(real.indexOf(QStringLiteral("Gas model")) >
                real.indexOf(QStringLiteral("Nozzle type")));

        // Back in the textbook model the report is the textbook one again.
        choose(f.w, "actionGasModelTextbook");
        tab->widgets().run->click();
        const QVector<ReportSection> again = ReportDocument(*tab, QString()).allSections();
        QCOMPARE(again.size(), textbookSections.size());
        for (int i = 0; i < again.size(); ++i) {
            QCOMPARE(again[i].title, textbookSections[i].title);
            QCOMPARE(again[i].html, textbookSections[i].html);
        }
    }
};

QTEST_MAIN(TestGasGui)
#include "tst_gasgui.moc"
