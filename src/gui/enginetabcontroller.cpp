#include "gui/enginetabcontroller.h"

#include "cycle/inputs.h"
#include "gui/chartpages.h"
#include "gui/inputhistory.h"
#include "gui/resultfield.h"
#include "gui/runmarks.h"
#include "gui/stationchart.h"
#include "gui/tsplot.h"
#include "gui/ui_mainwindow.h"
#include "gui/unitchoice.h"
#include "gui/windowtr.h"
#include "outputs/numbertext.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <qcustomplot.h>

#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The flag value that a switch stands for, from its name's choice.
bool switchValue(const QRadioButton* button) {
    const QString choice = button->objectName().section(QLatin1Char('_'), 1, 1);
    return choice == QLatin1String("subsonic") || choice == QLatin1String("con");
}

} // namespace

EngineTabController::EngineTabController(const EngineTabWidgets& widgets, Calculate calculate,
                                         QObject* parent)
    : QObject(parent)
    , w(widgets)
    , calculate(std::move(calculate))
    , marks(new RunMarks(widgets, this)) {
    inputHistory = new InputHistory(
        [this](int field, const QString& text) {
            if (field < w.inputs.size())
                w.inputs[field]->setText(text);
            markOutOfDate(); // Undo and Redo change the inputs too
        },
        this);
    recordTyping();
    connectButtons();
}

void EngineTabController::connectButtons() {
    connect(w.run, &QPushButton::clicked, this, &EngineTabController::run);
    connect(w.clear, &QPushButton::clicked, this, &EngineTabController::clear);
    for (QRadioButton* button : w.inletButtons)
        if (button)
            connect(button, &QRadioButton::clicked, this,
                    [this, button] { emit subsonicInletChosen(switchValue(button)); });
    for (QRadioButton* button : w.nozzleButtons)
        if (button)
            connect(button, &QRadioButton::clicked, this,
                    [this, button] { emit convergingNozzleChosen(switchValue(button)); });
}

// Typing is a step of the history; the text before it is the one last shown,
// whoever wrote it.
void EngineTabController::recordTyping() {
    shownTexts = inputTexts();
    for (int i = 0; i < w.inputs.size(); ++i) {
        QLineEdit* field = w.inputs[i];
        inputHistory->watch(field);
        connect(field, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { inputHistory->typed(i, shownTexts[i], text); });
        connect(field, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { shownTexts[i] = text; });
        connect(field, &QLineEdit::editingFinished, inputHistory, &InputHistory::endTyping);
        connect(field, &QLineEdit::textEdited, this, &EngineTabController::markOutOfDate);
    }
}

void EngineTabController::run() {
    last = calculate(engine(), inputTexts());
    showResults(last->state);
    marks->showFindings(last->outcome.findings);
    shownFlags = last->flags;
    keepRunInputs();
    emit ran();
}

// After the Run's write-backs (an afterburner temperature, say), so that
// they count as the Run's own.
void EngineTabController::keepRunInputs() {
    runInputs = {inputTexts(), inputValues(), shownUnits, shownFlags};
}

void EngineTabController::markOutOfDate() {
    if (!last)
        return;
    if (inputsAsRun())
        marks->setUpToDate();
    else
        marks->setOutOfDate();
}

bool EngineTabController::inputsAsRun() const {
    const Engine& e = engine();
    if ((e.readsSubsonicInlet && shownFlags.subsonicInlet != runInputs.flags.subsonicInlet) ||
        (e.readsConvergingNozzle &&
         shownFlags.convergingNozzle != runInputs.flags.convergingNozzle) ||
        shownFlags.gas != runInputs.flags.gas)
        return false;
    const QStringList texts = inputTexts();
    const QList<double> values = inputValues();
    const bool sameUnits = shownUnits == runInputs.units;
    for (int i = 0; i < texts.size(); ++i) {
        const QString was = runInputs.texts.value(i);
        const double value = runInputs.values.value(i);
        if (sameUnits && texts[i] == was)
            continue;
        if (values[i] == value || (std::isnan(values[i]) && std::isnan(value)))
            continue;
        // Shown in other units since the Run and not changed since.
        if (!sameUnits && i < switched.size() && !switched[i].first.isNull() &&
            switched[i].first == texts[i] && switched[i].second == was)
            continue;
        return false;
    }
    return true;
}

