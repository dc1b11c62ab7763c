#pragma once

#include "cycle/engine.h"
#include "cycle/run.h"
#include "cycle/units.h"
#include "gui/ui_mainwindow.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class RunMarks;
class UnitChoice;

// A Run of a tab as it was made.
struct TabRun {
    CalcState state;                   // right after the Run
    QStringList texts;                 // the inputs as typed, in the units shown then
    QList<double> inputs;              // as the input check read them, in SI
    UnitSystem units = UnitSystem::si; // of `texts`
    EngineFlags flags;
    RunOutcome outcome;
};

// One engine tab: its Run (the window's calculation frame, then the result
// fields and the station chart), Clear, the switches that show and choose the
// window's flags, and its inputs. Its buttons are connected here, so that a
// tab laid out for a new engine works as the others do.
class InputHistory;

class EngineTabController : public QObject {
    Q_OBJECT

public:
    // The window's part of a Run: the validation exchange and the cycle with
    // the window's calculators.
    using Calculate = std::function<TabRun(const Engine&, const QStringList& texts)>;

    EngineTabController(const EngineTabWidgets& widgets, Calculate calculate,
                        QObject* parent = nullptr);

    const Engine& engine() const { return *w.engine; }
    const EngineTabWidgets& widgets() const { return w; }

    void run();
    // The tab's last Run, or null before its first.
    const TabRun* lastRun() const { return last ? &*last : nullptr; }
    // Its findings and whether it still belongs to the inputs, on the tab.
    const RunMarks& runMarks() const { return *marks; }
    void clear();           // every input to "0.0"
    void resetToDefaults(); // every input to its default text
    // Empty result fields and chart, and no last Run: what a tab shows of
    // inputs that have not been run.
    void clearResults();
    QStringList inputTexts() const;
    // The inputs as the input check reads them, in SI whatever the units shown.
    QList<double> inputValues() const;
    // New inputs (SI) typed into the fields, as a person would read them in
    // the units shown; no Run. A field whose input is NaN keeps its text.
    void putBack(const QList<double>& inputs);
    // The fields' texts in SI, as designs keep them: a field that was not
    // changed since the units were switched gives back its text as it was;
    // a value typed in US units keeps every digit of its SI value.
    QStringList siInputTexts() const;
    // Texts of this tab's fields typed in `from`, in SI, the same way.
    QStringList siTexts(const QStringList& texts, UnitSystem from) const;
    // Texts in SI shown in the tab's units, as setInputTexts.
    void setSiInputTexts(const QStringList& texts, const QString& step = QString());
    // The tab shows its fields, captions, results and chart in the units of
    // the choice and follows it. A switch converts what is shown, no Run;
    // Undo of the inputs starts afresh, its steps being in the other units.
    void followUnits(const UnitChoice* choice);
    UnitSystem units() const { return shownUnits; }
    // The fields' texts as given (one per input, in order; missing ones stay);
    // every change of the inputs that is not typing goes through here, as a
    // step of the tab's history named `step` ("Inputs" when empty). No Run;
    // the last Run's results are out of date.
    void setInputTexts(const QStringList& texts, const QString& step = QString());
    // The changes of the inputs, typing included, for Undo and Redo.
    InputHistory* history() const { return inputHistory; }
    // The switches of the flags that the engine reads show their values; a
    // lone switch of a flag that it does not read stays checked. A flag that
    // the engine reads, changed since its last Run, makes that Run out of date.
    void showFlags(EngineFlags flags);

signals:
    // A Run's results are on screen.
    void ran();
    // A switch of the tab was clicked: the window's flag that it stands for,
    // and the value it chooses.
    void subsonicInletChosen(bool subsonic);
    void convergingNozzleChosen(bool converging);

private:
    // Run, Clear and the switches by their pointers, whatever their names.
    void connectButtons();
    void showResults(const CalcState& s);
    void showUnits(UnitSystem from, UnitSystem to);
    Quantity quantityOf(int field) const;
    // The text of an input field shown in `to` instead of `from`: the text a
    // unit switch replaced when the field is unchanged since.
    QString convertedText(int field, const QString& text, UnitSystem from, UnitSystem to) const;
    // The same from the text alone.
    QString plainConvertedText(int field, const QString& text, UnitSystem from,
                               UnitSystem to) const;
    // A field's text typed in `from` as a design keeps it, in SI.
    QString siText(int field, const QString& text, UnitSystem from) const;
    void recordTyping();
    // Greys the last Run's results while the inputs or the flags it read
    // differ from those it ran with, and un-greys them once they are back.
    void markOutOfDate();
    bool inputsAsRun() const;
    // What the fields and switches held right after the last Run.
    void keepRunInputs();

    EngineTabWidgets w;
    Calculate calculate;
    std::optional<TabRun> last;
    InputHistory* inputHistory = nullptr;
    QStringList shownTexts; // the fields' texts before the change under way
    RunMarks* marks = nullptr;
    UnitSystem shownUnits = UnitSystem::si;
    // Per field: the text a unit switch wrote and the text it replaced, so
    // that switching back restores the typed text exactly.
    QVector<QPair<QString, QString>> switched;
    EngineFlags shownFlags;
    struct RunInputs {
        QStringList texts;
        QList<double> values; // SI
        UnitSystem units = UnitSystem::si;
        EngineFlags flags;
    } runInputs;
};
