/*
 * Adds a Gas model submenu with two exclusive, checkable actions to the bar's Calculation menu and
 * keeps its checks in step with the window's flags. A click copies the window's flags, sets the
 * chosen model and passes them to changeFlags as one named step. flagsChanged then calls
 * showChoice, so the menu also follows changes made elsewhere.
 */
#include "gui/gasmodelchoice.h"

#include "gui/mainwindow.h"
#include "gui/windowtr.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

GasModelChoice::GasModelChoice(MainWindow* window, QMenuBar* bar)
    : QObject(window)
    , window(window) {
    QMenu* calculation = bar->findChild<QMenu*>(QStringLiteral("menuCalculation"));
    // A bar without a Calculation menu gets a new one at its end.
    if (!calculation)
        calculation = bar->addMenu(windowTr("&Calculation"));
    calculation->addSeparator();
    QMenu* menu = calculation->addMenu(windowTr("&Gas model"));
    menu->setObjectName(QStringLiteral("menuGasModel"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    textbook = menu->addAction(windowTr("&Textbook"));
    textbook->setObjectName(QStringLiteral("actionGasModelTextbook"));
    textbook->setStatusTip(windowTr("Constant specific heats of air and of combustion gas"));
    real = menu->addAction(windowTr("&Real gas"));
    real->setObjectName(QStringLiteral("actionGasModelReal"));
    real->setStatusTip(
        windowTr("Properties varying with temperature and the burnt gas's make-up, and the "
                 "settings of the Real gas panel"));
    for (QAction* action : {textbook, real}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(textbook, &QAction::triggered, this, [this] { choose(false); });
    connect(real, &QAction::triggered, this, [this] { choose(true); });
    connect(window, &MainWindow::flagsChanged, this, &GasModelChoice::showChoice);
    // Sets the checks once at the start, since no flagsChanged has come yet.
    showChoice();
}

void GasModelChoice::choose(bool realGas) {
    EngineFlags flags = window->flags();
    flags.gas.model = realGas ? GasModelKind::real : GasModelKind::textbook;
    // Choosing the model already in force adds no step to the history.
    if (flags.gas != window->flags().gas)
        window->changeFlags(flags, windowTr("Gas model"));
}

void GasModelChoice::showChoice() {
    const bool realGas = window->flags().gas.realGas();
    textbook->setChecked(!realGas);
    real->setChecked(realGas);
}
