// An engine added as one file and one registry row: the window builds and
// wires its tab, and the command line, the report, the study grid and the
// physical check take it from the registry alone. The engine is the test's
// own, a duct with a trivial cycle, added to the registry before anything
// reads the list.
#include "clirun.h"
#include "cycle/findings.h"
#include "cycle/inputs.h"
#include "cycle/reportlines.h"
#include "cycle/run.h"
#include "cycle/steps.h"
#include "gui/enginetabcontroller.h"
#include "outputs/report.h"
#include "outputs/study.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include <atomic>
#include <cmath>

namespace duct {

using S = CalcState;
using Q = Quantity;
namespace L = reportline;

// What the last Run of the cycle was given.
EngineFlags flagsSeen;
// Counts the cycle's calls, so a test can check that one trigger reached it exactly once: a
// trigger wired twice would show as two.
int cycles = 0;

// Thrust of the ram air, doubled by an expanding nozzle, so that each flag
// shows in a result.
void cycle(CalcState& s, GasModel& gas, EngineFlags flags) {
    flagsSeen = flags;
    ++cycles;
    // The thrust below reads s.Vp, so intake must run first; the flag picks the inlet model, which
    // is how subsonicInlet reaches a result.
    cycle::intake(s, gas, cycle::Root::power, cycle::Inlet::ofModel(flags.subsonicInlet));
    // The nozzle flag only doubles the thrust: at Gv 10 and Vp 100 the thrust is 1000 converging,
    // 2000 otherwise. At Mp 0 it is zero, which the thrust check reports.
    s.P = s.Gv * s.Vp * (flags.convergingNozzle ? 1.0 : 2.0);
}

// The order is the order of the values runEngine takes ({H, Mp, Gv}), of the fields type()
// indexes, and of the study's axis 1 (Mp). The defaults here are what the tab shows and what the
// switch test reruns as 1000, 0.5, 10.
constexpr InputField inputs[] = {
    {"H", "H, m", "flight altitude", "1000", &S::H, Q::length, {0, 20000, "Altitude!"}, true},
    {"Mp", "M_p", "flight Mach number", "0.5", &S::Mp, Q::none, {0, 3, "Mach number!"}, true},
    {"Gv", "G_v, kg/s", "air mass flow", "10", &S::Gv, Q::massFlow, {1, 100, "Air flow!"}, true},
};

// Results are looked up by stem. 'f' with 2 decimals is the text the window test expects from
// QString::number(thrust, 'f', 2).
constexpr ResultField results[] = {
    {"Tn", "T_H, K", "ambient temperature", &S::Tn, Q::temperature, 'f', 2, 0},
    {"Vp", "V_p, m/s", "flight velocity", &S::Vp, Q::velocity, 'f', 2, 0},
    {"P", "P, N", "thrust", &S::P, Q::force, 'f', 2, 0},
};

constexpr Station stations[] = {{"H", &S::pn, &S::Tn}, {"v", &S::pv, &S::Tv}};

constexpr TsStation tsStations[] = {
    {"H", &S::pn, &S::Tn, TsStation::Stream::core, TsStation::Gas::air, TsStation::Process::start},
    {"v", &S::pv, &S::Tv, TsStation::Stream::core, TsStation::Gas::air, TsStation::Process::loss},
};

// The order here is the order of reportHasItsLines' expected text. Altitude and speed share one
// line there, and the text ends with an empty line after the closing.
constexpr ReportLine report[] = {L::heading, L::blank, L::inputTitle,  L::altitude, L::speed,
                                 L::airFlow, L::blank, L::resultTitle, L::thrust,   L::closing};

// At rest the thrust check is the one that fails. The findings test expects it under "engine",
// blaming P, with its message naming Mp.
constexpr PhysicalCheck checks[] = {
    {CheckKind::station, "inlet", {&S::pv, &S::Tv}},
    {CheckKind::thrust, "engine", {&S::P}, "Mp"},
};

// The engine's id is what the command line and engineNamed use. Its engineType is what
// engineOfType, the window and the report use, and its title is the tab's text. The two reads
// flags give the tab its four radio buttons.
constexpr Engine engine = [] {
    Engine e;
    e.id = "test-duct";
    e.engineType = "test duct";
    e.title = "Test duct";
    e.description = "duct of the test";
    e.picture = ":/turbojet.png";
    e.helpPage = "turbojet.htm";
    e.inputs = inputs;
    e.results = results;
    e.stations = stations;
    e.report = report;
    e.cycle = cycle;
    e.readsSubsonicInlet = true;
    e.readsConvergingNozzle = true;
    e.tsStations = tsStations;
    e.checks = checks;
    return e;
}();

// The duct's thrust at these inputs as a Run without a window gives it.
double thrustAt(double H, double Mp, double Gv, EngineFlags flags) {
    // A fresh state with the gas constants set, so this reference never depends on what a window
    // has run before.
    CalcState s;
    setGasConstants(s);
    runEngine(engine, s, {H, Mp, Gv}, flags);
    return s.P;
}

} // namespace duct

