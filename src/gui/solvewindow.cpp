/*
 * Builds the window that asks a goal-seek or optimum question of one engine and shows the answer.
 * question reads the kind, result, target, varied inputs and limits into a SolveSpec. solve stores
 * that spec as `asked` and hands it to the SolveRunner. A 50 ms timer then polls the runner's
 * progress into the plot until finishSearch draws the last reports and shows the answer. Table
 * cells keep an SiValueText, so a value reads back exactly while its text is untouched. Apply
 * emits the inputs found only if the tab, read through readTab, still matches the point the search
 * started from.
 */
#include "gui/solvewindow.h"

#include "cycle/run.h"
#include "gui/gasdescription.h"
#include "gui/solveprogressplot.h"
#include "gui/solverunner.h"
#include "gui/studytext.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Columns of the input table.
enum InputColumn { inputName, inputNow, inputFrom, inputTo };

// A number as a person reads and types it.
QString typed(double v) {
    // Every cell and the target show numbers in this one form, so SiValueText compares against
    // exactly the text shown.
    return inputText(v);
}

// The first result of one of these quantities, else the first result.
int firstResultOf(const Engine& engine, std::initializer_list<Quantity> quantities) {
    // Quantities are tried in the order given, so force wins over power. The index is the field's
    // distance from the start of engine.results, not its column.
    const QVector<const ResultField*> columns = resultColumns(engine);
    for (const Quantity q : quantities)
        for (const ResultField* r : columns)
            if (r->quantity == q)
                return int(r - engine.results.begin());
    // With no column of any of the quantities, the first shown result is used.
    return int(columns.first() - engine.results.begin());
}

} // namespace

SolveWindow::SolveWindow(const Engine& engine, const QList<double>& base, EngineFlags flags,
                         QWidget* parent, UnitSystem units)
    : QWidget(parent, Qt::Window)
    , solved(engine)
    , base(base)
    , flags(flags)
    , units(units) {
    setObjectName(QStringLiteral("SolveWindow"));
    setWindowTitle(tr("Solve: %1").arg(QCoreApplication::translate("MainWindow", engine.title)));
    // The first child, so that its workers have ended before the widgets go.
    runner = new SolveRunner(this);
    connect(runner, &SolveRunner::finished, this, &SolveWindow::finishSearch);
    buildWidgets();

    // The first question a designer asks: the air flow that gives the thrust
    // (or power) of the tab's inputs, to three digits.
    const int goal = firstResultOf(engine, {Quantity::force, Quantity::power});
    // The result box must be set before setTarget, which takes the units and key from the box's
    // current result.
    setResult(goal);
    // A full run of the base point gives the result's current value, which the default target is
    // derived from.
    CalcState s;
    setGasConstants(s);
    runEngine(engine, s, base, flags);
    // Three digits of the value shown.
    const double now = toUnits(engine.results[std::size_t(goal)].quantity, units,
                               s.*(engine.results[std::size_t(goal)].value));
    // The value shown is rounded to 3 significant digits, then converted back to SI. Example:
    // 12345.6 N becomes 12300 N. A zero or non-finite value gives a target of 1 in the shown
    // units.
    setTarget(resultInSi(
        goal, std::isfinite(now) && now != 0 ? QString::number(now, 'g', 3).toDouble() : 1.0));
    // Only the first mass-flow input is checked. With none, no input starts varied.
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        if (engine.inputs[i].quantity == Quantity::massFlow) {
            setVaried(int(i), true);
            break;
        }
    // As large as it reads well, within the screen at any scale.
    resize(QSize(1150, 720).boundedTo(screen()->availableGeometry().size()));
}

// The runner cancels and waits for every worker it started.
SolveWindow::~SolveWindow() = default;

