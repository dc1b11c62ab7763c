/*
 * Runs the Compare dock: reference points kept per engine, their list, and a table of the current
 * tab's last Run against each of them. Most actions change `kept` or `selected` and then call
 * refresh, which rebuilds the list, the table and every tab's chart overlay from those two members
 * and the tab on screen. The `filling` flag mutes the list's signals while the list is rebuilt,
 * and edits made in the list reach renameReference through a queued call. Every change to the kept
 * points emits keptPointsChanged. Tab switches, Runs and unit changes refresh the panel, while
 * threshold and flag changes refill only the table.
 */
#include "gui/comparepanel.h"

#include "cycle/registry.h"
#include "gui/enginetabcontroller.h"
#include "gui/inputhistory.h"
#include "gui/mainwindow.h"
#include "gui/referenceoverlay.h"
#include "gui/savefiledialog.h"
#include "gui/studytext.h"
#include "gui/tablayout.h"
#include "gui/unitchoice.h"
#include "gui/windowtr.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"
#include "outputs/safefile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A value (in `units`) as the tab's result field writes it; a dash where it is
// not finite.
QString shown(double v, const ResultField& r, UnitSystem units, bool sign = false) {
    // Where a change of -0.001 is written with two decimals, the text is "-0.00"; it reads as
    // zero, so the minus is dropped and "0.00" is shown. With `sign` set, 0.5 becomes "+0.50".
    if (!std::isfinite(v))
        return QStringLiteral("–");
    QString text =
        resultText(v, r.format, precisionInUnits(r.quantity, units, r.format, r.precision), 0);
    // A change that rounds to nothing has no sign.
    if (text.toDouble() == 0)
        return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    return sign && v > 0 ? QLatin1Char('+') + text : text;
}