void EngineTabController::showResults(const CalcState& s) {
    const Engine& e = engine();
    for (std::size_t i = 0; i < e.results.size(); ++i) {
        const ResultField& f = e.results[i];
        // A field's maximum length is kept for SI; a US value (a larger number
        // of a smaller unit, or more decimals) shows all its decimals.
        showResult(w.results[int(i)], toUnits(f.quantity, shownUnits, s.*(f.value)), f.format,
                   precisionInUnits(f.quantity, shownUnits, f.format, f.precision),
                   shownUnits == UnitSystem::si ? f.maxLength : 0);
    }
    QVector<QString> labels;
    QVector<double> pressures, temperatures;
    for (const Station& station : e.stations) {
        labels << windowTr(station.label);
        pressures << s.*(station.pressure);
        temperatures << s.*(station.temperature);
    }
    drawStationChart(w.chart, windowTr(w.layout->pressureName), windowTr(w.layout->temperatureName),
                     labels, pressures, temperatures, shownUnits);
    if (w.chartPages)
        w.chartPages->showRun(s, last ? last->flags.gas : GasSettings{});
}

void EngineTabController::clearResults() {
    last.reset();
    marks->clear();
    const Engine& e = engine();
    for (std::size_t i = 0; i < e.results.size(); ++i)
        if (e.results[i].caption) // not an input that a Run writes back
            w.results[int(i)]->clear();
    QVector<QString> labels;
    for (const Station& station : e.stations)
        labels << windowTr(station.label);
    w.chart->clearGraphs();
    labelStationChart(w.chart, labels, shownUnits);
    w.chart->replot();
}

void EngineTabController::clear() {
    QStringList zeros;
    for (int i = 0; i < w.inputs.size(); ++i)
        zeros << QStringLiteral("0.0");
    setInputTexts(zeros, windowTr("Clear"));
}

void EngineTabController::resetToDefaults() {
    QStringList defaults;
    for (const InputField& f : engine().inputs)
        defaults << windowTr(f.defaultText);
    setSiInputTexts(defaults, windowTr("Reset to defaults"));
}

void EngineTabController::setInputTexts(const QStringList& texts, const QString& step) {
    const QStringList before = inputTexts();
    QStringList after = before;
    for (int i = 0; i < after.size() && i < texts.size(); ++i)
        after[i] = texts[i];
    inputHistory->change(step.isEmpty() ? windowTr("Inputs") : step, before, after);
    markOutOfDate();
}

QStringList EngineTabController::inputTexts() const {
    QStringList texts;
    for (const QLineEdit* field : w.inputs)
        texts << field->text();
    return texts;
}

QList<double> EngineTabController::inputValues() const {
    QList<double> values;
    for (const QString& text : inputTexts())
        values << inputNumber(text);
    return inputsToSi(engine(), values, shownUnits);
}

void EngineTabController::putBack(const QList<double>& inputs) {
    QStringList texts = inputTexts();
    const QList<double> shown = inputsToUnits(engine(), inputs, shownUnits);
    for (int i = 0; i < shown.size() && i < texts.size(); ++i)
        if (!std::isnan(shown[i]))
            texts[i] = inputText(shown[i]);
    setInputTexts(texts, windowTr("Study point"));
}

QStringList EngineTabController::siInputTexts() const {
    return siTexts(inputTexts(), shownUnits);
}

QStringList EngineTabController::siTexts(const QStringList& texts, UnitSystem from) const {
    QStringList si = texts;
    for (int i = 0; i < si.size(); ++i)
        si[i] = siText(i, si[i], from);
    return si;
}

// An SI text stays as typed; a value typed in other units keeps every digit
// of its SI value, so that it comes back exactly as typed. A field shown
// since a unit switch stands for the text it replaced where it is only that
// text's rounding.
QString EngineTabController::siText(int field, const QString& text, UnitSystem from) const {
    QString typed = text;
    UnitSystem units = from;
    if (from == shownUnits && field < switched.size() && !switched[field].first.isNull() &&
        switched[field].first == text) {
        const UnitSystem other = from == UnitSystem::si ? UnitSystem::us : UnitSystem::si;
        if (plainConvertedText(field, switched[field].second, other, from) == text) {
            typed = switched[field].second;
            units = other;
        }
    }
    const Quantity quantity = quantityOf(field);
    double value = 0;
    if (units == UnitSystem::si || quantity == Quantity::none || !parseNumber(typed, value))
        return typed;
    return numberText(fromUnits(quantity, units, value));
}