// The question and answer in a scroll area, so that the window fits a small
// or scaled screen (on a large one no scroll bars show); the introduction
// above and the status below it, where they always show.
void SolveWindow::buildWidgets() {
    // The introduction and status sit outside the scroll area; the splitter of question and answer
    // sits inside it.
    auto* outer = new QVBoxLayout(this);
    QStringList options;
    // Inlet and nozzle are named only where this engine reads those flags, and the gas model only
    // when it is real.
    if (solved.readsSubsonicInlet)
        options << (flags.subsonicInlet ? tr("subsonic inlet") : tr("supersonic inlet"));
    if (solved.readsConvergingNozzle)
        options << (flags.convergingNozzle ? tr("converging nozzle")
                                           : tr("converging-diverging nozzle"));
    if (flags.gas.realGas())
        options << gasModelOption(flags.gas);
    auto* intro = new QLabel(
        tr("The inputs of the %1 tab%2, with those checked below varied. Every point is a Run "
           "of its own; points where a result is not a number never count as answers.")
            .arg(QCoreApplication::translate("MainWindow", solved.title),
                 options.isEmpty()
                     ? QString()
                     : QStringLiteral(" (%1)").arg(options.join(QLatin1String(", ")))),
        this);
    intro->setWordWrap(true);
    outer->addWidget(intro);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto* content = new QWidget(scroll);
    // Below this size the scroll area shows bars rather than squeezing the tables and plot.
    content->setMinimumSize(760, 480);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    // Question and answer sides get equal stretch, so the splitter starts them at the same width.
    auto* split = new QSplitter(Qt::Horizontal, content);
    split->addWidget(buildQuestion(split));
    split->addWidget(buildAnswer(split));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    // Selectable, so the listed problems and reasons can be copied.
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(status);

    progressTimer = new QTimer(this);
    // Each tick drains the runner's queued reports, so only this thread touches widgets. The plot
    // receives them converted to the window's units.
    progressTimer->setInterval(50);
    connect(progressTimer, &QTimer::timeout, this, [this] {
        const QVector<SolveProgress> reports = runner->takeProgress();
        plot->add(shownProgress(reports));
        // A tick with no new reports keeps the previous count.
        if (!reports.isEmpty())
            status->setText(tr("%1 cycle evaluations").arg(reports.last().evaluations));
    });
}

