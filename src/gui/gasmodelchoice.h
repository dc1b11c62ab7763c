#pragma once

#include <QObject>

class MainWindow;
class QAction;
class QMenuBar;

// Calculation > Gas model: the textbook model (constant properties) or the
// real-gas model (properties varying with temperature and the burnt gas's
// make-up). The choice is the window's, one Undo step of the tab on screen,
// and the menu follows every other change of it (an Undo, a design opened).
class GasModelChoice : public QObject {
    Q_OBJECT

public:
    // Adds the submenu at the end of the bar's Calculation menu.
    GasModelChoice(MainWindow* window, QMenuBar* bar);

private:
    void choose(bool realGas);
    void showChoice();

    MainWindow* window;
    QAction* textbook = nullptr;
    QAction* real = nullptr;
};