QString shownPercent(double v) {
    if (!std::isfinite(v))
        return QStringLiteral("–");
    // Always two fixed decimals: 0.004 shows as "0.00" with no sign, 1.234 as "+1.23", -2.5 as
    // "-2.50".
    const QString text = resultText(v, 'f', 2, 0);
    if (text.toDouble() == 0)
        return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    return v > 0 ? QLatin1Char('+') + text : text;
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight) {
    auto* item = new QTableWidgetItem(text);
    // Without the editable flag, cells can be selected and copied but never typed into.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

ComparePanel::ComparePanel(MainWindow* window, QTabWidget* tabs)
    : QDockWidget(windowTr("Compare"), window)
    , window(window)
    , tabs(tabs) {
    setObjectName(QStringLiteral("compareDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);

    // Makes each button with a translated text and tooltip and an object name; copy and
    // exportButton are placed later, in the options row.
    const auto button = [body](const char* text, const char* name, const char* tip) {
        auto* b = new QPushButton(windowTr(text), body);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(windowTr(tip));
        return b;
    };
    keep = button("Keep as reference", "compareKeep",
                  "Keeps the last Run of the tab on screen for comparison");
    rename = button("Rename", "compareRename", "Renames the selected reference");
    remove = button("Remove", "compareRemove", "Removes the selected reference");
    putBack = button("Put back", "comparePutBack",
                     "Fills the tab's inputs and switches with the selected reference's; no Run");
    copy = button("Copy", "compareCopy", "Copies the table for a spreadsheet");
    exportButton = button("Export CSV...", "compareExport", "Saves the table as a CSV file");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keep);
    buttons->addWidget(rename);
    buttons->addWidget(remove);
    buttons->addWidget(putBack);
    buttons->addStretch();
    layout->addLayout(buttons);

    list = new QListWidget(body);
    list->setObjectName(QStringLiteral("compareList"));
    list->setToolTip(windowTr("The kept references of this engine; double-click to rename"));
    // Keeps the list to about four and a half text lines, so the table gets most of the height.
    list->setMaximumHeight(list->fontMetrics().height() * 9 / 2);
    layout->addWidget(list);

    auto* options = new QHBoxLayout;
    auto* thresholdLabel = new QLabel(windowTr("Highlight changes beyond ±"), body);
    highlight = new QDoubleSpinBox(body);
    highlight->setObjectName(QStringLiteral("compareThreshold"));
    // The threshold runs from 0 to 1000 % and starts at 1 %.
    highlight->setRange(0, 1000);
    highlight->setDecimals(2);
    highlight->setValue(1);
    highlight->setSuffix(QStringLiteral(" %"));
    thresholdLabel->setBuddy(highlight);
    options->addWidget(thresholdLabel);
    options->addWidget(highlight);
    options->addStretch();
    options->addWidget(copy);
    options->addWidget(exportButton);
    layout->addLayout(options);

    inputsLabel = new QLabel(body);
    inputsLabel->setObjectName(QStringLiteral("compareInputs"));
    inputsLabel->setWordWrap(true);
    inputsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(inputsLabel);

    grid = new QTableWidget(body);
    grid->setObjectName(QStringLiteral("compareTable"));
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setAlternatingRowColors(true);
    layout->addWidget(grid, 1);

    messageLabel = new QLabel(body);
    messageLabel->setObjectName(QStringLiteral("compareMessage"));
    messageLabel->setWordWrap(true);
    layout->addWidget(messageLabel);
    setWidget(body);

    connect(keep, &QPushButton::clicked, this, &ComparePanel::keepCurrent);
    connect(rename, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = list->currentItem())
            list->editItem(item);
    });
    connect(remove, &QPushButton::clicked, this, [this] { removeReference(selectedReference()); });
    connect(putBack, &QPushButton::clicked, this,
            [this] { putBackReference(selectedReference()); });
    connect(copy, &QPushButton::clicked, this, &ComparePanel::copyTable);
    connect(exportButton, &QPushButton::clicked, this, &ComparePanel::askCsvFile);
    // clear and setCurrentRow inside fillList emit currentRowChanged. Without this guard, each
    // rebuild would store its rows in `selected` and call refresh again from within refresh.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling)
            selectReference(row);
    });
    connect(list, &QListWidget::itemChanged, this, &ComparePanel::listItemEdited);
    // A new threshold changes only highlighting, so only the table is refilled.
    connect(highlight, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ComparePanel::fillTable);
    // The last message was about the tab that was left, so switching tabs clears it.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        say(QString());
        refresh();
    });
    // Only the tabs that exist now are connected.
    for (EngineTabController* tab : window->tabControllers())
        connect(tab, &EngineTabController::ran, this, &ComparePanel::refresh);
    connect(window, &MainWindow::flagsChanged, this, &ComparePanel::fillTable);
    // After the tabs have shown their charts in the new units (posted without
    // the signal's arguments, which a queued connection would have to copy).
    if (window->unitChoice())
        connect(window->unitChoice(), &UnitChoice::changed, this, [this] {
            QMetaObject::invokeMethod(this, &ComparePanel::refresh, Qt::QueuedConnection);
        });
    // Fills list, table and overlays once at start.
    refresh();
}

UnitSystem ComparePanel::units() const {
    // Without a unit choice, values are shown in SI.
    return window->unitChoice() ? window->unitChoice()->units() : UnitSystem::si;
}

EngineTabController* ComparePanel::currentTab() const {
    // The tab index is used directly as an index into tabControllers, so both must keep the same
    // order. With no current tab the index is -1, and it is clamped to 0.
    return window->tabControllers().at(std::size_t(std::max(tabs->currentIndex(), 0)));
}

const Engine& ComparePanel::currentEngine() const {
    return currentTab()->engine();
}

int ComparePanel::selectedReference() const {
    // An engine with no stored selection gets its last point. A stored index past the end is
    // clamped to the last point, and no points at all give -1. With 3 points: no entry gives 2,
    // and a stored 5 gives 2.
    const int n = kept.count(currentEngine());
    const int i = selected.value(&currentEngine(), n - 1);
    return i < n ? i : n - 1;
}