QWidget* SolveWindow::buildQuestion(QWidget* parent) {
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* questionGroup = new QGroupBox(tr("Question"), side);
    auto* form = new QFormLayout(questionGroup);
    kindBox = new QComboBox(questionGroup);
    kindBox->setObjectName(QStringLiteral("kind"));
    // Each item carries its SolveKind as data. setKind and question look it up by this data, not
    // by position.
    kindBox->addItem(tr("Goal seek: the result equals a target"), int(SolveKind::goal));
    kindBox->addItem(tr("Optimum: the least result"), int(SolveKind::minimum));
    kindBox->addItem(tr("Optimum: the greatest result"), int(SolveKind::maximum));
    connect(kindBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SolveWindow::showKind);
    form->addRow(tr("Find"), kindBox);
    resultBox = new QComboBox(questionGroup);
    resultBox->setObjectName(QStringLiteral("result"));
    // Each item's data is the result's index in engine.results, so it stays valid whichever
    // results are listed.
    for (const ResultField* r : resultColumns(solved)) {
        resultBox->addItem(resultName(int(r - solved.results.begin())),
                           int(r - solved.results.begin()));
        resultBox->setItemData(resultBox->count() - 1, quantityTip(r->stem, r->tooltip),
                               Qt::ToolTipRole);
    }
    form->addRow(tr("Result"), resultBox);
    targetEdit = new QLineEdit(questionGroup);
    targetEdit->setObjectName(QStringLiteral("target"));
    // A label of its own, so showKind can grey it together with the field.
    targetLabel = new QLabel(tr("Target"), questionGroup);
    form->addRow(targetLabel, targetEdit);
    // Enter in the target asks the question, as the Solve button does.
    connect(targetEdit, &QLineEdit::returnPressed, this, &SolveWindow::solve);
    layout->addWidget(questionGroup);

    auto* inputGroup = new QGroupBox(tr("Inputs to vary, within their ranges"), side);
    auto* inputLayout = new QVBoxLayout(inputGroup);
    // One row per engine input, in engine order. Throughout the window a row number is the input's
    // index.
    inputTable = new QTableWidget(int(solved.inputs.size()), 4, inputGroup);
    inputTable->setObjectName(QStringLiteral("inputs"));
    inputTable->setHorizontalHeaderLabels({tr("Input"), tr("Now"), tr("From"), tr("To")});
    inputTable->verticalHeader()->hide();
    inputTable->horizontalHeader()->setSectionResizeMode(inputName, QHeaderView::Stretch);
    for (int c = inputNow; c <= inputTo; ++c)
        inputTable->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    inputTable->setMinimumHeight(120);
    fillInputTable();
    inputLayout->addWidget(inputTable);
    layout->addWidget(inputGroup, 3);

    auto* limitGroup = new QGroupBox(tr("Limits that the answer must meet"), side);
    auto* limitLayout = new QVBoxLayout(limitGroup);
    // Columns: a result combo, a relation combo and the limit's value item. Rows are added only by
    // addLimit.
    limitTable = new QTableWidget(0, 3, limitGroup);
    limitTable->setObjectName(QStringLiteral("limits"));
    // The relation column shows the ≤ or ≥ symbol of its combo, so it needs no heading.
    limitTable->setHorizontalHeaderLabels({tr("Result"), QString(), tr("Limit")});
    limitTable->verticalHeader()->hide();
    limitTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    limitTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    limitTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    limitTable->setMinimumHeight(80);
    limitLayout->addWidget(limitTable);
    auto* limitButtons = new QHBoxLayout;
    auto* addButton = new QPushButton(tr("Add limit"), limitGroup);
    addButton->setObjectName(QStringLiteral("addLimit"));
    connect(addButton, &QPushButton::clicked, this, [this] {
        // A new limit starts on the result now chosen, as an upper bound. NaN leaves its value
        // empty, and the cursor moves to that value cell.
        addLimit(resultBox->currentData().toInt(), true, qQNaN());
        limitTable->setCurrentCell(limitTable->rowCount() - 1, 2);
    });
    auto* removeButton = new QPushButton(tr("Remove limit"), limitGroup);
    removeButton->setObjectName(QStringLiteral("removeLimit"));
    connect(removeButton, &QPushButton::clicked, this, &SolveWindow::removeLimit);
    limitButtons->addWidget(addButton);
    limitButtons->addWidget(removeButton);
    limitButtons->addStretch(1);
    limitLayout->addLayout(limitButtons);
    layout->addWidget(limitGroup, 2);

    auto* runRow = new QHBoxLayout;
    solveButton = new QPushButton(tr("Solve"), side);
    solveButton->setObjectName(QStringLiteral("solve"));
    solveButton->setDefault(true);
    connect(solveButton, &QPushButton::clicked, this, &SolveWindow::solve);
    progress = new QProgressBar(side);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 0); // a search does not know its length
    progress->hide();
    cancelButton = new QPushButton(tr("Cancel"), side);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->hide();
    connect(cancelButton, &QPushButton::clicked, this, &SolveWindow::cancel);
    runRow->addWidget(solveButton);
    runRow->addWidget(progress, 1);
    runRow->addWidget(cancelButton);
    layout->addLayout(runRow);
    // The kind combo changed its index before the connection existed, so the initial kind is
    // applied here.
    showKind();
    return side;
}

