/*
 * Builds the study window and drives one study at a time. The axis editors supply the varied
 * inputs, compute() checks them into a StudySpec and hands it to the StudyRunner, a timer polls
 * its progress, and finishStudy() receives the shared results. showResults() passes those results
 * to the table model, the quantity boxes, the carpet plot and the point view, which all read the
 * same shown results and the selected index. A change of units only reformats what is shown. The
 * T–s page, the clipboard copy and the file exports all work from the shown results and the
 * selected point.
 */
#include "gui/studywindow.h"

#include "cycle/inputs.h"
#include "gui/axiseditor.h"
#include "gui/backgroundtext.h"
#include "gui/carpetplot.h"
#include "gui/gasdescription.h"
#include "gui/plotexport.h"
#include "gui/savefiledialog.h"
#include "gui/studyrunner.h"
#include "gui/studytablemodel.h"
#include "gui/studytext.h"
#include "gui/studytsoverlay.h"
#include "outputs/safefile.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

StudyWindow::StudyWindow(const Engine& engine, const QList<double>& base, EngineFlags flags,
                         QWidget* parent)
    : QWidget(parent, Qt::Window)
    , studied(engine)
    , base(base)
    , flags(flags) {
    setObjectName(QStringLiteral("StudyWindow"));
    setWindowTitle(
        tr("Parametric study: %1").arg(QCoreApplication::translate("MainWindow", engine.title)));
    // The first child, so that its workers have ended before the widgets go.
    runner = new StudyRunner(this);
    // Connected before the first compute() below, so the end of the opening study is caught.
    connect(runner, &StudyRunner::finished, this, &StudyWindow::finishStudy);
    buildWidgets();

    // The defaults: the compressor pressure ratio and the turbine temperature
    // (the common third and fourth inputs), 21 by 5 points around the base.
    setAxis(0, 2, 0, 0, 21);
    setAxis(1, 3, 0, 0, 5);
    // With the second axis on, the opening study has 21 × 5 = 105 points.
    setSecondAxis(true);
    fitToScreen();
    // The window opens with its first study already running.
    compute();
}

// The runner cancels and waits for every worker it started.
StudyWindow::~StudyWindow() = default;