void ComparePanel::selectReference(int index) {
    // The row comes straight from the list; -1 is stored when the list has no current row.
    selected[&currentEngine()] = index;
    refresh();
}

void ComparePanel::say(const QString& text) {
    // The text stays in the panel and also shows for 8 s in the status bar. An empty text hides
    // the label and leaves the status bar alone.
    messageLabel->setText(text);
    messageLabel->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        window->statusBar()->showMessage(text, 8000);
}

QString ComparePanel::message() const {
    return messageLabel->text();
}

bool ComparePanel::keepCurrent() {
    const EngineTabController* tab = currentTab();
    const TabRun* run = tab->lastRun();
    if (!run) {
        say(windowTr("Nothing to keep yet: press Run on this tab first."));
        return false;
    }
    const Engine& engine = tab->engine();
    if (kept.count(engine) >= KeptPoints::maxPerEngine) {
        say(windowTr("At most %1 points are kept per engine; remove one first.")
                .arg(KeptPoints::maxPerEngine));
        return false;
    }
    KeptPoint point;
    // freeName gives a name not yet used among this engine's points, built from "Reference".
    point.name = kept.freeName(engine, windowTr("Reference"));
    point.engine = &engine;
    // The texts are converted from the units the Run used to SI, so putting them back later works
    // in whatever units are then shown.
    point.texts = tab->siTexts(run->texts, run->units);
    point.inputs = run->inputs;
    point.flags = run->flags;
    point.state = run->state;
    kept.keep(point);
    // The new point is the last of its engine, so index count - 1 selects it.
    selected[&engine] = kept.count(engine) - 1;
    say(windowTr("Kept as \"%1\".").arg(point.name));
    refresh();
    emit keptPointsChanged();
    return true;
}

void ComparePanel::renameReference(int index, const QString& name) {
    const QString trimmed = name.trimmed();
    // An out-of-range index or a blank name changes nothing; the refresh writes the stored name
    // back over the edited item.
    if (index < 0 || index >= kept.count(currentEngine()) || trimmed.isEmpty()) {
        refresh(); // an empty name puts the old one back
        return;
    }
    kept.rename(currentEngine(), index, trimmed);
    refresh();
    emit keptPointsChanged();
}

void ComparePanel::removeReference(int index) {
    if (index < 0 || index >= kept.count(currentEngine()))
        return;
    kept.remove(currentEngine(), index);
    // operator[] adds an entry of 0 when the engine has none yet.
    int& s = selected[&currentEngine()];
    // A selection at or after the removed point moves down one: 0 while points remain, -1 when
    // none are left. With points 0–3 and point 2 selected, removing point 1 selects 1. Removing
    // the only point gives -1.
    if (s >= index)
        s = std::max(s - 1, kept.count(currentEngine()) ? 0 : -1);
    say(QString());
    refresh();
    emit keptPointsChanged();
}

void ComparePanel::putBackReference(int index) {
    // Works on a copy of the engine's points, so `p` stays valid while the tab and the flags
    // change.
    const QVector<KeptPoint> points = kept.of(currentEngine());
    if (index < 0 || index >= points.size())
        return;
    const KeptPoint& p = points[index];
    EngineTabController* tab = currentTab();
    const Engine& engine = tab->engine();
    InputHistory* history = tab->history();
    const QString step = windowTr("Reference point");
    // beginStep and endStep group the filled texts and the flag change into one Undo step.
    history->beginStep(step);
    tab->setSiInputTexts(p.texts, step);
    EngineFlags newFlags = window->flags();
    // Only the flags this engine reads are taken from the point; every other flag keeps the
    // window's current value.
    if (engine.readsSubsonicInlet)
        newFlags.subsonicInlet = p.flags.subsonicInlet;
    if (engine.readsConvergingNozzle)
        newFlags.convergingNozzle = p.flags.convergingNozzle;
    newFlags.gas = p.flags.gas; // every engine reads the gas model
    MainWindow* w = window;
    // The old and new flags are recorded, and the callback applies them, both now and when undone
    // or redone.
    history->changeFlags(window->flags(), newFlags, [w](EngineFlags f) { w->setFlags(f); });
    history->endStep();
    say(windowTr("The inputs of \"%1\" are back in the tab; press Run to compute them.")
            .arg(p.name));
}