QWidget* SolveWindow::buildAnswer(QWidget* parent) {
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    plot = new SolveProgressPlot(side);
    layout->addWidget(plot, 3);
    answerView = new QTextBrowser(side);
    answerView->setObjectName(QStringLiteral("answer"));
    answerView->setPlaceholderText(tr("The answer appears here."));
    answerView->setMinimumHeight(100);
    layout->addWidget(answerView, 2);
    applyButton = new QPushButton(tr("Apply to the tab"), side);
    applyButton->setObjectName(QStringLiteral("apply"));
    applyButton->setToolTip(
        tr("Fill the tab's input fields with the inputs found; press Run there to see them"));
    // Kept off until a converged answer is shown.
    applyButton->setEnabled(false);
    connect(applyButton, &QPushButton::clicked, this, &SolveWindow::apply);
    againButton = new QPushButton(tr("Solve again from the tab"), side);
    againButton->setObjectName(QStringLiteral("solveAgain"));
    againButton->setToolTip(tr("Ask the question again from the tab's inputs as they are now"));
    // Shown only when Apply finds that the tab has changed.
    againButton->hide();
    connect(againButton, &QPushButton::clicked, this, &SolveWindow::solveAgain);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    applyRow->addWidget(againButton);
    applyRow->addWidget(applyButton);
    layout->addLayout(applyRow);
    return side;
}

// Every input with its value now and its range, none checked.
void SolveWindow::fillInputTable() {
    // Each row's cells get an SiValueText keyed to the input, so a unit switch or untouched cell
    // reads back exactly.
    for (std::size_t i = 0; i < solved.inputs.size(); ++i) {
        const InputField& f = solved.inputs[i];
        const int row = int(i);
        // Enabled and checkable but not editable: the name cell only toggles whether the input
        // varies.
        auto* name = new QTableWidgetItem(quantityName(f.caption, f.tooltip, f.quantity, units));
        name->setToolTip(quantityTip(f.stem, f.tooltip));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Unchecked);
        inputTable->setItem(row, inputName, name);
        auto* now = new QTableWidgetItem;
        // base.value gives 0 for a row past the end of the base list.
        showInput(now, row, base.value(row));
        now->setFlags(Qt::ItemIsEnabled);
        inputTable->setItem(row, inputNow, now);
        double from = 0, to = 0;
        // From and To stay empty where defaultSolveRange gives no bounds.
        const bool bounded = defaultSolveRange(f, from, to);
        auto* fromItem = new QTableWidgetItem;
        auto* toItem = new QTableWidgetItem;
        if (bounded) {
            showInput(fromItem, row, from);
            showInput(toItem, row, to);
        }
        inputTable->setItem(row, inputFrom, fromItem);
        inputTable->setItem(row, inputTo, toItem);
    }
}

void SolveWindow::showKind() {
    // Only a goal seek uses the target. Other kinds grey the field but keep its text.
    const bool goal = SolveKind(kindBox->currentData().toInt()) == SolveKind::goal;
    targetEdit->setEnabled(goal);
    targetLabel->setEnabled(goal);
}

QString SolveWindow::resultName(int result) const {
    const ResultField& r = solved.results[std::size_t(result)];
    return quantityName(r.caption, r.tooltip, r.quantity, units);
}

namespace {

// A cell's SiValueText: the SI value written and the input or result it
// was written for.
constexpr int siRole = Qt::UserRole;

// The SiValueText is built after setText from the item's own text, so its comparison uses exactly
// what is shown. `of` becomes the key.
void showCell(QTableWidgetItem* item, int of, Quantity quantity, UnitSystem units, double si) {
    item->setText(typed(toUnits(quantity, units, si)));
    item->setData(siRole, QVariant::fromValue(SiValueText(si, item->text(), of)));
}

bool readCell(const QTableWidgetItem* item, int of, Quantity quantity, UnitSystem units,
              double& si) {
    // A cell without the role yields a default SiValueText, which reads the text as typed. In a
    // limit row, a changed result combo no longer matches the key, so the same text is read in the
    // new result's units.
    return item->data(siRole).value<SiValueText>().value(item->text(), quantity, units, si, of);
}

} // namespace

void SolveWindow::showInput(QTableWidgetItem* item, int input, double si) const {
    showCell(item, input, solved.inputs[std::size_t(input)].quantity, units, si);
}

