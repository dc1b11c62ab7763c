#include "gui/enginetabcontroller.h"

#include "cycle/inputs.h"
#include "gui/resultfield.h"
#include "gui/runmarks.h"
#include "gui/stationchart.h"
#include "gui/windowtr.h"
#include "outputs/numbertext.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <utility>

EngineTabController::EngineTabController(const EngineTabWidgets& widgets, Calculate calculate,
                                         QObject* parent)
    : QObject(parent)
    , w(widgets)
    , calculate(std::move(calculate))
    , marks(new RunMarks(widgets, this)) {
    for (QLineEdit* field : w.inputs)
        connect(field, &QLineEdit::textEdited, this, &EngineTabController::markOutOfDate);
}

void EngineTabController::run() {
    last = calculate(engine(), inputTexts());
    showResults(last->state);
    marks->showFindings(last->outcome.findings);
    emit ran();
}

void EngineTabController::markOutOfDate() {
    if (last)
        marks->setOutOfDate();
}

void EngineTabController::showResults(const CalcState& s) {
    const Engine& e = engine();
    for (std::size_t i = 0; i < e.results.size(); ++i) {
        const ResultField& f = e.results[i];
        showResult(w.results[int(i)], s.*(f.value), f.format, f.precision, f.maxLength);
    }
    QVector<QString> labels;
    QVector<double> pressures, temperatures;
    for (const Station& station : e.stations) {
        labels << windowTr(station.label);
        pressures << s.*(station.pressure);
        temperatures << s.*(station.temperature);
    }
    drawStationChart(w.chart, windowTr(w.layout->pressureName), windowTr(w.layout->temperatureName),
                     labels, pressures, temperatures);
}

void EngineTabController::clear() {
    QStringList zeros;
    for (int i = 0; i < w.inputs.size(); ++i)
        zeros << QStringLiteral("0.0");
    setInputTexts(zeros);
    marks->clear();
}

void EngineTabController::setInputTexts(const QStringList& texts) {
    for (int i = 0; i < w.inputs.size() && i < texts.size(); ++i)
        w.inputs[i]->setText(texts[i]);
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
    return values;
}

void EngineTabController::putBack(const QList<double>& inputs) {
    QStringList texts;
    for (const double v : inputs)
        texts << inputText(v);
    setInputTexts(texts);
}

namespace {

// The flag value that a switch stands for, from its name's choice.
bool switchValue(const QRadioButton* button) {
    const QString choice = button->objectName().section(QLatin1Char('_'), 1, 1);
    return choice == QLatin1String("subsonic") || choice == QLatin1String("con");
}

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
    if (last &&
        ((engine().readsSubsonicInlet && flags.subsonicInlet != last->flags.subsonicInlet) ||
         (engine().readsConvergingNozzle &&
          flags.convergingNozzle != last->flags.convergingNozzle)))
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
