/*
 * Qt Test suite that builds MainWindow and checks the window as it starts: calculation state,
 * child calculators, widget tree and names, menus and toolbar, field defaults, typing rules,
 * shortcuts, locale handling, pages built only when asked for, and the two ways the event loop
 * ends. Each slot builds its own window or WindowFixture, so no test sees another's widgets or
 * state. Data-driven slots pair a _data function that adds QTest rows with a same-named slot that
 * fetches one row per run. Expected field names are derived from engines() and layoutOf() instead
 * of being listed, so new engine entries are checked automatically. Slots that change the default
 * QLocale restore it after their window's scope ends.
 */
#include "cycle/registry.h"
#include "enthalpy.h"
#include "gdf.h"
#include "gui/chartpages.h"
#include "gui/enginetabcontroller.h"
#include "gui/tsplot.h"
#include "gui/ui_mainwindow.h"
#include "gui/unitchoice.h"
#include "inlet.h"
#include "inputcheck.h"
#include "isa.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <qcustomplot.h>

#include <type_traits>

// The window as it starts: widget tree, calculation context, wiring.
class TestMainWindow : public QObject {
    Q_OBJECT

    template <class T = QWidget> static T* find(const MainWindow& w, const QString& name) {
        // findChild searches the whole subtree recursively, so a widget matches at any depth, and
        // the result is nullptr when no object of type T has that name.
        return w.findChild<T*>(name);
    }

private slots:
    // One window checks the constants, the inlet and nozzle flags, and the empty text, value and
    // engine-type containers together, so any default that moves shows up here.
    void stateAfterConstruction() {
        const MainWindow w;
        // QCOMPARE on doubles uses Qt's fuzzy comparison, which is close enough to equality for
        // these literal values.
        QCOMPARE(w.state.kAir, 1.4);
        QCOMPARE(w.state.kGas, 1.33);
        QCOMPARE(w.state.kAb, 1.25);
        QCOMPARE(w.state.RAir, 287.053);
        QCOMPARE(w.state.RGas, 287.7);
        QCOMPARE(w.state.cpAir, 1005.0);
        QCOMPARE(w.state.cpGas, 1165.0);
        QCOMPARE(w.state.TStd, 288.15);
        QCOMPARE(w.state.L0, 14.8);
        QCOMPARE(w.state.Hu, 42900.0);
        QVERIFY(w.subsonicInlet);
        QVERIFY(w.convergingNozzle);
        QVERIFY(w.engineType.isEmpty());
        QVERIFY(w.inputTexts.isEmpty());
        QVERIFY(w.inputValues.isEmpty());

        // Everything but the ten constants starts at zero.
        static_assert(std::is_standard_layout_v<CalcState>);
        // w is const, so a copy is made and its ten constants are zeroed; the whole struct should
        // then read as zeros.
        CalcState withoutConstants = w.state;
        for (double CalcState::*c :
             {&CalcState::kAir, &CalcState::kGas, &CalcState::kAb, &CalcState::RAir,
              &CalcState::RGas, &CalcState::cpAir, &CalcState::cpGas, &CalcState::TStd,
              &CalcState::L0, &CalcState::Hu})
            withoutConstants.*c = 0;
        // For example, a CalcState of 40 doubles is 320 bytes, giving 40 comparisons through this
        // pointer.
        const auto* values = reinterpret_cast<const double*>(&withoutConstants);
        for (std::size_t i = 0; i < sizeof(CalcState) / sizeof(double); ++i)
            QCOMPARE(values[i], 0.0);
    }

