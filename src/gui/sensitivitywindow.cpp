/*
 * Shows a sensitivity table computed off the GUI thread. The Sensitivity object sits in computing
 * while the BackgroundJob runs it, moves to done when the job finishes, and is dropped on cancel.
 * Copy, export and showTable read done only. The constructor builds the widgets, wires the job's
 * progress, finish and cancel to them, and starts the job at once, so the window is computing as
 * soon as it exists.
 */
#include "gui/sensitivitywindow.h"

#include "gui/backgroundjob.h"
#include "gui/savefiledialog.h"
#include "gui/studytext.h"
#include "gui/windowtr.h"
#include "outputs/numbertext.h"
#include "outputs/safefile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

SensitivityWindow::SensitivityWindow(const Engine& engine, const QList<double>& inputs,
                                     EngineFlags flags, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , computing(std::make_shared<Sensitivity>(engine, inputs, flags))
    , job(new BackgroundJob(this)) {
    setObjectName(QStringLiteral("sensitivityWindow"));
    setWindowTitle(windowTr("Sensitivity — %1").arg(QLatin1String(engine.title)));
    auto* layout = new QVBoxLayout(this);
    heading =
        new QLabel(windowTr("Change of each result in % for +1 % of each input that is not 0 "
                            "(central difference of ±0.5 %), at the inputs of the tab; the largest "
                            "change of each result is marked."),
                   this);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* bar = new QHBoxLayout;
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("sensitivityProgress"));
    // One progress step per run of the table.
    progress->setRange(0, computing->runCount());
    cancelButton = new QPushButton(windowTr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("sensitivityCancel"));
    copyButton = new QPushButton(windowTr("Copy"), this);
    copyButton->setObjectName(QStringLiteral("sensitivityCopy"));
    copyButton->setToolTip(windowTr("Copies the table for a spreadsheet"));
    exportButton = new QPushButton(windowTr("Export CSV..."), this);
    exportButton->setObjectName(QStringLiteral("sensitivityExport"));
    bar->addWidget(progress, 1);
    bar->addWidget(cancelButton);
    bar->addWidget(copyButton);
    bar->addWidget(exportButton);
    layout->addLayout(bar);

    grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("sensitivityTable"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid, 1);
    notes = new QLabel(this);
    notes->setObjectName(QStringLiteral("sensitivityNotes"));
    notes->setWordWrap(true);
    notes->hide();
    layout->addWidget(notes);

    connect(job, &BackgroundJob::progressed, progress, &QProgressBar::setValue);
    connect(job, &BackgroundJob::finished, this, [this] {
        cancelButton->setEnabled(false);
        // Moved, not copied: afterwards only done refers to the table, and Copy and Export turn on
        // in showTable.
        done = std::move(computing);
        showTable();
        emit finished();
    });
    connect(job, &BackgroundJob::cancelled, this, [this] {
        cancelButton->setEnabled(false);
        // The worker's own copy keeps the table alive until it stops; done stays null, so Copy and
        // Export stay off and exportCsv refuses.
        computing.reset();
        progress->setFormat(windowTr("Cancelled"));
        emit finished();
    });
    connect(cancelButton, &QPushButton::clicked, this, &SensitivityWindow::cancel);
    connect(copyButton, &QPushButton::clicked, this, [this] {
        // Copy before the table is done does nothing.
        if (done)
            QApplication::clipboard()->setText(done->tabSeparated());
    });
    connect(exportButton, &QPushButton::clicked, this, &SensitivityWindow::askCsvFile);
    // Room for a dozen columns, within the screen however it is scaled.
    QSize size(900, 480);
    if (const QScreen* shownOn = screen())
        size = size.boundedTo(shownOn->availableGeometry().size() * 9 / 10);
    resize(size);
    start();
}

// The job, a child, cancels and waits for its worker as it goes.
SensitivityWindow::~SensitivityWindow() = default;

bool SensitivityWindow::isComputing() const {
    return job->isRunning();
}

