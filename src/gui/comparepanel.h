#pragma once

#include "outputs/comparison.h"

#include <QDockWidget>
#include <QHash>

class EngineTabController;
class MainWindow;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableWidget;

// The Compare panel, a dock beside the tabs: the Runs kept as references for
// the engine of the tab on screen, and a table of every result of that tab's
// last Run against each of them (value, change, change in %), the changes
// beyond a threshold highlighted; the inputs that differ from the selected
// reference above it. Kept points are per engine (at most
// KeptPoints::maxPerEngine each); a tab only ever shows its own engine's.
// The selected reference of each engine is drawn on its tab's station chart.
class ComparePanel : public QDockWidget {
    Q_OBJECT

public:
    ComparePanel(MainWindow* window, QTabWidget* tabs);

    // Keeps the last Run of the tab on screen under a new name; false (and
    // the panel says why) before any Run or with the engine's points full.
    bool keepCurrent();
    // The kept points of the engine on screen, by index.
    void renameReference(int index, const QString& name);
    void removeReference(int index);
    // The point's inputs into its tab's fields and its flags to the window,
    // one step of Undo; no Run.
    void putBackReference(int index);
    // Selects a kept point of the engine on screen (-1: none).
    void selectReference(int index);
    int selectedReference() const;

    const KeptPoints& keptPoints() const { return kept; }
    // Replaces every kept point (an opened design's, or none).
    void setKeptPoints(const KeptPoints& points);

    // The table of the engine on screen, as shown.
    ComparisonTable table() const;
    bool exportCsv(const QString& fileName, QString* error) const;
    void copyTable() const;

    // The highlighting threshold, in % of the reference's value.
    double threshold() const;
    void setThreshold(double percent);
    // The panel's last message ("Run the tab before keeping it"); empty when none.
    QString message() const;

signals:
    // The kept points changed (kept, renamed, removed, or replaced).
    void keptPointsChanged();

private:
    EngineTabController* currentTab() const;
    const Engine& currentEngine() const;
    // The units the window shows values in.
    UnitSystem units() const;
    void refresh();
    void fillList();
    void fillTable();
    void showOverlays();
    void say(const QString& text);
    void listItemEdited(QListWidgetItem* item);
    void askCsvFile();

    MainWindow* window;
    QTabWidget* tabs;
    KeptPoints kept;
    QHash<const Engine*, int> selected; // per engine: its selected point, -1 none
    QPushButton* keep;
    QPushButton* rename;
    QPushButton* remove;
    QPushButton* putBack;
    QPushButton* copy;
    QPushButton* exportButton;
    QListWidget* list;
    QDoubleSpinBox* highlight;
    QLabel* inputsLabel;
    QLabel* messageLabel;
    QTableWidget* grid;
    bool filling = false; // the list is being filled, not edited
};