void SolveWindow::showResult(QTableWidgetItem* item, int result, double si) const {
    showCell(item, result, solved.results[std::size_t(result)].quantity, units, si);
}

bool SolveWindow::inputValue(const QTableWidgetItem* item, int input, double& si) const {
    return readCell(item, input, solved.inputs[std::size_t(input)].quantity, units, si);
}

bool SolveWindow::resultValue(const QTableWidgetItem* item, int result, double& si) const {
    return readCell(item, result, solved.results[std::size_t(result)].quantity, units, si);
}

double SolveWindow::resultInSi(int result, double shown) const {
    return fromUnits(solved.results[std::size_t(result)].quantity, units, shown);
}

// Converts by asked.result, the result of the search running, not the box's current choice, which
// may change meanwhile.
QVector<SolveProgress> SolveWindow::shownProgress(QVector<SolveProgress> reports) const {
    const Quantity quantity = solved.results[std::size_t(asked.result)].quantity;
    for (SolveProgress& p : reports) {
        p.value = toUnits(quantity, units, p.value);
        p.best = toUnits(quantity, units, p.best);
    }
    return reports;
}

void SolveWindow::setKind(SolveKind kind) {
    kindBox->setCurrentIndex(kindBox->findData(int(kind)));
}

void SolveWindow::setResult(int result) {
    resultBox->setCurrentIndex(resultBox->findData(result));
}

void SolveWindow::setTarget(double target) {
    // The key is the result now in the box. Choosing another result later makes the same text read
    // as typed for that result.
    const int result = resultBox->currentData().toInt();
    targetEdit->setText(
        typed(toUnits(solved.results[std::size_t(result)].quantity, units, target)));
    // Read back as written while the text and the result stay.
    targetSi = SiValueText(target, targetEdit->text(), result);
}

// A NaN bound leaves its cell as it was; only the check and the bounds given change.
void SolveWindow::setVaried(int input, bool varied, double from, double to) {
    inputTable->item(input, inputName)->setCheckState(varied ? Qt::Checked : Qt::Unchecked);
    if (!std::isnan(from))
        showInput(inputTable->item(input, inputFrom), input, from);
    if (!std::isnan(to))
        showInput(inputTable->item(input, inputTo), input, to);
}

// The result combo copies resultBox's items with their engine-index data, so limits and the
// question share one numbering.
void SolveWindow::addLimit(int result, bool atMost, double limit) {
    const int row = limitTable->rowCount();
    limitTable->insertRow(row);
    auto* results = new QComboBox(limitTable);
    for (int i = 0; i < resultBox->count(); ++i)
        results->addItem(resultBox->itemText(i), resultBox->itemData(i));
    results->setCurrentIndex(results->findData(result));
    limitTable->setCellWidget(row, 0, results);
    auto* relation = new QComboBox(limitTable);
    // The data is true for an upper bound; question reads it as atMost.
    relation->addItem(QStringLiteral("≤"), true);
    relation->addItem(QStringLiteral("≥"), false);
    relation->setCurrentIndex(atMost ? 0 : 1);
    limitTable->setCellWidget(row, 1, relation);
    // A cell widget does not size its column: make room for the symbol
    // beside the arrow.
    limitTable->horizontalHeader()->resizeSection(1, relation->sizeHint().width() +
                                                         (limitTable->showGrid() ? 1 : 0));
    // The value cell always exists. With a NaN limit its text stays empty until typed.
    limitTable->setItem(row, 2, new QTableWidgetItem);
    if (!std::isnan(limit))
        showResult(limitTable->item(row, 2), result, limit);
}

void SolveWindow::removeLimit() {
    // currentRow is -1 without a current cell; then nothing is removed.
    const int row = limitTable->currentRow();
    if (row >= 0)
        limitTable->removeRow(row);
}

