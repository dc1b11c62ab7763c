#pragma once

#include <QVector>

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
struct EngineTab;

// The widgets of one engine tab; everything is owned by its Qt parent.
struct EngineTabWidgets {
    QWidget* page = nullptr;
    QGroupBox* inputGroup = nullptr;
    QGroupBox* resultGroup = nullptr;
    QLabel* picture = nullptr;
    QCustomPlot* chart = nullptr;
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

// Builds the main window's widget tree from the engine tables and sets its
// texts; holds pointers only.
class Ui_MainWindow {
public:
    static constexpr int tabCount = 5;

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
    EngineTabWidgets tabs[tabCount];
    QMenuBar* menuBar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuHelp = nullptr;
    QMenu* menuAbout = nullptr;
    QStatusBar* statusBar = nullptr;
    QToolBar* toolBar = nullptr;

    void setupUi(QMainWindow* MainWindow);
    void retranslateUi(QMainWindow* MainWindow);

private:
    void setupTab(int index, const EngineTab& engine);
    void setupKeyboard(EngineTabWidgets& w, const EngineTab& engine);
    void retranslateTab(int index, const EngineTab& engine);
};
