#pragma once

#include <QObject>

class ComparePanel;
class MainWindow;
class QAction;
class QTabWidget;

// The window's commands for comparing and weighing designs: the Compare panel
// (a dock, hidden until View > Compare or its button on the Calculation
// toolbar shows it), Edit > Copy results, and Tools > Sensitivity... of the
// tab on screen. Made after the Edit, Tools and View menus and the toolbar.
class CompareCommands : public QObject {
    Q_OBJECT

public:
    CompareCommands(MainWindow* window, QTabWidget* tabs);

    ComparePanel* panel() const { return comparePanel; }
    QAction* compareAction() const { return compare; }
    QAction* copyResultsAction() const { return copyResults; }
    QAction* sensitivityAction() const { return sensitivity; }

    // Puts the tab's inputs and results on the clipboard.
    void copyResultsOfTab() const;
    // Opens the sensitivity window of the tab on screen: its inputs as typed
    // and the window's flags.
    void openSensitivity() const;

private:
    void keepPanelOnScreen();

    MainWindow* window;
    QTabWidget* tabs;
    ComparePanel* comparePanel;
    QAction* compare;
    QAction* copyResults;
    QAction* sensitivity;
};
