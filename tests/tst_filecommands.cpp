#include "cycle/run.h"
#include "gui/studywindow.h"
#include "mainwindow.h"
#include "outputs/designfile.h"
#include "outputs/report.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// One answer to one modal dialog: it returns what was wrong with the dialog,
// or an empty text.
using Step = std::function<QString(QWidget*)>;

// Answers the modal dialogs that a command opens, one step per dialog in the
// order they appear. A dialog that no step expects, one that a step finds
// wrong, or one left open for long is closed and counted as a failure, so no
// test hangs on a dialog.
class DialogAnswers : public QObject {
public:
    explicit DialogAnswers(QList<Step> steps)
        : steps(std::move(steps)) {
        connect(&timer, &QTimer::timeout, this, &DialogAnswers::poll);
        timer.start(10);
    }
    QStringList failures;
    int unanswered() const { return int(steps.size()); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A dialog still sets itself up as it shows (a file dialog fills in
        // its starting name); answer it once it has settled.
        if (modal != settling) {
            settling = modal;
            settlingClock.start();
            return;
        }
        if (settlingClock.elapsed() < 50)
            return;
        // A dialog answered before shows again while the box that it opened
        // closes, or for good when the answer did not close it.
        if (std::any_of(answered.begin(), answered.end(),
                        [modal](const QPointer<QWidget>& a) { return a == modal; })) {
            if (clock.elapsed() > 10000) {
                failures << "left open: " + modal->windowTitle();
                close(modal);
                clock.start();
            }
            return;
        }
        answered << modal;
        clock.start();
        const QString wrong = steps.isEmpty() ? "unexpected dialog: " + modal->windowTitle()
                                              : steps.takeFirst()(modal);
        if (!wrong.isEmpty()) {
            failures << wrong;
            close(modal);
        }
    }
    static void close(QWidget* modal) {
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    }

    QList<Step> steps;
    QPointer<QWidget> settling;
    QElapsedTimer settlingClock;
    QList<QPointer<QWidget>> answered;
    QElapsedTimer clock;
    QTimer timer;
};

struct FileDialogSeen {
    QString caption, directory, selected, defaultSuffix;
    QStringList filters;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    bool modal = false;
    bool overwriteAsked = true;
    QWidget* parent = nullptr;
};

// Types the name into a file dialog and accepts it, as a user would, after
// choosing the type (filter) when one is given; an empty name cancels the
// dialog.
Step fileDialog(const QString& name, FileDialogSeen* seen = nullptr,
                const QString& filter = QString()) {
    return [name, seen, filter](QWidget* modal) -> QString {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return "not a file dialog: " + modal->windowTitle();
        if (seen) {
            seen->caption = dialog->windowTitle();
            seen->directory = dialog->directory().absolutePath();
            seen->selected = dialog->selectedFiles().value(0);
            seen->defaultSuffix = dialog->defaultSuffix();
            seen->filters = dialog->nameFilters();
            seen->acceptMode = dialog->acceptMode();
            seen->fileMode = dialog->fileMode();
            seen->modal = dialog->isModal();
            seen->overwriteAsked = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            seen->parent = dialog->parentWidget();
        }
        if (name.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return QString();
        }
        if (!filter.isEmpty()) {
            // With the keyboard on the list of types, as a user chooses one.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            if (!types)
                return "no list of file types";
            for (int i = 0; i < types->count() && types->currentText() != filter; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            if (types->currentText() != filter)
                return "no type " + filter + " in " + dialog->nameFilters().join(", ");
        }
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!edit)
            return "no file name field";
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return QString();
    };
}

// Answers a message box with one of its buttons, keeping its text.
Step messageBox(QMessageBox::StandardButton answer, QString* text = nullptr,
                QMessageBox::Icon* icon = nullptr) {
    return [answer, text, icon](QWidget* modal) -> QString {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return "not a message box: " + modal->windowTitle();
        if (text)
            *text = box->text();
        if (icon)
            *icon = box->icon();
        QAbstractButton* button = box->button(answer);
        if (!button)
            return "no such button in: " + box->text();
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        return QString();
    };
}

// Accepts an input dialog with the value it offers.
Step inputDialog() {
    return [](QWidget* modal) -> QString {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog)
            return "not an input dialog: " + modal->windowTitle();
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return QString();
    };
}

