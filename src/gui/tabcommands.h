#pragma once

#include <QObject>

#include <vector>

class EngineTabController;
class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QUndoGroup;
class Ui_MainWindow;

// The commands that act on the tab on screen, beside its buttons: Edit
// (Undo, Redo and Reset to defaults of its inputs), Calculation (Run, on F5
// and Ctrl+R on every tab) with a toolbar of its own, reachable however small
// the screen, and Help on the tab's engine (F1).
class TabCommands : public QObject {
    Q_OBJECT

public:
    // Adds the menus before Help and the toolbar after the window's own.
    TabCommands(QMainWindow* window, const Ui_MainWindow& ui,
                const std::vector<EngineTabController*>& tabs);

    QAction* undoAction() const { return undo; }
    QAction* redoAction() const { return redo; }
    QAction* runAction() const { return run; }

private:
    // Undo and Redo follow the tab's history; Ctrl+R is Run's where the tab's
    // Run button has no Ctrl+R of its own (two would cancel each other out).
    void followTab(int index);
    EngineTabController* currentTab() const;
    void openHelpOnTab();

    QMainWindow* window;
    const Ui_MainWindow& ui;
    const std::vector<EngineTabController*>& tabs;
    QUndoGroup* histories = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* reset = nullptr;
    QAction* run = nullptr;
    QAction* helpOnTab = nullptr;
    QMenu* edit = nullptr;
    QMenu* calculation = nullptr;
    QToolBar* calculationBar = nullptr;
};
