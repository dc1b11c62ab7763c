#include "mainwindow.h"

#include "calculation.h"
#include "engines.h"
#include "enthalpy.h"
#include "gdf.h"
#include "helpwindow.h"
#include "inlet.h"
#include "inputcheck.h"
#include "inputranges.h"
#include "isa.h"
#include "report.h"
#include "resultfield.h"
#include "stationchart.h"
#include "studywindow.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>

#include <algorithm>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui_MainWindow>()) {
    ui->setupUi(this);

    setGasConstants(state);

    installValidators();
    createCalculators();
    addToolsMenu();
}

MainWindow::~MainWindow() = default;

// Non-negative numbers with up to five decimals; larger values such as 1400
// stay typeable, as the notation is scientific. The C locale keeps "." the
// decimal point everywhere, as the default texts and the conversion assume.
void MainWindow::installValidators() {
    for (int t = 0; t < Ui_MainWindow::tabCount; ++t) {
        const EngineTab& engine = *engineTabs[t];
        for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
            if (!engine.inputs[i].validated)
                continue;
            auto* validator = new QDoubleValidator(0.0, 100.0, 5, this);
            validator->setLocale(QLocale::c());
            ui->tabs[t].inputs[int(i)]->setValidator(validator);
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

void MainWindow::atmosphere(double H) {
    emit send(H);
}

void MainWindow::inletRecovery(double Mp, bool subsonic) {
    emit sendMS(Mp, subsonic);
}

void MainWindow::enthalpies(double T) {
    emit sendT(T);
}

void MainWindow::gasDynamics(double lambda, double k) {
    emit sendlambda(lambda, k);
}

// The frame of every Run: validation exchange, inputs into the state, the
// engine's cycle, result fields, station chart, empty exchange lists.
void MainWindow::run(int tab) {
    const EngineTab& engine = *engineTabs[tab];
    const EngineTabWidgets& w = ui->tabs[tab];

    engineType = QLatin1String(engine.engineType);
    inputTexts.clear();
    inputValues.clear();
    inputTexts << engineType;
    for (const QLineEdit* field : w.inputs)
        inputTexts << field->text();
    emit sendList(QList<QString>(inputTexts));
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        state.*(engine.inputs[i].value) = inputValues.value(int(i));

    if (engine.cycle)
        engine.cycle(state, *this, subsonicInlet, convergingNozzle);

    for (std::size_t i = 0; i < engine.results.size(); ++i) {
        const ResultField& f = engine.results[i];
        showResult(w.results[int(i)], state.*(f.value), f.format, f.precision, f.maxLength);
    }

    QVector<QString> labels;
    QVector<double> pressures, temperatures;
    for (const Station& station : engine.stations) {
        labels << tr(station.label);
        pressures << state.*(station.pressure);
        temperatures << state.*(station.temperature);
    }
    drawStationChart(w.chart, tr(engine.pressureName), tr(engine.temperatureName), labels,
                     pressures, temperatures);

    inputTexts.clear();
    inputValues.clear();
}

void MainWindow::on_QPushButton_run_clicked() {
    run(0);
}

void MainWindow::on_QPushButton_run_tjab_clicked() {
    run(1);
}

void MainWindow::on_QPushButton_run_tf_clicked() {
    run(2);
}

void MainWindow::on_QPushButton_run_tfab_clicked() {
    run(3);
}

void MainWindow::on_QPushButton_run_tp_clicked() {
    run(4);
}

void MainWindow::clearInputs(int tab) {
    for (QLineEdit* field : ui->tabs[tab].inputs)
        field->setText(QStringLiteral("0.0"));
}

void MainWindow::on_QPushButton_clear_clicked() {
    clearInputs(0);
}

void MainWindow::on_QPushButton_clear_tjab_clicked() {
    clearInputs(1);
}

void MainWindow::on_QPushButton_clear_tf_clicked() {
    clearInputs(2);
}

void MainWindow::on_QPushButton_clear_tf_3_clicked() {
    clearInputs(3);
}

void MainWindow::on_QPushButton_clear_tp_clicked() {
    clearInputs(4);
}

void MainWindow::setSubsonicInlet(bool subsonic) {
    subsonicInlet = subsonic;
    showSwitches();
}

void MainWindow::setConvergingNozzle(bool converging) {
    convergingNozzle = converging;
    showSwitches();
}

namespace {

// The flag value that a switch stands for, from its name's choice.
bool switchValue(const QRadioButton* button) {
    const QString choice = button->objectName().section(QLatin1Char('_'), 1, 1);
    return choice == QLatin1String("subsonic") || choice == QLatin1String("con");
}

// A row of switches shows the flag's value. A lone button is a toggle to the
// user, so it is set either way; a pair keeps one button checked.
void showFlag(QRadioButton* const (&buttons)[2], bool flag) {
    for (QRadioButton* button : buttons)
        if (button && (switchValue(button) == flag || !buttons[1]))
            button->setChecked(switchValue(button) == flag);
}

// A lone switch of a flag that its tab does not read stays checked.
void keepChecked(QRadioButton* const (&buttons)[2]) {
    if (buttons[0] && !buttons[1])
        buttons[0]->setChecked(true);
}

} // namespace

// The flags are one pair for the whole window: every tab whose calculation
// reads a flag shows its current value.
void MainWindow::showSwitches() {
    for (int t = 0; t < Ui_MainWindow::tabCount; ++t) {
        const EngineTabWidgets& w = ui->tabs[t];
        if (engineTabs[t]->readsSubsonicInlet)
            showFlag(w.inletButtons, subsonicInlet);
        else
            keepChecked(w.inletButtons);
        if (engineTabs[t]->readsConvergingNozzle)
            showFlag(w.nozzleButtons, convergingNozzle);
        else
            keepChecked(w.nozzleButtons);
    }
}

void MainWindow::on_radioButton_subsonic_clicked() {
    setSubsonicInlet(true);
}

void MainWindow::on_radioButton_supersonic_clicked() {
    setSubsonicInlet(false);
}

void MainWindow::on_radioButton_con_clicked() {
    setConvergingNozzle(true);
}

void MainWindow::on_radioButton_condiv_clicked() {
    setConvergingNozzle(false);
}

void MainWindow::on_radioButton_subsonic_tjab_clicked() {
    setSubsonicInlet(true);
}

void MainWindow::on_radioButton_supersonic_tjab_clicked() {
    setSubsonicInlet(false);
}

void MainWindow::on_radioButton_condiv_tjab_clicked() {
    setConvergingNozzle(false);
}

void MainWindow::on_radioButton_subsonic_tf_clicked() {
    setSubsonicInlet(true);
}

void MainWindow::on_radioButton_supersonic_tf_clicked() {
    setSubsonicInlet(false);
}

void MainWindow::on_radioButton_con_tf_clicked() {
    setConvergingNozzle(true);
}

void MainWindow::on_radioButton_condiv_tf_clicked() {
    setConvergingNozzle(false);
}

void MainWindow::on_radioButton_subsonic_tfab_clicked() {
    setSubsonicInlet(true);
}

void MainWindow::on_radioButton_supersonic_tfab_clicked() {
    setSubsonicInlet(false);
}

void MainWindow::on_radioButton_condiv_tfab_clicked() {
    setConvergingNozzle(false);
}

void MainWindow::on_radioButton_subsonic_tp_clicked() {
    setSubsonicInlet(true);
}

void MainWindow::on_radioButton_con_tp_clicked() {
    setConvergingNozzle(true);
}

void MainWindow::on_actionExit_triggered() {
    QApplication::quit();
}

// File commands and printing. New, Open and Save as choose the report file;
// Save and Save as write the report of the last Run into it. A cancelled
// dialog keeps the file chosen before.

QString MainWindow::askReportFile(const QString& caption) {
    return QFileDialog::getSaveFileName(this, caption, QStringLiteral(".pmx"),
                                        tr("Pyrmox (*.pmx)"));
}

// Through a save file, so that a failed write leaves the earlier content whole.
// Unbuffered, and written until all is out: a buffered write cut short (a full
// disk) can pass unnoticed to the commit, which would then put a cut file in
// place; a second write after a short one fails and tells the reason.
bool MainWindow::writeReport(const QString& name, const QByteArray& content) {
    QSaveFile file(name);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0, n = 0; written && done < content.size(); done += n) {
        n = file.write(content.constData() + done, content.size() - done);
        written = n > 0;
    }
    if (written && file.commit())
        return true;
    const QString reason = file.errorString();
    file.cancelWriting();
    warn(tr("Cannot write the file %1:\n%2").arg(QDir::toNativeSeparators(name), reason));
    return false;
}

void MainWindow::warn(const QString& text) {
    QMessageBox::warning(this, tr("Warning"), text);
}

void MainWindow::on_actionNew_triggered() {
    const QString name = askReportFile(QStringLiteral("Create new file"));
    if (name.isEmpty())
        return;
    fileName = name;
    writeReport(fileName, QByteArray());
}

void MainWindow::on_actionOpen_triggered() {
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Open file"),
                                                      QStringLiteral(".pmx"), tr("Pyrmox (*.pmx)"));
    if (!name.isEmpty())
        fileName = name;
}

