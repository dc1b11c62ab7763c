// The solve window: opened from Tools for the tab on screen, a goal seek and
// an optimum in the background with their answers and the objective plotted,
// questions it refuses, Cancel, and Apply into the tab without a Run.
#include "cycle/inputs.h"
#include "gui/solveprogressplot.h"
#include "gui/solvewindow.h"
#include "outputs/numbertext.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

// Waits for the search to end, at most a minute; false if it did not.
bool waitFinished(SolveWindow& window) {
    if (!window.isSolving())
        return true;
    Watchdog watchdog(60000);
    QSignalSpy spy(&window, &SolveWindow::finished);
    return spy.wait(60000) && !watchdog.fired();
}

QString statusOf(const SolveWindow& window) {
    return window.findChild<QLabel*>("status")->text();
}

int resultIndex(const Engine& engine, const char* stem) {
    return solveResultIndex(engine, QLatin1String(stem));
}

} // namespace

class TestSolveWindow : public QObject {
    Q_OBJECT

private slots:
    // Tools > Solve... on the turbojet tab: the thrust of the tab's inputs to
    // three digits by the air flow, found in the background; the main window
    // is left alone until Apply, which fills the fields (no Run).
    void goalSeekAndApply() {
        WindowFixture f;
        f.w.findChild<QTabWidget*>("jet_engine")->setCurrentIndex(0);
        f.run("QPushButton_run", {{"lineEdit_Gv_tj", "80"}});
        const QByteArray state(reinterpret_cast<const char*>(&f.w.state), sizeof f.w.state);
        const double thrustBefore = f.w.state.P;

        f.w.findChild<QAction*>("actionSolve")->trigger();
        auto* window = f.w.findChild<SolveWindow*>();
        QVERIFY(window);
        const Engine& turbojet = engineOf("turbojet");
        QCOMPARE(&window->engine(), &turbojet);
        SolveSpec spec;
        QVERIFY(window->question(spec).isEmpty());
        QCOMPARE(spec.kind, SolveKind::goal);
        QCOMPARE(spec.result, resultIndex(turbojet, "P"));
        QCOMPARE(spec.target, QString::number(thrustBefore, 'g', 3).toDouble());
        QCOMPARE(spec.vary.size(), 1);
        QCOMPARE(spec.vary[0].input, inputIndex(turbojet, "Gv"));
        QCOMPARE(spec.base[inputIndex(turbojet, "Gv")], 80.0);

        window->setTarget(50000);
        window->solve();
        QVERIFY(window->isSolving() || window->answer());
        QVERIFY(waitFinished(*window));
        QVERIFY(window->answer() && window->answer()->converged());
        QVERIFY(statusOf(*window).startsWith("Converged after"));
        QVERIFY(window->plotWidget()->pointCount() > 0);
        QVERIFY(
            window->findChild<QTextBrowser*>("answer")->toPlainText().contains("air mass flow"));
        QVERIFY(std::memcmp(state.constData(), &f.w.state, sizeof f.w.state) == 0);

        window->findChild<QPushButton*>("apply")->click();
        const double gv = window->answer()->inputs[inputIndex(turbojet, "Gv")];
        QCOMPARE(f.text("lineEdit_Gv_tj"), inputText(gv));
        QVERIFY(std::memcmp(state.constData(), &f.w.state, sizeof f.w.state) == 0);
        f.click("QPushButton_run");
        QVERIFY2(std::abs(f.w.state.P - 50000) <= 1e-9 * 50000,
                 qPrintable(QString::number(f.w.state.P, 'g', 17)));
        window->close();
    }

