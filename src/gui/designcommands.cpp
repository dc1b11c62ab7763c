/*
 * Treats the inputs on screen as a document that can be saved and reopened. The constructor adds
 * New, Open, Save, Save as and the recent-designs menu to the File menu and takes a first `saved`
 * snapshot. Every field or flag change calls edited(), which compares current() with `saved` and
 * updates the title's unsaved mark. Opening, starting a new design and closing first ask about
 * unsaved edits through askAboutEdits(). Reference points join the design only after
 * shareReferences(), and the last inputs are kept or restored only after useSettings() has
 * supplied a store.
 */
#include "gui/designcommands.h"

#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "gui/enginetabcontroller.h"
#include "gui/mainwindow.h"
#include "gui/recentdesigns.h"
#include "gui/windowtr.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTabWidget>

namespace {

// Key under which rememberLastInputs() writes the design text and bringBackLastInputs() reads it;
// it is removed when the recent designs do not bring inputs back.
const char lastInputsKey[] = "Designs/lastInputs";

// Shows a path with the platform's own separators, for example backslashes on Windows, in
// messages.
QString nativeName(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// A field left half-typed ("1e", "-") is no number, and a design holding one
// would not open again: the first such field, by tab and input, or empty.
QString unfinishedField(const Design& design) {
    // Tabs are taken in engines() order and fields in input order, and texts beyond an engine's
    // declared inputs are not checked; empty fields pass.
    for (const Engine* engine : engines()) {
        const QStringList texts = design.texts(*engine);
        for (int i = 0; i < texts.size() && i < int(engine->inputs.size()); ++i) {
            double value = 0;
            if (!texts[i].isEmpty() && !parseNumber(texts[i], value))
                return windowTr("%1 on the tab %2 reads \"%3\" (%4)")
                    .arg(QLatin1String(engine->inputs[std::size_t(i)].stem),
                         windowTr(engine->title), texts[i], numberProblem(texts[i]));
        }
    }
    // Empty means every field is either empty or parses as a number.
    return QString();
}

// The same design with every half-typed field left empty.
Design withoutUnfinishedFields(Design design) {
    // Clears half-typed texts instead of refusing, so the remembered last inputs can still be read
    // back at the next start.
    for (const Engine* engine : engines()) {
        QStringList texts = design.texts(*engine);
        for (QString& text : texts) {
            double value = 0;
            if (!text.isEmpty() && !parseNumber(text, value))
                text.clear();
        }
        design.setTexts(*engine, texts);
    }
    return design;
}

} // namespace

// The window is the parent, so it owns this object; RecentDesigns gets this object as its parent.
DesignCommands::DesignCommands(MainWindow* window, QTabWidget* tabs, QMenu* fileMenu, QAction* exit)
    : QObject(window)
    , window(window)
    , tabs(tabs)
    , recentDesigns(new RecentDesigns(window, this)) {
    const QList<QAction*> items = fileMenu->actions();
    const int exitAt = items.indexOf(exit);
    // With a menu of [Open, Save, separator, Exit], exitAt is 3 and item 2 is a separator, so the
    // group goes ahead of that separator; otherwise it goes straight ahead of `exit`.
    QAction* before = exitAt > 0 && items[exitAt - 1]->isSeparator() ? items[exitAt - 1] : exit;
    const auto add = [&](const char* name, const char* text, const QKeySequence& keys) {
        auto* action = new QAction(windowTr(text), this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        fileMenu->insertAction(before, action);
        return action;
    };
    // Each later insertion lands before `before` as well, so the order reads: new separator, New,
    // Open, Save, Save as, Recent.
    fileMenu->insertSeparator(before);
    // Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+V belong to the report file; the designs
    // take the same letters with Shift.
    QAction* newAction =
        add("actionNew_design", "New design", QKeySequence(windowTr("Ctrl+Shift+N")));
    QAction* openAction =
        add("actionOpen_design", "Open design...", QKeySequence(windowTr("Ctrl+Shift+O")));
    QAction* saveAction =
        add("actionSave_design", "Save design", QKeySequence(windowTr("Ctrl+Shift+S")));
    // Save as has no shortcut.
    QAction* saveAsAction = add("actionSave_design_as", "Save design as...", QKeySequence());
    fileMenu->insertMenu(before, recentDesigns->menu());

    connect(newAction, &QAction::triggered, this, &DesignCommands::newDesign);
    connect(openAction, &QAction::triggered, this, &DesignCommands::openDialog);
    connect(saveAction, &QAction::triggered, this, &DesignCommands::save);
    connect(saveAsAction, &QAction::triggered, this, &DesignCommands::saveAs);
    // A recent design goes through the same ask-then-open path as the Open dialog.
    connect(recentDesigns, &RecentDesigns::chosen, this, &DesignCommands::openAsking);

    // Every change of an input or a flag, typed or not, may make or undo an edit.
    for (EngineTabController* tab : window->tabControllers())
        for (QLineEdit* field : tab->widgets().inputs)
            connect(field, &QLineEdit::textChanged, this, &DesignCommands::edited);
    connect(window, &MainWindow::flagsChanged, this, &DesignCommands::edited);

    // The first snapshot is the starting screen, so edits are counted from it; references are left
    // out until shareReferences().
    saved = current();
}

// Starts from defaultDesign(), so anything no tab sets keeps its default. Texts are stored in SI,
// so a design does not depend on the units shown.
Design DesignCommands::current() const {
    Design design = defaultDesign();
    for (const EngineTabController* tab : window->tabControllers())
        design.setTexts(tab->engine(), tab->siInputTexts());
    design.flags = window->flags();
    // A negative index, meaning the engine is not found, is stored as tab 0.
    design.tab = std::max(0, engineIndex(window->currentTab()->engine()));
    if (getReferences)
        design.references = getReferences();
    return design;
}

// `get` is called at once so that points already kept are not counted as an edit.
void DesignCommands::shareReferences(GetReferences get, SetReferences set) {
    getReferences = std::move(get);
    setReferences = std::move(set);
    saved.references = getReferences();
}

// completeBaseName() drops only the last suffix: "cruise.v2.pyrmox" gives "cruise.v2".
QString DesignCommands::name() const {
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

// `design` and `ignored` are filled by loadDesign(); on failure the user sees its reason, and
// open() uses neither.
bool DesignCommands::load(const QString& fileName, Design& design, QStringList& ignored) {
    QString reason;
    if (loadDesign(fileName, &design, &ignored, &reason))
        return true;
    tell(
        windowTr("Open design"),
        windowTr("The file %1 cannot be opened as a design: %2.").arg(nativeName(fileName), reason),
        true);
    return false;
}

// The snapshot comes from current() after show(), so it matches the screen as read back, and a
// design does not look edited the moment it is opened.
void DesignCommands::present(const QString& fileName, const Design& design,
                             const QStringList& ignored) {
    show(design);
    setClean(fileName);
    if (ignored.isEmpty())
        return;
    // A few by name and the count of the rest: the message stays on screen
    // however many there are.
    constexpr int named = 10;
    // A longer name keeps 79 characters plus an ellipsis, 80 in all.
    constexpr int longest = 80; // characters of a name
    QStringList lines;
    // With 12 ignored entries the message lists 10 and adds "and 2 more".
    for (const QString& member : ignored.mid(0, named))
        lines << (member.size() > longest ? member.left(longest - 1) + QChar(0x2026) : member);
    if (ignored.size() > named)
        lines << windowTr("and %1 more").arg(ignored.size() - named);
    tell(windowTr("Open design"),
         windowTr("The design %1 holds entries that this version of Pyrmox does not know; "
                  "they were left out:\n%2")
             .arg(nativeName(fileName), lines.join(QLatin1Char('\n'))),
         false);
}

// Asks nothing; a failed read returns before anything on screen changes.
bool DesignCommands::open(const QString& fileName) {
    Design design;
    QStringList ignored;
    if (!load(fileName, design, ignored))
        return false;
    present(fileName, design, ignored);
    return true;
}

// The question comes before the file is read: a file that never answers
// (a pipe, a device) may hang the read, and edits saved or kept by Cancel
// are not lost with it. A bad file still changes nothing on screen.
bool DesignCommands::openAsking(const QString& fileName) {
    // Cancel, or a Save that fails or is cancelled, stops here before the file is read.
    if (modified && !askAboutEdits(Leaving::opening))
        return false;
    return open(fileName);
}

// Defaults go in as a named step, so each tab's Undo can bring the old inputs back.
void DesignCommands::newDesign() {
    if (modified && !askAboutEdits(Leaving::starting))
        return;
    const Design defaults = defaultDesign();
    for (EngineTabController* tab : window->tabControllers())
        tab->setSiInputTexts(defaults.texts(tab->engine()), windowTr("New design"));
    window->setFlags(defaults.flags);
    if (setReferences)
        setReferences({});
    file.clear();
    // The snapshot is taken last, because the text changes above already ran edited() against the
    // old snapshot.
    saved = current();
    modified = false;
    updateTitle();
}

// Starts in the open design's folder, else the most recent design's folder, else the current
// directory.
void DesignCommands::openDialog() {
    QString folder = QDir::currentPath();
    if (!file.isEmpty())
        folder = QFileInfo(file).absolutePath();
    else if (!recentDesigns->files().isEmpty())
        folder = QFileInfo(recentDesigns->files().first()).absolutePath();
    const QString name =
        QFileDialog::getOpenFileName(window, windowTr("Open design"), folder,
                                     windowTr("Pyrmox designs (*.pyrmox);;All files (*)"));
    if (!name.isEmpty())
        openAsking(name);
}

bool DesignCommands::saveTo(const QString& fileName) {
    // A half-typed field such as "1e" blocks the save; the open file and the unsaved mark stay as
    // they were.
    if (const QString field = unfinishedField(current()); !field.isEmpty()) {
        tell(windowTr("Save design"),
             windowTr("The design is not saved: %1, which is not a number. Finish or clear the "
                      "field first.")
                 .arg(field),
             true);
        return false;
    }
    QString reason;
    // A failed write also leaves the open design and its mark unchanged.
    if (!saveDesign(fileName, current(), &reason)) {
        tell(windowTr("Save design"),
             windowTr("The design cannot be written to %1: %2.").arg(nativeName(fileName), reason),
             true);
        return false;
    }
    // The written file becomes the open design and heads the recent list.
    setClean(fileName);
    return true;
}

bool DesignCommands::save() {
    return file.isEmpty() ? saveAs() : saveTo(file);
}

// The suggested name is the open file, or "untitled" with the design suffix in the recent or
// current folder.
bool DesignCommands::saveAs() {
    QString start = file;
    if (start.isEmpty()) {
        const QString folder = recentDesigns->files().isEmpty()
                                   ? QDir::currentPath()
                                   : QFileInfo(recentDesigns->files().first()).absolutePath();
        start = QDir(folder).filePath(windowTr("untitled") + QLatin1String(".") +
                                      QLatin1String(designSuffix));
    }
    QFileDialog dialog(window, windowTr("Save design as"), QString(),
                       windowTr("Pyrmox designs (*.pyrmox)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets the design suffix.
    dialog.setDefaultSuffix(QLatin1String(designSuffix));
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return saveTo(dialog.selectedFiles().first());
}

bool DesignCommands::mayClose() {
    // An untitled window whose inputs come back at the next start loses nothing, since
    // rememberLastInputs() keeps them.
    if (!modified || (file.isEmpty() && recentDesigns->bringsBackLastInputs()))
        return true;
    return askAboutEdits(Leaving::closing);
}

// Save returns save()'s result, so a cancelled Save as dialog or a failed write counts as Cancel.
// Closing the box, or Esc, falls to the default case and returns false.
bool DesignCommands::askAboutEdits(Leaving leaving) {
    QMessageBox box(
        QMessageBox::Warning, windowTr("Unsaved design"),
        file.isEmpty()
            ? windowTr("The inputs on screen are not saved in a design.")
            : windowTr("The design \u201c%1\u201d has changes that are not saved.").arg(name()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setObjectName(QStringLiteral("unsavedDesignBox"));
    box.setInformativeText(leaving == Leaving::closing ? windowTr("Save them before closing?")
                           : leaving == Leaving::opening
                               ? windowTr("Save them before opening another design?")
                               : windowTr("Save them before starting a new design?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        // Given up: a second question on the same way out would be one too
        // many. Another design marks its own edits once it is on screen; a
        // file that cannot be read leaves the edits as they were.
        if (leaving == Leaving::closing) {
            saved = current();
            modified = false;
        }
        return true;
    default:
        return false;
    }
}

// Texts are given in SI and shown in the tab's current units; old results are cleared because they
// belong to the old inputs.
void DesignCommands::show(const Design& design) {
    const std::vector<EngineTabController*>& controllers = window->tabControllers();
    for (EngineTabController* tab : controllers) {
        tab->setSiInputTexts(design.texts(tab->engine()));
        tab->clearResults();
    }
    window->setFlags(design.flags);
    if (setReferences)
        setReferences(design.references);
    // If no tab matches design.tab, the current tab stays selected.
    for (std::size_t i = 0; i < controllers.size(); ++i)
        if (engineIndex(controllers[i]->engine()) == design.tab)
            tabs->setCurrentIndex(int(i));
}

// The path is made absolute, so the title and the recent list do not depend on the working
// directory.
void DesignCommands::setClean(const QString& fileName) {
    file = QFileInfo(fileName).absoluteFilePath();
    saved = current();
    modified = false;
    recentDesigns->add(file);
    updateTitle();
}

// An edit undone by hand clears the mark again; the title changes only when the mark does.
void DesignCommands::edited() {
    const bool now = !sameInputs(current(), saved);
    if (now == modified)
        return;
    modified = now;
    updateTitle();
}

// With no design open the window keeps its own title.
void DesignCommands::updateTitle() {
    // "[*]" shows as "*" only while the window is marked modified, for example "cruise* – …" after
    // an edit.
    if (file.isEmpty()) {
        window->setWindowTitle(windowTr("Korvane (Pyrmox)"));
        return;
    }
    // The untitled branch above never sets the window's modified mark.
    window->setWindowTitle(windowTr("%1[*] \u2013 %2").arg(name(), windowTr("Korvane (Pyrmox)")));
    window->setWindowModified(modified);
}

// A sink receives only the text, with neither the title nor the severity.
void DesignCommands::tell(const QString& title, const QString& text, bool warning) {
    if (messageSink)
        messageSink(text);
    else if (warning)
        QMessageBox::warning(window, title, text);
    else
        QMessageBox::information(window, title, text);
}

void DesignCommands::useSettings(QSettings* store) {
    settings = store;
    recentDesigns->useSettings(store);
}

void DesignCommands::bringBackLastInputs() {
    // No file is set, so the window stays untitled. `saved` is not refreshed, so through edited()
    // the restored inputs count as edits whenever they differ from the starting snapshot.
    if (!settings || !recentDesigns->bringsBackLastInputs())
        return;
    Design design;
    // Settings written by another version, or spoiled, are passed over.
    if (readDesign(settings->value(QLatin1String(lastInputsKey)).toString().toUtf8(), &design,
                   nullptr, nullptr))
        show(design);
}

// Call before closing, with settings given; without settings nothing is kept.
void DesignCommands::rememberLastInputs() {
    if (!settings)
        return;
    // The half-typed fields are cleared first, so the stored text can be read again.
    if (recentDesigns->bringsBackLastInputs())
        settings->setValue(QLatin1String(lastInputsKey),
                           QString::fromUtf8(designText(withoutUnfinishedFields(current()))));
    else
        settings->remove(QLatin1String(lastInputsKey));
}
