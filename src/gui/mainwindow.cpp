#include "gui/mainwindow.h"

#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "gui/comparecommands.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/gasmodelchoice.h"
#include "gui/gaspanel.h"
#include "gui/helpwindow.h"
#include "gui/inputcheck.h"
#include "gui/inputhistory.h"
#include "gui/numbervalidator.h"
#include "gui/offdesignaction.h"
#include "gui/reportcommands.h"
#include "gui/reportfilecommands.h"
#include "gui/solvewindow.h"
#include "gui/studywindow.h"
#include "gui/tabcommands.h"
#include "gui/ui_mainwindow.h"
#include "gui/unitchoice.h"
#include "gui/windowprinter.h"
#include "gui/windowtr.h"
#include "models/enthalpy.h"
#include "models/gdf.h"
#include "models/inlet.h"
#include "models/isa.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui_MainWindow>()) {
    ui->setupUi(this);

    setGasConstants(state);
    units = new UnitChoice(this);

    installValidators();
    createCalculators();
    createControllers();
    reportFile =
        new ReportFileCommands(this, fileName, [this] { return tabReport(*currentTab()); });
    connectMenuActions();
    new TabCommands(this, *ui, controllers);
    addToolsMenu();
    designCommands = new DesignCommands(this, ui->jet_engine, ui->menuFile, ui->actionExit);
    reportCommands = new ReportCommands(this, ui->menuFile, ui->actionExit,
                                        [this] { return designCommands->name(); });
    new CompareCommands(this, ui->jet_engine);
    new GasModelChoice(this, ui->menuBar);
    addDockWidget(Qt::RightDockWidgetArea, new GasPanel(this, ui->jet_engine));
    units->addMenu(ui->menuBar);
    connect(units, &UnitChoice::changed, check,
            [this](UnitSystem, UnitSystem to) { check->setUnits(to); });
    for (EngineTabController* tab : controllers)
        tab->followUnits(units);
    fitToScreen();
}

MainWindow::~MainWindow() = default;

// The designed size where the screen has room for it and its frame, else the
// room there is; the tab pages scroll and the status bar stays in sight.
// Before the window is shown its frame is unknown: a title bar and borders
// of usual desktops fit in the allowance.
void MainWindow::fitToScreen() {
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    QSize frame = frameGeometry().size() - size();
    if (frame == QSize(0, 0))
        frame = QSize(16, 48);
    resize(size().boundedTo(shownOn->availableGeometry().size() - frame));
}

// Non-negative numbers with up to five decimals; larger values such as 1400
// stay typeable, as the notation is scientific. The decimal point is "."
// everywhere, as the default texts and the conversion assume.
void MainWindow::installValidators() {
    for (const EngineTabWidgets& tab : ui->tabs) {
        for (std::size_t i = 0; i < tab.engine->inputs.size(); ++i) {
            if (tab.engine->inputs[i].validated)
                tab.inputs[int(i)]->setValidator(new NumberValidator(0.0, 100.0, 5, this));
        }
    }
}

void MainWindow::createCalculators() {
    isa = new Isa(this);
    inlet = new Inlet(this);
    enthalpy = new Enthalpy(this);
    gdFunction = new GDFunction(this);
    check = new inputCheck(this);

    connect(this, &MainWindow::send, isa, &Isa::isaCalc);
    connect(isa, &Isa::sendIsa, this, &MainWindow::getIsa);
    connect(this, &MainWindow::sendMS, inlet, &Inlet::inletCalc);
    connect(inlet, &Inlet::sendInlet, this, &MainWindow::getInlet);
    connect(this, &MainWindow::sendT, enthalpy, &Enthalpy::enthalpyCalc);
    connect(enthalpy, &Enthalpy::sendEnthalpy, this, &MainWindow::getEnthalpy);
    connect(this, &MainWindow::sendT, enthalpy, &Enthalpy::enthalpynCalc);
    connect(enthalpy, &Enthalpy::sendnEnthalpy, this, &MainWindow::getnEnthalpy);
    connect(this, &MainWindow::sendlambda, gdFunction, &GDFunction::piCalc);
    connect(gdFunction, &GDFunction::sendpi, this, &MainWindow::getpi);
    connect(this, &MainWindow::sendlambda, gdFunction, &GDFunction::tauCalc);
    connect(gdFunction, &GDFunction::sendtau, this, &MainWindow::gettau);
    connect(this, &MainWindow::sendlambda, gdFunction, &GDFunction::qCalc);
    connect(gdFunction, &GDFunction::sendq, this, &MainWindow::getq);
    connect(this, &MainWindow::sendList, check, &inputCheck::setInput);
    connect(check, &inputCheck::sendList, this, &MainWindow::getList);
}