void ComparePanel::setKeptPoints(const KeptPoints& points) {
    kept = points;
    // With every selection cleared, each engine falls back to its last point.
    selected.clear();
    refresh();
    emit keptPointsChanged();
}

ComparisonTable ComparePanel::table() const {
    const TabRun* run = currentTab()->lastRun();
    // With no Run, comparisonTable gets a null state.
    return comparisonTable(currentEngine(), run ? &run->state : nullptr, kept.of(currentEngine()),
                           units());
}

bool ComparePanel::exportCsv(const QString& fileName, QString* error) const {
    // The CSV is written by writeFileSafely, which reports its failure reason through `error`.
    return writeFileSafely(fileName, QByteArray::fromStdString(comparisonCsv(table())), error);
}

void ComparePanel::copyTable() const {
    QApplication::clipboard()->setText(comparisonTabSeparated(table()));
}

void ComparePanel::askCsvFile() {
    const QString name = askCsvFileName(this);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    QString reason;
    if (!exportCsv(name, &reason))
        warnNotWritten(this, name, reason);
}

double ComparePanel::threshold() const {
    return highlight->value();
}

void ComparePanel::setThreshold(double percent) {
    highlight->setValue(percent);
}

void ComparePanel::refresh() {
    fillList();
    fillTable();
    showOverlays();
}