// Sends the print to a PDF file, or cancels when the name is empty; notes
// whether PDF output was the dialog's choice from the start.
Step printDialog(const QString& pdf, bool* pdfPreselected = nullptr) {
    return [pdf, pdfPreselected](QWidget* modal) -> QString {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog)
            return "not a print dialog: " + modal->windowTitle();
        if (pdfPreselected)
            *pdfPreselected = dialog->printer()->outputFormat() == QPrinter::PdfFormat;
        if (pdf.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return QString();
        }
        auto* edit = dialog->findChild<QLineEdit*>("filename");
        if (!edit)
            return "no output file field";
        edit->setText(pdf);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return QString();
    };
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

const QByteArray earlier = "an earlier report\n";

} // namespace

// New, Open, Save, Save as and Print through their real dialogs, answered here.
class TestFileCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString savedCurrent;

    QString path(const QString& name) const { return dir->filePath(name); }

    static void trigger(MainWindow& w, const QString& action) {
        w.findChild<QAction*>(action)->trigger();
    }

    static void runTab(MainWindow& w, const QString& runButton) {
        w.findChild<QAbstractButton*>(runButton)->click();
    }

    static QByteArray report(const MainWindow& w) {
        return reportText(w.state, w.engineType).toUtf8();
    }

    // Triggers the action, answering its dialogs with the steps; every step
    // must be used and none of them find fault.
    static void command(MainWindow& w, const QString& action, const QList<Step>& steps) {
        DialogAnswers answers(steps);
        trigger(w, action);
        QVERIFY2(answers.failures.isEmpty(), qPrintable(answers.failures.join("; ")));
        QCOMPARE(answers.unanswered(), 0);
    }