    // An optimum under a limit: the answer names each limit with its value
    // and margin, and the plot shows the search.
    void optimumWithLimit() {
        const Engine& turbofan = engineOf("turbofan");
        SolveWindow window(turbofan, defaultInputs(turbofan), {});
        window.setKind(SolveKind::minimum);
        window.setResult(resultIndex(turbofan, "Cud"));
        window.setVaried(inputIndex(turbofan, "Gv"), false);
        window.setVaried(inputIndex(turbofan, "pik"), true);
        window.setVaried(inputIndex(turbofan, "m"), true, 1.5, 8);
        window.addLimit(resultIndex(turbofan, "Ttv"), true, 600);
        window.solve();
        QVERIFY(waitFinished(window));
        const SolveAnswer& a = *window.answer();
        QVERIFY2(a.converged(), qPrintable(a.reason));
        QVERIFY(a.constraintValues[0] <= 600);
        QVERIFY(a.inputs[inputIndex(turbofan, "m")] >= 1.5);
        const QString text = window.findChild<QTextBrowser*>("answer")->toPlainText();
        QVERIFY2(text.contains("Ttv <= 600 K") && text.contains("Margin"), qPrintable(text));
        QVERIFY(window.plotWidget()->pointCount() > 10);
        QVERIFY(window.findChild<QPushButton*>("apply")->isEnabled());
    }

