#pragma once

#include "cycle/units.h"
#include "gui/tablayout.h"

#include <QVector>

#include <memory>
#include <vector>

class ChartPages;
class QAction;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;
struct Engine;

// The widgets of one engine tab; everything is owned by its Qt parent.
struct EngineTabWidgets {
    const Engine* engine = nullptr;
    const TabLayout* layout = nullptr;
    QWidget* page = nullptr;
    QGroupBox* inputGroup = nullptr;
    QGroupBox* resultGroup = nullptr;
    QLabel* picture = nullptr;
    QCustomPlot* chart = nullptr;
    ChartPages* chartPages = nullptr; // the chart and the T-s diagram as two pages
    QLabel* link = nullptr;
    QPushButton* run = nullptr;
    QPushButton* clear = nullptr;
    QLabel* inletCaption = nullptr;
    QLabel* nozzleCaption = nullptr;
    QRadioButton* inletButtons[2] = {}; // a lone switch leaves the second null
    QRadioButton* nozzleButtons[2] = {};
    QVector<QLabel*> inputCaptions; // in the order of the engine's input table
    QVector<QLineEdit*> inputs;
    QVector<QLabel*> resultCaptions; // null where a result is written to an input
    QVector<QLineEdit*> results;     // in the order of the engine's result table
};

// Builds the main window's widget tree from the engine registry and the tab
// layouts, and sets its texts; holds pointers only.
class Ui_MainWindow {
public:
    Ui_MainWindow();
    ~Ui_MainWindow();

    QAction* actionNew = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionSave_as = nullptr;
    QAction* actionPrint = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionHelp = nullptr;
    QAction* actionAbout = nullptr;
    QWidget* centralWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QScrollArea* scrollArea = nullptr; // holds jet_engine
    QTabWidget* jet_engine = nullptr;
    std::vector<EngineTabWidgets> tabs; // one per engine, in tab order
    QMenuBar* menuBar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuHelp = nullptr;
    QMenu* menuAbout = nullptr;
    QStatusBar* statusBar = nullptr;
    QToolBar* toolBar = nullptr;

    void setupUi(QMainWindow* MainWindow);
    void retranslateUi(QMainWindow* MainWindow);

private:
    std::vector<std::unique_ptr<GeneratedTabLayout>> generatedLayouts;
};

// The widgets of one engine's tab page as its layout places them, without
// texts (retranslateTab sets them).
EngineTabWidgets buildEngineTab(const Engine& engine, const TabLayout& layout);
void retranslateTab(EngineTabWidgets& w);
// The captions of the inputs and results with their units in the system.
void showTabCaptions(const EngineTabWidgets& w, UnitSystem units);
// The "Support project" link to the build's address; hidden when it has none.
void showSupportLink(QLabel* link, const QString& url);
// Caption markup to rich text: "_" opens a subscript and the text after ", "
// is the unit, in italics.
QString richCaption(const QString& caption);
