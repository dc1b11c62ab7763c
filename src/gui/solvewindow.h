#pragma once

#include "cycle/units.h"

#include "cycle/engine.h"
#include "gui/sivaluetext.h"
#include "outputs/solve.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTextBrowser;
class QTimer;
class SolveProgressPlot;
class SolveRunner;

// The inverse questions about the engine of a tab: the input that gives a
// result its target (goal seek), or the inputs that make a result least or
// greatest within limits on other results (optimum). The search runs in a
// worker thread with its progress on a plot; the answer can be applied to the
// tab (its fields filled, no Run). The main window is changed only then.
class SolveWindow : public QWidget {
    Q_OBJECT

public:
    // The base point is in SI; the window reads and shows values in `units`
    // (those of the main window when it opened), and its methods below take
    // SI values.
    SolveWindow(const Engine& engine, const QList<double>& base, EngineFlags flags,
                QWidget* parent = nullptr, UnitSystem units = UnitSystem::si);
    ~SolveWindow() override;

    // The question on screen; results and inputs by their index in the
    // engine's tables. Not-a-number keeps a range's text as it is.
    void setKind(SolveKind kind);
    void setResult(int result);
    void setTarget(double target);
    void setVaried(int input, bool varied, double from = qQNaN(), double to = qQNaN());
    void addLimit(int result, bool atMost, double limit);
    // The question as the fields state it; the problems that keep it from
    // being searched, empty when there are none.
    QStringList question(SolveSpec& spec) const;

    // Starts the search of the question on screen; a search still running is
    // cancelled. Shows the problems instead where there are some.
    void solve();
    void cancel();
    bool isSolving() const;
    // The last search's answer, or null before the first ends.
    const SolveAnswer* answer() const { return shown.get(); }
    // The tab's inputs (SI) and the window's flags as they are now.
    struct TabPoint {
        QList<double> inputs;
        EngineFlags flags;
    };
    // How Apply reads the tab: without it, the tab is taken to be as the
    // window found it.
    void readTabWith(std::function<TabPoint()> read);
    // Puts the solved inputs into the tab, the tab's other inputs as they
    // are, if they (and the flags) are still those the search started from;
    // otherwise says so and offers to solve again from them.
    void apply();
    // The question on screen again, from the tab's inputs now.
    void solveAgain();

    const Engine& engine() const { return solved; }
    SolveProgressPlot* plotWidget() const { return plot; }

signals:
    // The user applies the answer: the solved inputs into the tab (every
    // other input NaN, its field left as typed), with the flags it was found
    // with.
    void applied(const QList<double>& inputs, EngineFlags flags);
    // A search has ended and its answer is on screen.
    void finished();

private:
    void buildWidgets();
    QWidget* buildQuestion(QWidget* parent);
    QWidget* buildAnswer(QWidget* parent);
    void fillInputTable();
    void showKind();
    void removeLimit();
    void finishSearch(const SolveAnswer& answer);
    void showAnswer();
    QString resultName(int result) const;
    TabPoint tabNow() const;
    // The inputs other than those solved and the flags the engine reads
    // that differ between the search's start and `now`: "H, Mp"; empty when
    // none does.
    QStringList changedSinceStart(const TabPoint& now) const;

    const Engine& solved;
    QList<double> base;
    EngineFlags flags;
    std::function<TabPoint()> readTab;

    QComboBox* kindBox = nullptr;
    QComboBox* resultBox = nullptr;
    QLineEdit* targetEdit = nullptr;
    SiValueText targetSi; // behind the target's text
    QLabel* targetLabel = nullptr;
    QTableWidget* inputTable = nullptr;
    QTableWidget* limitTable = nullptr;
    QPushButton* solveButton = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* status = nullptr;
    SolveProgressPlot* plot = nullptr;
    QTextBrowser* answerView = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* againButton = nullptr;
    QTimer* progressTimer = nullptr;
    SolveRunner* runner = nullptr;

    SolveSpec asked; // the question of the search running or shown
    std::unique_ptr<SolveAnswer> shown;
    const UnitSystem units;
    // A value of an input or a result between SI and the text shown: an SI
    // value written into a cell (or the target) reads back as that very value
    // while its text and its input or result stay, so that a range converted
    // for the eye does not creep past its accepted bounds.
    void showInput(QTableWidgetItem* item, int input, double si) const;
    void showResult(QTableWidgetItem* item, int result, double si) const;
    bool inputValue(const QTableWidgetItem* item, int input, double& si) const;
    bool resultValue(const QTableWidgetItem* item, int result, double& si) const;
    double resultInSi(int result, double shown) const;
    QVector<SolveProgress> shownProgress(QVector<SolveProgress> reports) const;
};