void EngineTabController::setSiInputTexts(const QStringList& texts, const QString& step) {
    QStringList shown = texts;
    switched.resize(w.inputs.size());
    for (int i = 0; i < shown.size() && i < w.inputs.size(); ++i) {
        switched[i] = {};
        shown[i] = convertedText(i, texts[i], UnitSystem::si, shownUnits);
        if (shown[i] != texts[i]) // switching back to SI gives the text as it was
            switched[i] = qMakePair(shown[i], texts[i]);
    }
    setInputTexts(shown, step);
}

void EngineTabController::followUnits(const UnitChoice* choice) {
    if (choice->units() != shownUnits) // the tab is built in SI
        showUnits(shownUnits, choice->units());
    connect(choice, &UnitChoice::changed, this,
            [this](UnitSystem, UnitSystem to) { showUnits(shownUnits, to); });
}

Quantity EngineTabController::quantityOf(int field) const {
    return field >= 0 && std::size_t(field) < engine().inputs.size()
               ? engine().inputs[std::size_t(field)].quantity
               : Quantity::none;
}

QString EngineTabController::convertedText(int field, const QString& text, UnitSystem from,
                                           UnitSystem to) const {
    if (from != to && field < switched.size() && !switched[field].first.isNull() &&
        switched[field].first == text)
        return switched[field].second; // unchanged since the switch
    return plainConvertedText(field, text, from, to);
}

QString EngineTabController::plainConvertedText(int field, const QString& text, UnitSystem from,
                                                UnitSystem to) const {
    const Quantity quantity = quantityOf(field);
    double value = 0;
    if (from == to || quantity == Quantity::none || !parseNumber(text, value))
        return text; // not a number: kept as typed
    const InputField& f = engine().inputs[std::size_t(field)];
    const double si = fromUnits(quantity, from, value);
    // The typed significant digits and two more, at least six: the value
    // reads back to the precision typed.
    int typed = 0;
    for (const QChar c : text.section(QRegularExpression(QStringLiteral("[eE]")), 0, 0))
        typed += c.isDigit() ? 1 : 0;
    const int digits = std::min(17, std::max(6, typed + 2));
    // Fewer where they read back as the very same value: a value typed in
    // `to` and kept with all its digits in `from` shows as it was typed.
    for (int d = 6; d < digits; ++d) {
        const QString shorter = inputTextInUnits(f, si, to, d);
        double back = 0;
        if (parseNumber(shorter, back) && fromUnits(quantity, to, back) == si)
            return shorter;
    }
    return inputTextInUnits(f, si, to, digits);
}

void EngineTabController::showUnits(UnitSystem from, UnitSystem to) {
    showTabCaptions(w, to);
    // The units change before the texts do, and every text is worked out
    // first: whoever reads the fields as they change (the design's edited
    // mark) reads them in the units they are being written in.
    shownUnits = to;
    if (from != to) {
        QStringList texts;
        QVector<QPair<QString, QString>> written(w.inputs.size());
        for (int i = 0; i < w.inputs.size(); ++i) {
            const QString before = w.inputs[i]->text();
            texts << convertedText(i, before, from, to);
            if (texts[i] != before)
                written[i] = qMakePair(texts[i], before);
        }
        switched = written;
        for (int i = 0; i < w.inputs.size(); ++i)
            w.inputs[i]->setText(texts[i]);
        inputHistory->stack()->clear();
    }
    if (w.chartPages)
        w.chartPages->setUnits(to);
    marks->setUnits(to);
    if (last && !marks->outOfDate())
        keepRunInputs();
    if (last)
        showResults(last->state);
    else
        clearResults();
}

namespace {

// A row of switches shows the flag's value. A lone button is a toggle to the
// user, so it is set either way; a pair keeps one button checked.
void showFlag(QRadioButton* const (&buttons)[2], bool flag) {
    for (QRadioButton* button : buttons)
        if (button && (switchValue(button) == flag || !buttons[1]))
            button->setChecked(switchValue(button) == flag);
}

// A lone switch of a flag that its tab does not read stays checked.
void keepChecked(QRadioButton* const (&buttons)[2]) {
    if (buttons[0] && !buttons[1])
        buttons[0]->setChecked(true);
}

} // namespace

void EngineTabController::showFlags(EngineFlags flags) {
    shownFlags = flags;
    markOutOfDate();
    if (engine().readsSubsonicInlet)
        showFlag(w.inletButtons, flags.subsonicInlet);
    else
        keepChecked(w.inletButtons);
    if (engine().readsConvergingNozzle)
        showFlag(w.nozzleButtons, flags.convergingNozzle);
    else
        keepChecked(w.nozzleButtons);
}
