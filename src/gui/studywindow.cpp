#include "gui/studywindow.h"

#include "outputs/csvtable.h"
#include "outputs/numbertext.h"
#include "outputs/safefile.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

QString tooltipText(const char* tooltip) {
    QString text = QCoreApplication::translate("MainWindow", tooltip);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// "Pressure ratio of compressor pik", with ", unit" where there is one.
QString quantityName(const char* stem, const char* caption, const char* tooltip) {
    const QString unit = unitOfCaption(caption);
    const QString name = tooltipText(tooltip) + QLatin1Char(' ') + QLatin1String(stem);
    return unit.isEmpty() ? name : name + QStringLiteral(", ") + unit;
}

// Colours of the lines of constant first and of constant second input.
const QColor familyColours[2] = {QColor(0, 70, 170), QColor(190, 40, 20)};

// At most this many lines per family are drawn, and this many labelled.
constexpr int maxLines = 50;
constexpr int maxLabels = 12;

} // namespace

// Every point of the study: all inputs, every result and the range messages,
// the columns of the CSV export.
class StudyTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResults(const StudyResults* r) {
        beginResetModel();
        results = r;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !results ? 0 : results->pointCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid() || !results)
            return 0;
        return inputCount() + results->columns().size() + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!results)
            return {};
        const int c = index.column(), p = index.row();
        if (role == Qt::FontRole && isVaried(c)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole)
            return {};
        if (c < inputCount())
            return inputText(results->inputAt(p, c));
        const int r = c - inputCount();
        if (r < results->columns().size()) {
            const ResultField& f = *results->columns()[r];
            return resultText(results->result(p, r), f.format, f.precision, 0);
        }
        return results->messages(p).join(QLatin1String("; "));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (!results)
            return {};
        if (role == Qt::FontRole && orientation == Qt::Horizontal && isVaried(section)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        const Engine& engine = *results->spec().engine;
        if (section < inputCount())
            return columnName(engine.inputs[std::size_t(section)].stem,
                              engine.inputs[std::size_t(section)].caption);
        const int r = section - inputCount();
        if (r < results->columns().size())
            return columnName(results->columns()[r]->stem, results->columns()[r]->caption);
        return QStringLiteral("messages");
    }

private:
    int inputCount() const { return int(results->spec().engine->inputs.size()); }
    bool isVaried(int column) const {
        for (const StudyAxis& a : results->spec().axes)
            if (a.input == column)
                return true;
        return false;
    }

    const StudyResults* results = nullptr;
};

// One computation in the worker. The window reads `results` only after the
// thread has finished; `cancel` and `done` are shared while it runs.
struct StudyWindow::Job {
    std::unique_ptr<StudyResults> results;
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    bool complete = false;
    QElapsedTimer clock;
};

StudyWindow::StudyWindow(const Engine& engine, const QList<double>& base, EngineFlags flags,
                         QWidget* parent)
    : QWidget(parent, Qt::Window)
    , studied(engine)
    , base(base)
    , flags(flags) {
    setObjectName(QStringLiteral("StudyWindow"));
    setWindowTitle(
        tr("Parametric study: %1").arg(QCoreApplication::translate("MainWindow", engine.title)));
    buildWidgets();

    // The defaults: the compressor pressure ratio and the turbine temperature
    // (the common third and fourth inputs), 21 by 5 points around the base.
    setAxis(0, 2, 0, 0, 21);
    setAxis(1, 3, 0, 0, 5);
    setSecondAxis(true);
    resize(1100, 800);
    compute();
}