// A comfortable size where the screen allows, else the screen's; on a
// smaller screen (or a larger scale) the content scrolls.
void StudyWindow::fitToScreen() {
    // The screen under the centre of the parent's window is preferred, so the study opens on the
    // same monitor; without a parent, or off every screen, the primary screen is used.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = over ? QGuiApplication::screenAt(over->geometry().center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QSize size(1100, 800);
    // There may be no screen at all; then the size stays 1100 × 800. Example: an available area of
    // 1366 × 728 gives 1350 × 680, bounded to 1100 × 680.
    if (screen) // room for the frame and a panel
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void StudyWindow::buildWidgets() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All content sits in a resizable scroll area, so a window smaller than the content scrolls
    // instead of squeezing the plot and table.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("studyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* baseRow = new QHBoxLayout;
    intro = new QLabel(this);
    intro->setObjectName(QStringLiteral("base"));
    intro->setWordWrap(true);
    baseRow->addWidget(intro, 1);
    auto* takeInputs = new QPushButton(tr("Take inputs from the window"), this);
    takeInputs->setObjectName(QStringLiteral("takeInputs"));
    takeInputs->setToolTip(tr("Makes the tab's inputs and switches as they are now the base "
                              "point, and computes the study again"));
    connect(takeInputs, &QPushButton::clicked, this, &StudyWindow::takeInputsRequested);
    baseRow->addWidget(takeInputs);
    layout->addLayout(baseRow);
    showBase();

    auto* group = new QGroupBox(tr("Varied inputs"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // Both editors are built even when the second axis is off; compute() reads isOn() to decide
    // whether to use it.
    for (int a = 0; a < 2; ++a) {
        axes[a] = new AxisEditor(studied, base, a, this);
        connect(axes[a], &AxisEditor::computeRequested, this, &StudyWindow::compute);
        groupLayout->addWidget(axes[a]);
    }
    auto* runRow = new QHBoxLayout;
    computeButton = new QPushButton(tr("Compute"), group);
    computeButton->setObjectName(QStringLiteral("compute"));
    connect(computeButton, &QPushButton::clicked, this, &StudyWindow::compute);
    progress = new QProgressBar(group);
    progress->setObjectName(QStringLiteral("progress"));
    // The progress bar and Cancel are shown by compute() and hidden again by finishStudy().
    progress->hide();
    cancelButton = new QPushButton(tr("Cancel"), group);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->hide();
    connect(cancelButton, &QPushButton::clicked, this, &StudyWindow::cancel);
    status = new QLabel(group);
    status->setObjectName(QStringLiteral("status"));
    runRow->addWidget(computeButton);
    runRow->addWidget(progress, 1);
    runRow->addWidget(cancelButton);
    runRow->addWidget(status, 1);
    groupLayout->addLayout(runRow);
    layout->addWidget(group);

    // Stays hidden until a study has range messages; showRangeReport sets both text and
    // visibility.
    rangeReport = new QLabel(this);
    rangeReport->setObjectName(QStringLiteral("rangeReport"));
    rangeReport->setWordWrap(true);
    rangeReport->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rangeReport->setStyleSheet(QStringLiteral("color: #a02000"));
    rangeReport->hide();
    layout->addWidget(rangeReport);

    auto* pages = new QTabWidget(this);
    pages->setMinimumHeight(300);
    layout->addWidget(pages, 1);
    pages->addTab(buildPlotPage(pages), tr("Plot"));
    pages->addTab(buildTablePage(pages), tr("Table"));
    // The overlay runs its points with the flags given here.
    overlay = new StudyTsOverlay(studied, flags, pages);
    pages->addTab(overlay, tr("T–s"));
    // Refreshes the Add to T–s button, so it turns off when the overlay is full and on again after
    // a point is removed.
    connect(overlay, &StudyTsOverlay::pointsChanged, this, &StudyWindow::showPoint);

    // Polls the runner's count every 50 ms while a study runs; compute() starts the timer and
    // finishStudy() stops it.
    progressTimer = new QTimer(this);
    progressTimer->setInterval(50);
    connect(progressTimer, &QTimer::timeout, this,
            [this] { progress->setValue(runner->progress()); });
}

// The quantities to plot above the plot; beside it the selected point.
QWidget* StudyWindow::buildPlotPage(QWidget* parent) {
    auto* plotPage = new QWidget(parent);
    auto* plotLayout = new QVBoxLayout(plotPage);
    auto* choose = new QHBoxLayout;
    yBox = new QComboBox(plotPage);
    yBox->setObjectName(QStringLiteral("yQuantity"));
    xBox = new QComboBox(plotPage);
    xBox->setObjectName(QStringLiteral("xQuantity"));
    choose->addWidget(new QLabel(tr("Plot"), plotPage));
    choose->addWidget(yBox, 1);
    choose->addWidget(new QLabel(tr("against"), plotPage));
    choose->addWidget(xBox, 1);
    nonPhysicalBox = new QComboBox(plotPage);
    nonPhysicalBox->setObjectName(QStringLiteral("nonPhysical"));
    // The item data holds the CarpetPlot mode as an int, which drawPlot reads back.
    nonPhysicalBox->addItem(tr("Cross points without physical meaning"),
                            int(CarpetPlot::NonPhysical::mark));
    nonPhysicalBox->addItem(tr("Hide points without physical meaning"),
                            int(CarpetPlot::NonPhysical::hide));
    nonPhysicalBox->setToolTip(tr("Points whose physical check found an error: a red cross on "
                                  "them, or left out of the lines"));
    // activated fires only on a user's choice, not when fillQuantityBoxes sets an index, so
    // programmatic changes do not redraw.
    connect(nonPhysicalBox, QOverload<int>::of(&QComboBox::activated), this,
            [this] { drawPlot(); });
    choose->addWidget(nonPhysicalBox);
    auto* savePlotButton = new QPushButton(tr("Save plot..."), plotPage);
    savePlotButton->setObjectName(QStringLiteral("savePlot"));
    connect(savePlotButton, &QPushButton::clicked, this, &StudyWindow::askPlotFile);
    choose->addWidget(savePlotButton);
    plotLayout->addLayout(choose);
    // Each box's item data is a quantity index: the varied inputs first, then the result columns.
    for (QComboBox* box : {xBox, yBox}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(16);
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this] { drawPlot(); });
    }

    auto* split = new QSplitter(plotPage);
    plot = new CarpetPlot(split);
    plot->setObjectName(QStringLiteral("studyPlot"));
    connect(plot, &CarpetPlot::pointClicked, this, &StudyWindow::selectPoint);
    auto* side = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    pointView = new QTextBrowser(side);
    pointView->setObjectName(QStringLiteral("point"));
    sideLayout->addWidget(pointView, 1);
    putBackButton = new QPushButton(tr("Put into the main window"), side);
    putBackButton->setObjectName(QStringLiteral("putBack"));
    putBackButton->setToolTip(
        tr("Writes this point's inputs into the tab's fields as a new base point; press Run "
           "there to compute it"));
    putBackButton->setEnabled(false);
    // The inputs are rebuilt from the study's spec at the selected grid point; the window's
    // current flags go with them.
    connect(putBackButton, &QPushButton::clicked, this, [this] {
        if (shown && selected >= 0)
            emit putBack(shown->spec().inputsAt(selected), flags);
    });
    sideLayout->addWidget(putBackButton);
    addTsButton = new QPushButton(tr("Add to T–s"), side);
    addTsButton->setObjectName(QStringLiteral("addTs"));
    addTsButton->setToolTip(tr("Draws this point's cycle on the T–s page, with up to %1 points")
                                .arg(StudyTsOverlay::maxPoints));
    // Disabled until a point is selected; showPoint enables it when there is room on the overlay.
    addTsButton->setEnabled(false);
    connect(addTsButton, &QPushButton::clicked, this, &StudyWindow::addSelectedToTs);
    sideLayout->addWidget(addTsButton);
    split->addWidget(plot);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({750, 250});
    plotLayout->addWidget(split, 1);
    return plotPage;
}

