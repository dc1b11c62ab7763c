/*
 * Keeps a tab's input history as commands on a QUndoStack, writing texts back through the ShowText
 * callback and flags through a SetFlags callback. Changes made at once become TextsCommand entries
 * and flag switches become FlagsCommand entries. Between beginStep and endStep, both become
 * children of the open StepCommand, which is pushed only if it gained children. Typing pushes
 * TypingCommand entries that merge while the field and typingRun match. add() and endTyping()
 * advance typingRun, so typing after a pushed change or after endTyping starts a new entry.
 */
#include "gui/inputhistory.h"

#include "gui/windowtr.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QUndoCommand>
#include <QUndoStack>

#include <utility>

// Every command makes its change on its first redo(), except where the change
// is already on screen (typing, a step's children): those skip it once.

class InputHistory::TextsCommand : public QUndoCommand {
public:
    // With a parent it is a child of the open step; change() redoes it at once, because the step
    // skips its own first redo.
    TextsCommand(const ShowText& show, const QString& name, QStringList before, QStringList after,
                 QUndoCommand* parent = nullptr)
        : QUndoCommand(name, parent)
        , show(show)
        , before(std::move(before))
        , after(std::move(after)) {}
    void undo() override { write(before); }
    void redo() override { write(after); }

private:
    // Writes fields 0 to size-1 in order: with before {"1","2"} and after {"1","3"}, undo and redo
    // both rewrite field 0 as well, with the same text.
    void write(const QStringList& texts) const {
        for (int i = 0; i < texts.size(); ++i)
            show(i, texts[i]);
    }
    const ShowText show;
    const QStringList before, after;
};

class InputHistory::TypingCommand : public QUndoCommand {
public:
    TypingCommand(const ShowText& show, int field, QString before, QString after, int run)
        : QUndoCommand(windowTr("Typing"))
        , show(show)
        , field(field)
        , run(run)
        , before(std::move(before))
        , after(std::move(after)) {}
    void undo() override { show(field, before); }
    // QUndoStack::push calls redo() at once, while the typed text is already in the field;
    // skipping that first call keeps the field from being written again.
    void redo() override {
        if (onScreen)
            onScreen = false;
        else
            show(field, after);
    }
    int id() const override { return 1; }
    // The stack offers a merge only between commands with equal id(), and only TypingCommand
    // returns 1, so the cast holds. The first before stays and the latest after is taken: "1"→"12"
    // then "12"→"123" becomes one step "1"→"123".
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const TypingCommand*>(other);
        // Another field, or typing after a pushed change or endTyping(), starts a step of its own.
        if (next->field != field || next->run != run)
            return false;
        after = next->after;
        return true;
    }

private:
    const ShowText show;
    const int field, run;
    const QString before;
    QString after;
    bool onScreen = true;
};

class InputHistory::FlagsCommand : public QUndoCommand {
public:
    FlagsCommand(EngineFlags before, EngineFlags after, SetFlags set, QUndoCommand* parent)
        : QUndoCommand(parent)
        , before(before)
        , after(after)
        , set(std::move(set)) {}
    void undo() override { set(before); }
    void redo() override { set(after); }

private:
    const EngineFlags before, after;
    const SetFlags set;
};

class InputHistory::StepCommand : public QUndoCommand {
public:
    explicit StepCommand(const QString& name)
        : QUndoCommand(name) {}
    // Its children were redone as they were created, so push's first redo is skipped; later redos
    // go to QUndoCommand::redo, which redoes the children in order.
    void redo() override {
        if (onScreen)
            onScreen = false;
        else
            QUndoCommand::redo();
    }

private:
    bool onScreen = true;
};

InputHistory::InputHistory(ShowText show, QObject* parent)
    : QObject(parent)
    , show(std::move(show))
    , steps(new QUndoStack(this)) {}

// A step begun and never ended is still owned here, not by the stack.
InputHistory::~InputHistory() {
    delete open;
}

void InputHistory::add(QUndoCommand* command) {
    ++typingRun; // typing after this change is a step of its own
    steps->push(command);
}

void InputHistory::change(const QString& name, const QStringList& before,
                          const QStringList& after) {
    if (before == after)
        return;
    // Inside an open step the command becomes a child and takes effect now; the step is pushed by
    // endStep().
    if (open) {
        (new TextsCommand(show, name, before, after, open))->redo();
        return;
    }
    add(new TextsCommand(show, name, before, after));
}

void InputHistory::changeFlags(EngineFlags before, EngineFlags after, SetFlags set) {
    if (before.subsonicInlet == after.subsonicInlet &&
        before.convergingNozzle == after.convergingNozzle && before.gas == after.gas)
        return;
    // Outside a step, a one-child "Switches" step wraps the flags, so it follows the same
    // skip-once rule as a step.
    auto* step = open ? open : new StepCommand(windowTr("Switches"));
    (new FlagsCommand(before, after, std::move(set), step))->redo();
    if (step != open)
        add(step);
}

void InputHistory::beginStep(const QString& name) {
    if (!open)
        open = new StepCommand(name);
}

void InputHistory::endStep() {
    // An empty step is deleted rather than pushed, so Undo never takes back a step that changed
    // nothing.
    StepCommand* step = std::exchange(open, nullptr);
    if (step && step->childCount() > 0)
        add(step);
    else
        delete step;
}

void InputHistory::typed(int field, const QString& before, const QString& after) {
    // Pushed directly, not through add(), so typingRun stays and the next keystroke in this field
    // can merge.
    if (before != after)
        steps->push(new TypingCommand(show, field, before, after, typingRun));
}

void InputHistory::endTyping() {
    ++typingRun;
}

void InputHistory::watch(QLineEdit* field) {
    field->installEventFilter(this);
}

bool InputHistory::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the field from taking the shortcut, and ignore() leaves it
        // unclaimed, so the window's Undo or Redo action receives the key.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            key->ignore(); // not the field's: the window's shortcut takes it
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