// Fills spec from the fields and returns the problems found, in reading order. spec is reset
// first, so nothing from an earlier question carries over.
QStringList SolveWindow::question(SolveSpec& spec) const {
    QStringList problems;
    spec = SolveSpec();
    spec.engine = &solved;
    spec.base = base;
    spec.flags = flags;
    // Reasons as the window shows values: in its units, by the fields' symbols.
    spec.units = units;
    spec.symbols = true;
    spec.kind = SolveKind(kindBox->currentData().toInt());
    spec.result = resultBox->currentData().toInt();
    // The target is read for every kind, but only a goal seek counts a bad target as a problem.
    const bool target =
        targetSi.value(targetEdit->text(), solved.results[std::size_t(spec.result)].quantity, units,
                       spec.target, spec.result);
    if (spec.kind == SolveKind::goal && !target)
        problems << tr("The target is not a number.");
    for (int row = 0; row < inputTable->rowCount(); ++row) {
        if (inputTable->item(row, inputName)->checkState() != Qt::Checked)
            continue;
        SolveVariable v;
        v.input = row;
        // A checked input with a bad bound is still added, since the caller uses spec only when no
        // problems are returned.
        if (!inputValue(inputTable->item(row, inputFrom), row, v.from) ||
            !inputValue(inputTable->item(row, inputTo), row, v.to))
            problems << tr("The range of %1 is not two numbers.")
                            .arg(QLatin1String(solved.inputs[std::size_t(row)].stem));
        spec.vary << v;
    }
    for (int row = 0; row < limitTable->rowCount(); ++row) {
        // The cell widgets are the two combos that addLimit sets on every row.
        const auto* results = static_cast<QComboBox*>(limitTable->cellWidget(row, 0));
        const auto* relation = static_cast<QComboBox*>(limitTable->cellWidget(row, 1));
        SolveConstraint c;
        c.result = results->currentData().toInt();
        c.atMost = relation->currentData().toBool();
        const QTableWidgetItem* value = limitTable->item(row, 2);
        // A row without a value item reads as a missing number instead of being dereferenced.
        if (!value || !resultValue(value, c.result, c.limit))
            problems << tr("The limit of %1 is not a number.")
                            .arg(QLatin1String(solved.results[std::size_t(c.result)].stem));
        spec.constraints << c;
    }
    // The spec's own checks run only once every field has parsed. Each reason is capitalised and
    // closed with a full stop, e.g. "abc" becomes "Abc.".
    if (problems.isEmpty())
        for (const QString& p : solveSpecProblems(spec))
            problems << p.left(1).toUpper() + p.mid(1) + QLatin1Char('.');
    return problems;
}

void SolveWindow::solve() {
    SolveSpec spec;
    const QStringList problems = question(spec);
    if (!problems.isEmpty()) {
        status->setText(problems.join(QLatin1Char('\n')));
        status->setStyleSheet(QStringLiteral("color: #a02000"));
        return;
    }
    // asked is fixed for the whole search. Progress conversion, the answer table and Apply read it
    // rather than the fields, which may be edited meanwhile.
    asked = spec;
    status->setStyleSheet(QString());
    status->setText(tr("Searching..."));
    // The target line uses the window's units, like the converted progress. Other kinds pass NaN,
    // which hides it.
    plot->begin(resultName(spec.result),
                spec.kind == SolveKind::goal
                    ? toUnits(solved.results[std::size_t(spec.result)].quantity, units, spec.target)
                    : qQNaN());
    runner->start(spec);
    // Apply goes off because the previous answer no longer matches the new asked.vary it would be
    // applied with.
    solveButton->setEnabled(false);
    applyButton->setEnabled(false);
    againButton->hide();
    progress->show();
    cancelButton->show();
    progressTimer->start();
}

// The search then ends through finishSearch like any other, with a cancelled answer.
void SolveWindow::cancel() {
    runner->cancel();
}

bool SolveWindow::isSolving() const {
    return runner->isRunning();
}

