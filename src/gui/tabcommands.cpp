/*
 * Builds window-level Edit and Calculation menus, a Calculation toolbar and a Help entry, and
 * points them at whichever engine tab the jet_engine tab widget shows. Every tab's history stack
 * joins one undo group, so a single pair of Undo and Redo actions serves all tabs. When the shown
 * tab changes, followTab switches the group's active stack and Run's shortcuts. Reset, Run and
 * Help look up the current tab each time they fire. The tabs vector is held by reference, so it
 * must outlive this object, and its order must match the tab widget's page order.
 */
#include "gui/tabcommands.h"

#include "gui/enginetabcontroller.h"
#include "gui/helpwindow.h"
#include "gui/inputhistory.h"
#include "gui/ui_mainwindow.h"
#include "gui/windowtr.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

TabCommands::TabCommands(QMainWindow* window, const Ui_MainWindow& ui,
                         const std::vector<EngineTabController*>& tabs)
    : QObject(window)
    , window(window)
    , ui(ui)
    , tabs(tabs) {
    // The group is owned by this object. Once every stack is added, the group's actions act on
    // whichever stack is active.
    histories = new QUndoGroup(this);
    for (EngineTabController* tab : tabs)
        histories->addStack(tab->history()->stack());

    // An action made by the group undoes on the active stack and is disabled when that stack has
    // nothing to undo or no stack is active.
    undo = histories->createUndoAction(window, windowTr("&Undo"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setIcon(QIcon(QStringLiteral(":/commands/undo.png")));
    redo = histories->createRedoAction(window, windowTr("&Redo"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    // Both chords mean Redo. Passing them through windowTr lets a translation change them.
    redo->setShortcuts({QKeySequence(windowTr("Ctrl+Y")), QKeySequence(windowTr("Ctrl+Shift+Z"))});
    redo->setIcon(QIcon(QStringLiteral(":/commands/redo.png")));
    reset = new QAction(windowTr("Reset to &defaults"), window);
    reset->setObjectName(QStringLiteral("actionReset_to_defaults"));
    reset->setStatusTip(windowTr("Sets every input of the tab on screen to its default value"));
    // The tab is looked up when the action fires, not at construction, so Reset always hits the
    // tab on screen.
    connect(reset, &QAction::triggered, this, [this] { currentTab()->resetToDefaults(); });

    run = new QAction(QIcon(QStringLiteral(":/commands/run.png")), windowTr("&Run"), window);
    run->setObjectName(QStringLiteral("actionRun"));
    run->setToolTip(windowTr("run calculation"));
    run->setStatusTip(windowTr("Runs the calculation of the tab on screen"));
    // A held key runs once; its repeats would start the Run again once its
    // message boxes are gone.
    run->setAutoRepeat(false);
    // The button's click, so that a Run from here is the button's own.
    connect(run, &QAction::triggered, this, [this] { currentTab()->widgets().run->click(); });

    helpOnTab = new QAction(windowTr("Help on this &tab"), window);
    helpOnTab->setObjectName(QStringLiteral("actionHelp_on_tab"));
    helpOnTab->setShortcut(QKeySequence::HelpContents);
    helpOnTab->setStatusTip(windowTr("Opens the help page of the engine on screen"));
    connect(helpOnTab, &QAction::triggered, this, &TabCommands::openHelpOnTab);
    // Appended at the end of the Help menu that the form already built.
    ui.menuHelp->addAction(helpOnTab);

    edit = new QMenu(windowTr("&Edit"), ui.menuBar);
    edit->setObjectName(QStringLiteral("menuEdit"));
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(reset);
    calculation = new QMenu(windowTr("&Calculation"), ui.menuBar);
    calculation->setObjectName(QStringLiteral("menuCalculation"));
    calculation->addAction(run);
    // Inserting both menus before Help's own menu action leaves Edit, then Calculation, just left
    // of Help.
    ui.menuBar->insertMenu(ui.menuHelp->menuAction(), edit);
    ui.menuBar->insertMenu(ui.menuHelp->menuAction(), calculation);

    calculationBar = new QToolBar(windowTr("Calculation"), window);
    calculationBar->setObjectName(QStringLiteral("calculationBar"));
    calculationBar->addAction(run);
    calculationBar->addAction(undo);
    calculationBar->addAction(redo);
    // The toolbar holds the same action objects as the menus, so enabled state and shortcuts are
    // shared.
    window->addToolBar(Qt::TopToolBarArea, calculationBar);

    connect(ui.jet_engine, &QTabWidget::currentChanged, this, &TabCommands::followTab);
    // Called once by hand so the active stack and Run's shortcuts match the starting tab before
    // any currentChanged signal arrives.
    followTab(ui.jet_engine->currentIndex());
}

EngineTabController* TabCommands::currentTab() const {
    // at() throws std::out_of_range for index -1 (no tab) or an index past the vector; followTab
    // returns quietly in those cases instead.
    return tabs.at(std::size_t(ui.jet_engine->currentIndex()));
}

void TabCommands::followTab(int index) {
    // currentChanged passes -1 when the widget has no tabs. That index, or one beyond the
    // controller list, leaves the actions as they were.
    if (index < 0 || index >= int(tabs.size()))
        return;
    const EngineTabController* tab = tabs[std::size_t(index)];
    histories->setActiveStack(tab->history()->stack());
    const QKeySequence ctrlR(windowTr("Ctrl+R"));
    QList<QKeySequence> keys{QKeySequence(Qt::Key_F5)};
    // F5 always runs. Ctrl+R is added only when this tab's own Run button does not already carry
    // exactly that sequence.
    if (tab->widgets().run->shortcut() != ctrlR)
        keys << ctrlR;
    run->setShortcuts(keys);
}

// Opens at the engine's page; Home and Back lead to the contents.
void TabCommands::openHelpOnTab() {
    // The help window is parented to the main window and opened at the engine's page. The page
    // text is read as Latin-1.
    auto* help = new HelpWindow(window, QLatin1String(currentTab()->engine().helpPage));
    help->show();
}
