/*
 * Checks, on a full main window, what each engine tab marks after a Run: a banner in the status
 * bar with a "look" of error, warning or outOfDate, frames and tooltips on the input fields named
 * by the physical check, and graphics effects greying the results and chart once the inputs move
 * away from the Run's. Small helpers reach a tab's controller by index and count its greyed
 * widgets. Each test makes its own WindowFixture, runs a tab with some input texts, then changes
 * the inputs by clicking, typing, Undo, Clear or direct calls and reads runMarks().outOfDate() and
 * the widgets.
 */
#include "gui/enginetabcontroller.h"
#include "gui/inputhistory.h"
#include "gui/runmarks.h"
#include "gui/unitchoice.h"
#include "outputs/numbertext.h"
#include "testsupport.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>
#include <qcustomplot.h>

// What a tab shows of its last Run besides the numbers: the banner with the
// physical check's first finding, the fields at fault, and the results that
// no longer belong to the inputs.
class TestRunMarks : public QObject {
    Q_OBJECT

    static EngineTabController* tab(const WindowFixture& f, int index) {
        // The index must be a valid tab; it is converted for the container's operator[].
        return f.w.tabControllers()[std::size_t(index)];
    }
    static QLabel* banner(const WindowFixture& f, int index) {
        return tab(f, index)->runMarks().banner();
    }
    static QString look(const WindowFixture& f, int index) {
        // The look is a dynamic property; the tests expect "error", "warning", "outOfDate", or an
        // empty string for no banner.
        return banner(f, index)->property("look").toString();
    }
    static void showTab(WindowFixture& f, int index) {
        // The tests use indices 0 to 4 of this tab widget.
        f.w.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(index);
    }
    // The result fields and the chart that are greyed.
    static int greyed(const WindowFixture& f, int index) {
        const EngineTabWidgets& w = tab(f, index)->widgets();
        // The chart adds one when it has an effect and each result field with an effect adds one
        // more, so the count runs from 0 to the number of fields plus one.
        int count = w.chart->graphicsEffect() ? 1 : 0;
        for (const QLineEdit* field : w.results)
            count += field->graphicsEffect() ? 1 : 0;
        return count;
    }
    static int shownResults(const WindowFixture& f, int index) {
        // The chart plus each result that has a caption; comparing greyed with this expects
        // exactly those to carry an effect.
        int count = 1; // the chart
        for (const ResultField& r : tab(f, index)->engine().results)
            count += r.caption ? 1 : 0;
        return count;
    }
    static QStringList resultTexts(const WindowFixture& f, int index) {
        QStringList texts;
        for (const QLineEdit* field : tab(f, index)->widgets().results)
            texts << field->text();
        return texts;
    }

private slots:
    // After a Run: the banner with its first finding, its colour by the
    // gravest, every finding in its tooltip; the fields at fault framed.
    void bannerAfterRun_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("text");
        // An empty consequence means no consequence frame is checked.
        QTest::addColumn<QString>("cause");       // the field framed as the cause
        QTest::addColumn<QString>("consequence"); // a field framed as a consequence
        // A Mach number of 2.5 on tab 0 fails at the inlet, framing the sigmavh field as the cause
        // and pk as a consequence.
        QTest::newRow("no physical meaning") << 0 << Texts{{"lineEdit_Mp_tj", "2.5"}} << "error"
                                             << "Error at the inlet: "
                                             << "lineEdit_sigmavh"
                                             << "lineEdit_pk";
        QTest::newRow("mixer streams that do not match")
            << 3 << Texts{{"lineEdit_H_tfab", "11000"}, {"lineEdit_Mp_tfab", "0.8"}} << "error"
            << "Error at the mixer: The bypass stream"
            << "lineEdit_p2_tfab"
            << "lineEdit_P_tfab";
        QTest::newRow("an input at fault") << 0 << Texts{{"lineEdit_Tg_tj", "400"}} << "error"
                                           << "Error at the combustion chamber: "
                                           << "lineEdit_Tg_tj"
                                           << "lineEdit_ps";
        QTest::newRow("questionable") << 0 << Texts{{"lineEdit_Mp_tj", "1.8"}} << "warning"
                                      << "Warning at the inlet: "
                                      << "lineEdit_sigmavh"
                                      << "";
        // With no inputs changed the run has no findings: the look is empty, the banner hidden and
        // no result field styled.
        QTest::newRow("clean") << 0 << Texts() << ""
                               << ""
                               << ""
                               << "";
    }

    void bannerAfterRun() {
        QFETCH(int, tab);
        QFETCH(Texts, inputs);
        QFETCH(QString, look);
        QFETCH(QString, text);
        QFETCH(QString, cause);
        QFETCH(QString, consequence);
        WindowFixture f;
        f.w.show();
        showTab(f, tab);
        // The Run button's name comes from the tab's engine layout, so each row presses that tab's
        // own Run.
        f.run(QLatin1String(layoutOf(*engines()[std::size_t(tab)]).run.name), inputs);
        // Findings go to the banner only, with no modal dialog and no messages from the fixture.
        QVERIFY(!QApplication::activeModalWidget()); // no dialog of its own
        QVERIFY(f.messages.isEmpty());

        const TabRun& run = *this->tab(f, tab)->lastRun();
        QCOMPARE(TestRunMarks::look(f, tab), look);
        QLabel* bar = banner(f, tab);
        QCOMPARE(bar->isVisible(), !look.isEmpty());
        QVERIFY(bar->parentWidget() == f.w.statusBar()); // in sight however the page scrolls
        if (look.isEmpty()) {
            QVERIFY(run.outcome.findings.isEmpty());
            for (const QLineEdit* field : this->tab(f, tab)->widgets().results)
                QVERIFY2(field->styleSheet().isEmpty(), qPrintable(field->objectName()));
            return;
        }
        // The banner holds HTML, so the expected text is escaped before the prefix is compared.
        QVERIFY2(bar->text().startsWith(text.toHtmlEscaped()), qPrintable(bar->text()));
        QVERIFY(bar->text().contains("Details"));
        // Red marks an error and amber a warning; the cause's frame uses the same colours at 2px
        // solid.
        QVERIFY(bar->styleSheet().contains(look == "error" ? "#d32f2f" : "#e69500"));
        for (const Finding& finding : run.outcome.findings)
            QVERIFY(bar->toolTip().contains(finding.message().toHtmlEscaped()));

        const QLineEdit* framed = f.field(cause);
        QVERIFY2(framed->styleSheet().contains(look == "error" ? "2px solid #d32f2f"
                                                               : "2px solid #e69500"),
                 qPrintable(framed->styleSheet()));
        // The cause's tooltip carries the first finding's message.
        QVERIFY(framed->toolTip().contains(run.outcome.findings.first().message().toHtmlEscaped()));
        if (!consequence.isEmpty()) {
            QVERIFY(f.field(consequence)->styleSheet().contains("dashed"));
            QVERIFY(f.field(consequence)->toolTip().contains("Following from the"));
        }
        // The numbers still appear as resultText would write them, with no decimals and seven
        // characters at most, and the pn field carries no style.
        QCOMPARE(f.text("lineEdit_pn" +
                        QLatin1String(layoutOf(*engines()[std::size_t(tab)]).resultSuffix)),
                 resultText(run.state.pn, 'f', 0, 7)); // the values as always
        QCOMPARE(f.field("lineEdit_pn" +
                         QLatin1String(layoutOf(*engines()[std::size_t(tab)]).resultSuffix))
                     ->styleSheet(),
                 QString()); // a sound value stays unmarked

        // The banner stands for its own tab: only while it is on screen.
        showTab(f, (tab + 1) % 5);
        // (tab + 1) % 5 picks a different tab, wrapping 4 to 0, so the banner must hide there.
        QVERIFY(!bar->isVisible());
        showTab(f, tab);
        QVERIFY(bar->isVisible());
    }

    // The next Run takes the banner and the frames away.
    void nextRunClears() {
        WindowFixture f;
        f.w.show();
        // 2.5 gives an error; the second Run with 0.5 gives no finding, which must hide the banner
        // and strip every frame and tooltip.
        f.run("QPushButton_run", {{"lineEdit_Mp_tj", "2.5"}});
        QCOMPARE(look(f, 0), QStringLiteral("error"));
        f.run("QPushButton_run", {{"lineEdit_Mp_tj", "0.5"}});
        QCOMPARE(look(f, 0), QString());
        QVERIFY(!banner(f, 0)->isVisible());
        for (const char* name : {"lineEdit_sigmavh", "lineEdit_pk", "lineEdit_P"}) {
            QCOMPARE(f.field(name)->styleSheet(), QString());
            QCOMPARE(f.field(name)->toolTip(), QString());
        }
    }

    // The marks follow the inputs' values: whatever takes them (or a switch
    // the Run read) away from the Run's greys its results, and whatever
    // brings them back un-greys them, with the Run's findings shown again.
    void marksFollowTheInputs_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Clear, then Undo") << "clear";
        QTest::newRow("Ctrl+C on a switch, then Undo") << "ctrl+c";
        QTest::newRow("typing, then Undo") << "type";
        QTest::newRow("typing, then Backspace") << "backspace";
        QTest::newRow("a switch and back") << "switch";
        QTest::newRow("units switched, typing, then Undo") << "units";
    }

    void marksFollowTheInputs() {
        QFETCH(QString, how);
        WindowFixture f;
        f.w.show();
        // The window must be active so the key clicks and the shortcut reach the focused widgets.
        f.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        EngineTabController* c = tab(f, 0);
        f.run("QPushButton_run", {{"lineEdit_Mp_tj", "2.5"}});
        const QString found = look(f, 0);
        QCOMPARE(found, QStringLiteral("error"));
        const QStringList before = resultTexts(f, 0);
        QLineEdit* field = c->widgets().inputs[1];
        // Undo goes through the tab's own undo stack, kept by its input history.
        const auto undo = [c] { c->history()->stack()->undo(); };

        if (how == "clear") {
            f.click("QPushButton_clear");
        } else if (how == "ctrl+c") {
            c->widgets().inletButtons[1]->setFocus();
            // Ctrl+C on the focused inlet button changes that switch.
            QTest::keyClick(c->widgets().inletButtons[1], Qt::Key_C, Qt::ControlModifier);
        } else if (how == "switch") {
            f.click("radioButton_supersonic");
        } else {
            if (how == "units") {
                f.w.unitChoice()->setUnits(UnitSystem::us);
                // Switching units alone does not put the Run out of date.
                QVERIFY(!c->runMarks().outOfDate());
            }
            field->setFocus();
            QTest::keyClicks(field, "5");
        }
        // QTRY_VERIFY waits, since the shortcut's click lands only after the button's animation.
        QTRY_VERIFY(c->runMarks().outOfDate()); // a shortcut clicks after the button's animation
        QCOMPARE(greyed(f, 0), shownResults(f, 0));
        QCOMPARE(look(f, 0), QStringLiteral("outOfDate"));

        // Each way restores the Run's inputs: the switch back, Backspace removing the typed "5",
        // or Undo.
        if (how == "switch")
            f.click("radioButton_subsonic");
        else if (how == "backspace")
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            undo();
        QVERIFY(!c->runMarks().outOfDate());
        QCOMPARE(greyed(f, 0), 0);
        // The look returns to the Run's own, error here, and its banner shows again.
        QCOMPARE(look(f, 0), found);
        QVERIFY(banner(f, 0)->isVisible());
        // After a switch of units the texts are written in other units, so they are compared only
        // in the other cases.
        if (how != "units")
            QCOMPARE(resultTexts(f, 0), before);
    }

    // Whatever changes the inputs since a Run greys its results and chart,
    // values unchanged, with the banner saying so, until the next Run.
    void outOfDate_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("outOfDate");
        QTest::newRow("typing") << 0 << "type" << true;
        QTest::newRow("the inlet switch the tab reads") << 0 << "radioButton_supersonic" << true;
        QTest::newRow("the nozzle switch the tab reads") << 0 << "radioButton_condiv" << true;
        QTest::newRow("a switch of another tab, same flag")
            << 1 << "radioButton_supersonic" << true;
        // Tab 1 reads the supersonic flag but not the nozzle one, so that click leaves its results
        // current.
        QTest::newRow("a flag the tab does not read") << 1 << "radioButton_condiv" << false;
        // Clicking the switch that is already set changes nothing.
        QTest::newRow("the switch already set") << 0 << "radioButton_subsonic" << false;
        QTest::newRow("inputs set as texts") << 2 << "texts" << true;
        QTest::newRow("a put-back") << 4 << "put back" << true;
    }

    void outOfDate() {
        QFETCH(int, tab);
        QFETCH(QString, how);
        QFETCH(bool, outOfDate);
        WindowFixture f;
        f.w.show();
        showTab(f, tab);
        EngineTabController* c = this->tab(f, tab);
        // Runs through the controller directly rather than by a button.
        c->run();
        QCOMPARE(greyed(f, tab), 0);
        const QStringList before = resultTexts(f, tab);

        if (how == "type") {
            QTest::keyClicks(c->widgets().inputs[1], "5");
        } else if (how == "texts") {
            // Appends "1" to the first input's text.
            c->setInputTexts({c->inputTexts()[0] + QStringLiteral("1")});
        } else if (how == "put back") {
            QList<double> values = c->inputValues();
            values[0] += 1;
            // Puts back the inputs with the first value raised by 1.
            c->putBack(values);
        } else {
            f.click(how);
        }
        QCOMPARE(c->runMarks().outOfDate(), outOfDate);
        // Whether out of date or not, the shown values stay as the Run left them.
        QCOMPARE(resultTexts(f, tab), before);
        if (!outOfDate) {
            QCOMPARE(greyed(f, tab), 0);
            QVERIFY(!banner(f, tab)->isVisible());
            return;
        }
        QCOMPARE(greyed(f, tab), shownResults(f, tab));
        QCOMPARE(look(f, tab), QStringLiteral("outOfDate"));
        QCOMPARE(banner(f, tab)->text(),
                 QStringLiteral("Inputs changed since this Run — press Run"));
        QVERIFY(banner(f, tab)->isVisible());

        c->run();
        QVERIFY(!c->runMarks().outOfDate());
        QCOMPARE(greyed(f, tab), 0);
        QVERIFY(!banner(f, tab)->isVisible());
    }

    // Clear greys the Run's results like any other change of the inputs;
    // nothing is marked before a first Run, and a Run that writes a result
    // back into an input field is its own.
    void outOfDateEdges() {
        WindowFixture f;
        f.w.show();
        // Typing before any Run marks nothing.
        QTest::keyClicks(f.field("lineEdit_H_tj"), "1");
        QVERIFY(!tab(f, 0)->runMarks().outOfDate());
        QCOMPARE(greyed(f, 0), 0);

        tab(f, 0)->run();
        QTest::keyClicks(f.field("lineEdit_H_tj"), "5");
        QVERIFY(tab(f, 0)->runMarks().outOfDate());
        // Clear after a change keeps the results greyed and the banner shown.
        f.click("QPushButton_clear");
        QVERIFY(tab(f, 0)->runMarks().outOfDate());
        QCOMPARE(greyed(f, 0), shownResults(f, 0));
        QVERIFY(banner(f, 0)->isVisible());

        showTab(f, 3);
        // The value this Run writes into an input counts as part of the Run, so the tab stays
        // current.
        f.click("QPushButton_run_tfab"); // writes T_ab back into its input
        QVERIFY(!tab(f, 3)->runMarks().outOfDate());
        QTest::keyClicks(tab(f, 3)->widgets().inputs[1], "5");
        // Typing then Backspace brings the input back to the Run's text, so nothing is marked.
        QTest::keyClick(tab(f, 3)->widgets().inputs[1], Qt::Key_Backspace);
        QVERIFY(!tab(f, 3)->runMarks().outOfDate());
    }
};

QTEST_MAIN(TestRunMarks)
#include "tst_runmarks.moc"