    // Questions that cannot be searched are named in the status line and
    // start nothing.
    void refusedQuestions_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("varied");
        QTest::addColumn<QString>("problem");
        QTest::newRow("target not a number") << "lots"
                                             << "1" << true << "The target";
        QTest::newRow("range beyond the accepted one")
            << "50000"
            << "0.5" << true << "beyond its accepted range";
        QTest::newRow("range not a number") << "50000"
                                            << "a" << true << "not two numbers";
        QTest::newRow("nothing varied") << "50000"
                                        << "1" << false << "No input to vary";
    }
    void refusedQuestions() {
        QFETCH(QString, target);
        QFETCH(QString, from);
        QFETCH(bool, varied);
        QFETCH(QString, problem);
        const Engine& turbojet = engineOf("turbojet");
        SolveWindow window(turbojet, defaultInputs(turbojet), {});
        window.findChild<QLineEdit*>("target")->setText(target);
        const int gv = inputIndex(turbojet, "Gv");
        window.setVaried(gv, varied);
        auto* inputs = window.findChild<QTableWidget*>("inputs");
        inputs->item(gv, 2)->setText(from);
        window.solve();
        QVERIFY(!window.isSolving());
        QVERIFY(!window.answer());
        QVERIFY2(statusOf(window).contains(problem), qPrintable(statusOf(window)));
    }

    // Apply after the tab has changed since the search started: another
    // input edited (or a design opened) leaves the tab alone and offers to
    // solve again from it; an edit of the solved input itself is what Apply
    // replaces. Apply writes the solved input only.
    void applyAfterTheTabChanged_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("applies");
        QTest::newRow("another input") << "lineEdit_H_tj"
                                       << "3000" << false;
        QTest::newRow("another input by the same value") << "lineEdit_pik_tj"
                                                         << "6.40" << true;
        QTest::newRow("the solved input") << "lineEdit_Gv_tj"
                                          << "90" << true;
        QTest::newRow("unchanged") << ""
                                   << "" << true;
    }
    void applyAfterTheTabChanged() {
        QFETCH(QString, field);
        QFETCH(QString, edited);
        QFETCH(bool, applies);
        WindowFixture f;
        f.w.findChild<QTabWidget*>("jet_engine")->setCurrentIndex(0);
        f.field("lineEdit_Gv_tj")->setText("80");
        f.w.findChild<QAction*>("actionSolve")->trigger();
        auto* window = f.w.findChild<SolveWindow*>();
        QVERIFY(window);
        const Engine& turbojet = engineOf("turbojet");
        const int gv = inputIndex(turbojet, "Gv");
        window->setTarget(50000);
        window->solve();
        QVERIFY(waitFinished(*window));
        QVERIFY(window->answer() && window->answer()->converged());

        if (!field.isEmpty())
            f.field(field)->setText(edited);
        QMap<QString, QString> before;
        for (const QLineEdit* e :
             f.w.findChildren<QLineEdit*>(QRegularExpression("^lineEdit_.*_tj$")))
            before[e->objectName()] = e->text();
        auto* again = window->findChild<QPushButton*>("solveAgain");
        window->findChild<QPushButton*>("apply")->click();
        const QString solved = inputText(window->answer()->inputs[gv]);
        for (auto b = before.begin(); b != before.end(); ++b)
            if (!(applies && b.key() == "lineEdit_Gv_tj"))
                QCOMPARE(f.text(b.key()), b.value());
        if (applies) {
            QCOMPARE(f.text("lineEdit_Gv_tj"), solved);
            QVERIFY(!again->isVisibleTo(window));
            return;
        }
        QCOMPARE(f.text("lineEdit_Gv_tj"), QStringLiteral("80"));
        QVERIFY2(statusOf(*window).contains("changed") && statusOf(*window).contains("Altitude"),
                 qPrintable(statusOf(*window)));
        QVERIFY(again->isVisibleTo(window));

        // Solved again from the tab as it is now, the answer applies.
        again->click();
        QVERIFY(waitFinished(*window));
        QVERIFY(window->answer() && window->answer()->converged());
        QCOMPARE(window->answer()->inputs[inputIndex(turbojet, "H")], edited.toDouble());
        window->findChild<QPushButton*>("apply")->click();
        QCOMPARE(f.text(field), edited);
        QCOMPARE(f.text("lineEdit_Gv_tj"), inputText(window->answer()->inputs[gv]));
        f.click("QPushButton_run");
        QVERIFY(std::abs(f.w.state.P - 50000) <= 1e-9 * 50000);
        window->close();
    }

    // Enter in the target asks the question, as the Solve button does.
    void enterInTargetSolves() {
        const Engine& turbojet = engineOf("turbojet");
        SolveWindow window(turbojet, defaultInputs(turbojet), {});
        auto* target = window.findChild<QLineEdit*>("target");
        target->setText("50000");
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(window.isSolving() || window.answer());
        QVERIFY(waitFinished(window));
        QVERIFY2(window.answer()->converged(), qPrintable(window.answer()->reason));
        QVERIFY(std::abs(window.answer()->value - 50000) <= 1e-9 * 50000);
    }

    // A limit's relation shows its symbol beside the arrow.
    void limitRelationIsLegible() {
        const Engine& turbojet = engineOf("turbojet");
        SolveWindow window(turbojet, defaultInputs(turbojet), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QPushButton*>("addLimit")->click();
        QCoreApplication::processEvents();
        auto* limits = window.findChild<QTableWidget*>("limits");
        auto* relation = qobject_cast<QComboBox*>(limits->cellWidget(0, 1));
        QVERIFY(relation);
        QCOMPARE(relation->currentText(), QStringLiteral("≤"));
        QVERIFY2(relation->width() >= relation->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(relation->width())
                                .arg(relation->sizeHint().width())));
    }

    // In US units, a failure names values in US units and inputs and results
    // by the symbols on screen.
    void reasonsInUnitsShown() {
        const Engine& turbojet = engineOf("turbojet");
        SolveWindow window(turbojet, defaultInputs(turbojet), {}, nullptr, UnitSystem::us);
        window.setTarget(1e9); // N
        window.solve();
        QVERIFY(waitFinished(window));
        QCOMPARE(window.answer()->status, SolveStatus::noSignChange);
        const QString reason = statusOf(window);
        QVERIFY2(reason.contains("P does not cross 2.248089e+08 lbf from G_a = 2.204623 lbm/s to "
                                 "G_a = 4409.245 lbm/s"),
                 qPrintable(reason));
        QVERIFY2(!reason.contains("kg/s") && !reason.contains("Gv"), qPrintable(reason));
    }

    // Cancel ends the search; nothing can be applied.
    void cancel() {
        const Engine& turbofan = engineOf("turbofan");
        SolveWindow window(turbofan, defaultInputs(turbofan), {});
        window.setKind(SolveKind::minimum);
        window.setResult(resultIndex(turbofan, "Cud"));
        for (const char* stem : {"pik", "Tg", "m", "piv", "kpdk", "kpdv"})
            window.setVaried(inputIndex(turbofan, stem), true);
        window.solve();
        QVERIFY(window.isSolving());
        window.findChild<QPushButton*>("cancel")->click();
        QVERIFY(waitFinished(window));
        QCOMPARE(window.answer()->status, SolveStatus::cancelled);
        QVERIFY2(statusOf(window).contains("cancelled"), qPrintable(statusOf(window)));
        QVERIFY(!window.findChild<QPushButton*>("apply")->isEnabled());
        QVERIFY(window.findChild<QPushButton*>("solve")->isEnabled());
    }
};

QTEST_MAIN(TestSolveWindow)
#include "tst_solvewindow.moc"
