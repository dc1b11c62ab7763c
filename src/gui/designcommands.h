#pragma once

#include "outputs/designfile.h"

#include <QObject>
#include <QString>

#include <functional>

class MainWindow;
class QAction;
class QMenu;
class QSettings;
class QTabWidget;
class RecentDesigns;

// The design on screen as a document: the File menu's "New design", "Open design...",
// "Save design", "Save design as..." and "Recent designs", the window title
// with the design's name and a "*" while it has unsaved edits, the question
// Save / Discard / Cancel before those edits would be lost, and the inputs
// of the last use brought back at the next start.
//
// Opening a design fills every tab's inputs and switches and selects its tab;
// nothing is run, so every tab's results stay empty until its next Run. A file
// that cannot be read changes nothing.
class DesignCommands : public QObject {
    Q_OBJECT

public:
    // Errors and notes go to a sink instead of message boxes when one is set.
    using MessageSink = std::function<void(const QString& text)>;

    // Adds the design group to the File menu, set off by separators, before
    // the separator that stands ahead of `exit`.
    DesignCommands(MainWindow* window, QTabWidget* tabs, QMenu* fileMenu, QAction* exit);

    // The inputs, flags and tab on screen.
    Design current() const;
    // The open design's file; empty when none is open.
    QString fileName() const { return file; }
    // Its name for titles and reports ("cruise" for cruise.pyrmox); empty when none.
    QString name() const;
    // Edits not saved in the open design (or, with none open, typed since start).
    bool isModified() const { return modified; }
    RecentDesigns* recent() const { return recentDesigns; }

    // Reads the file and puts it on screen, without asking about edits; false
    // (with a message saying why, and nothing changed) for a file that cannot
    // be read.
    bool open(const QString& fileName);
    // The same after asking about unsaved edits, as the menu does; the
    // question comes before the file is read.
    bool openAsking(const QString& fileName);
    // File > New design: after asking about unsaved edits, every tab at its
    // default inputs (a step of its Undo), the default flags, no kept points
    // and no design open.
    void newDesign();
    // Writes the design on screen to the file, which becomes the open design.
    bool saveTo(const QString& fileName);
    bool save();   // to the open design, or as saveAs
    bool saveAs(); // asks for the file

    // Whether the window may close: true when nothing would be lost or the
    // user saved or discarded the edits, false on Cancel. The inputs of an
    // untitled window are lost only when they are not brought back at start.
    bool mayClose();

    // Recent designs and the last inputs are kept in these settings (the
    // program's own; the tests never give any).
    void useSettings(QSettings* settings);
    // The inputs, flags and tab remembered at the last end, as a window that
    // has no design open; nothing when the setting is off.
    void bringBackLastInputs();
    void rememberLastInputs();

    void setMessageSink(MessageSink sink) { messageSink = std::move(sink); }

    // The kept reference points go with the design: `get` gives them for a
    // save, `set` takes those of an opened design (none for a file without).
    using GetReferences = std::function<QVector<DesignReference>()>;
    using SetReferences = std::function<void(const QVector<DesignReference>&)>;
    void shareReferences(GetReferences get, SetReferences set);
    // The kept points changed: the design may now have unsaved edits.
    void referencesChanged() { edited(); }

private:
    enum class Leaving { closing, opening, starting };
    // Save / Discard / Cancel; true unless cancelled or the save failed.
    bool askAboutEdits(Leaving leaving);
    // Reads a design, saying why when it cannot.
    bool load(const QString& fileName, Design& design, QStringList& ignored);
    // A design read from the file on screen, as the open design.
    void present(const QString& fileName, const Design& design, const QStringList& ignored);
    void show(const Design& design);
    void openDialog();
    void edited();
    void setClean(const QString& fileName);
    void updateTitle();
    void tell(const QString& title, const QString& text, bool warning);

    MainWindow* window;
    QTabWidget* tabs;
    RecentDesigns* recentDesigns;
    QSettings* settings = nullptr;
    QString file;
    Design saved; // what the file holds, or what the window started with
    bool modified = false;
    MessageSink messageSink;
    GetReferences getReferences;
    SetReferences setReferences;
};