namespace {

// A shown, active window on the duct's tab, the input check's messages in a list.
struct DuctWindow : WindowFixture {
    // Shown and active, because the Enter and F5 ways need keyboard focus. qFatal stops the run
    // rather than let those rows fail for lack of focus.
    DuctWindow() {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qFatal("the window is not active");
        tabs()->setCurrentIndex(engineIndex(duct::engine));
    }
    QTabWidget* tabs() const { return w.findChild<QTabWidget*>(QStringLiteral("jet_engine")); }
    EngineTabController* tab() const {
        // Controllers are indexed in registry order, the same index as the tab.
        return w.tabControllers().at(std::size_t(engineIndex(duct::engine)));
    }
    // Typed into the field as a person types it.
    void type(int input, const QString& text) {
        QLineEdit* field = tab()->widgets().inputs[input];
        // Selecting all and deleting replaces the whole text, so the typed value is not appended
        // to the default.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        // Key clicks go through the field's own key handling, as a person's typing does.
        QTest::keyClicks(field, text);
    }
    QString result(const char* stem) const {
        return tab()->widgets().results[indexOf(stem)]->text();
    }
    // A linear search by stem. A misspelled stem ends the run through qFatal, which does not
    // return, so the loop needs no return after it.
    static int indexOf(const char* stem) {
        for (int i = 0; i < int(std::size(duct::results)); ++i)
            if (qstrcmp(duct::results[i].stem, stem) == 0)
                return i;
        qFatal("no result %s", stem);
    }
};

} // namespace

// QCOMPARE needs equality on EngineFlags; it is static, so it stays local to this test.
static bool operator==(EngineFlags a, EngineFlags b) {
    return a.subsonicInlet == b.subsonicInlet && a.convergingNozzle == b.convergingNozzle;
}

// Lets EngineFlags be a column of test data.
Q_DECLARE_METATYPE(EngineFlags)

namespace QTest {
// Failures print the flags by name. The copy is made with qstrdup because QTest frees the returned
// string.
template <> char* toString(const EngineFlags& f) {
    return qstrdup(QByteArray(f.subsonicInlet ? "subsonic" : "supersonic") + ", " +
                   (f.convergingNozzle ? "converging" : "converging-diverging"));
}
} // namespace QTest

class TestEngineRecipe : public QObject {
    Q_OBJECT

private slots:
    // Runs before any test and before any window is built, so every registry read in this file
    // sees the duct.
    void initTestCase() { addEngineForTests(duct::engine); }

    // The registry's look-ups see the engine, after the registered ones.
    void registryListsIt() {
        // Added after the registered engines, so it is last and its index is size - 1.
        QCOMPARE(engines()[engines().size() - 1], &duct::engine);
        QCOMPARE(engineNamed(QStringLiteral("test-duct")), &duct::engine);
        QCOMPARE(engineOfType(QStringLiteral("test duct")), &duct::engine);
        QCOMPARE(engineIndex(duct::engine), int(engines().size()) - 1);
    }

