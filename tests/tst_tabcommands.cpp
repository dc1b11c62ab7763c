#include "cycle/registry.h"
#include "gui/enginetabcontroller.h"
#include "gui/inputhistory.h"
#include "testsupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

namespace {

QAction* action(const MainWindow& w, const char* name) {
    auto* a = w.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

QStringList names(const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
}

QTabWidget* tabsOf(const MainWindow& w) {
    return w.findChild<QTabWidget*>(QStringLiteral("jet_engine"));
}

// A shown, active window with the input check's messages in a list.
struct ActiveWindow : WindowFixture {
    ActiveWindow() {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    EngineTabController* tab(int index) const { return w.tabControllers()[std::size_t(index)]; }
    void showTab(int index) { tabsOf(w)->setCurrentIndex(index); }
};

} // namespace

// The commands beside the tab's buttons: Undo and Redo of every change of the
// inputs, Reset to defaults, Run from the menu, the toolbar and the keyboard on
// every tab.
class TestTabCommands : public QObject {
    Q_OBJECT

private slots:
    void menusAndToolbar() {
        const MainWindow w;
        QStringList menus;
        for (QAction* a : w.menuBar()->actions())
            menus << a->menu()->objectName();
        QCOMPARE(menus, (QStringList{"menuFile", "menuEdit", "menuView", "menuCalculation",
                                     "menuTools", "menuHelp", "menuAbout"}));
        auto* edit = w.findChild<QMenu*>(QStringLiteral("menuEdit"));
        QCOMPARE(edit->title(), QStringLiteral("&Edit"));
        QCOMPARE(names(edit->actions()),
                 (QStringList{"actionUndo", "actionRedo", "-", "actionReset_to_defaults", "-",
                              "actionCopy_results"}));
        const QMenu* calculation = w.findChild<QMenu*>(QStringLiteral("menuCalculation"));
        QCOMPARE(names(calculation->actions()), (QStringList{"actionRun", "-", ""}));
        QCOMPARE(calculation->actions().last()->menu()->objectName(),
                 QStringLiteral("menuGasModel"));
        QCOMPARE(names(w.findChild<QMenu*>(QStringLiteral("menuHelp"))->actions()),
                 (QStringList{"actionHelp", "actionHelp_on_tab"}));
        QCOMPARE(names(w.findChild<QToolBar*>(QStringLiteral("calculationBar"))->actions()),
                 (QStringList{"actionRun", "actionUndo", "actionRedo", "actionCompare"}));
        QCOMPARE(action(w, "actionUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QVERIFY(action(w, "actionRedo")->shortcuts().contains(QKeySequence("Ctrl+Y")));
        QCOMPARE(action(w, "actionHelp_on_tab")->shortcut(), QKeySequence(Qt::Key_F1));
        for (const char* name : {"actionRun", "actionUndo", "actionRedo"})
            QVERIFY2(!action(w, name)->icon().isNull(), name);
        // Nothing to take back at start.
        QVERIFY(!action(w, "actionUndo")->isEnabled());
        QVERIFY(!action(w, "actionRedo")->isEnabled());
    }

    // Each way the inputs change at once is one step: Undo brings back the
    // texts before it, Redo those after.
    void undoAndRedoAChange_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("how");
        QTest::newRow("Clear, turbojet") << 0 << "clear";
        QTest::newRow("Clear, turbofan (ab)") << 3 << "clear";
        QTest::newRow("Ctrl+C on a switch") << 0 << "ctrl+c";
        QTest::newRow("Reset to defaults") << 2 << "reset";
        QTest::newRow("an opened design") << 4 << "set";
        QTest::newRow("typing") << 1 << "typing";
    }

    void undoAndRedoAChange() {
        QFETCH(int, tab);
        QFETCH(QString, how);
        ActiveWindow f;
        f.showTab(tab);
        EngineTabController* c = f.tab(tab);
        QLineEdit* first = c->widgets().inputs[0];
        QLineEdit* third = c->widgets().inputs[2];
        if (how == "reset") { // something to reset first
            c->setInputTexts({"123", "0.5"});
            c->history()->stack()->clear();
        }
        const QStringList before = c->inputTexts();

        if (how == "clear") {
            QTest::mouseClick(c->widgets().clear, Qt::LeftButton);
        } else if (how == "ctrl+c") {
            c->widgets().inletButtons[1]->setFocus();
            QTest::keyClick(c->widgets().inletButtons[1], Qt::Key_C, Qt::ControlModifier);
        } else if (how == "reset") {
            action(f.w, "actionReset_to_defaults")->trigger();
        } else if (how == "set") {
            c->setInputTexts({"9000", "0.7", "20"});
        } else {
            third->setFocus();
            third->selectAll();
            QTest::keyClicks(third, "17.5");
        }
        QTRY_VERIFY(c->inputTexts() != before); // a shortcut clicks after the button's animation
        const QStringList after = c->inputTexts();
        if (how == "reset") {
            QCOMPARE(first->text(), QString::fromLatin1(c->engine().inputs[0].defaultText));
            QCOMPARE(c->widgets().inputs[1]->text(),
                     QString::fromLatin1(c->engine().inputs[1].defaultText));
        }
        if (how == "ctrl+c" || how == "clear")
            QCOMPARE(after.count("0.0"), after.size());

        QAction* undo = action(f.w, "actionUndo");
        QVERIFY(undo->isEnabled());
        QTest::keyClick(&f.w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c->inputTexts(), before);
        QVERIFY(!undo->isEnabled()); // the one step is taken back
        action(f.w, "actionRedo")->trigger();
        QCOMPARE(c->inputTexts(), after);
        undo->trigger();
        QCOMPARE(c->inputTexts(), before);
        // No Run: the state is as before.
        QVERIFY(f.w.engineType.isEmpty());
    }

    // Typing on in one field is one step; another field, or the same field
    // after leaving it, starts the next.
    void typingStepsPerField() {
        ActiveWindow f;
        EngineTabController* c = f.tab(0);
        QLineEdit* pik = c->widgets().inputs[2];
        QLineEdit* tg = c->widgets().inputs[3];
        const QStringList start = c->inputTexts();
        pik->setFocus();
        QTest::keyClick(pik, Qt::Key_End);
        QTest::keyClicks(pik, "12");
        tg->setFocus();
        QTest::keyClick(tg, Qt::Key_Backspace);
        QTest::keyClicks(tg, "5");
        pik->setFocus();
        QTest::keyClicks(pik, "9");
        QCOMPARE(pik->text(), start[2] + "129");
        QCOMPARE(tg->text(), start[3].chopped(1) + "5");

        QUndoStack* steps = c->history()->stack();
        QCOMPARE(steps->count(), 3);
        steps->undo();
        QCOMPARE(pik->text(), start[2] + "12");
        steps->undo();
        QCOMPARE(tg->text(), start[3]);
        steps->undo();
        QCOMPARE(c->inputTexts(), start);
    }

    // Ctrl+Z in a field takes back the window's step, which the field's own
    // history knows nothing of.
    void ctrlZInAFieldUndoesTheClear() {
        ActiveWindow f;
        f.showTab(2);
        EngineTabController* c = f.tab(2);
        const QStringList before = c->inputTexts();
        c->clear();
        QLineEdit* field = c->widgets().inputs[5];
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c->inputTexts(), before);
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(c->inputTexts().count("0.0"), before.size());
    }

    // Undo and Redo act on the tab on screen, each tab keeping its own steps.
    void eachTabItsOwnHistory() {
        ActiveWindow f;
        const QStringList turbojet = f.tab(0)->inputTexts();
        f.tab(0)->clear();
        f.showTab(2);
        QVERIFY(!action(f.w, "actionUndo")->isEnabled());
        const QStringList turbofan = f.tab(2)->inputTexts();
        action(f.w, "actionUndo")->trigger();
        QCOMPARE(f.tab(2)->inputTexts(), turbofan);
        QCOMPARE(f.tab(0)->inputTexts().count("0.0"), f.tab(0)->inputTexts().size());
        f.showTab(0);
        QVERIFY(action(f.w, "actionUndo")->isEnabled());
        QCOMPARE(action(f.w, "actionUndo")->text(), QStringLiteral("&Undo Clear"));
        action(f.w, "actionUndo")->trigger();
        QCOMPARE(f.tab(0)->inputTexts(), turbojet);
    }

    // F5 and Ctrl+R run the tab on screen, once, on every tab, whether or not
    // its Run button has a shortcut of its own; so does the toolbar's Run.
    void runFromKeysAndToolbar_data() {
        QTest::addColumn<int>("tab");
        for (int t = 0; t < int(engines().size()); ++t)
            QTest::newRow(engines()[std::size_t(t)]->title) << t;
    }

    void runFromKeysAndToolbar() {
        QFETCH(int, tab);
        ActiveWindow f;
        f.showTab(tab);
        QList<QSignalSpy*> spies;
        for (EngineTabController* c : f.w.tabControllers())
            spies << new QSignalSpy(c, &EngineTabController::ran);
        const auto runs = [&] {
            QList<int> counts;
            for (QSignalSpy* s : spies)
                counts << s->count();
            return counts;
        };
        QList<int> expected;
        for (std::size_t t = 0; t < engines().size(); ++t)
            expected << 0;
        for (const QKeySequence& key : {QKeySequence(Qt::Key_F5), QKeySequence("Ctrl+R")}) {
            QTest::keySequence(&f.w, key);
            ++expected[tab];
            // A button's shortcut clicks after its animation.
            QTRY_COMPARE(runs(), expected);
            QTest::qWait(200);
            QCOMPARE(runs(), expected);
        }
        QToolBar* bar = f.w.findChild<QToolBar*>(QStringLiteral("calculationBar"));
        QTest::mouseClick(bar->widgetForAction(action(f.w, "actionRun")), Qt::LeftButton);
        ++expected[tab];
        QCOMPARE(runs(), expected);
        QCOMPARE(f.w.engineType, QLatin1String(engines()[std::size_t(tab)]->engineType));
        qDeleteAll(spies);
    }

    // A held Enter in a field runs once: the repeats that closed the Run's
    // message boxes, and those left once the last box is gone, do not run again.
    void heldEnterRunsOnce() {
        ActiveWindow f;
        QSignalSpy ran(f.tab(0), &EngineTabController::ran);
        QLineEdit* field = f.tab(0)->widgets().inputs[0];
        field->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &press);
        for (int repeat = 0; repeat < 5; ++repeat) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QApplication::sendEvent(field, &again);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &release);
        QCOMPARE(ran.count(), 1);
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier); // a new press runs again
        QCOMPARE(ran.count(), 2);
    }
};

QTEST_MAIN(TestTabCommands)
#include "tst_tabcommands.moc"
