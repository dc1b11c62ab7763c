#pragma once

#include "cycle/units.h"

#include <QDockWidget>
#include <QString>

#include <vector>

class MainWindow;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
struct GasInput;

// The real-gas model's settings and what it adds to a Run, beside the tabs
// while that model is chosen: the fuel, one field per numeric setting (in the
// units shown; bleed and off-take only for engines with a compressor) and the
// fuel-air ratios of the tab's last Run, read-only. An edit is one Undo step
// of the tab on screen.
class GasPanel : public QDockWidget {
    Q_OBJECT

public:
    GasPanel(MainWindow* window, QTabWidget* tabs);

private:
    struct Field {
        const GasInput* input;
        QLabel* caption;
        QLineEdit* edit;
        QString shown;        // the text last written or committed
        bool current = false; // `shown` is in the units shown
    };
    struct Result {
        QLabel* caption;
        QLineEdit* value;
    };

    UnitSystem units() const;
    void makeRoom();
    // The window's settings into the fuel box and the fields, the captions in
    // the units shown, the fields the engine on screen takes enabled.
    void showSettings();
    void showResults();
    void chooseFuel(int index);
    void fieldEdited(Field& field);
    bool readsAs(const Field& field, double si) const;

    MainWindow* window;
    QComboBox* fuelBox = nullptr;
    std::vector<Field> fields;
    std::vector<Result> results; // g_T and g_T,ab; the latter only with an afterburner
};