// Every point, with its exports; a row picked is the selected point.
QWidget* StudyWindow::buildTablePage(QWidget* parent) {
    auto* tablePage = new QWidget(parent);
    auto* tableLayout = new QVBoxLayout(tablePage);
    table = new QTableView(tablePage);
    table->setObjectName(QStringLiteral("table"));
    model = new StudyTableModel(table);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setDefaultSectionSize(100);
    // selectPoint's own selectRow also raises this signal; comparing against selected keeps the
    // two from calling each other again.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != selected)
                    selectPoint(current.row());
            });
    tableLayout->addWidget(table, 1);
    auto* tableButtons = new QHBoxLayout;
    auto* exportButton = new QPushButton(tr("Export CSV..."), tablePage);
    exportButton->setObjectName(QStringLiteral("exportCsv"));
    connect(exportButton, &QPushButton::clicked, this, &StudyWindow::askCsvFile);
    copyButton = new QPushButton(tr("Copy"), tablePage);
    copyButton->setObjectName(QStringLiteral("copy"));
    copyButton->setToolTip(tr("Copies the table as tab-separated text, for spreadsheets"));
    connect(copyButton, &QPushButton::clicked, this, &StudyWindow::copyTable);
    // The copier's result lands on the clipboard, and the Copy button, disabled by copyTable, is
    // restored.
    copier = new BackgroundText(this);
    connect(copier, &BackgroundText::ready, this, [this](const QString& text) {
        QApplication::clipboard()->setText(text);
        copyButton->setText(tr("Copy"));
        copyButton->setEnabled(true);
        emit copied();
    });
    tableButtons->addWidget(exportButton);
    tableButtons->addWidget(copyButton);
    tableButtons->addStretch(1);
    tableLayout->addLayout(tableButtons);
    return tablePage;
}