void SensitivityWindow::start() {
    // Copy and Export stay off until showTable, since done is still empty.
    copyButton->setEnabled(false);
    exportButton->setEnabled(false);
    // The lambda keeps its own shared pointer, so the table stays alive on the worker even after
    // computing is reset or moved on the GUI thread.
    std::shared_ptr<Sensitivity> table = computing;
    job->start([table](BackgroundJob::Run& run) { table->compute(run.cancelFlag(), run.done()); });
}

void SensitivityWindow::cancel() {
    job->cancel();
}

bool SensitivityWindow::exportCsv(const QString& fileName, QString* error) const {
    // done is null while computing and after a cancel.
    if (!done) {
        *error = windowTr("the table is not complete");
        return false;
    }
    // Any error text comes back through error, and askCsvFile shows it in the warning.
    return writeFileSafely(fileName, QByteArray::fromStdString(done->csv()), error);
}

void SensitivityWindow::askCsvFile() {
    const QString name = askCsvFileName(this);
    // A cancelled dialog exports nothing.
    if (name.isEmpty())
        return;
    QString reason;
    if (!exportCsv(name, &reason))
        warnNotWritten(this, name, reason);
}

void SensitivityWindow::showTable() {
    // Set to full at once, whatever the last progress signal reported.
    progress->setValue(progress->maximum());
    copyButton->setEnabled(true);
    exportButton->setEnabled(true);
    const Sensitivity& t = *done;
    const Engine& engine = t.engine();
    // One row per entry of t.inputs(), which holds indexes into engine.inputs, and one column per
    // result.
    grid->setRowCount(t.inputs().size());
    grid->setColumnCount(t.results().size());
    for (int c = 0; c < t.results().size(); ++c) {
        const ResultField& r = *t.results()[c];
        auto* header = new QTableWidgetItem(symbolText(r.caption));
        header->setToolTip(quantityName(r.caption, r.tooltip));
        grid->setHorizontalHeaderItem(c, header);
    }
    QFont bold = grid->font();
    bold.setBold(true);
    const QColor marked(255, 226, 140);
    QStringList oneSidedNotes;
    for (int row = 0; row < t.inputs().size(); ++row) {
        const InputField& f = engine.inputs[std::size_t(t.inputs()[row])];
        // A row differenced on one side is marked, its note below the table.
        auto* header = new QTableWidgetItem(symbolText(f.caption) +
                                            (t.oneSided(row) ? QStringLiteral(" *") : QString()));
        header->setToolTip(t.oneSided(row)
                               ? quantityName(f.caption, f.tooltip) + QLatin1Char('\n') +
                                     t.oneSidedNote(row, symbolText(f.caption))
                               : quantityName(f.caption, f.tooltip));
        grid->setVerticalHeaderItem(row, header);
        if (t.oneSided(row))
            oneSidedNotes << QStringLiteral("* ") + t.oneSidedNote(row, symbolText(f.caption));
        for (int c = 0; c < t.results().size(); ++c) {
            // A change that rounds to zero shows as 0.000, whatever its sign.
            const double v = std::abs(t.percent(row, c)) < 5e-4 ? 0.0 : t.percent(row, c);
            auto* item = new QTableWidgetItem(std::isfinite(v) ? resultText(v, 'f', 3, 0)
                                                               : QStringLiteral("–"));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, c, item);
        }
    }
    // The largest magnitude of each column, and any equal to it.
    for (int c = 0; c < t.results().size(); ++c) {
        // Cells that are not finite are left out of the largest, so they are never marked.
        double largest = 0;
        for (int row = 0; row < t.inputs().size(); ++row)
            if (std::isfinite(t.percent(row, c)))
                largest = std::max(largest, std::abs(t.percent(row, c)));
        if (largest <= 1e-9) // nothing moves this result, but for rounding
            continue;
        // Exact equality marks every tie: in a column of 2.5, -2.5 and 1.0, both 2.5 cells are
        // marked.
        for (int row = 0; row < t.inputs().size(); ++row)
            if (std::abs(t.percent(row, c)) == largest) {
                grid->item(row, c)->setBackground(marked);
                grid->item(row, c)->setFont(bold);
            }
    }
    grid->resizeColumnsToContents();
    notes->setText(oneSidedNotes.join(QLatin1Char('\n')));
    // The notes label shows only when some row is one-sided.
    notes->setVisible(!oneSidedNotes.isEmpty());
}