private slots:
    // The dialogs start in the working directory.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        savedCurrent = QDir::currentPath();
        QDir::setCurrent(dir->path());
    }

    void cleanup() {
        QDir::setCurrent(savedCurrent);
        dir.reset();
    }

    // Each dialog as it shows, then cancelled: the file chosen before stays
    // chosen and unchanged, and nothing is written anywhere.
    void cancelledDialogs_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fileChosen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("saving");

        QTest::newRow("New") << "actionNew" << true << "Create new file" << true;
        QTest::newRow("Open") << "actionOpen" << true << "Open file" << false;
        QTest::newRow("Save as") << "actionSave_as" << true << "Save file" << true;
        QTest::newRow("Save, no file chosen") << "actionSave" << false << "Save file" << true;
    }

    void cancelledDialogs() {
        QFETCH(QString, action);
        QFETCH(bool, fileChosen);
        QFETCH(QString, caption);
        QFETCH(bool, saving);

        const QString chosen = fileChosen ? path("chosen.pmx") : QString();
        if (fileChosen)
            writeFile(chosen, earlier);
        MainWindow w;
        runTab(w, "QPushButton_run");
        w.fileName = chosen;

        FileDialogSeen seen;
        command(w, action, {fileDialog(QString(), &seen)});

        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.filters, QStringList{"Pyrmox (*.pmx)"});
        QCOMPARE(seen.directory, QDir(dir->path()).absolutePath());
        QCOMPARE(seen.selected, QDir(dir->path()).absoluteFilePath(".pmx"));
        QCOMPARE(seen.defaultSuffix, saving ? "pmx" : QString());
        QCOMPARE(seen.acceptMode, saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(seen.fileMode, saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (saving)
            QVERIFY(seen.overwriteAsked);
        QVERIFY(seen.modal);
        QCOMPARE(seen.parent, &w);

        QCOMPARE(w.fileName, chosen);
        QCOMPARE(
            QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            fileChosen ? QStringList{"chosen.pmx"} : QStringList());
        if (fileChosen)
            QCOMPARE(contents(chosen), earlier);
    }

    // Each command answered: the file it leaves and the file it chooses.
    void commands_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fileChosen"); // a file chosen before, "chosen.pmx"
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QString>("expected"); // "empty", "earlier" or "report"

        QTest::newRow("New, a new file") << "actionNew" << true << false << "empty";
        QTest::newRow("New empties an existing file") << "actionNew" << true << true << "empty";
        QTest::newRow("Open changes nothing") << "actionOpen" << true << true << "earlier";
        QTest::newRow("Save as writes at once") << "actionSave_as" << true << false << "report";
        QTest::newRow("Save as over an existing file")
            << "actionSave_as" << true << true << "report";
        QTest::newRow("Save, no file chosen, asks and writes")
            << "actionSave" << false << false << "report";
        QTest::newRow("Save, file chosen") << "actionSave" << true << true << "report";
    }

    void commands() {
        QFETCH(QString, action);
        QFETCH(bool, fileChosen);
        QFETCH(bool, targetExists);
        QFETCH(QString, expected);

        const QString chosen = path("chosen.pmx");
        const bool asks = !(action == "actionSave" && fileChosen);
        // A file dialog's target, or else the file chosen before.
        const QString target = asks ? path("target.pmx") : chosen;
        if (fileChosen)
            writeFile(chosen, earlier);
        if (targetExists)
            writeFile(target, earlier);

        MainWindow w;
        runTab(w, "QPushButton_run");
        if (fileChosen)
            w.fileName = chosen;

        QList<Step> steps;
        if (asks)
            steps << fileDialog(target);
        // Replacing a file: the dialog asks, or else Save, as this program has
        // not written it.
        QString question;
        if (targetExists && action != "actionOpen")
            steps << messageBox(QMessageBox::Yes, &question);
        command(w, action, steps);

        if (targetExists && action != "actionOpen")
            QVERIFY2(question.contains(QFileInfo(target).fileName()), qPrintable(question));
        QCOMPARE(w.fileName, target);
        const QByteArray want = expected == "empty"     ? QByteArray()
                                : expected == "earlier" ? earlier
                                                        : report(w);
        QCOMPARE(contents(target), want);
        if (fileChosen && target != chosen)
            QCOMPARE(contents(chosen), earlier);
        // Nothing but the files themselves: no temporary copies left behind.
        QStringList files = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
        if (target != chosen)
            files.removeAll("chosen.pmx");
        QCOMPARE(files, QStringList{QFileInfo(target).fileName()});
    }

    // After Open, the file keeps its content until Save writes the report;
    // as this program has not written that file, Save asks first, each time
    // until it has.
    void openThenSave() {
        writeFile(path("old.pmx"), earlier);
        MainWindow w;
        w.findChild<QTabWidget*>()->setCurrentIndex(1);
        runTab(w, "QPushButton_run_tjab");
        command(w, "actionOpen", {fileDialog(path("old.pmx"))});
        QCOMPARE(contents(path("old.pmx")), earlier);

        QString question;
        command(w, "actionSave", {messageBox(QMessageBox::No, &question)});
        QVERIFY2(question.contains(QDir::toNativeSeparators(path("old.pmx"))),
                 qPrintable(question));
        QCOMPARE(contents(path("old.pmx")), earlier);

        command(w, "actionSave", {messageBox(QMessageBox::Yes)});
        QCOMPARE(contents(path("old.pmx")), report(w));
        runTab(w, "QPushButton_run_tjab");
        command(w, "actionSave", {}); // written here: no question
        QCOMPARE(contents(path("old.pmx")), report(w));
    }

    // A file written by New or Save as, here or through another name of it,
    // is saved over without a question; one written by someone else since is
    // not asked about either (this program wrote it since it started).
    void saveAfterNewOrSaveAsAsksNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("New") << "actionNew";
        QTest::newRow("Save as") << "actionSave_as";
    }

    void saveAfterNewOrSaveAsAsksNothing() {
        QFETCH(QString, action);
        MainWindow w;
        runTab(w, "QPushButton_run");
        command(w, action, {fileDialog(path("made.pmx"))});
        command(w, "actionSave", {});
        QCOMPARE(contents(path("made.pmx")), report(w));
        w.fileName = "./" + QDir(dir->path()).relativeFilePath(path("made.pmx"));
        writeFile(path("made.pmx"), earlier);
        command(w, "actionSave", {});
        QCOMPARE(contents(path("made.pmx")), report(w));
    }

    // Each Save writes the report of the tab on screen: of its last Run, or
    // before it has one the report of no engine with the start values.
    void saveWritesTheTabOnScreen() {
        MainWindow w;
        w.fileName = path("report.pmx");
        auto* tabs = w.findChild<QTabWidget*>();
        tabs->setCurrentIndex(2);
        runTab(w, "QPushButton_run_tf");
        command(w, "actionSave", {});
        const QByteArray turbofan = contents(w.fileName);
        QCOMPARE(turbofan, report(w));
        QVERIFY(turbofan.startsWith("*** The performance calculation of turbofan ***\n"));

        tabs->setCurrentIndex(0);
        command(w, "actionSave", {});
        CalcState start;
        setGasConstants(start);
        QCOMPARE(contents(w.fileName), reportText(start, QString()).toUtf8());
        QCOMPARE(contents(w.fileName).count('\n'), 26);

        runTab(w, "QPushButton_run");
        command(w, "actionSave", {});
        const QByteArray turbojet = contents(w.fileName);
        QCOMPARE(turbojet, report(w));
        QVERIFY(turbojet.startsWith("*** The performance calculation of turbojet ***\n"));
        QCOMPARE(turbojet.count('\n'), 37);

        // The turbofan tab keeps its Run, though the turbojet ran since.
        tabs->setCurrentIndex(2);
        command(w, "actionSave_as", {fileDialog(path("again.pmx"))});
        QCOMPARE(contents(path("again.pmx")), turbofan);
    }

    // A name typed without a suffix gets the suffix of the file type before
    // the dialog looks for a file of that name, so the dialog asks before
    // replacing the file that is then written, in the window and in a study.
    void typedNamesGetTheSuffix_data() {
        QTest::addColumn<QString>("where");  // an action, or a button of the study
        QTest::addColumn<QString>("filter"); // the type chosen; empty: the first
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start"); // of what is written

        const QByteArray report = "*** The performance calculation of turbojet ***\n";
        QTest::newRow("Save as") << "actionSave_as" << QString() << true << "result.pmx" << report;
        QTest::newRow("Save as, a new file")
            << "actionSave_as" << QString() << false << "result.pmx" << report;
        QTest::newRow("New") << "actionNew" << QString() << true << "result.pmx" << QByteArray();
        QTest::newRow("study, CSV")
            << "exportCsv" << QString() << true << "result.csv" << QByteArray("H (m),");
        QTest::newRow("study, plot as PNG")
            << "savePlot" << QString() << true << "result.png" << QByteArray("\x89PNG");
        QTest::newRow("study, plot as SVG")
            << "savePlot"
            << "SVG drawing (*.svg)" << true << "result.svg" << QByteArray("<?xml");
        QTest::newRow("study, plot as PDF, a new file")
            << "savePlot"
            << "PDF document (*.pdf)" << false << "result.pdf" << QByteArray("%PDF");
    }

    void typedNamesGetTheSuffix() {
        QFETCH(QString, where);
        QFETCH(QString, filter);
        QFETCH(bool, exists);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        if (exists)
            writeFile(path(file), earlier);

        MainWindow w;
        runTab(w, "QPushButton_run");
        QList<Step> steps{fileDialog(path("result"), nullptr, filter)};
        QString question;
        if (exists)
            steps << messageBox(QMessageBox::Yes, &question);
        if (file.endsWith(".png"))
            steps << inputDialog(); // the resolution
        if (where.startsWith("action")) {
            command(w, where, steps);
            QCOMPARE(w.fileName, path(file));
        } else {
            trigger(w, "actionParametric_study");
            auto* study = w.findChild<StudyWindow*>();
            QVERIFY(study);
            QTRY_VERIFY_WITH_TIMEOUT(!study->isComputing(), 20000);
            DialogAnswers answers(steps);
            study->findChild<QPushButton*>(where)->click();
            QVERIFY2(answers.failures.isEmpty(), qPrintable(answers.failures.join("; ")));
            QCOMPARE(answers.unanswered(), 0);
        }
        if (exists)
            QVERIFY2(question.contains(file), qPrintable(question));
        QVERIFY2(contents(path(file)).startsWith(start), contents(path(file)).left(40));
        QVERIFY(contents(path(file)) != earlier);
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{file});
    }

    // A Run without physical meaning: the report's lines as always, then its
    // findings under a heading of their own; a clean Run after it, the report
    // alone again.
    void saveAppendsTheFindings() {
        MainWindow w;
        w.fileName = path("report.pmx");
        w.findChild<QLineEdit*>("lineEdit_Mp_tj")->setText("2.5");
        runTab(w, "QPushButton_run");
        command(w, "actionSave", {});
        const QByteArray saved = contents(w.fileName);
        QVERIFY(saved.startsWith(report(w)));
        const QList<QByteArray> after = saved.mid(report(w).size()).split('\n');
        QCOMPARE(after.size(), 6); // the last line feed leaves an empty tail
        QCOMPARE(after[0], QByteArray());
        QCOMPARE(after[1], QByteArray("*** Findings of the physical check ***"));
        QVERIFY2(after[2].startsWith("         error at the inlet: The subsonic inlet's"),
                 after[2].constData());
        QVERIFY2(after[3].startsWith("         error at the inlet: Following from the inlet"),
                 after[3].constData());
        QCOMPARE(after[4], QByteArray(55, '*'));

        w.findChild<QLineEdit*>("lineEdit_Mp_tj")->setText("0.5");
        runTab(w, "QPushButton_run");
        command(w, "actionSave", {});
        QCOMPARE(contents(w.fileName), report(w));
    }

    // The report commands never take a design for the report file, whether
    // it has the design suffix or a design's content under the report's:
    // they say so and offer Save report as; the design is kept as it was.
    void designsAreNeverReplaced_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("design");    // its file name
        QTest::addColumn<bool>("saveReportAs"); // the answer: Save report as, or Cancel
        QTest::newRow("Open a design, .pmx") << "actionOpen"
                                             << "design.pmx" << false;
        QTest::newRow("Open a design, then Save report as") << "actionOpen"
                                                            << "design.pmx" << true;
        QTest::newRow("Save into a design chosen before") << "actionSave"
                                                          << "design.pyrmox" << false;
        QTest::newRow("Save into a design under .pmx, then Save report as") << "actionSave"
                                                                            << "design.pmx" << true;
        QTest::newRow("Save as a design") << "actionSave_as"
                                          << "design.pyrmox" << false;
        QTest::newRow("Save as a design under .pmx, then Save report as") << "actionSave_as"
                                                                          << "design.pmx" << true;
        QTest::newRow("New over a design") << "actionNew"
                                           << "design.pmx" << false;
    }

    void designsAreNeverReplaced() {
        QFETCH(QString, action);
        QFETCH(QString, design);
        QFETCH(bool, saveReportAs);
        const QByteArray designed = designText(defaultDesign());
        writeFile(path(design), designed);
        MainWindow w;
        runTab(w, "QPushButton_run");
        const QString before = action == "actionSave" ? path(design) : QString();
        w.fileName = before;

        QList<Step> steps;
        if (action != "actionSave")
            steps << fileDialog(path(design));
        if (action == "actionSave_as" || action == "actionNew")
            steps << messageBox(QMessageBox::Yes); // the dialog's own question
        QString said;
        steps << messageBox(saveReportAs ? QMessageBox::Save : QMessageBox::Cancel, &said);
        if (saveReportAs)
            steps << fileDialog(path("report.pmx"));
        command(w, action, steps);

        QCOMPARE(contents(path(design)), designed);
        QVERIFY2(said.contains(QDir::toNativeSeparators(path(design))) && said.contains("design"),
                 qPrintable(said));
        QCOMPARE(w.fileName, saveReportAs ? path("report.pmx") : before);
        if (saveReportAs)
            QCOMPARE(contents(path("report.pmx")), report(w));
    }

    // A file that cannot be written: a warning naming it and the reason, and
    // the file as it was before, with no temporary copy left behind.
    void writeFailures_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");      // holds an earlier report
        QTest::addColumn<qint64>("sizeLimit"); // as on a full disk; 0: none

        for (const char* action : {"actionSave", "actionSave_as", "actionNew"}) {
            const QString a = QLatin1String(action);
            QTest::addRow("%s, missing directory", action)
                << a << "missing/report.pmx" << false << qint64(0);
            QTest::addRow("%s, a file for a directory", action)
                << a << "plain.txt/report.pmx" << false << qint64(0);
        }
        QTest::newRow("actionSave, a directory of that name") << "actionSave"
                                                              << "folder.pmx" << false << qint64(0);
        QTest::newRow("actionSave, a named pipe") << "actionSave"
                                                  << "pipe.pmx" << false << qint64(0);
        QTest::newRow("actionSave, a loop of links") << "actionSave"
                                                     << "loop.pmx" << false << qint64(0);
        QTest::newRow("actionSave, disk full") << "actionSave"
                                               << "report.pmx" << true << qint64(100);
        QTest::newRow("actionSave_as, disk full") << "actionSave_as"
                                                  << "report.pmx" << true << qint64(100);
    }

    void writeFailures() {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(qint64, sizeLimit);

        writeFile(path("plain.txt"), "not a directory\n");
        QDir(dir->path()).mkdir("folder.pmx");
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.pmx")).constData(), 0644), 0);
        QVERIFY(QFile::link("loop.pmx", path("loop.pmx")));
        const QString target = path(name);
        if (exists)
            writeFile(target, earlier);
        const auto entries = [this] {
            return QDir(dir->path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        const QStringList before = entries();

        MainWindow w;
        runTab(w, "QPushButton_run");
        QList<Step> steps;
        if (action == "actionSave")
            w.fileName = target;
        else
            steps << fileDialog(target);
        if (exists) // the dialog's question, or Save's of a file it has not written
            steps << messageBox(QMessageBox::Yes);
        QString warning;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        steps << messageBox(QMessageBox::Ok, &warning, &icon);
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (sizeLimit)
                limit = std::make_unique<FileSizeLimit>(rlim_t(sizeLimit));
            command(w, action, steps);
        }

        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY2(warning.contains(QDir::toNativeSeparators(target)), qPrintable(warning));
        QVERIFY2(warning.trimmed().size() > QDir::toNativeSeparators(target).size() + 20,
                 qPrintable(warning)); // a reason follows the name
        // Not read where it is no regular file: a named pipe would wait for a writer.
        QCOMPARE(QFileInfo(target).isFile() ? contents(target) : QByteArray("<no file>"),
                 exists ? earlier : QByteArray("<no file>"));
        QCOMPARE(entries(), before);
        QCOMPARE(contents(path("plain.txt")), QByteArray("not a directory\n"));
    }

    // The window printed to a PDF file: one page holding the window's picture,
    // scaled by the smaller factor from the printable area's top-left corner,
    // with the tab on screen and none of the others.
    void print_data() {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<int>("tab");

        QTest::newRow("as it starts, turbojet") << QSize() << 0;
        QTest::newRow("twice as wide as high, turbofan") << QSize(1200, 600) << 2;
        QTest::newRow("tall, enlarged, turboprop") << QSize(400, 1000) << 4;
    }

    void print() {
        QFETCH(QSize, windowSize);
        QFETCH(int, tab);

        MainWindow w;
        if (windowSize.isValid())
            w.resize(windowSize);
        auto* tabs = w.findChild<QTabWidget*>();
        tabs->setCurrentIndex(tab);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        const QString pdf = path("window.pdf");
        bool pdfPreselected = false;
        command(w, "actionPrint", {printDialog(pdf, &pdfPreselected)});
        QVERIFY(pdfPreselected);

        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY2(info.waitForFinished(30000), "pdfinfo");
        QVERIFY2(QString(info.readAllStandardOutput()).contains(QRegularExpression("Pages: +1\\n")),
                 "one page");

        // Rendered at the printer's resolution, a page pixel is a printer pixel.
        QPrinter printer(QPrinter::ScreenResolution);
        const int dpi = printer.resolution();
        const QRect area = printer.pageLayout().paintRectPixels(dpi);
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile",
                                                pdf, path("page")}),
                 0);
        const QImage page(path("page.png"));
        QVERIFY(!page.isNull());
        const QSize paper = printer.pageLayout().fullRectPixels(dpi).size();
        QVERIFY(std::abs(page.width() - paper.width()) <= 1 &&
                std::abs(page.height() - paper.height()) <= 1);

        // The picture is what is not white paper.
        QRect picture;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 250)
                    picture |= QRect(x, y, 1, 1);
        const double scale =
            std::min(double(area.width()) / w.width(), double(area.height()) / w.height());
        const QRect expected(area.topLeft(), (QSizeF(w.size()) * scale).toSize());
        QVERIFY2(std::abs(picture.left() - expected.left()) <= 1 &&
                     std::abs(picture.top() - expected.top()) <= 1 &&
                     std::abs(picture.width() - expected.width()) <= 2 &&
                     std::abs(picture.height() - expected.height()) <= 2,
                 qPrintable(QString("picture %1,%2 %3x%4, expected %5,%6 %7x%8")
                                .arg(picture.x())
                                .arg(picture.y())
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.width())
                                .arg(expected.height())));

        // The picture is the window as on screen: closest to a grab of the
        // window with this tab, further from one with any other tab.
        const auto distance = [&](const QImage& shot) {
            const QSize small(120, 80);
            const QImage a =
                page.copy(picture).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage b = shot.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double sum = 0;
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x)
                    sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            return sum / (small.width() * small.height());
        };
        const double shown = distance(w.grab().toImage());
        for (int other = 0; other < tabs->count(); ++other) {
            if (other == tab)
                continue;
            tabs->setCurrentIndex(other);
            const double hidden = distance(w.grab().toImage());
            QVERIFY2(
                shown < hidden,
                qPrintable(
                    QString("tab %1: %2, tab %3: %4").arg(tab).arg(shown).arg(other).arg(hidden)));
        }
    }

    void printCancelled() {
        MainWindow w;
        bool pdfPreselected = false;
        command(w, "actionPrint", {printDialog(QString(), &pdfPreselected)});
        QVERIFY(pdfPreselected);
        QCOMPARE(
            QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }

    // A job that cannot begin is reported, not dropped in silence.
    void printFailure() {
        MainWindow w;
        const QString pdf = "/proc/pyrmox-window.pdf"; // no file can be made here
        QString warning;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        command(w, "actionPrint", {printDialog(pdf), messageBox(QMessageBox::Ok, &warning, &icon)});
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY2(warning.contains(pdf), qPrintable(warning));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
