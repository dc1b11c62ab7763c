#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

class DesignCommands;
class EngineTabController;
class ReportCommands;
struct TabRun;
class Enthalpy;
class GDFunction;
class Inlet;
class Isa;
class ReportFileCommands;
class UnitChoice;
class Ui_MainWindow;
class inputCheck;

// The main window and the calculation context: it keeps the calculation
// state, asks the calculators for properties through its request signals and
// stores their replies in its receiving slots. Each engine tab has a
// controller of its own, which its buttons and switches are connected to.
class MainWindow : public QMainWindow, private PropertyRequests {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The context of the last Run; read by the report, the tests and the bench.
    CalcState state;
    bool subsonicInlet = true;    // inlet model: subsonic, else supersonic
    bool convergingNozzle = true; // nozzle: converging, else converging-diverging
    GasSettings gas;              // the gas model and the real-gas settings
    QString engineType;           // engine of the last Run, empty before the first
    QList<QString> inputTexts;    // sent for validation, engine type first
    QList<double> inputValues;    // validated numbers, in the same order
    QString fileName;             // current report file

    Isa* isa = nullptr;
    Inlet* inlet = nullptr;
    Enthalpy* enthalpy = nullptr;
    GDFunction* gdFunction = nullptr;
    inputCheck* check = nullptr;

    EngineFlags flags() const { return {subsonicInlet, convergingNozzle, gas}; }
    // The controller of each engine tab, in tab order.
    const std::vector<EngineTabController*>& tabControllers() const { return controllers; }
    EngineTabController* currentTab() const;
    // Every flag at once, shown on every tab's switches and the gas model's
    // menu and panel.
    void setFlags(EngineFlags newFlags);
    // The flags go to `newFlags` as one step of the current tab's Undo,
    // named `step`.
    void changeFlags(EngineFlags newFlags, const QString& step);
    // The design commands of the File menu: the design on screen, its file,
    // recent designs.
    DesignCommands* designs() const { return designCommands; }
    // The units every part of the window shows values in (View > Units).
    UnitChoice* unitChoice() const { return units; }

signals:
    void send(double H);
    void sendMS(double Mp, bool subsonic);
    void sendT(double T);
    void sendlambda(double lambda, double k);
    void sendList(QList<QString> inputList);
    // A switch or a put-back changed the option flags.
    void flagsChanged();

public slots:
    void getIsa(double Th, double ph, double a);
    void getInlet(double sigmavh0);
    void getEnthalpy(double cpT0);
    void getnEnthalpy(double cpnT0);
    void getpi(double pi0);
    void gettau(double tau0);
    void getq(double q0);
    void getList(QList<double> values);

private slots:
    // File, Help and About
    void exitProgram();
    void openHelp();
    void showAbout();

    // Tools
    void openStudy();
    void openSolve();

protected:
    // Asks about a design's unsaved edits first.
    void closeEvent(QCloseEvent* event) override;

private:
    // Property requests of the engine cycles, answered through the signals.
    Atmosphere atmosphere(double H) override;
    double inletRecovery(double Mp, bool subsonic) override;
    Enthalpies enthalpies(double T) override;
    GasDynamics gasDynamics(double lambda, double k) override;

    // The first size: within the screen's available room, frame included.
    void fitToScreen();
    void installValidators();
    void createCalculators();
    void createControllers();
    void connectMenuActions();
    // The frame of every Run: validation exchange, the engine's Run with the
    // window's calculators, empty exchange lists.
    TabRun calculate(const Engine& engine, const QStringList& texts);
    void setSubsonicInlet(bool subsonic);
    void setConvergingNozzle(bool converging);
    void showSwitches();
    void addToolsMenu();
    void putBackPoint(const Engine& engine, const QList<double>& inputs, EngineFlags pointFlags);

    std::unique_ptr<Ui_MainWindow> ui;
    std::vector<EngineTabController*> controllers;
    ReportFileCommands* reportFile = nullptr;
    DesignCommands* designCommands = nullptr;
    UnitChoice* units = nullptr;
    ReportCommands* reportCommands = nullptr;
};