    // A request refreshes all of its replies together, through the wiring.
    void requestsRefreshTheirReplies() {
        // Non-const because signals are emitted on it; each result is read right after its emit,
        // which relies on the connections delivering within the same call in this thread.
        MainWindow w;
        // With argument 0 the state reads Tn 288.15 and pn 101325; an is scaled by 1e4 and
        // rounded, so 3402867 means 340.2867 to four decimals.
        emit w.send(0);
        QCOMPARE(w.state.Tn, 288.15);
        QCOMPARE(w.state.pn, 101325.0);
        QCOMPARE(qRound(w.state.an * 1e4), 3402867);

        // Only the boolean differs between these two emits, and it alone moves sigmavh from
        // 0.971859 to 0.968076 at six decimals.
        emit w.sendMS(1, true);
        QCOMPARE(qRound(w.state.sigmavh * 1e6), 971859);
        emit w.sendMS(1, false);
        QCOMPARE(qRound(w.state.sigmavh * 1e6), 968076);

        // One sendT refreshes hAir and hGas together: 1517.8932 and 3684.1372 at four decimals.
        emit w.sendT(1400);
        QCOMPARE(qRound(w.state.hAir * 1e4), 15178932);
        QCOMPARE(qRound(w.state.hGas * 1e4), 36841372);
        // Going back to 288.15 gives 288.3993 and 443.2387, showing the values are recomputed from
        // the new argument, not carried over.
        emit w.sendT(288.15);
        QCOMPARE(qRound(w.state.hAir * 1e4), 2883993);
        QCOMPARE(qRound(w.state.hGas * 1e4), 4432387);

        // All three gas-dynamic results change on one emit; the 1e6 scaling compares them to six
        // decimals, for example gdTau 0.958333.
        emit w.sendlambda(0.5, 1.4);
        QCOMPARE(qRound(w.state.gdPi * 1e6), 861605);
        QCOMPARE(qRound(w.state.gdTau * 1e6), 958333);
        QCOMPARE(qRound(w.state.gdQ * 1e6), 709112);
        // At lambda 0 the three results are compared exactly, without scaling: 1, 1 and 0.
        emit w.sendlambda(0, 1.33);
        QCOMPARE(w.state.gdPi, 1.0);
        QCOMPARE(w.state.gdTau, 1.0);
        QCOMPARE(w.state.gdQ, 0.0);
    }

    // Each calculator exists once as a QObject descendant of the window, so it is destroyed
    // together with the window.
    void calculatorsAreChildren() {
        const MainWindow w;
        QCOMPARE(w.findChildren<Isa*>().size(), 1);
        QCOMPARE(w.findChildren<Inlet*>().size(), 1);
        QCOMPARE(w.findChildren<Enthalpy*>().size(), 1);
        QCOMPARE(w.findChildren<GDFunction*>().size(), 1);
        // One per field that takes non-negative numbers only.
        int validated = 0;
        // Each validated flag adds 0 or 1, so the sum is the number of fields across all engines
        // that should carry a validator.
        for (const Engine* e : engines())
            for (const InputField& f : e->inputs)
                validated += f.validated;
        // Equal counts mean one validator per flagged field, with none shared and none on other
        // fields.
        QCOMPARE(w.findChildren<QDoubleValidator*>().size(), validated);
    }