void MainWindow::getIsa(double Th, double ph, double a) {
    state.Tn = Th;
    state.pn = ph;
    state.an = a;
}

void MainWindow::getInlet(double sigmavh0) {
    state.sigmavh = sigmavh0;
}

void MainWindow::getEnthalpy(double cpT0) {
    state.hAir = cpT0;
}

void MainWindow::getnEnthalpy(double cpnT0) {
    state.hGas = cpnT0;
}

void MainWindow::getpi(double pi0) {
    state.gdPi = pi0;
}

void MainWindow::gettau(double tau0) {
    state.gdTau = tau0;
}

void MainWindow::getq(double q0) {
    state.gdQ = q0;
}

void MainWindow::getList(QList<double> values) {
    inputValues = values;
}

// Each request goes to its calculator; the reply lands in the state by the
// receiving slot (a direct connection) before the signal returns.
PropertyRequests::Atmosphere MainWindow::atmosphere(double H) {
    emit send(H);
    return {state.Tn, state.pn, state.an};
}

double MainWindow::inletRecovery(double Mp, bool subsonic) {
    emit sendMS(Mp, subsonic);
    return state.sigmavh;
}

PropertyRequests::Enthalpies MainWindow::enthalpies(double T) {
    emit sendT(T);
    return {state.hAir, state.hGas};
}

PropertyRequests::GasDynamics MainWindow::gasDynamics(double lambda, double k) {
    emit sendlambda(lambda, k);
    return {state.gdPi, state.gdTau, state.gdQ};
}

void MainWindow::createControllers() {
    for (const EngineTabWidgets& tab : ui->tabs) {
        auto* controller = new EngineTabController(
            tab,
            [this](const Engine& engine, const QStringList& texts) {
                return calculate(engine, texts);
            },
            this);
        connect(controller, &EngineTabController::subsonicInletChosen, this,
                &MainWindow::setSubsonicInlet);
        connect(controller, &EngineTabController::convergingNozzleChosen, this,
                &MainWindow::setConvergingNozzle);
        controllers.push_back(controller);
    }
}

EngineTabController* MainWindow::currentTab() const {
    return controllers.at(std::size_t(ui->jet_engine->currentIndex()));
}

TabRun MainWindow::calculate(const Engine& engine, const QStringList& texts) {
    engineType = QLatin1String(engine.engineType);
    inputTexts.clear();
    inputValues.clear();
    inputTexts << engineType << texts;
    emit sendList(QList<QString>(inputTexts));
    // The real-gas settings out of range are warned of as the inputs are;
    // the Run goes on with them as set.
    const QStringList gasMessages = gasRangeMessages(engine, gas, units->units());
    for (const QString& message : gasMessages)
        check->showMessage(message);
    TabRun run;
    run.outcome = runEngine(engine, state, inputValues, flags(), *this);
    if (units->units() != UnitSystem::si) // the messages as the input check gave them
        run.outcome.messages = rangeMessages(engine, inputValues, units->units()) + gasMessages;
    run.state = state;
    run.texts = texts;
    run.inputs = inputValues;
    run.units = units->units();
    run.flags = flags();
    inputTexts.clear();
    inputValues.clear();
    return run;
}

void MainWindow::setSubsonicInlet(bool subsonic) {
    setFlags({subsonic, convergingNozzle, gas});
}

void MainWindow::setConvergingNozzle(bool converging) {
    setFlags({subsonicInlet, converging, gas});
}

void MainWindow::setFlags(EngineFlags newFlags) {
    subsonicInlet = newFlags.subsonicInlet;
    convergingNozzle = newFlags.convergingNozzle;
    gas = newFlags.gas;
    showSwitches();
    emit flagsChanged();
}

void MainWindow::changeFlags(EngineFlags newFlags, const QString& step) {
    InputHistory* history = currentTab()->history();
    history->beginStep(step);
    history->changeFlags(flags(), newFlags, [this](EngineFlags f) { setFlags(f); });
    history->endStep();
}

// The flags are one pair for the whole window: every tab whose calculation
// reads a flag shows its current value.
void MainWindow::showSwitches() {
    for (EngineTabController* tab : controllers)
        tab->showFlags(flags());
}