void MainWindow::on_actionSave_triggered() {
    if (fileName.isEmpty()) {
        on_actionSave_as_triggered();
        return;
    }
    writeReport(fileName, reportText(state, engineType).toUtf8());
}

void MainWindow::on_actionSave_as_triggered() {
    const QString name = askReportFile(QStringLiteral("Save file"));
    if (name.isEmpty())
        return;
    fileName = name;
    writeReport(fileName, reportText(state, engineType).toUtf8());
}

namespace {

// Where a print job goes: the output file, or else the printer.
QString printTarget(const QPrinter& printer) {
    return printer.outputFileName().isEmpty() ? printer.printerName()
                                              : QDir::toNativeSeparators(printer.outputFileName());
}

} // namespace

// A picture of the window as it stands, scaled to fit one page with its aspect
// ratio kept, from the top-left corner of the printable area. An empty printer
// name preselects output to a PDF file.
void MainWindow::on_actionPrint_triggered() {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPrinterName(QString());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        warn(tr("Printing could not begin on %1.").arg(printTarget(printer)));
        return;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale =
        std::min(double(page.width()) / double(width()), double(page.height()) / double(height()));
    painter.scale(scale, scale);
    render(&painter, QPoint(0, 0), QRegion(), DrawWindowBackground | DrawChildren);
    if (!painter.end())
        warn(tr("Printing could not be completed on %1.").arg(printTarget(printer)));
}