void StudyWindow::showBase() {
    // Picks one of the two phrasings and translates it.
    const auto flagText = [](bool on, const char* yes, const char* no) {
        return on ? tr(yes) : tr(no);
    };
    QStringList options;
    // Only switches that this engine reads are listed. Example: "Base point: the inputs of the X
    // tab (subsonic inlet, converging nozzle)."
    if (studied.readsSubsonicInlet)
        options << flagText(flags.subsonicInlet, "subsonic inlet", "supersonic inlet");
    if (studied.readsConvergingNozzle)
        options << flagText(flags.convergingNozzle, "converging nozzle",
                            "converging-diverging nozzle");
    if (flags.gas.realGas())
        options << gasModelOption(flags.gas);
    intro->setText(tr("Base point: the inputs of the %1 tab%2. Every point is a Run of its own.")
                       .arg(QCoreApplication::translate("MainWindow", studied.title),
                            options.isEmpty()
                                ? QString()
                                : QStringLiteral(" (%1)").arg(options.join(QLatin1String(", ")))));
}

void StudyWindow::setBase(const QList<double>& newBase, EngineFlags newFlags) {
    base = newBase;
    flags = newFlags;
    // The editors take the new base first, so the study started next uses it.
    for (AxisEditor* axis : axes)
        axis->setBase(base);
    showBase();
    compute();
}

void StudyWindow::setUnits(UnitSystem units) {
    shownUnits = units;
    for (AxisEditor* axis : axes)
        axis->setUnits(units);
    model->setUnits(units);
    plot->setUnits(units);
    overlay->setUnits(units);
    // With no results yet, only the widgets' units change.
    if (!shown)
        return;
    showRangeReport();
    // fillQuantityBoxes restores the choice by label text, and the labels change with the units,
    // so the indices are saved and set back here instead.
    const int x = xBox->currentIndex(), y = yBox->currentIndex();
    fillQuantityBoxes();
    xBox->setCurrentIndex(x);
    yBox->setCurrentIndex(y);
    drawPlot();
    showPoint();
}

void StudyWindow::showRangeReport() {
    // Each message gets its own bullet line; the label is hidden when there are none.
    const QStringList report = shown->rangeReport(shownUnits);
    rangeReport->setText(tr("Out of the accepted ranges (computed as given):") +
                         QStringLiteral("\n• ") + report.join(QStringLiteral("\n• ")));
    rangeReport->setVisible(!report.isEmpty());
}

void StudyWindow::setAxis(int axis, int input, double from, double to, int steps) {
    axes[axis]->setAxis(input, from, to, steps);
}

void StudyWindow::setSecondAxis(bool on) {
    axes[1]->setOn(on);
}

void StudyWindow::setPlotQuantities(int x, int y) {
    // findData looks up the quantity index; if it is missing the box is left with no choice, and
    // drawPlot then passes -1.
    xBox->setCurrentIndex(xBox->findData(x));
    yBox->setCurrentIndex(yBox->findData(y));
    drawPlot();
}