// Every worker ends before the window goes: the current one is cancelled, and
// those of superseded studies were cancelled when they were superseded.
StudyWindow::~StudyWindow() {
    cancel();
    for (QThread* thread : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

QWidget* StudyWindow::buildAxisRow(int axis) {
    AxisControls& c = axes[axis];
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (axis == 1) {
        c.on = new QCheckBox(tr("Second input"), row);
        c.on->setObjectName(QStringLiteral("secondInput"));
        layout->addWidget(c.on);
    } else {
        layout->addWidget(new QLabel(tr("First input"), row));
    }
    c.input = new QComboBox(row);
    c.input->setObjectName(QStringLiteral("input%1").arg(axis + 1));
    for (std::size_t i = 0; i < studied.inputs.size(); ++i) {
        const InputField& f = studied.inputs[i];
        c.input->addItem(quantityName(f.stem, f.caption, f.tooltip));
    }
    layout->addWidget(c.input, 1);
    const auto edit = [&](const QString& caption, const QString& name) {
        layout->addWidget(new QLabel(caption, row));
        auto* e = new QLineEdit(row);
        e->setObjectName(name);
        auto* validator = new QDoubleValidator(e);
        validator->setLocale(QLocale::c());
        e->setValidator(validator);
        e->setMaximumWidth(110);
        connect(e, &QLineEdit::returnPressed, this, &StudyWindow::compute);
        layout->addWidget(e);
        return e;
    };
    c.from = edit(tr("from"), QStringLiteral("from%1").arg(axis + 1));
    c.to = edit(tr("to"), QStringLiteral("to%1").arg(axis + 1));
    layout->addWidget(new QLabel(tr("steps"), row));
    c.steps = new QSpinBox(row);
    c.steps->setObjectName(QStringLiteral("steps%1").arg(axis + 1));
    c.steps->setRange(1, studyMaxSteps);
    c.steps->setToolTip(tr("Number of values from the first to the last, both included"));
    layout->addWidget(c.steps);

    // A newly chosen input starts with the default range around its base value.
    connect(c.input, QOverload<int>::of(&QComboBox::activated), this,
            [this, axis](int input) { setAxis(axis, input, 0, 0, axes[axis].steps->value()); });
    if (c.on)
        connect(c.on, &QCheckBox::toggled, this, &StudyWindow::setSecondAxis);
    return row;
}

void StudyWindow::buildWidgets() {
    auto* layout = new QVBoxLayout(this);

    const auto flagText = [](bool on, const char* yes, const char* no) {
        return on ? tr(yes) : tr(no);
    };
    QStringList options;
    if (studied.readsSubsonicInlet)
        options << flagText(flags.subsonicInlet, "subsonic inlet", "supersonic inlet");
    if (studied.readsConvergingNozzle)
        options << flagText(flags.convergingNozzle, "converging nozzle",
                            "converging-diverging nozzle");
    auto* intro =
        new QLabel(tr("Base point: the inputs of the %1 tab%2. Every point is a Run of its own.")
                       .arg(QCoreApplication::translate("MainWindow", studied.title),
                            options.isEmpty()
                                ? QString()
                                : QStringLiteral(" (%1)").arg(options.join(QLatin1String(", ")))),
                   this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* group = new QGroupBox(tr("Varied inputs"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(buildAxisRow(0));
    groupLayout->addWidget(buildAxisRow(1));
    auto* runRow = new QHBoxLayout;
    computeButton = new QPushButton(tr("Compute"), group);
    computeButton->setObjectName(QStringLiteral("compute"));
    connect(computeButton, &QPushButton::clicked, this, &StudyWindow::compute);
    progress = new QProgressBar(group);
    progress->setObjectName(QStringLiteral("progress"));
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

    rangeReport = new QLabel(this);
    rangeReport->setObjectName(QStringLiteral("rangeReport"));
    rangeReport->setWordWrap(true);
    rangeReport->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rangeReport->setStyleSheet(QStringLiteral("color: #a02000"));
    rangeReport->hide();
    layout->addWidget(rangeReport);

    auto* pages = new QTabWidget(this);
    layout->addWidget(pages, 1);

    auto* plotPage = new QWidget(pages);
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
    auto* savePlotButton = new QPushButton(tr("Save plot..."), plotPage);
    savePlotButton->setObjectName(QStringLiteral("savePlot"));
    connect(savePlotButton, &QPushButton::clicked, this, &StudyWindow::askPlotFile);
    choose->addWidget(savePlotButton);
    plotLayout->addLayout(choose);
    for (QComboBox* box : {xBox, yBox})
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this] { drawPlot(); });

    auto* split = new QSplitter(plotPage);
    plot = new QCustomPlot(split);
    plot->setObjectName(QStringLiteral("studyPlot"));
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    connect(plot, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        pickPoint(event->position());
#else
                pickPoint(event->localPos());
#endif
    });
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
    connect(putBackButton, &QPushButton::clicked, this, [this] {
        if (shown && selected >= 0)
            emit putBack(shown->spec().inputsAt(selected), flags.subsonicInlet,
                         flags.convergingNozzle);
    });
    sideLayout->addWidget(putBackButton);
    split->addWidget(plot);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({750, 250});
    plotLayout->addWidget(split, 1);
    pages->addTab(plotPage, tr("Plot"));

    auto* tablePage = new QWidget(pages);
    auto* tableLayout = new QVBoxLayout(tablePage);
    table = new QTableView(tablePage);
    table->setObjectName(QStringLiteral("table"));
    model = new StudyTableModel(table);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setDefaultSectionSize(100);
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
    auto* copyButton = new QPushButton(tr("Copy"), tablePage);
    copyButton->setObjectName(QStringLiteral("copy"));
    copyButton->setToolTip(tr("Copies the table as tab-separated text, for spreadsheets"));
    connect(copyButton, &QPushButton::clicked, this, &StudyWindow::copyTable);
    tableButtons->addWidget(exportButton);
    tableButtons->addWidget(copyButton);
    tableButtons->addStretch(1);
    tableLayout->addLayout(tableButtons);
    pages->addTab(tablePage, tr("Table"));

    progressTimer = new QTimer(this);
    progressTimer->setInterval(50);
    connect(progressTimer, &QTimer::timeout, this, [this] {
        if (running)
            progress->setValue(running->done.load(std::memory_order_relaxed));
    });
}

void StudyWindow::setAxis(int axis, int input, double from, double to, int steps) {
    AxisControls& c = axes[axis];
    StudyAxis a{input, from, to, steps};
    if (from == to)
        a = defaultAxis(studied, input, base.value(input), steps);
    c.input->setCurrentIndex(input);
    c.from->setText(numberText(a.from));
    c.to->setText(numberText(a.to));
    c.steps->setValue(a.steps);
}

void StudyWindow::setSecondAxis(bool on) {
    AxisControls& c = axes[1];
    if (c.on->isChecked() != on)
        c.on->setChecked(on); // comes back here through toggled
    for (QWidget* w : std::initializer_list<QWidget*>{c.input, c.from, c.to, c.steps})
        w->setEnabled(on);
}

void StudyWindow::setPlotQuantities(int x, int y) {
    xBox->setCurrentIndex(xBox->findData(x));
    yBox->setCurrentIndex(yBox->findData(y));
    drawPlot();
}

void StudyWindow::compute() {
    StudySpec spec;
    spec.engine = &studied;
    spec.base = base;
    spec.flags = flags;
    const int count = axes[1].on->isChecked() ? 2 : 1;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    for (int a = 0; a < count; ++a) {
        bool fromOk = false, toOk = false;
        StudyAxis axis{axes[a].input->currentIndex(), c.toDouble(axes[a].from->text(), &fromOk),
                       c.toDouble(axes[a].to->text(), &toOk), axes[a].steps->value()};
        if (!fromOk || !toOk || !std::isfinite(axis.from) || !std::isfinite(axis.to)) {
            status->setText(tr("The range of %1 needs two numbers.")
                                .arg(QLatin1String(studied.inputs[std::size_t(axis.input)].stem)));
            return;
        }
        spec.axes << axis;
    }
    if (count == 2 && spec.axes[0].input == spec.axes[1].input) {
        status->setText(tr("The two varied inputs must differ."));
        return;
    }
    if (qint64(spec.axes[0].steps) * (count == 2 ? spec.axes[1].steps : 1) > studyMaxPoints) {
        status->setText(tr("At most %1 points; fewer steps, please.").arg(studyMaxPoints));
        return;
    }
    startJob(spec);
}

void StudyWindow::startJob(const StudySpec& spec) {
    cancel();
    auto job = std::make_shared<Job>();
    job->results = std::make_unique<StudyResults>(spec);
    job->clock.start();
    auto* thread =
        QThread::create([job] { job->complete = job->results->compute(job->cancel, job->done); });
    thread->setParent(this);
    running = job;
    worker = thread;
    connect(thread, &QThread::finished, this, [this, job, thread] { finishJob(job, thread); });
    progress->setRange(0, job->results->pointCount());
    progress->setValue(0);
    progress->show();
    cancelButton->show();
    status->setText(tr("Computing %n points...", nullptr, job->results->pointCount()));
    progressTimer->start();
    thread->start();
}

void StudyWindow::cancel() {
    if (running)
        running->cancel = true;
}

void StudyWindow::finishJob(const std::shared_ptr<Job>& job, QThread* thread) {
    thread->deleteLater();
    if (thread != worker)
        return; // superseded by a newer study, whose own end comes later
    worker = nullptr;
    running.reset();
    progressTimer->stop();
    progress->hide();
    cancelButton->hide();
    if (!job->complete) {
        status->setText(shown ? tr("Cancelled; the results shown are those of the last study.")
                              : tr("Cancelled."));
        return;
    }
    showResults(std::move(job->results), job->clock.elapsed());
}

void StudyWindow::showResults(std::unique_ptr<StudyResults> results, qint64 milliseconds) {
    model->setResults(nullptr);
    shown = std::move(results);
    selected = -1;
    model->setResults(shown.get());
    status->setText(tr("%n points in %1 ms.", nullptr, shown->pointCount()).arg(milliseconds));
    const QStringList report = shown->rangeReport();
    rangeReport->setText(tr("Out of the accepted ranges (computed as given):") +
                         QStringLiteral("\n• ") + report.join(QStringLiteral("\n• ")));
    rangeReport->setVisible(!report.isEmpty());
    fillQuantityBoxes();
    drawPlot();
    showPoint();
    emit computed();
}

double StudyWindow::quantity(int point, int q) const {
    const int varied = shown->spec().axes.size();
    return q < varied ? shown->axisValue(point, q) : shown->result(point, q - varied);
}

QString StudyWindow::quantityLabel(int q) const {
    const int varied = shown->spec().axes.size();
    if (q < varied) {
        const InputField& f = studied.inputs[std::size_t(shown->spec().axes[q].input)];
        return quantityName(f.stem, f.caption, f.tooltip);
    }
    const ResultField& f = *shown->columns()[q - varied];
    return quantityName(f.stem, f.caption, f.tooltip);
}

// The choices follow the study: its varied inputs, then every result. A
// quantity chosen before stays chosen where it still exists.
void StudyWindow::fillQuantityBoxes() {
    const QString oldX = xBox->currentText(), oldY = yBox->currentText();
    const int varied = shown->spec().axes.size();
    const int count = varied + shown->columns().size();
    for (QComboBox* box : {xBox, yBox}) {
        box->clear();
        for (int q = 0; q < count; ++q)
            box->addItem(quantityLabel(q), q);
    }
    const auto restore = [](QComboBox* box, const QString& text, int fallback) {
        const int i = box->findText(text);
        box->setCurrentIndex(i >= 0 ? i : fallback);
    };
    // By default the specific thrust against the first varied input.
    int thrust = varied;
    for (int r = 0; r < shown->columns().size(); ++r)
        if (qstrcmp(shown->columns()[r]->stem, "Pud") == 0)
            thrust = varied + r;
    restore(xBox, oldX, 0);
    restore(yBox, oldY, thrust);
}

void StudyWindow::drawPlot() {
    plot->clearPlottables();
    plot->clearItems();
    if (plot->plotLayout()->rowCount() > 1)
        plot->plotLayout()->remove(plot->plotLayout()->element(0, 0));
    plot->plotLayout()->simplify();
    if (!shown || xBox->currentIndex() < 0 || yBox->currentIndex() < 0) {
        plot->replot();
        return;
    }
    const StudySpec& spec = shown->spec();
    const int xq = xBox->currentData().toInt(), yq = yBox->currentData().toInt();
    plot->xAxis->setLabel(quantityLabel(xq));
    plot->yAxis->setLabel(quantityLabel(yq));

    const bool dots = shown->pointCount() <= 2000;
    bool labelsAt[2] = {false, false}; // start, end of the lines
    int labelWidth = 0;                // px, of the widest line name
    QVector<QCPItemText*> labels;      // in the order in which they may stay
    // One line through the given points, cut at every point that is not finite.
    bool drawFirstFamily = true;
    const auto drawLine = [&](const QVector<int>& points, int family, bool end, const QString& name,
                              bool labelled) {
        QVector<double> t, x, y;
        int first = -1, last = -1;
        const auto flush = [&] {
            if (x.isEmpty())
                return;
            auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
            curve->setName(name);
            curve->setProperty("family", family);
            curve->setPen(QPen(familyColours[family], 1.5));
            if (dots)
                curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
            curve->setData(t, x, y);
            t.clear();
            x.clear();
            y.clear();
        };
        for (const int p : points) {
            const double px = quantity(p, xq), py = quantity(p, yq);
            if (!std::isfinite(px) || !std::isfinite(py)) {
                flush();
                continue;
            }
            if (first < 0)
                first = p;
            last = p;
            t << t.size();
            x << px;
            y << py;
        }
        flush();
        if (!labelled || first < 0)
            return;
        // Lines of constant first input are named at their end; of constant
        // second input at their start when both are drawn, so that the two sets
        // of names do not meet.
        const bool atStart = family == 1 && drawFirstFamily;
        labelsAt[atStart ? 0 : 1] = true;
        const int at = atStart ? first : last;
        auto* label = new QCPItemText(plot);
        label->setProperty("family", family);
        label->position->setCoords(quantity(at, xq), quantity(at, yq));
        label->setPositionAlignment(atStart ? (Qt::AlignRight | Qt::AlignVCenter)
                                            : (Qt::AlignLeft | Qt::AlignVCenter));
        label->setPadding(QMargins(4, 0, 4, 0));
        label->setText(name);
        labelWidth = std::max(labelWidth, QFontMetrics(label->font()).horizontalAdvance(name) + 8);
        label->setColor(familyColours[family]);
        label->setProperty("end", end);
        labels << label;
    };

    if (spec.axes.size() == 1) {
        QVector<int> all(shown->pointCount());
        std::iota(all.begin(), all.end(), 0);
        drawLine(all, 0, true, quantityLabel(0), false);
    } else {
        const int n[2] = {spec.axes[0].steps, spec.axes[1].steps};
        // A family whose input is on an axis would be straight lines over
        // one another's points; it is left out unless nothing else is drawn.
        bool drawn[2] = {xq != 0 && yq != 0, xq != 1 && yq != 1};
        if (!drawn[0] && !drawn[1])
            drawn[0] = drawn[1] = true;
        drawFirstFamily = drawn[0];
        for (int family = 0; family < 2; ++family) {
            if (!drawn[family])
                continue;
            const int lines = n[family], along = n[1 - family];
            const int every = (lines + maxLines - 1) / maxLines;
            const char* stem = studied.inputs[std::size_t(spec.axes[family].input)].stem;
            QVector<int> chosen; // every `every`-th line, and the last
            for (int line = 0; line < lines; line += every)
                chosen << line;
            if (chosen.last() != lines - 1)
                chosen << lines - 1;
            for (int k = 0; k < chosen.size(); ++k) {
                const int line = chosen[k];
                QVector<int> points(along);
                for (int s = 0; s < along; ++s)
                    points[s] = family == 0 ? line * n[1] + s : s * n[1] + line;
                const int labelEvery = (chosen.size() + maxLabels - 1) / maxLabels;
                const bool labelled = k % labelEvery == 0 || k + 1 == chosen.size();
                const bool end = k == 0 || k + 1 == chosen.size();
                drawLine(
                    points, family, end,
                    QStringLiteral("%1 = %2").arg(
                        QLatin1String(stem), QString::number(spec.axes[family].at(line), 'g', 6)),
                    labelled);
            }
        }
        QStringList legend;
        for (int family = 0; family < 2; ++family)
            if (drawn[family])
                legend << tr("%1: lines of constant %2")
                              .arg(family == 0 ? tr("blue") : tr("red"),
                                   QLatin1String(
                                       studied.inputs[std::size_t(spec.axes[family].input)].stem));
        plot->plotLayout()->insertRow(0);
        plot->plotLayout()->addElement(0, 0,
                                       new QCPTextElement(plot, legend.join(QStringLiteral("; "))));
    }

    if (selected >= 0) {
        auto* mark = new QCPCurve(plot->xAxis, plot->yAxis);
        mark->setName(QStringLiteral("selected point"));
        mark->setProperty("family", -1);
        mark->setPen(Qt::NoPen);
        mark->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 2), Qt::NoBrush, 11));
        mark->setData({0}, {quantity(selected, xq)}, {quantity(selected, yq)});
    }

    // Room inside the axes for the line names.
    plot->rescaleAxes();
    const QCPRange x = plot->xAxis->range();
    const int width = std::max(200, plot->width() - 100); // px, less the axis labels
    const double perPixel = x.size() / std::max(50, width - 2 * labelWidth);
    const double room = labelWidth * perPixel, margin = 0.03 * x.size();
    plot->xAxis->setRange(x.lower - (labelsAt[0] ? room : margin),
                          x.upper + (labelsAt[1] ? room : margin));
    plot->yAxis->scaleRange(1.1, plot->yAxis->range().center());

    // Where lines crowd, a name that would cover another is left out; the
    // first and last line of each family keep theirs.
    if (!labels.isEmpty()) {
        plot->replot(); // lays out the axes, so that pixel positions hold
        std::stable_partition(labels.begin(), labels.end(),
                              [](QCPItemText* l) { return l->property("end").toBool(); });
        QVector<QRectF> taken;
        for (QCPItemText* label : labels) {
            const QFontMetricsF metrics(label->font());
            const QSizeF size(metrics.horizontalAdvance(label->text()) + 8, metrics.height());
            const QPointF at = label->position->pixelPosition();
            const bool right = label->positionAlignment() & Qt::AlignRight;
            const QRectF box(
                QPointF(right ? at.x() - size.width() : at.x(), at.y() - size.height() / 2), size);
            const bool free = std::none_of(taken.begin(), taken.end(),
                                           [&box](const QRectF& r) { return r.intersects(box); });
            label->setVisible(free);
            if (free)
                taken << box;
        }
    }
    plot->replot();
}