// Every Help opens another window on the pages; each lives until the main window goes.
void MainWindow::on_actionHelp_triggered() {
    auto* help = new HelpWindow(this);
    help->show();
}

void MainWindow::on_actionAbout_triggered() {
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
}

// A study of the tab on screen, its base point the tab's inputs as typed and
// the window's flags. Each study is a window of its own, gone when closed.
void MainWindow::openStudy() {
    const int tab = ui->jet_engine->currentIndex();
    const EngineTab* engine = engineTabs[tab];
    QList<double> base;
    for (const QLineEdit* field : ui->tabs[tab].inputs)
        base << inputNumber(field->text());
    auto* study = new StudyWindow(*engine, base, {subsonicInlet, convergingNozzle}, this);
    study->setAttribute(Qt::WA_DeleteOnClose);
    connect(study, &StudyWindow::putBack, this,
            [this, engine](const QList<double>& inputs, bool subsonic, bool converging) {
                putBackPoint(*engine, inputs, subsonic, converging);
            });
    study->show();
}

// The point's inputs become the tab's texts and its flags the window's; the
// state, results and chart change only when the user presses Run.
void MainWindow::putBackPoint(const EngineTab& engine, const QList<double>& inputs, bool subsonic,
                              bool converging) {
    const int tab = int(std::find(std::begin(engineTabs), std::end(engineTabs), &engine) -
                        std::begin(engineTabs));
    if (tab >= Ui_MainWindow::tabCount)
        return;
    const QVector<QLineEdit*>& fields = ui->tabs[tab].inputs;
    for (int i = 0; i < fields.size() && i < inputs.size(); ++i)
        fields[i]->setText(studyInputText(inputs[i]));
    if (engine.readsSubsonicInlet && subsonic != subsonicInlet)
        setSubsonicInlet(subsonic);
    if (engine.readsConvergingNozzle && converging != convergingNozzle)
        setConvergingNozzle(converging);
    ui->jet_engine->setCurrentIndex(tab);
    raise();
    activateWindow();
}