void ComparePanel::fillList() {
    filling = true;
    list->clear();
    for (const KeptPoint& p : kept.of(currentEngine())) {
        auto* item = new QListWidgetItem(p.name, list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Row -1, meaning no points, leaves the list with no current row.
    list->setCurrentRow(selectedReference());
    filling = false;
    const bool any = list->count() > 0;
    rename->setEnabled(any);
    remove->setEnabled(any);
    putBack->setEnabled(any);
    // Keep is disabled once the engine holds KeptPoints::maxPerEngine points.
    keep->setEnabled(kept.count(currentEngine()) < KeptPoints::maxPerEngine);
}

// The list is filled again after the edit, not inside the item's own signal.
void ComparePanel::listItemEdited(QListWidgetItem* item) {
    // Items added during fillList also emit itemChanged; the flag drops those.
    if (filling)
        return;
    const int row = list->row(item);
    const QString name = item->text();
    // The row and name are copied now, because the queued call runs after the refresh that clears
    // the list and deletes this item.
    QMetaObject::invokeMethod(
        this, [this, row, name] { renameReference(row, name); }, Qt::QueuedConnection);
}

void ComparePanel::fillTable() {
    const Engine& engine = currentEngine();
    const TabRun* run = currentTab()->lastRun();
    const QVector<KeptPoint> points = kept.of(engine);
    const QVector<const ResultField*> results = resultColumns(engine);
    const UnitSystem shownUnits = units();

    // Columns: 0 result, 1 unit, 2 current, then for reference k: 3+3k its value, 4+3k the change,
    // 5+3k the change in %. Two references give 9 columns.
    QStringList header{windowTr("Result"), windowTr("Unit"), windowTr("Current")};
    for (const KeptPoint& p : points)
        header << p.name << windowTr("Change") << windowTr("Change, %");
    grid->clear();
    grid->setColumnCount(header.size());
    grid->setRowCount(results.size());
    grid->setHorizontalHeaderLabels(header);
    for (int k = 0; k < points.size(); ++k) {
        // The change columns name their reference in a tooltip.
        for (int c = 1; c <= 2; ++c)
            grid->horizontalHeaderItem(3 + 3 * k + c)
                ->setToolTip(windowTr("Current against \"%1\"").arg(points[k].name));
    }
    const double limit = threshold();
    QFont bold = grid->font();
    bold.setBold(true);
    const QColor marked(255, 226, 140);
    for (int row = 0; row < results.size(); ++row) {
        const ResultField& r = *results[row];
        QTableWidgetItem* name = cell(symbolText(r.caption), Qt::AlignLeft);
        name->setToolTip(quantityTip(r.stem, r.tooltip));
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, cell(captionUnit(r.caption, r.quantity, shownUnits), Qt::AlignLeft));
        // With no Run, the current value is NaN and its cell stays empty.
        const double now =
            run ? toUnits(r.quantity, shownUnits, run->state.*(r.value)) : std::nan("");
        grid->setItem(row, 2, cell(run ? shown(now, r, shownUnits) : QString()));
        for (int k = 0; k < points.size(); ++k) {
            const double ref = toUnits(r.quantity, shownUnits, points[k].result(r));
            grid->setItem(row, 3 + 3 * k, cell(shown(ref, r, shownUnits)));
            // Without a Run, only each reference's own value is filled.
            if (!run)
                continue;
            const double percent = changePercent(now, ref);
            QTableWidgetItem* d = cell(shown(change(now, ref), r, shownUnits, true));
            QTableWidgetItem* p = cell(shownPercent(percent));
            // Only a finite percentage strictly beyond the threshold is marked: with a limit of 1,
            // -1.5 % is highlighted and exactly 1 % is not.
            if (std::isfinite(percent) && std::abs(percent) > limit) {
                for (QTableWidgetItem* item : {d, p}) {
                    item->setBackground(marked);
                    item->setFont(bold);
                }
            }
            grid->setItem(row, 4 + 3 * k, d);
            grid->setItem(row, 5 + 3 * k, p);
        }
    }
    grid->resizeColumnsToContents();

    const int s = selectedReference();
    // The message is chosen in this order: no Run and no points, no Run, no reference, then the
    // differing inputs.
    if (!run && points.isEmpty())
        inputsLabel->setText(
            windowTr("Run the tab, then keep the Run as a reference to compare later Runs with."));
    else if (!run)
        inputsLabel->setText(windowTr("Run the tab to compare it with the references."));
    else if (s < 0)
        inputsLabel->setText(windowTr("No reference kept for this engine."));
    else {
        // s ≥ 0 means the engine has points, and selectedReference keeps s below their count.
        const QStringList differ = differingInputs(points[s], run->inputs, run->flags, units());
        inputsLabel->setText(differ.isEmpty()
                                 ? windowTr("No input differs from \"%1\".").arg(points[s].name)
                                 : windowTr("Inputs that differ from \"%1\": %2")
                                       .arg(points[s].name, differ.join(QLatin1String(", "))));
    }
}

// Each tab's chart shows the selected reference of its own engine, if any.
void ComparePanel::showOverlays() {
    for (EngineTabController* tab : window->tabControllers()) {
        const Engine& engine = tab->engine();
        const QVector<KeptPoint> points = kept.of(engine);
        // The same defaulting as selectedReference, applied to every tab's engine rather than only
        // the one on screen.
        const int s = std::min(selected.value(&engine, points.size() - 1), int(points.size()) - 1);
        QCustomPlot* chart = tab->widgets().chart;
        // An engine with no kept points gets its overlay cleared.
        if (s < 0) {
            clearReferenceOverlay(chart);
            continue;
        }
        QVector<double> pressures, temperatures;
        // In the units of the chart's axes.
        for (const Station& station : engine.stations) {
            // Each station's pressure and temperature are read from the point's saved state.
            pressures << toUnits(Quantity::pressure, units(), points[s].state.*(station.pressure));
            temperatures << toUnits(Quantity::temperature, units(),
                                    points[s].state.*(station.temperature));
        }
        const TabLayout* layout = tab->widgets().layout;
        showReferenceOverlay(chart, points[s].name, pressures, temperatures,
                             windowTr(layout->pressureName), windowTr(layout->temperatureName));
    }
}