    void window() {
        const MainWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvane (Pyrmox)"));
        // The designed size, where the screen has room for it and a frame.
        const QSize room = w.screen()->availableGeometry().size() - QSize(16, 48);
        if (room.width() >= 1222 && room.height() >= 827)
            QCOMPARE(w.size(), QSize(1222, 827));
        // The tab widget's own tooltip is the first tab's, matching the starting index 0.
        auto* tabs = find<QTabWidget>(w, "jet_engine");
        QVERIFY(tabs);
        QCOMPARE(tabs->toolTip(), QStringLiteral("turbojet"));
        QCOMPARE(tabs->currentIndex(), 0);
        // pages, texts and tips are parallel arrays indexed together, one entry per built-in tab
        // in tab order.
        const char* pages[] = {"trd", "trdf", "trdd", "trddf", "tvd"};
        const char* texts[] = {"Turbojet", "Turbojet (ab)", "Turbofan", "Turbofan (ab)",
                               "Turboprop"};
        const char* tips[] = {"turbojet engine", "turbojet engine with afterburner",
                              "turbofan engine", "turbofan engine with afterburner",
                              "turboprop engine"};
        // The program's five tabs first, then any other engine's.
        QCOMPARE(tabs->count(), int(engines().size()));
        // Only the first five tabs are checked by name and text; tabs for further entries of
        // engines() are covered only by the count above.
        for (int i = 0; i < int(std::size(pages)); ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), QLatin1String(pages[i]));
            QCOMPARE(tabs->tabText(i), QLatin1String(texts[i]));
            QCOMPARE(tabs->tabToolTip(i), QLatin1String(tips[i]));
        }
    }

    void actionsMenusToolbar() {
        const MainWindow w;
        // One row per action: object name, text with its mnemonic, shortcut text and whether an
        // icon is expected.
        struct {
            const char *name, *text, *shortcut;
            bool icon;
        } const actions[] = {
            {"actionNew", "&New", "Ctrl+N", true},
            {"actionOpen", "&Open", "Ctrl+O", true},
            {"actionSave", "&Save", "Ctrl+S", true},
            {"actionSave_as", "Sa&ve as", "Ctrl+V", true},
            {"actionPrint", "&Print", "Ctrl+P", true},
            {"actionExit", "&Exit", "Ctrl+E", true},
            {"actionHelp", "&Help", "Ctrl+H", false},
            {"actionAbout", "&About", "Ctrl+A", false},
        };
        for (const auto& a : actions) {
            auto* action = find<QAction>(w, a.name);
            QVERIFY2(action, a.name);
            QCOMPARE(action->text(), QLatin1String(a.text));
            // The expected shortcut is parsed from its portable text form, so Ctrl+V here is
            // compared as a key sequence, not as a string.
            QCOMPARE(action->shortcut(), QKeySequence(QLatin1String(a.shortcut)));
            // The six file actions carry icons and the Help and About actions none.
            QCOMPARE(!action->icon().isNull(), a.icon);
        }
        auto* file = find<QMenu>(w, "menuFile");
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(find<QMenu>(w, "menuHelp")->title(), QStringLiteral("&Help"));
        QCOMPARE(find<QMenu>(w, "menuAbout")->title(), QStringLiteral("&About"));
        // The report file commands and Print first, Exit last after a
        // separator; the design and report groups stand between them.
        const QList<QAction*> fileActions = file->actions();
        // Seven is the smallest menu that passes: with seven actions, index 5 and size()-2 are the
        // same separator between Print and Exit.
        QVERIFY(fileActions.size() >= 7);
        const char* first[] = {"actionNew", "actionOpen", "actionSave", "actionSave_as",
                               "actionPrint"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(fileActions[i]->objectName(), QLatin1String(first[i]));
        QVERIFY(fileActions[5]->isSeparator());
        // The separator just before Exit is checked from the end, so any number of actions may
        // stand between the two separators.
        QVERIFY(fileActions[fileActions.size() - 2]->isSeparator());
        QCOMPARE(fileActions.last()->objectName(), QStringLiteral("actionExit"));
        auto* toolBar = find<QToolBar>(w, "toolBar");
        QCOMPARE(toolBar->windowTitle(), QStringLiteral("toolBar"));
        QStringList toolNames;
        // The toolbar must list exactly these six actions in order, so Help and About never appear
        // there.
        for (QAction* a : toolBar->actions())
            toolNames << a->objectName();
        QCOMPARE(toolNames, QStringList({"actionNew", "actionOpen", "actionSave", "actionSave_as",
                                         "actionPrint", "actionExit"}));
    }

    // Resource images with their pixel sizes; the six toolbar icons share one 32x32 row each,
    // tagged by icon name.
    void images_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("turbojet") << ":/turbojet.png" << QSize(1920, 646);
        QTest::newRow("turbojet_ab") << ":/turbojet_ab.png" << QSize(1920, 656);
        QTest::newRow("turbofan") << ":/turbofan.png" << QSize(1000, 544);
        QTest::newRow("turbofan_ab") << ":/turbofan_ab.png" << QSize(1000, 514);
        QTest::newRow("turboprop") << ":/turboprop.png" << QSize(1777, 995);
        for (const char* icon : {"new", "open", "save", "saveas", "print", "exit"})
            QTest::newRow(icon) << QStringLiteral(":/%1.png").arg(QLatin1String(icon))
                                << QSize(32, 32);
    }

    void images() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // A path that does not load gives a null image, whose size matches none of the expected
        // sizes, so a missing resource fails here.
        QCOMPARE(QImage(path).size(), size);
    }

    // Names and classes that other code and users rely on, one per kind.
    void namedWidgets_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parentName");
        // The widget name doubles as the row tag, so a failure report names the widget.
        const auto row = [](const char* name, const char* cls, const char* parent) {
            QTest::newRow(name) << name << cls << parent;
        };
        row("turbojet_in", "QGroupBox", "trd");
        row("turbojet_out_7", "QGroupBox", "trddf");
        row("turbojet_in_2", "QGroupBox", "tvd");
        row("graph", "QCustomPlot", "turbojet_out");
        row("graph_tp", "QCustomPlot", "turbojet_out_4");
        row("turbofan_ab_image", "QLabel", "turbojet_in_tf_3");
        row("support_tjab", "QLabel", "turbojet_out_2");
        row("QPushButton_run", "QPushButton", "trd");
        row("QPushButton_clear_tf_3", "QPushButton", "trddf");
        // An empty parent name means only existence, uniqueness and class are checked for this
        // row.
        row("radioButton_condiv_tjab", "QRadioButton", "");
        row("label_Inlet_tp", "QLabel", "");
        row("lineEdit_H_tj", "QLineEdit", "");
        row("lineEdit_pk", "QLineEdit", "");
        row("label_pik", "QLabel", "");
        row("lineEdit_Tf_tfab", "QLineEdit", "");
        row("lineEdit_Ne_tp", "QLineEdit", "");
        row("label_Tg_tp", "QLabel", "");
    }

    void namedWidgets() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parentName);
        const MainWindow w;
        // findChildren by name returns every match, so a duplicated name fails the size check
        // instead of passing on the first hit.
        const QList<QWidget*> found = w.findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        // The class name comes from the meta-object of the found widget, so a QCustomPlot placed
        // as a plain QWidget would fail.
        QCOMPARE(QLatin1String(found[0]->metaObject()->className()), className);
        if (!parentName.isEmpty())
            QCOMPARE(found[0]->parentWidget()->objectName(), parentName);
    }

    void objectNamesAreUnique() {
        const MainWindow w;
        QSet<QString> names;
        for (const QObject* o : w.findChildren<QObject*>()) {
            // Unnamed objects and Qt's own "qt_"-prefixed helpers are skipped; every other name
            // may appear once, and the first repeat is reported by name.
            if (o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QVERIFY2(!names.contains(o->objectName()), qPrintable(o->objectName()));
            names.insert(o->objectName());
        }
    }

    // Every field of every tab exists, stands inside its group, and starts
    // as specified: inputs with their default texts, results empty.
    void fieldsAtStart() {
        const MainWindow w;
        for (const Engine* e : engines()) {
            // layoutOf supplies, for each engine, its group names and the suffixes that build its
            // field and label names.
            auto* inputGroup = find<QGroupBox>(w, layoutOf(*e).inputGroup);
            auto* resultGroup = find<QGroupBox>(w, layoutOf(*e).resultGroup);
            QVERIFY(inputGroup && resultGroup);
            QCOMPARE(inputGroup->title(), QStringLiteral("Input data"));
            QCOMPARE(resultGroup->title(), QStringLiteral("Result"));
            for (const InputField& f : e->inputs) {
                const QString name =
                    QStringLiteral("lineEdit_%1%2").arg(f.stem, layoutOf(*e).inputSuffix);
                auto* field = find<QLineEdit>(w, name);
                QVERIFY2(field, qPrintable(name));
                QVERIFY2(inputGroup->isAncestorOf(field), qPrintable(name));
                QCOMPARE(field->text(), QLatin1String(f.defaultText));
                QCOMPARE(field->alignment(), Qt::AlignCenter);
                // A validator is present exactly when the field's table entry says validated.
                QCOMPARE(field->validator() != nullptr, f.validated);
                QVERIFY2(!field->isReadOnly(), qPrintable(name));
                auto* caption = find<QLabel>(
                    w, QStringLiteral("label_%1%2").arg(f.stem, layoutOf(*e).resultSuffix));
                QVERIFY2(caption, qPrintable(name));
                QCOMPARE(caption->toolTip(), QLatin1String(f.tooltip));
                // The caption's parent geometry is relative to its own parent; shifting it by the
                // group's position puts it in the group's parent coordinates, where
                // inputGroup->geometry() lives.
                QVERIFY(inputGroup->geometry().contains(
                    caption->parentWidget()->geometry().translated(inputGroup->pos())));
            }
            for (const ResultField& f : e->results) {
                // Results without a caption have no field on the page and are skipped.
                if (!f.caption)
                    continue;
                const QString name =
                    QStringLiteral("lineEdit_%1%2").arg(f.stem, layoutOf(*e).resultSuffix);
                auto* field = find<QLineEdit>(w, name);
                QVERIFY2(field, qPrintable(name));
                QVERIFY(field->text().isEmpty());
                QVERIFY2(field->isReadOnly(), qPrintable(name));
                // A maxLength of 0 in the table stands for QLineEdit's default of 32767.
                QCOMPARE(field->maxLength(), f.maxLength ? f.maxLength : 32767);
                // The shift by the group's position is applied only when the field's parent sits
                // directly in the result group; otherwise the parent's geometry is compared as it
                // is.
                const QRect inPage = field->parentWidget()->geometry().translated(
                    field->parentWidget()->parentWidget() == resultGroup ? resultGroup->pos()
                                                                         : QPoint());
                QVERIFY2(resultGroup->geometry().contains(inPage), qPrintable(name));
            }
        }
    }

    void captionsAreRichText() {
        const MainWindow w;
        // Greek letters are themselves, in the caption's font: a desktop
        // without a "Symbol" font would show Latin letters instead.
        const QString pik = find<QLabel>(w, "label_pik")->text();
        // The caption's rich text is compared raw, so the subscript span must appear exactly as
        // written.
        QVERIFY2(pik.contains(QStringLiteral("<p>π<span style=\" vertical-align:sub;\">c</span>")),
                 qPrintable(pik));
        // No label text may name the "Symbol" font anywhere in the window.
        for (const QLabel* label : w.findChildren<QLabel*>())
            QVERIFY2(!label->text().contains(QLatin1String("Symbol")),
                     qPrintable(label->objectName()));
        const QString altitude = find<QLabel>(w, "label_H")->text();
        QVERIFY(altitude.contains(
            QStringLiteral("Altitude, <span style=\" font-style:italic;\">m</span>")));
        const QString etaks = find<QLabel>(w, "label_etaks")->text();
        QVERIFY2(etaks.contains(QStringLiteral("<p>η<span")), qPrintable(etaks));
        QVERIFY(etaks.contains(QStringLiteral("\u0441\u0441")));
        // The engine picture is embedded through rich text at a width of 450.
        QVERIFY(find<QLabel>(w, "turbojet_image")
                    ->text()
                    .contains(QStringLiteral("<img src=\":/turbojet.png\" width=\"450\"")));
        const auto* link = find<QLabel>(w, "support_tp");
        QVERIFY(link->text().contains(QStringLiteral("Support project")));
        // openExternalLinks lets a click on the link open it without any handler in the window.
        QVERIFY(link->openExternalLinks());
        // The support caption is the same text on the turbojet and turboprop tabs.
        QCOMPARE(link->text(), find<QLabel>(w, "support_tj")->text());
    }

    void switchesAtStart() {
        const MainWindow w;
        // Every tab starts with the subsonic inlet and one nozzle choice checked; the two
        // afterburner tabs start on converging/diverging, the others on converging.
        for (const char* name :
             {"radioButton_subsonic", "radioButton_con", "radioButton_subsonic_tjab",
              "radioButton_condiv_tjab", "radioButton_subsonic_tf", "radioButton_con_tf",
              "radioButton_subsonic_tfab", "radioButton_condiv_tfab", "radioButton_subsonic_tp",
              "radioButton_con_tp"})
            QVERIFY2(find<QRadioButton>(w, name)->isChecked(), name);
        // The matching alternatives must start unchecked, so each group has exactly its default
        // selected.
        for (const char* name :
             {"radioButton_supersonic", "radioButton_condiv", "radioButton_supersonic_tjab",
              "radioButton_supersonic_tf", "radioButton_condiv_tf", "radioButton_supersonic_tfab"})
            QVERIFY2(!find<QRadioButton>(w, name)->isChecked(), name);
        QCOMPARE(find<QRadioButton>(w, "radioButton_condiv")->text(),
                 QStringLiteral("Converging/Diverging"));
        QCOMPARE(find<QLabel>(w, "label_nozzle_tp")->text(), QStringLiteral("Nozzle type"));
        QCOMPARE(find<QLabel>(w, "label_16")->toolTip(), QStringLiteral("inlet type"));
    }

    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("tooltip");
        // The turbofan buttons carry neither a mnemonic nor a shortcut; an empty string parses to
        // an empty QKeySequence.
        const char* run = "run calculation";
        const char* clear = "clear input data";
        QTest::newRow("run tj") << "QPushButton_run"
                                << "&Run"
                                << "Ctrl+R" << run;
        QTest::newRow("run tjab") << "QPushButton_run_tjab"
                                  << "&Run"
                                  << "Ctrl+R" << run;
        QTest::newRow("run tf") << "QPushButton_run_tf"
                                << "Run"
                                << "" << run;
        QTest::newRow("run tfab") << "QPushButton_run_tfab"
                                  << "Run"
                                  << "" << run;
        QTest::newRow("run tp") << "QPushButton_run_tp"
                                << "&Run"
                                << "Ctrl+R" << run;
        QTest::newRow("clear tj") << "QPushButton_clear"
                                  << "&Clear"
                                  << "Ctrl+C" << clear;
        QTest::newRow("clear tjab") << "QPushButton_clear_tjab"
                                    << "&Clear"
                                    << "Ctrl+C" << clear;
        QTest::newRow("clear tf") << "QPushButton_clear_tf"
                                  << "Clear"
                                  << "" << clear;
        // The turbofan-with-afterburner clear button is named QPushButton_clear_tf_3, not after
        // the tfab pattern of the others.
        QTest::newRow("clear tfab") << "QPushButton_clear_tf_3"
                                    << "Clear"
                                    << "" << clear;
        QTest::newRow("clear tp") << "QPushButton_clear_tp"
                                  << "&Clear"
                                  << "Ctrl+C" << clear;
    }

    void buttons() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(QString, tooltip);
        const MainWindow w;
        auto* button = find<QPushButton>(w, name);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->shortcut(), QKeySequence(shortcut));
        QCOMPARE(button->toolTip(), tooltip);
        // Every Run and Clear button has the fixed size 80 by 25.
        QCOMPARE(button->size(), QSize(80, 25));
    }

    // Ctrl+R reaches only the Run button of the tab on screen; on the
    // turbofans, whose buttons have none, the Calculation menu's Run takes it.
    void shortcutsReachTheVisibleTab() {
        MainWindow w;
        // The message sink is replaced by one that drops its text, so whatever a Run reports does
        // not stop the test.
        w.check->setMessageSink([](const QString&) {});
        w.show();
        w.activateWindow();
        // Shortcuts reach widgets only in the active window, so the test waits for activation
        // before any key press.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* tabs = find<QTabWidget>(w, "jet_engine");
        // Index 2 is the turbofan tab, following the tab order checked in window().
        tabs->setCurrentIndex(2);
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        // QTRY_COMPARE polls until the value matches or times out, allowing for delivery after the
        // key press returns.
        QTRY_COMPARE(w.engineType, QStringLiteral("turbofan"));
        tabs->setCurrentIndex(3);
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(w.engineType, QStringLiteral("turbofan with afterburner"));
        // The order 2, 3, 1, 0 changes engineType on every step, so a stale value from the
        // previous Run cannot satisfy the next comparison.
        tabs->setCurrentIndex(1);
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(w.engineType, QStringLiteral("turbojet with afterburner"));
        tabs->setCurrentIndex(0);
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(w.engineType, QStringLiteral("turbojet"));
    }

    // What a user can type into a field with the number validator.
    void typing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("thousands") << "lineEdit_Tg_tj"
                                   << "1400"
                                   << "1400";
        QTest::newRow("above the top") << "lineEdit_H_tjab"
                                       << "11000"
                                       << "11000";
        QTest::newRow("exponent") << "lineEdit_H_tf"
                                  << "1e3"
                                  << "1e3";
        // The validator refuses the '-' keystroke only; the keys after it are still accepted,
        // leaving 0.5.
        QTest::newRow("minus refused") << "lineEdit_Mp_tj"
                                       << "-0.5"
                                       << "0.5";
        QTest::newRow("letters refused") << "lineEdit_pik_tp"
                                         << "6a"
                                         << "6";
        // Five decimals are the limit: in the next row the sixth digit is dropped and the text
        // stays 0.12345.
        QTest::newRow("five decimals") << "lineEdit_kpdk_tj"
                                       << "0.12345"
                                       << "0.12345";
        QTest::newRow("sixth decimal refused") << "lineEdit_kpdk_tj"
                                               << "0.123456"
                                               << "0.12345";
        // A field without a validator takes any text, letters and minus included.
        QTest::newRow("no validator") << "lineEdit_kpdr_tp"
                                      << "abc"
                                      << "abc";
        QTest::newRow("no validator, minus") << "lineEdit_lambda1_tfab"
                                             << "-1"
                                             << "-1";
        // A typed comma is the decimal separator, once per number.
        QTest::newRow("decimal comma") << "lineEdit_Mp_tj"
                                       << "0,8"
                                       << "0.8";
        QTest::newRow("comma, two and a half") << "lineEdit_pik_tp"
                                               << "2,5"
                                               << "2.5";
        QTest::newRow("leading comma") << "lineEdit_kpdk_tj"
                                       << ",85"
                                       << ".85";
        // Traced: "1", then the comma becomes "1.", then "1.2"; the second comma is refused; "5"
        // gives "1.25".
        QTest::newRow("second comma refused") << "lineEdit_pik_tp"
                                              << "1,2,5"
                                              << "1.25";
        // Once a point is present a comma is refused, so "11.0" then "5" gives "11.05".
        QTest::newRow("comma after the point refused") << "lineEdit_H_tjab"
                                                       << "11.0,5"
                                                       << "11.05";
        QTest::newRow("comma before an exponent") << "lineEdit_H_tf"
                                                  << "1,5e3"
                                                  << "1.5e3";
        // Without a validator the comma is kept as typed; the conversion happens only on validated
        // fields.
        QTest::newRow("no validator, comma") << "lineEdit_kpdr_tp"
                                             << "0,8"
                                             << "0,8";
        // A read-only result ignores the keystrokes, so it stays empty after the clear.
        QTest::newRow("result read-only") << "lineEdit_Pud"
                                          << "999"
                                          << "";
    }

    void typing() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const MainWindow w;
        auto* edit = find<QLineEdit>(w, field);
        // Clearing first keeps the default text from standing before the typed keys.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    // The decimal point is "." whatever the user's locale.
    void validatorsUseThePoint() {
        // The saved locale is restored at the end; a German default would give the validator a
        // comma separator unless the window sets its own.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            const MainWindow w;
            auto* edit = find<QLineEdit>(w, "lineEdit_kpdk_tj");
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("0.85"));
            QCOMPARE(edit->text(), QStringLiteral("0.85"));
            int pos = 0;
            QString text = QStringLiteral("0.85");
            // Calling validate directly checks that the validator itself accepts the point, not
            // only that keystrokes went through.
            QCOMPARE(edit->validator()->validate(text, pos), QValidator::Acceptable);
        }
        QLocale::setDefault(saved);
    }

    // Whatever the user's locale, the comma typed becomes the point, and the
    // Run reads the number typed.
    void decimalCommaByLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("mach");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German, comma") << german << "0,8"
                                       << "0.8" << 0.8;
        QTest::newRow("German, point") << german << "0.8"
                                       << "0.8" << 0.8;
        // The second comma is refused under the German locale too, giving 1.25 as in typing().
        QTest::newRow("German, two commas") << german << "1,2,5"
                                            << "1.25" << 1.25;
        QTest::newRow("English, comma") << english << "0,8"
                                        << "0.8" << 0.8;
        QTest::newRow("English, point") << english << "0.8"
                                        << "0.8" << 0.8;
    }

    void decimalCommaByLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, mach);
        const QLocale saved;
        QLocale::setDefault(locale);
        {
            // The fixture builds its own window under the locale set just above.
            WindowFixture f;
            QLineEdit* edit = f.field("lineEdit_Mp_tj");
            edit->clear();
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), shown);
            // Run reads the shown text into state.Mp, so the parsed number must equal mach
            // whatever the locale.
            f.click("QPushButton_run");
            QCOMPARE(f.w.state.Mp, mach);
        }
        QLocale::setDefault(saved);
    }

    // The link is there only when the build names a page for it.
    void supportLink_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("none") << "";
        QTest::newRow("configured") << "https://pyrmox.example/support";
    }

    // showSupportLink is exercised on a standalone label, then the window's labels are compared
    // with each other.
    void supportLink() {
        QFETCH(QString, url);
        QLabel link;
        showSupportLink(&link, url);
        // The label is hidden exactly when the URL is empty.
        QCOMPARE(link.isHidden(), url.isEmpty());
        QVERIFY(link.text().contains(QStringLiteral("Support project")));
        // The href carries the URL as given, and with an empty URL an empty href is still
        // expected.
        QVERIFY(link.text().contains(QStringLiteral("href=\"%1\"").arg(url)));
        // Every tab of the window alike.
        const MainWindow w;
        // All three support labels share the visibility of support_tj, whichever way the build
        // names the page.
        for (const char* name : {"support_tj", "support_tjab", "support_tp"})
            QCOMPARE(find<QLabel>(w, name)->isHidden(), find<QLabel>(w, "support_tj")->isHidden());
    }

    // The first size fits the screen's available room, and the status bar
    // with a Run's findings banner stands inside the window, whole.
    void firstSizeFitsTheScreen() {
        WindowFixture f;
        f.w.show();
        // Events are processed so the shown window has its frame and final geometry before they
        // are measured.
        QApplication::processEvents();
        const QRect available = f.w.screen()->availableGeometry();
        // On failure the message gives the frame size and the available size.
        QVERIFY2(available.contains(f.w.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(f.w.frameGeometry().width())
                                .arg(f.w.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        // This Run with the given temperature is expected to leave the findings banner in the
        // status bar visible.
        f.run(QStringLiteral("QPushButton_run"), {{"lineEdit_Tg_tj", "400"}});
        QApplication::processEvents();
        auto* banner = f.w.statusBar()->findChild<QLabel*>(QStringLiteral("label_findings"));
        QVERIFY(banner && banner->isVisible());
        // The banner's rectangle is mapped into window coordinates and must lie wholly within the
        // window's rect.
        const QRect inWindow(banner->mapTo(&f.w, QPoint(0, 0)), banner->size());
        QVERIFY(f.w.rect().contains(inWindow));
        // The central widget must not overlap the status bar, so the banner is never covered.
        QVERIFY(!f.w.centralWidget()->geometry().intersects(f.w.statusBar()->geometry()));
    }

    // Only the tab on screen is built whole at the start: another tab's
    // T-s page comes when it is asked for, in the units shown and at the
    // chart's place, and the tabs not asked keep none.
    void tsPagesBuiltWhenAsked() {
        MainWindow w;
        w.show();
        QApplication::processEvents();
        // Showing the window builds no T-s plot, not even for the tab on screen.
        QVERIFY(w.findChildren<TsPlot*>().isEmpty());
        // The last tab is chosen through the controller count, so the test follows however many
        // tabs exist.
        const int last = int(w.tabControllers().size()) - 1;
        w.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(last);
        // Units are changed before the page exists, so the page built later must pick up the
        // current units on its own.
        w.unitChoice()->setUnits(UnitSystem::us);
        // Neither switching tabs nor changing units builds a plot; only the page request below
        // does.
        QVERIFY(w.findChildren<TsPlot*>().isEmpty());
        ChartPages* pages = w.tabControllers()[std::size_t(last)]->widgets().chartPages;
        pages->pageButton(ChartPages::ts)->click();
        QApplication::processEvents();
        const QList<TsPlot*> built = w.findChildren<TsPlot*>();
        QCOMPARE(built.size(), 1);
        QVERIFY(built[0]->isVisible());
        // The built plot takes the stations chart's geometry and parent, standing in its place.
        QCOMPARE(built[0]->geometry(), pages->plot(ChartPages::stations)->geometry());
        QCOMPARE(built[0]->parentWidget(), pages->plot(ChartPages::stations)->parentWidget());
        QCOMPARE(built[0]->units(), UnitSystem::us);
    }

    void exitQuitsWithZero() {
        MainWindow w;
        w.show();
        // singleShot with 0 queues the trigger until exec() starts the loop, so Exit runs inside
        // the loop it must end.
        QTimer::singleShot(0, &w, [&w] { w.findChild<QAction*>("actionExit")->trigger(); });
        // fired() must still be false afterwards, meaning the loop ended on its own before the
        // watchdog did.
        const Watchdog watchdog(5000);
        // exec() must return 0, the exit code of a normal quit.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!watchdog.fired());
    }

    void closingTheWindowEndsTheLoop() {
        MainWindow w;
        w.show();
        // Closing the only shown window ends the loop through QApplication's quit on last window
        // closed.
        QTimer::singleShot(0, &w, [&w] { w.close(); });
        const Watchdog watchdog(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!watchdog.fired());
    }
};

// QTEST_MAIN creates the application object and runs each private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