void StudyWindow::pickPoint(const QPointF& pixel) {
    if (!shown || xBox->currentIndex() < 0)
        return;
    const int xq = xBox->currentData().toInt(), yq = yBox->currentData().toInt();
    int best = -1;
    double bestDistance = 12 * 12; // px², how near a click must come
    for (int p = 0; p < shown->pointCount(); ++p) {
        const double x = quantity(p, xq), y = quantity(p, yq);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double dx = plot->xAxis->coordToPixel(x) - pixel.x();
        const double dy = plot->yAxis->coordToPixel(y) - pixel.y();
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = p;
        }
    }
    if (best >= 0)
        selectPoint(best);
}

void StudyWindow::selectPoint(int point) {
    selected = shown && point >= 0 && point < shown->pointCount() ? point : -1;
    if (selected >= 0 && table->currentIndex().row() != selected)
        table->selectRow(selected);
    showPoint();
    drawPlot();
}

void StudyWindow::showPoint() {
    putBackButton->setEnabled(selected >= 0);
    if (selected < 0) {
        pointView->setHtml(shown ? tr("<p>Click a point of the plot (or a row of the table) to "
                                      "see its inputs and every result.</p>")
                                 : QString());
        return;
    }
    const StudySpec& spec = shown->spec();
    QString html = tr("<p><b>Point %1 of %2</b></p>").arg(selected + 1).arg(shown->pointCount());
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    const auto row = [&html](const QString& name, const QString& value, const QString& unit,
                             bool bold) {
        const QString open = bold ? QStringLiteral("<b>") : QString();
        const QString close = bold ? QStringLiteral("</b>") : QString();
        html += QStringLiteral("<tr><td>%1%2%3</td><td align=\"right\">%1%4%3</td><td>%5</td></tr>")
                    .arg(open, name.toHtmlEscaped(), close, value, unit.toHtmlEscaped());
    };
    html += QStringLiteral("<tr><td colspan=\"3\"><i>%1</i></td></tr>").arg(tr("Inputs"));
    for (std::size_t i = 0; i < studied.inputs.size(); ++i) {
        const InputField& f = studied.inputs[i];
        bool varied = false;
        for (const StudyAxis& a : spec.axes)
            varied = varied || a.input == int(i);
        row(QLatin1String(f.stem), inputText(shown->inputAt(selected, int(i))),
            unitOfCaption(f.caption), varied);
    }
    html += QStringLiteral("<tr><td colspan=\"3\"><i>%1</i></td></tr>").arg(tr("Results"));
    for (int r = 0; r < shown->columns().size(); ++r) {
        const ResultField& f = *shown->columns()[r];
        row(QLatin1String(f.stem), resultText(shown->result(selected, r), f.format, f.precision, 0),
            unitOfCaption(f.caption), false);
    }
    html += QStringLiteral("</table>");
    const QStringList messages = shown->messages(selected);
    if (!messages.isEmpty())
        html += QStringLiteral("<p style=\"color:#a02000\">%1</p>")
                    .arg(messages.join(QStringLiteral("<br>"))
                             .toHtmlEscaped()
                             .replace(QStringLiteral("&lt;br&gt;"), QStringLiteral("<br>")));
    pointView->setHtml(html);
}