    // A tab of its own, laid out from its rows, its switches those of the
    // flags it reads.
    void windowBuildsItsTab() {
        const MainWindow w;
        const auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("jet_engine"));
        // One tab for each engine in the registry, the test's own included.
        QCOMPARE(tabs->count(), int(engines().size()));
        const int index = engineIndex(duct::engine);
        QCOMPARE(tabs->tabText(index), QStringLiteral("Test duct"));
        const EngineTabController* tab = w.tabControllers().at(std::size_t(index));
        QCOMPARE(&tab->engine(), &duct::engine);
        // The tab's fields start from the rows' default texts.
        QCOMPARE(tab->inputTexts(), (QStringList{"1000", "0.5", "10"}));
        QCOMPARE(tab->widgets().results.size(), int(std::size(duct::results)));
        for (const char* name : {"QPushButton_run_testduct", "QPushButton_clear_testduct"})
            QVERIFY2(w.findChild<QPushButton*>(QLatin1String(name)), name);
        for (const char* name : {"radioButton_subsonic_testduct", "radioButton_supersonic_testduct",
                                 "radioButton_con_testduct", "radioButton_condiv_testduct"})
            QVERIFY2(w.findChild<QRadioButton*>(QLatin1String(name)), name);
    }

    // Every way to start a Run reaches the tab: its button, Enter in a
    // field, F5 and the toolbar's Run.
    void runFillsItsResults_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"Run button", "Enter", "F5", "toolbar Run"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void runFillsItsResults() {
        QFETCH(QString, way);
        DuctWindow f;
        f.type(0, "2000");
        f.type(1, "0.8");
        f.type(2, "20");
        // Empty until a Run has filled it.
        QCOMPARE(f.result("P"), QString());
        const int before = duct::cycles;
        if (way == "Run button")
            QTest::mouseClick(f.tab()->widgets().run, Qt::LeftButton);
        else if (way == "Enter")
            QTest::keyClick(f.tab()->widgets().inputs[2], Qt::Key_Return);
        else if (way == "F5")
            QTest::keySequence(&f.w, QKeySequence(Qt::Key_F5));
        else
            QTest::mouseClick(f.w.findChild<QToolBar*>(QStringLiteral("calculationBar"))
                                  ->widgetForAction(f.w.findChild<QAction*>("actionRun")),
                              Qt::LeftButton);
        QCOMPARE(duct::cycles, before + 1);
        QCOMPARE(f.w.engineType, QStringLiteral("test duct"));
        QVERIFY(f.messages.isEmpty());
        // The window's result must equal a Run without a window at the same inputs.
        const double thrust = duct::thrustAt(2000, 0.8, 20, {});
        QVERIFY(thrust > 0);
        QCOMPARE(f.w.state.P, thrust);
        QCOMPARE(f.result("P"), QString::number(thrust, 'f', 2));
        QCOMPARE(f.result("Vp"), QString::number(f.w.state.Vp, 'f', 2));
        QVERIFY(f.tab()->lastRun());
    }

    void clearSetsItsInputsToZero() {
        DuctWindow f;
        QTest::mouseClick(f.tab()->widgets().clear, Qt::LeftButton);
        // Clear writes "0.0" into each field, whatever was there.
        QCOMPARE(f.tab()->inputTexts(), (QStringList{"0.0", "0.0", "0.0"}));
    }

    // Its switches set the window's one pair of flags, which its cycle gets
    // and every other tab shows.
    void switchesSetTheFlags_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<EngineFlags>("flags");
        QTest::newRow("none") << QStringList() << EngineFlags{true, true};
        QTest::newRow("supersonic") << QStringList{"supersonic"} << EngineFlags{false, true};
        QTest::newRow("expanding") << QStringList{"condiv"} << EngineFlags{true, false};
        QTest::newRow("both") << QStringList{"supersonic", "condiv"} << EngineFlags{false, false};
        // Clicking back restores the defaults, so each pair of buttons works as a switch, not as a
        // one-way latch.
        QTest::newRow("and back") << QStringList{"supersonic", "condiv", "subsonic", "con"}
                                  << EngineFlags{true, true};
    }
    void switchesSetTheFlags() {
        QFETCH(QStringList, clicks);
        QFETCH(EngineFlags, flags);
        DuctWindow f;
        for (const QString& choice : clicks)
            QTest::mouseClick(f.w.findChild<QRadioButton*>("radioButton_" + choice + "_testduct"),
                              Qt::LeftButton);
        // One pair of flags for the whole window: a click on the duct's tab moves the turbojet
        // tab's buttons. Index 0 is subsonic and converging.
        QCOMPARE(f.w.flags(), flags);
        const EngineTabController* turbojet =
            f.w.tabControllers().at(std::size_t(engineIndex(engineOf("turbojet"))));
        QCOMPARE(turbojet->widgets().inletButtons[0]->isChecked(), flags.subsonicInlet);
        QCOMPARE(turbojet->widgets().nozzleButtons[0]->isChecked(), flags.convergingNozzle);
        QTest::mouseClick(f.tab()->widgets().run, Qt::LeftButton);
        QCOMPARE(duct::flagsSeen, flags);
        // No input was typed, so the thrust is that of the default inputs with these flags.
        QCOMPARE(f.w.state.P, duct::thrustAt(1000, 0.5, 10, flags));
    }

    // The command line by the engine's name, with its inputs and flags.
    void commandLineRunsIt_data() {
        QTest::addColumn<QStringList>("flagOptions");
        QTest::addColumn<EngineFlags>("flags");
        QTest::newRow("defaults") << QStringList() << EngineFlags{true, true};
        QTest::newRow("supersonic, expanding")
            << QStringList{"--supersonic-inlet", "--converging-diverging"}
            << EngineFlags{false, false};
    }
    void commandLineRunsIt() {
        QFETCH(QStringList, flagOptions);
        QFETCH(EngineFlags, flags);
        // The engine is named by its id and the inputs are given as stem=value, the same path the
        // registry's rows describe.
        const CliOutput o =
            cli(QStringList{"test-duct", "H=2000", "Mp=0.8", "Gv=20", "--format", "json"} +
                flagOptions);
        QCOMPARE(o.status, 0);
        QCOMPARE(duct::flagsSeen, flags);
        const QJsonObject run = QJsonDocument::fromJson(o.out.toUtf8()).object();
        QCOMPARE(run["engine"].toString(), QStringLiteral("test duct"));
        QCOMPARE(run["results"].toObject()["P"].toDouble(), duct::thrustAt(2000, 0.8, 20, flags));
        // QJsonObject keeps its keys sorted, so they come out as P, Tn, Vp rather than in table
        // order.
        QCOMPARE(run["results"].toObject().keys(), (QStringList{"P", "Tn", "Vp"}));
    }

    void commandLineListsItsInputs() {
        const CliOutput o = cli({"--list", "test-duct"});
        QCOMPARE(o.status, 0);
        for (const InputField& f : duct::inputs)
            QVERIFY2(o.out.contains(QRegularExpression(QStringLiteral("(^|\\n)%1 ").arg(f.stem))),
                     qPrintable(o.out));
        // An input stem the duct does not have must not appear, so only this engine's inputs are
        // listed.
        QVERIFY2(!o.out.contains(QStringLiteral("pik")), qPrintable(o.out));
    }

    // The report's lines are its table's, under a heading with its type name.
    void reportHasItsLines() {
        CalcState s;
        setGasConstants(s);
        runEngine(duct::engine, s, {2000, 0.8, 20}, {});
        // Nine spaces: the report's indent of value lines.
        const QString indent = QStringLiteral("         ");
        const QStringList expected{
            QStringLiteral("*** The performance calculation of test duct ***"),
            QString(),
            QLatin1String(reportline::inputTitle.text),
            indent + QStringLiteral("Altitude: 2000 m  Speed (M): 0.8"),
            indent + QStringLiteral("Air mass flow: 20 kg/s"),
            QString(),
            QLatin1String(reportline::resultTitle.text),
            indent + QStringLiteral("Thrust: %1 N").arg(s.P, 0, 'g', 6),
            QLatin1String(reportline::closing.text),
            QString(),
        };
        QCOMPARE(reportText(s, &duct::engine).split('\n'), expected);
        // Asking by type name gives the same report as asking by engine.
        QCOMPARE(reportText(s, QStringLiteral("test duct")), reportText(s, &duct::engine));
    }

    // Its checks run after its cycle: no thrust at rest is the cause, and
    // speed mends it.
    void findingsFollowItsChecks_data() {
        QTest::addColumn<double>("Mp");
        QTest::addColumn<QString>("cause");
        QTest::newRow("flying") << 0.8 << QString();
        QTest::newRow("at rest") << 0.0 << "engine";
    }
    void findingsFollowItsChecks() {
        QFETCH(double, Mp);
        QFETCH(QString, cause);
        CalcState s;
        setGasConstants(s);
        const Findings findings = runEngine(duct::engine, s, {2000, Mp, 20}, {}).findings;
        // Flying gives no findings. At rest there is at least one, and the first is checked below.
        QCOMPARE(findings.isEmpty(), cause.isEmpty());
        if (cause.isEmpty())
            return;
        QCOMPARE(findings.first().severity, Severity::error);
        QCOMPARE(QLatin1String(findings.first().where), cause);
        QCOMPARE(findings.first().atFault, QVector<StateValue>{&CalcState::P});
        QVERIFY2(findings.first().message().contains(QStringLiteral("Mp")),
                 qPrintable(findings.first().message()));
    }

    // Every point of a study is the Run of its inputs.
    void studyGridRunsIt() {
        StudySpec spec;
        spec.engine = &duct::engine;
        // The base is the rows' defaults (1000, 0.5, 10), and the flags pick converging-diverging,
        // so thrust is doubled. The axis varies input 1, Mp, over four points from 0 to 0.9.
        spec.base = defaultInputs(duct::engine);
        spec.flags = {true, false};
        spec.axes = {StudyAxis{1, 0.0, 0.9, 4}};
        StudyResults study(spec);
        std::atomic<bool> cancel{false};
        std::atomic<int> done{0};
        // With cancel never set, the computation is expected to finish and report true.
        QVERIFY(study.compute(cancel, done));
        QCOMPARE(study.pointCount(), 4);
        QCOMPARE(study.columns().size(), int(std::size(duct::results)));
        // The study's columns follow the results table, so the table index of P is also its
        // column.
        const int thrust = DuctWindow::indexOf("P");
        for (int point = 0; point < 4; ++point)
            QCOMPARE(study.result(point, thrust),
                     duct::thrustAt(1000, study.axisValue(point, 0), 10, spec.flags));
        // The first point is at rest: zero thrust fails the thrust check, while the three flying
        // points are ok.
        QCOMPARE(study.status(0), PointStatus::error); // at rest
        QCOMPARE(study.pointsWith(PointStatus::ok), 3);
    }
};

// The windows need a QApplication, unlike the applet-less main of the element tests.
QTEST_MAIN(TestEngineRecipe)
#include "tst_enginerecipe.moc"
