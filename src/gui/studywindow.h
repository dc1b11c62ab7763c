#pragma once

#include "cycle/units.h"

#include "cycle/engine.h"
#include "outputs/study.h"

#include <QList>
#include <QWidget>

#include <memory>

class AxisEditor;
class BackgroundText;
class CarpetPlot;
class QComboBox;
class QCustomPlot;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTextBrowser;
class QTimer;
class StudyRunner;
class StudyTableModel;
class StudyTsOverlay;

// The parametric study of one engine around a base point: one or two varied
// inputs, a plot of any result against a varied input or another result (a
// carpet with two inputs), the table of every point, and exports. The grid is
// computed by the widget-free study in a worker thread; the main window is
// changed only when the user puts a point back.
class StudyWindow : public QWidget {
    Q_OBJECT

public:
    StudyWindow(const Engine& engine, const QList<double>& base, EngineFlags flags,
                QWidget* parent = nullptr);
    ~StudyWindow() override;

    // The varied inputs; axis 1 is the second, which setSecondAxis() turns on or off.
    void setAxis(int axis, int input, double from, double to, int steps);
    void setSecondAxis(bool on);
    // The plot's quantities: the varied inputs first, then every result column.
    void setPlotQuantities(int x, int y);

    // The units every value, range and name reads in (the study itself and
    // the base point are in SI); what is shown is converted, no new study.
    void setUnits(UnitSystem units);
    UnitSystem units() const { return shownUnits; }

    // A new base point (the tab's inputs and the window's flags), computed at once.
    void setBase(const QList<double>& base, EngineFlags flags);

    // Starts the study of the inputs shown; a study still running is cancelled.
    void compute();
    void cancel();
    bool isComputing() const;
    const StudyResults* results() const { return shown.get(); }

    void selectPoint(int point); // -1: none
    int selectedPoint() const { return selected; }

    // Through a save file; a failure is shown in a message box and returns false.
    bool exportCsv(const QString& fileName);
    // Puts the table on the clipboard, tab-separated; a large one is written
    // in the background, and copied() tells when it is there.
    void copyTable();
    bool isCopying() const;
    // PNG at `dpi` dots per inch, SVG or PDF, by the file's suffix.
    bool savePlot(const QString& fileName, int dpi = 150);

    const Engine& engine() const { return studied; }
    QCustomPlot* plotWidget() const;
    // The temperature-entropy diagrams of the points chosen.
    StudyTsOverlay* tsOverlay() const { return overlay; }
    // Adds the selected point to them; false when it cannot be added.
    bool addSelectedToTs();

signals:
    // The user puts the selected point back into the main window as its base point.
    void putBack(const QList<double>& inputs, EngineFlags flags);
    // New results are on screen.
    void computed();
    // The table is on the clipboard.
    void copied();
    // The user asks for the tab's inputs as they are now, as the base point.
    void takeInputsRequested();

private:
    void buildWidgets();
    void showBase();
    void fitToScreen();
    QWidget* buildPlotPage(QWidget* parent);
    QWidget* buildTablePage(QWidget* parent);
    void finishStudy(std::shared_ptr<const StudyResults> results, qint64 milliseconds);
    void showResults(std::shared_ptr<const StudyResults> results, qint64 milliseconds);
    void fillQuantityBoxes();
    void showRangeReport();
    void drawPlot();
    void showPoint();
    void askPlotFile();
    void askCsvFile();

    const Engine& studied;
    QList<double> base;
    EngineFlags flags;

    QLabel* intro = nullptr;
    AxisEditor* axes[2] = {nullptr, nullptr};
    QPushButton* computeButton = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* status = nullptr;
    QLabel* rangeReport = nullptr;
    QComboBox* xBox = nullptr;
    QComboBox* yBox = nullptr;
    QComboBox* nonPhysicalBox = nullptr; // mark or hide the points without physical meaning
    CarpetPlot* plot = nullptr;
    QTextBrowser* pointView = nullptr;
    QPushButton* putBackButton = nullptr;
    QPushButton* addTsButton = nullptr;
    StudyTsOverlay* overlay = nullptr;
    QTableView* table = nullptr;
    QPushButton* copyButton = nullptr;
    BackgroundText* copier = nullptr;
    StudyTableModel* model = nullptr;
    QTimer* progressTimer = nullptr;
    StudyRunner* runner = nullptr;

    std::shared_ptr<const StudyResults> shown;
    int selected = -1;
    UnitSystem shownUnits = UnitSystem::si;
};