void SolveWindow::finishSearch(const SolveAnswer& answer) {
    // The timer stops before the last take, so reports queued after the final poll still reach the
    // plot.
    progressTimer->stop();
    plot->add(shownProgress(runner->takeProgress()));
    progress->hide();
    cancelButton->hide();
    solveButton->setEnabled(true);
    // A copy of the answer is kept, so Apply can read it after the runner has moved on.
    shown = std::make_unique<SolveAnswer>(answer);
    showAnswer();
    emit finished();
}

// The answer: how it ended, the inputs found (with their values before), the
// goal or optimum and each limit's value and margin.
void SolveWindow::showAnswer() {
    const SolveAnswer& a = *shown;
    const auto escaped = [](const QString& text) { return text.toHtmlEscaped(); };
    // Each value shows 8 significant digits in the window's units, with the unit taken from the
    // caption where it names one.
    const auto withUnit = [this](double v, const char* caption, Quantity quantity) {
        const QString unit = captionUnit(caption, quantity, units);
        return QString::number(toUnits(quantity, units, v), 'g', 8) +
               (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    };
    QString html;
    // A converged search is reported plainly. Any other end shows its reason in red, and the
    // values that follow are those of the best point seen.
    if (a.converged()) {
        status->setStyleSheet(QString());
        status->setText(tr("Converged after %1 cycle evaluations.").arg(a.evaluations));
        html += QStringLiteral("<p><b>%1</b></p>")
                    .arg(tr("Converged after %1 cycle evaluations.").arg(a.evaluations));
    } else {
        status->setStyleSheet(QStringLiteral("color: #a02000"));
        status->setText(tr("No answer: %1").arg(a.reason));
        html += QStringLiteral("<p><b>%1</b> %2</p><p>%3</p>")
                    .arg(tr("No answer:"), escaped(a.reason),
                         tr("The values below are those of the best point seen, for "
                            "orientation only."));
    }
    // With no inputs found or none varied there is no table. Apply stays as solve left it, off.
    if (a.inputs.isEmpty() || asked.vary.isEmpty()) {
        answerView->setHtml(html);
        return;
    }
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
    const auto row = [&html](const QString& a, const QString& b, const QString& c) {
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td>%3</td></tr>")
                    .arg(a, b, c);
    };
    row(QStringLiteral("<b>%1</b>").arg(tr("Input")), QStringLiteral("<b>%1</b>").arg(tr("Found")),
        QStringLiteral("<b>%1</b>").arg(tr("Before")));
    for (const SolveVariable& v : asked.vary) {
        const InputField& f = solved.inputs[std::size_t(v.input)];
        // a.inputs and base are both indexed by engine input, so one index gives the found and the
        // previous value.
        row(escaped(quantityName(f.caption, f.tooltip, f.quantity, units)),
            escaped(withUnit(a.inputs[v.input], f.caption, f.quantity)),
            escaped(withUnit(base.value(v.input), f.caption, f.quantity)));
    }
    const ResultField& r = solved.results[std::size_t(asked.result)];
    // The heading names the question's kind; only a goal seek has a Target column.
    const QString what = asked.kind == SolveKind::goal      ? tr("Goal")
                         : asked.kind == SolveKind::minimum ? tr("Least")
                                                            : tr("Greatest");
    row(QStringLiteral("<b>%1</b>").arg(what), QStringLiteral("<b>%1</b>").arg(tr("Value")),
        asked.kind == SolveKind::goal ? QStringLiteral("<b>%1</b>").arg(tr("Target")) : QString());
    row(escaped(resultName(asked.result)), escaped(withUnit(a.value, r.caption, r.quantity)),
        asked.kind == SolveKind::goal ? escaped(withUnit(asked.target, r.caption, r.quantity))
                                      : QString());
    if (!asked.constraints.isEmpty())
        row(QStringLiteral("<b>%1</b>").arg(tr("Limit")),
            QStringLiteral("<b>%1</b>").arg(tr("Value")),
            QStringLiteral("<b>%1</b>").arg(tr("Margin")));
    for (int j = 0; j < asked.constraints.size(); ++j) {
        const SolveConstraint& c = asked.constraints[j];
        const ResultField& limited = solved.results[std::size_t(c.result)];
        // A missing constraint value reads as NaN. Its non-finite margin is then shown in red,
        // like a negative one.
        const double v = a.constraintValues.value(j, qQNaN());
        const double margin = c.margin(v);
        row(escaped(constraintText(solved, c, units)),
            escaped(withUnit(v, limited.caption, limited.quantity)),
            (margin < 0 || !std::isfinite(margin)
                 ? QStringLiteral("<span style=\"color:#a02000\">%1</span>")
                 : QStringLiteral("%1"))
                .arg(escaped(withUnit(margin, limited.caption, limited.quantity))));
    }
    html += QStringLiteral("</table>");
    answerView->setHtml(html);
    // Only a converged answer can be applied.
    applyButton->setEnabled(a.converged());
}

// Without a reader, tabNow returns the point asked from, so Apply never sees a change.
void SolveWindow::readTabWith(std::function<TabPoint()> read) {
    readTab = std::move(read);
}

SolveWindow::TabPoint SolveWindow::tabNow() const {
    return readTab ? readTab() : TabPoint{asked.base, asked.flags};
}

QStringList SolveWindow::changedSinceStart(const TabPoint& now) const {
    QStringList changed;
    // A switch of the main window's units rewrites the fields with six
    // significant digits or more: a value that reads back within that is the same.
    const auto same = [](double a, double b) {
        // Relative tolerance of 1e-5. Example: 1000.004 against 1000 counts as the same, 1000.02
        // does not. Two NaNs also count as the same.
        return std::abs(a - b) <= 1e-5 * std::max(std::abs(a), std::abs(b)) ||
               (std::isnan(a) && std::isnan(b));
    };
    // Varied inputs are skipped, because Apply replaces them with the values found.
    for (std::size_t i = 0; i < solved.inputs.size(); ++i) {
        const int input = int(i);
        const bool varied =
            std::any_of(asked.vary.begin(), asked.vary.end(),
                        [input](const SolveVariable& v) { return v.input == input; });
        if (!varied && !same(now.inputs.value(input), asked.base.value(input)))
            changed << symbolText(solved.inputs[i].caption);
    }
    // Inlet and nozzle flags count only where this engine reads them, as in the introduction.
    if (solved.readsSubsonicInlet && now.flags.subsonicInlet != asked.flags.subsonicInlet)
        changed << tr("the inlet");
    if (solved.readsConvergingNozzle && now.flags.convergingNozzle != asked.flags.convergingNozzle)
        changed << tr("the nozzle");
    if (now.flags.gas != asked.flags.gas)
        changed << tr("the gas model");
    return changed;
}

void SolveWindow::apply() {
    if (!shown || !shown->converged())
        return;
    const TabPoint now = tabNow();
    const QStringList changed = changedSinceStart(now);
    if (!changed.isEmpty()) {
        status->setStyleSheet(QStringLiteral("color: #a02000"));
        status->setText(tr("Not applied: the tab has changed since the search started (%1), so "
                           "the answer may not hold there. Solve again from the tab?")
                            .arg(changed.join(QLatin1String(", "))));
        againButton->show();
        return;
    }
    // Every input not varied is NaN, so only the values found carry numbers. asked.flags go with
    // them.
    QList<double> inputs;
    for (std::size_t i = 0; i < solved.inputs.size(); ++i)
        inputs << qQNaN();
    for (const SolveVariable& v : asked.vary)
        inputs[v.input] = shown->inputs[v.input];
    emit applied(inputs, asked.flags);
}

// Takes the tab's point as the new base and refreshes the Now column, then asks again from the
// fields. Ranges, limits and the target stay as typed.
void SolveWindow::solveAgain() {
    const TabPoint now = tabNow();
    base = now.inputs;
    flags = now.flags;
    for (int row = 0; row < inputTable->rowCount(); ++row)
        showInput(inputTable->item(row, inputNow), row, base.value(row));
    againButton->hide();
    solve();
}