// Each check below writes the reason to the status line and returns before starting, so the
// previous results stay on screen.
void StudyWindow::compute() {
    StudySpec spec;
    spec.engine = &studied;
    spec.base = base;
    spec.flags = flags;
    // The second axis counts only while it is switched on.
    const int count = axes[1]->isOn() ? 2 : 1;
    for (int a = 0; a < count; ++a) {
        StudyAxis axis{axes[a]->input(), 0, 0, axes[a]->steps()};
        // A range that is not two readable numbers stops the study and names the input by its
        // symbol.
        if (!axes[a]->range(axis.from, axis.to)) {
            status->setText(tr("The range of %1 needs two numbers.")
                                .arg(symbolText(studied.inputs[std::size_t(axis.input)].caption)));
            return;
        }
        spec.axes << axis;
    }
    if (count == 2 && spec.axes[0].input == spec.axes[1].input) {
        status->setText(tr("The two varied inputs must differ."));
        return;
    }
    // Multiplied in 64 bits so two large step counts cannot overflow int before the limit test;
    // the defaults give 21 × 5 = 105.
    if (qint64(spec.axes[0].steps) * (count == 2 ? spec.axes[1].steps : 1) > studyMaxPoints) {
        status->setText(tr("At most %1 points; fewer steps, please.").arg(studyMaxPoints));
        return;
    }
    runner->start(spec);
    progress->setRange(0, runner->pointCount());
    progress->setValue(0);
    progress->show();
    cancelButton->show();
    // %n selects the plural form for the runner's point count.
    status->setText(tr("Computing %n points...", nullptr, runner->pointCount()));
    progressTimer->start();
}

void StudyWindow::cancel() {
    runner->cancel();
}

bool StudyWindow::isComputing() const {
    return runner->isRunning();
}

void StudyWindow::finishStudy(std::shared_ptr<const StudyResults> results, qint64 milliseconds) {
    progressTimer->stop();
    progress->hide();
    cancelButton->hide();
    // Null results mean the study was cancelled; any earlier results stay shown, and the message
    // says so.
    if (!results) {
        status->setText(shown ? tr("Cancelled; the results shown are those of the last study.")
                              : tr("Cancelled."));
        return;
    }
    showResults(std::move(results), milliseconds);
}

void StudyWindow::showResults(std::shared_ptr<const StudyResults> results, qint64 milliseconds) {
    // The model holds a raw pointer into the results; it is detached first so it never points at
    // results freed when shown is replaced.
    model->setResults(nullptr);
    shown = std::move(results);
    // Point indices belong to the old grid, so the selection is cleared.
    selected = -1;
    model->setResults(shown.get());
    QString done = tr("%n points in %1 ms.", nullptr, shown->pointCount()).arg(milliseconds);
    // The count of points without physical meaning is added only when it is not zero.
    if (const int errors = shown->pointsWith(PointStatus::error))
        done += QLatin1Char(' ') +
                tr("%1 of the %n points have no physical meaning.", nullptr, shown->pointCount())
                    .arg(errors);
    status->setText(done);
    showRangeReport();
    fillQuantityBoxes();
    drawPlot();
    showPoint();
    emit computed();
}

// The choices follow the study: its varied inputs, then every result. A
// quantity chosen before stays chosen where it still exists.
void StudyWindow::fillQuantityBoxes() {
    // The chosen labels are kept so the same quantities can be picked again after the refill.
    const QString oldX = xBox->currentText(), oldY = yBox->currentText();
    const int count = quantityCount(*shown);
    for (QComboBox* box : {xBox, yBox}) {
        box->clear();
        for (int q = 0; q < count; ++q) {
            box->addItem(quantityLabel(*shown, q, shownUnits), q);
            // Each item's data equals its position q, so currentData and findData both give the
            // quantity index.
            box->setItemData(q, quantityToolTip(*shown, q), Qt::ToolTipRole);
        }
    }
    // A label no longer present falls back to the given index.
    const auto restore = [](QComboBox* box, const QString& text, int fallback) {
        const int i = box->findText(text);
        box->setCurrentIndex(i >= 0 ? i : fallback);
    };
    // By default the specific thrust against the first varied input.
    const int varied = shown->spec().axes.size();
    // The y default is the result column whose stem is "Pud"; without one it is the first result
    // column, and with several the last wins. Example: two varied inputs and "Pud" in column 3
    // give 2 + 3 = 5.
    int thrust = varied;
    for (int r = 0; r < shown->columns().size(); ++r)
        if (qstrcmp(shown->columns()[r]->stem, "Pud") == 0)
            thrust = varied + r;
    restore(xBox, oldX, 0);
    restore(yBox, oldY, thrust);
}