// The window's own menu commands; the File commands of the report file go to it.
void MainWindow::connectMenuActions() {
    connect(ui->actionNew, &QAction::triggered, reportFile, &ReportFileCommands::newFile);
    connect(ui->actionOpen, &QAction::triggered, reportFile, &ReportFileCommands::open);
    connect(ui->actionSave, &QAction::triggered, reportFile, &ReportFileCommands::save);
    connect(ui->actionSave_as, &QAction::triggered, reportFile, &ReportFileCommands::saveAs);
    connect(ui->actionPrint, &QAction::triggered, this, [this] { printWindow(this); });
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(ui->actionHelp, &QAction::triggered, this, &MainWindow::openHelp);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::exitProgram() {
    if (designCommands->mayClose())
        QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (designCommands->mayClose())
        event->accept();
    else
        event->ignore();
}

// Every Help opens another window on the pages; each lives until the main window goes.
void MainWindow::openHelp() {
    auto* help = new HelpWindow(this);
    help->show();
}

void MainWindow::showAbout() {
    QMessageBox::about(this, tr("Pyrmox"),
                       tr("Version %1").arg(QStringLiteral(PYRMOX_VERSION)) + QLatin1Char('\n') +
                           tr("Developed by Korvane") + QLatin1Char('\n'));
}

// Tools sits between File and Help; every other menu keeps its place.
void MainWindow::addToolsMenu() {
    auto* tools = new QMenu(tr("&Tools"), ui->menuBar);
    tools->setObjectName(QStringLiteral("menuTools"));
    QAction* study = tools->addAction(tr("Parametric study..."));
    study->setObjectName(QStringLiteral("actionParametric_study"));
    ui->menuBar->insertMenu(ui->menuHelp->menuAction(), tools);
    connect(study, &QAction::triggered, this, &MainWindow::openStudy);
    QAction* solve = tools->addAction(tr("Solve..."));
    solve->setObjectName(QStringLiteral("actionSolve"));
    connect(solve, &QAction::triggered, this, &MainWindow::openSolve);
    addOffDesignAction(this, tools);
}

// A study of the tab on screen, its base point the tab's inputs as typed and
// the window's flags. Each study is a window of its own, gone when closed.
void MainWindow::openStudy() {
    const EngineTabController* tab = currentTab();
    const Engine* engine = &tab->engine();
    auto* study = new StudyWindow(*engine, tab->inputValues(), flags(), this);
    study->setAttribute(Qt::WA_DeleteOnClose);
    study->setUnits(units->units());
    connect(units, &UnitChoice::changed, study,
            [study](UnitSystem, UnitSystem to) { study->setUnits(to); });
    connect(study, &StudyWindow::putBack, this,
            [this, engine](const QList<double>& inputs, EngineFlags pointFlags) {
                putBackPoint(*engine, inputs, pointFlags);
            });
    connect(study, &StudyWindow::takeInputsRequested, this, [this, engine, study] {
        study->setBase(controllers.at(std::size_t(engineIndex(*engine)))->inputValues(), flags());
    });
    study->show();
}

// Goal seek or optimum of the tab on screen, from its inputs as typed and the
// window's flags; its answer is applied as a study's point is put back.
void MainWindow::openSolve() {
    const EngineTabController* tab = currentTab();
    const Engine* engine = &tab->engine();
    auto* window = new SolveWindow(*engine, tab->inputValues(), flags(), this, units->units());
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &SolveWindow::applied, this,
            [this, engine](const QList<double>& inputs, EngineFlags pointFlags) {
                putBackPoint(*engine, inputs, pointFlags);
            });
    // Apply checks the tab against the search's start.
    window->readTabWith([this, engine] {
        return SolveWindow::TabPoint{
            controllers.at(std::size_t(engineIndex(*engine)))->inputValues(), flags()};
    });
    window->show();
}

// The point's inputs become the tab's texts and its flags the window's, one
// step that Undo takes back whole; the state, results and chart change only
// when the user presses Run.
void MainWindow::putBackPoint(const Engine& engine, const QList<double>& inputs,
                              EngineFlags pointFlags) {
    const int tab = engineIndex(engine);
    if (tab < 0 || tab >= int(controllers.size()))
        return;
    EngineTabController* controller = controllers[std::size_t(tab)];
    InputHistory* history = controller->history();
    history->beginStep(windowTr("Study point"));
    controller->putBack(inputs);
    EngineFlags newFlags = flags();
    if (engine.readsSubsonicInlet)
        newFlags.subsonicInlet = pointFlags.subsonicInlet;
    if (engine.readsConvergingNozzle)
        newFlags.convergingNozzle = pointFlags.convergingNozzle;
    newFlags.gas = pointFlags.gas; // every engine reads the gas model
    history->changeFlags(flags(), newFlags, [this](EngineFlags f) { setFlags(f); });
    history->endStep();
    ui->jet_engine->setCurrentIndex(tab);
    raise();
    activateWindow();
}