bool StudyWindow::exportCsv(const QString& fileName) {
    if (!shown)
        return false;
    SafeFile file(fileName);
    if (file.open() && shown->writeCsv(file.device()) && file.commit())
        return true;
    const QString reason = file.errorString();
    warn(tr("Cannot write the file %1:\n%2").arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

void StudyWindow::copyTable() {
    if (shown)
        QApplication::clipboard()->setText(shown->tabSeparated());
}

bool StudyWindow::savePlot(const QString& fileName, int dpi) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const int w = plot->width(), h = plot->height();
    SafeFile file(fileName);
    bool written = file.open();
    if (written && suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file.device());
        svg.setSize(QSize(w, h));
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setTitle(windowTitle());
        QCPPainter painter;
        written = painter.begin(&svg);
        if (written) {
            plot->toPainter(&painter, w, h);
            written = painter.end();
        }
    } else if (written && suffix == QLatin1String("pdf")) {
        QPdfWriter pdf(&file.device());
        pdf.setCreator(QStringLiteral("Pyrmox"));
        pdf.setTitle(windowTitle());
        pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(72); // one point per pixel of the plot
        QCPPainter painter;
        written = painter.begin(&pdf);
        if (written) {
            plot->toPainter(&painter, w, h);
            written = painter.end();
        }
    } else if (written) {
        // The plot as on screen, with every pixel made dpi/96 pixels.
        const double scale = std::max(0.25, dpi / 96.0);
        QImage image = plot->toPixmap(w, h, scale).toImage();
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        written = image.save(&file.device(), "PNG");
    }
    if (written && file.commit())
        return true;
    const QString reason =
        file.failed() ? file.errorString() : tr("the picture could not be drawn");
    warn(tr("Cannot write the file %1:\n%2").arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

void StudyWindow::askPlotFile() {
    QString filter;
    QString name = QFileDialog::getSaveFileName(
        this, tr("Save plot"), QString(),
        tr("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"), &filter);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += filter.contains(QLatin1String("svg"))   ? QStringLiteral(".svg")
                : filter.contains(QLatin1String("pdf")) ? QStringLiteral(".pdf")
                                                        : QStringLiteral(".png");
    int dpi = 150;
    if (QFileInfo(name).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        dpi = QInputDialog::getInt(this, tr("Save plot"), tr("Resolution, dots per inch:"), 150, 48,
                                   1200, 1, &ok);
        if (!ok)
            return;
    }
    savePlot(name, dpi);
}

void StudyWindow::askCsvFile() {
    if (!shown)
        return;
    QString name =
        QFileDialog::getSaveFileName(this, tr("Export CSV"), QString(), tr("CSV table (*.csv)"));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    exportCsv(name);
}

void StudyWindow::warn(const QString& text) {
    QMessageBox::warning(this, tr("Warning"), text);
}
