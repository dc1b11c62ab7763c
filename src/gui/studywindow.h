#pragma once

#include "cycle/engine.h"
#include "outputs/study.h"

#include <QList>
#include <QWidget>

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTextBrowser;
class QThread;
class QTimer;
class StudyTableModel;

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

    // Starts the study of the inputs shown; a study still running is cancelled.
    void compute();
    void cancel();
    bool isComputing() const { return worker != nullptr; }
    const StudyResults* results() const { return shown.get(); }

    void selectPoint(int point); // -1: none
    int selectedPoint() const { return selected; }

    // Through a save file; a failure is shown in a message box and returns false.
    bool exportCsv(const QString& fileName);
    void copyTable();
    // PNG at `dpi` dots per inch, SVG or PDF, by the file's suffix.
    bool savePlot(const QString& fileName, int dpi = 150);

    const Engine& engine() const { return studied; }
    QCustomPlot* plotWidget() const { return plot; }

signals:
    // The user puts the selected point back into the main window as its base point.
    void putBack(const QList<double>& inputs, bool subsonicInlet, bool convergingNozzle);
    // New results are on screen.
    void computed();

private:
    struct Job;

    void buildWidgets();
    QWidget* buildAxisRow(int axis);
    void startJob(const StudySpec& spec);
    void finishJob(const std::shared_ptr<Job>& job, QThread* thread);
    void showResults(std::unique_ptr<StudyResults> results, qint64 milliseconds);
    void fillQuantityBoxes();
    double quantity(int point, int q) const;
    QString quantityLabel(int q) const;
    void drawPlot();
    void pickPoint(const QPointF& pixel);
    void showPoint();
    void askPlotFile();
    void askCsvFile();
    void warn(const QString& text);

    const Engine& studied;
    const QList<double> base;
    const EngineFlags flags;

    struct AxisControls {
        QCheckBox* on = nullptr; // second axis only
        QComboBox* input = nullptr;
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
        QSpinBox* steps = nullptr;
    } axes[2];
    QPushButton* computeButton = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* status = nullptr;
    QLabel* rangeReport = nullptr;
    QComboBox* xBox = nullptr;
    QComboBox* yBox = nullptr;
    QCustomPlot* plot = nullptr;
    QTextBrowser* pointView = nullptr;
    QPushButton* putBackButton = nullptr;
    QTableView* table = nullptr;
    StudyTableModel* model = nullptr;
    QTimer* progressTimer = nullptr;

    std::unique_ptr<StudyResults> shown;
    std::shared_ptr<Job> running;
    QThread* worker = nullptr;
    int selected = -1;
};