void StudyWindow::drawPlot() {
    plot->setNonPhysical(CarpetPlot::NonPhysical(nonPhysicalBox->currentData().toInt()));
    // Before any results the boxes are empty, and -1 asks the plot for no axes.
    const bool chosen = xBox->currentIndex() >= 0 && yBox->currentIndex() >= 0;
    plot->drawStudy(shown.get(), chosen ? xBox->currentData().toInt() : -1,
                    chosen ? yBox->currentData().toInt() : -1, selected);
}

QCustomPlot* StudyWindow::plotWidget() const {
    return plot;
}

void StudyWindow::selectPoint(int point) {
    // With no results, or an index outside the grid, the selection becomes -1.
    selected = shown && point >= 0 && point < shown->pointCount() ? point : -1;
    // The table is moved only when its row differs, which ends the round trip through its
    // currentRowChanged.
    if (selected >= 0 && table->currentIndex().row() != selected)
        table->selectRow(selected);
    showPoint();
    drawPlot();
}

void StudyWindow::showPoint() {
    putBackButton->setEnabled(selected >= 0);
    // Adding also needs room on the overlay.
    if (addTsButton && overlay)
        addTsButton->setEnabled(selected >= 0 && !overlay->isFull());
    if (selected < 0) {
        // With no results at all the view is left empty.
        pointView->setHtml(shown ? tr("<p>Click a point of the plot (or a row of the table) to "
                                      "see its inputs and every result.</p>")
                                 : QString());
        return;
    }
    pointView->setHtml(pointHtml(*shown, selected, shownUnits));
}

bool StudyWindow::addSelectedToTs() {
    // False with no results, no selection, or when the overlay refuses the point as full or
    // already present.
    return shown && selected >= 0 &&
           overlay->addPoint(shown->spec().inputsAt(selected),
                             pointName(*shown, selected, shownUnits));
}

bool StudyWindow::exportCsv(const QString& fileName) {
    if (!shown)
        return false;
    SafeFile file(fileName);
    // Written through SafeFile: the target is replaced only once commit() succeeds after the whole
    // CSV is written.
    if (file.open() && shown->writeCsv(file.device(), shownUnits) && file.commit())
        return true;
    warnNotWritten(this, fileName, file.errorString());
    return false;
}

void StudyWindow::copyTable() {
    // A click while a copy is still running is ignored.
    if (!shown || copier->isBusy())
        return;
    // The lambda holds its own reference to the results and a copy of the units, so a new study or
    // a change of units during the copy does not affect the text.
    std::shared_ptr<const StudyResults> table = shown;
    copyButton->setText(tr("Copying..."));
    copyButton->setEnabled(false);
    const UnitSystem units = shownUnits;
    copier->start([table, units] { return table->tabSeparated(units); });
}

bool StudyWindow::isCopying() const {
    return copier->isBusy();
}

bool StudyWindow::savePlot(const QString& fileName, int dpi) {
    QString reason;
    // The window title becomes the plot's title in the saved file.
    if (::savePlot(plot, fileName, dpi, windowTitle(), &reason))
        return true;
    warnNotWritten(this, fileName, reason);
    return false;
}

void StudyWindow::askPlotFile() {
    QString name;
    int dpi = 150;
    // The :: prefix calls the free dialog function, not this member of the same name.
    if (::askPlotFile(this, &name, &dpi))
        savePlot(name, dpi);
}

void StudyWindow::askCsvFile() {
    if (!shown)
        return;
    const QString name = askCsvFileName(this);
    // An empty name means the dialog was cancelled.
    if (!name.isEmpty())
        exportCsv(name);
}
