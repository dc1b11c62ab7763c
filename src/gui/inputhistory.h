#pragma once

#include "cycle/engine.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QUndoCommand;
class QUndoStack;

// The history of one tab's inputs, for Edit > Undo and Redo: every change
// made at once (Clear, Reset to defaults, a point put back from a study, an
// opened design) is one step, and so is each stretch of typing in one field.
// A step can carry a change of the window's option flags with it.
class InputHistory : public QObject {
    Q_OBJECT

public:
    // Writes one field's text; an undo or redo writes through it.
    using ShowText = std::function<void(int field, const QString& text)>;
    using SetFlags = std::function<void(EngineFlags)>;

    explicit InputHistory(ShowText show, QObject* parent = nullptr);
    ~InputHistory() override;

    QUndoStack* stack() const { return steps; }

    // The fields go from `before` to `after` now, as one step named `name`
    // (none when nothing changes).
    void change(const QString& name, const QStringList& before, const QStringList& after);
    // The window's flags go from `before` to `after` now; `set` puts either back.
    void changeFlags(EngineFlags before, EngineFlags after, SetFlags set);
    // The changes between these two calls make one step named `name`.
    void beginStep(const QString& name);
    void endStep();

    // The user has typed field `field` from `before` to `after`. Typing on in
    // the same field joins the step, until endTyping().
    void typed(int field, const QString& before, const QString& after);
    void endTyping();

    // Ctrl+Z and its kin in the field reach the window's Undo and Redo rather
    // than the field's own history, which forgets every change made at once.
    void watch(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TextsCommand;
    class TypingCommand;
    class FlagsCommand;
    class StepCommand;

    // Pushes a command whose change is made, or adds it to the open step.
    void add(QUndoCommand* command);

    ShowText show;
    QUndoStack* steps;
    StepCommand* open = nullptr; // the step between beginStep and endStep
    int typingRun = 0;           // typing joins only typing of the same run
};
