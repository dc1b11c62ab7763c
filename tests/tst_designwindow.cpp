// Designs in the window: the question about unsaved edits before a file is
// read, the note of members left out, File > New design, and values typed in
// US units that a design keeps in SI.
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "gui/comparepanel.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/inputhistory.h"
#include "gui/unitchoice.h"
#include "outputs/comparison.h"
#include "outputs/designfile.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

QString shownTitle(const MainWindow& w) {
    QString title = w.windowTitle();
    return title.replace(QLatin1String("[*]"),
                         w.isWindowModified() ? QLatin1String("*") : QLatin1String(""));
}

QVector<QStringList> allTexts(const MainWindow& w) {
    QVector<QStringList> texts;
    for (const EngineTabController* tab : w.tabControllers())
        texts << tab->inputTexts();
    return texts;
}

// Answers every modal message box with `answer`, noting what it asked and
// how tall it was against the screen.
class Answerer : public QObject {
public:
    explicit Answerer(QMessageBox::StandardButton answer) {
        connect(&timer, &QTimer::timeout, this, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == answered)
                return;
            answered = box;
            ++asked;
            text = box->text() + QLatin1Char(' ') + box->informativeText();
            height = box->frameGeometry().height();
            screenHeight = box->screen()->availableGeometry().height();
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->buttons().value(0);
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        });
        timer.start(20);
    }
    int asked = 0;
    QString text;
    int height = 0, screenHeight = 0;

private:
    QPointer<QMessageBox> answered;
    QTimer timer;
};

// Opens a pipe's writing end if the window is still reading it after a while,
// so that a read that blocks ends (with an empty file) instead of hanging.
class PipeGuard {
public:
    explicit PipeGuard(const QString& path)
        : name(QFile::encodeName(path).toStdString())
        , thread([this] {
            const auto start = std::chrono::steady_clock::now();
            while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!done) {
                const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    fired = true;
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }) {}
    ~PipeGuard() {
        done = true;
        thread.join();
    }
    bool hasFired() const { return fired; }

private:
    std::string name;
    std::atomic<bool> done{false}, fired{false};
    std::thread thread;
};

// An input of every engine that has a unit, with a text typed in US units.
struct UnitInput {
    const Engine* engine;
    int tab, field;
};

QVector<UnitInput> unitInputs(const MainWindow& w) {
    QVector<UnitInput> out;
    for (int t = 0; t < int(w.tabControllers().size()); ++t) {
        const Engine& engine = w.tabControllers()[std::size_t(t)]->engine();
        for (int i = 0; i < int(engine.inputs.size()); ++i)
            if (engine.inputs[std::size_t(i)].quantity != Quantity::none)
                out << UnitInput{&engine, t, i};
    }
    return out;
}

} // namespace

class TestDesignWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // With unsaved edits the question comes before the file is read: Cancel
    // reads nothing (a pipe without a writer does not hang the window), and
    // a file that cannot be read after Discard leaves the edits as they were.
    void askedBeforeReading_data() {
        QTest::addColumn<QString>("kind"); // "pipe" or "bad"
        QTest::addColumn<int>("answer");   // QMessageBox::StandardButton
        QTest::newRow("pipe, Cancel") << "pipe" << int(QMessageBox::Cancel);
        QTest::newRow("bad file, Cancel") << "bad" << int(QMessageBox::Cancel);
        QTest::newRow("bad file, Discard") << "bad" << int(QMessageBox::Discard);
    }

    void askedBeforeReading() {
        QFETCH(QString, kind);
        QFETCH(int, answer);
        const QString path =
            dir.filePath(QStringLiteral("asked %1.pyrmox").arg(QTest::currentDataTag()));
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            writeFile(path, "{\"format\": \"pyrmox-design\", \"version\": 1, \"tab\": 2}}");
        WindowFixture f;
        QStringList told;
        f.w.designs()->setMessageSink([&](const QString& m) { told << m; });
        f.w.tabControllers()[0]->setInputTexts({QStringLiteral("800")});
        const QVector<QStringList> before = allTexts(f.w);
        QVERIFY(f.w.designs()->isModified());

        Answerer answerer{QMessageBox::StandardButton(answer)};
        const Watchdog watchdog;
        const PipeGuard guard(path);
        QVERIFY(!f.w.designs()->openAsking(path));
        QVERIFY(!guard.hasFired());
        QVERIFY(!watchdog.fired());
        QCOMPARE(answerer.asked, 1);
        QVERIFY(answerer.text.contains(QLatin1String("Save them before opening")));
        QCOMPARE(allTexts(f.w), before);
        QVERIFY(f.w.designs()->isModified());
        QCOMPARE(f.w.designs()->fileName(), QString());
        // Cancel reads nothing, so says nothing; a bad file says why.
        QCOMPARE(told.size(), answer == QMessageBox::Cancel ? 0 : 1);
    }

    // A design with very many members this version does not know names a few
    // and counts the rest, in a box that fits on the screen.
    void manyUnknownMembers_data() {
        QTest::addColumn<int>("unknown");
        QTest::addColumn<bool>("counted");
        QTest::newRow("three") << 3 << false;
        QTest::newRow("forty thousand") << 40000 << true;
    }

    void manyUnknownMembers() {
        QFETCH(int, unknown);
        QFETCH(bool, counted);
        QByteArray text = "{\"format\": \"pyrmox-design\", \"version\": 1";
        for (int m = 0; m < unknown; ++m)
            text += ", \"member" + QByteArray::number(m) + "\": 0";
        text += "}";
        const QString path = dir.filePath(QStringLiteral("unknown %1.pyrmox").arg(unknown));
        writeFile(path, text);

        WindowFixture f;
        f.w.show();
        Answerer answerer{QMessageBox::Ok};
        const Watchdog watchdog;
        QVERIFY(f.w.designs()->open(path));
        QVERIFY(!watchdog.fired());
        QCOMPARE(answerer.asked, 1);
        QVERIFY(answerer.text.contains(QLatin1String("member0\n")));
        QVERIFY2(
            answerer.height <= answerer.screenHeight,
            qPrintable(QStringLiteral("%1 > %2").arg(answerer.height).arg(answerer.screenHeight)));
        QCOMPARE(answerer.text.contains(QStringLiteral("and %1 more").arg(unknown - 10)), counted);
        QCOMPARE(answerer.text.contains(QStringLiteral("member%1").arg(unknown - 1)), !counted);
    }

    // File > New design: after the question about unsaved edits, every tab
    // at its defaults (one step of its Undo), the default flags, no kept
    // points and no design open; Cancel changes nothing.
    void newDesign_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer"); // QMessageBox::StandardButton
        QTest::addColumn<int>("units");  // UnitSystem
        QTest::newRow("open design, no edits")
            << false << int(QMessageBox::Cancel) << int(UnitSystem::si);
        QTest::newRow("edits, Discard") << true << int(QMessageBox::Discard) << int(UnitSystem::si);
        QTest::newRow("edits, Cancel") << true << int(QMessageBox::Cancel) << int(UnitSystem::si);
        QTest::newRow("US units, edits, Discard")
            << true << int(QMessageBox::Discard) << int(UnitSystem::us);
    }

    void newDesign() {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(int, units);
        WindowFixture f;
        f.w.unitChoice()->setUnits(UnitSystem(units));
        const QVector<QStringList> defaults = allTexts(f.w);
        const bool subsonic = f.w.subsonicInlet, converging = f.w.convergingNozzle;

        // A design with a kept point and other texts and flags.
        EngineTabController* first = f.w.tabControllers()[0];
        first->setInputTexts({QStringLiteral("1000"), QStringLiteral("0.5")});
        f.w.setFlags({!subsonic, !converging});
        first->run();
        QVERIFY(f.w.findChild<ComparePanel*>()->keepCurrent());
        const QString file = dir.filePath(QStringLiteral("before new %1.pyrmox").arg(units));
        QVERIFY(f.w.designs()->saveTo(file));
        if (edited)
            f.w.tabControllers().back()->setInputTexts({QStringLiteral("7")});
        const QVector<QStringList> before = allTexts(f.w);

        auto* action = f.w.findChild<QAction*>(QStringLiteral("actionNew_design"));
        QVERIFY(action);
        QStringList items;
        for (QAction* a : f.w.findChild<QMenu*>(QStringLiteral("menuFile"))->actions())
            items << a->objectName();
        QCOMPARE(items.indexOf(QStringLiteral("actionNew_design")) + 1,
                 items.indexOf(QStringLiteral("actionOpen_design")));

        Answerer answerer{QMessageBox::StandardButton(answer)};
        const Watchdog watchdog;
        action->trigger();
        QVERIFY(!watchdog.fired());
        QCOMPARE(answerer.asked, edited ? 1 : 0);
        if (edited && answer == QMessageBox::Cancel) {
            QCOMPARE(allTexts(f.w), before);
            QCOMPARE(f.w.designs()->fileName(), QFileInfo(file).absoluteFilePath());
            QVERIFY(f.w.designs()->isModified());
            return;
        }
        QCOMPARE(allTexts(f.w), defaults);
        QCOMPARE(f.w.subsonicInlet, subsonic);
        QCOMPARE(f.w.convergingNozzle, converging);
        QVERIFY(f.w.findChild<ComparePanel*>()->keptPoints().isEmpty());
        QCOMPARE(f.w.designs()->fileName(), QString());
        QVERIFY(!f.w.designs()->isModified());
        QCOMPARE(shownTitle(f.w), QStringLiteral("Korvane (Pyrmox)"));

        // Each tab takes it back on its own.
        first->history()->stack()->undo();
        QCOMPARE(first->inputTexts(), before[0]);
        QCOMPARE(allTexts(f.w).mid(1), defaults.mid(1));
    }

    // Values typed in US units come back as typed when the design is opened
    // in US units, and as their exact SI values in SI, whether the design is
    // saved in US units or after a switch to SI.
    void usValuesRoundTrip_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("switchFirst");
        for (const char* typed : {"36089", "36089.5", "2520", "1234.567", "0.1"}) {
            QTest::addRow("%s, saved in US", typed) << QString::fromLatin1(typed) << false;
            QTest::addRow("%s, saved after a switch to SI", typed)
                << QString::fromLatin1(typed) << true;
        }
    }

    void usValuesRoundTrip() {
        QFETCH(QString, typed);
        QFETCH(bool, switchFirst);
        const QString file =
            dir.filePath(QStringLiteral("us %1.pyrmox").arg(QTest::currentDataTag()));
        {
            WindowFixture f;
            f.w.unitChoice()->setUnits(UnitSystem::us);
            for (const UnitInput& u : unitInputs(f.w))
                f.w.tabControllers()[std::size_t(u.tab)]->widgets().inputs[u.field]->setText(typed);
            if (switchFirst)
                f.w.unitChoice()->setUnits(UnitSystem::si);
            QVERIFY(f.w.designs()->saveTo(file));
        }
        double us = 0;
        QVERIFY(parseNumber(typed, us));
        for (const UnitSystem units : {UnitSystem::us, UnitSystem::si}) {
            WindowFixture f;
            f.w.unitChoice()->setUnits(units);
            QVERIFY(f.w.designs()->open(file));
            for (const UnitInput& u : unitInputs(f.w)) {
                const QString text =
                    f.w.tabControllers()[std::size_t(u.tab)]->widgets().inputs[u.field]->text();
                const QString where =
                    QStringLiteral("%1 %2: %3")
                        .arg(QLatin1String(u.engine->id),
                             QLatin1String(u.engine->inputs[std::size_t(u.field)].stem), text);
                if (units == UnitSystem::us) {
                    QVERIFY2(text == typed, qPrintable(where));
                } else {
                    double si = 0;
                    QVERIFY2(parseNumber(text, si), qPrintable(where));
                    QVERIFY2(si == fromUnits(u.engine->inputs[std::size_t(u.field)].quantity,
                                             UnitSystem::us, us),
                             qPrintable(where));
                }
            }
            QVERIFY(!f.w.designs()->isModified());
        }
    }

    // A field left half-typed is no number: Save design says which field and
    // writes nothing, and the inputs kept for the next start keep every other
    // field, that one left empty, rather than a design that would not open.
    void halfTypedFields_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"1e", "-", ".", "+"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void halfTypedFields() {
        QFETCH(QString, text);
        const QString file = dir.filePath(QStringLiteral("half %1.pyrmox").arg(qHash(text)));
        const QString ini = dir.filePath(QStringLiteral("half %1.ini").arg(qHash(text)));
        QStringList told;
        QVector<QStringList> typed;
        {
            WindowFixture f;
            QSettings settings(ini, QSettings::IniFormat);
            f.w.designs()->useSettings(&settings);
            f.w.designs()->setMessageSink([&](const QString& m) { told << m; });
            EngineTabController* last = f.w.tabControllers().back();
            QStringList texts = last->inputTexts();
            texts[0] = text;
            texts[1] = QStringLiteral("0.25");
            last->setInputTexts(texts);
            typed = allTexts(f.w);

            QVERIFY(!f.w.designs()->saveTo(file));
            QVERIFY(!QFile::exists(file));
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].contains(QLatin1String(last->engine().inputs[0].stem)) &&
                         told[0].contains(QStringLiteral("\"%1\"").arg(text)),
                     qPrintable(told[0]));
            f.w.designs()->rememberLastInputs();
        }
        WindowFixture f;
        QSettings settings(ini, QSettings::IniFormat);
        f.w.designs()->useSettings(&settings);
        f.w.designs()->bringBackLastInputs();
        typed.back()[0].clear();
        QCOMPARE(allTexts(f.w), typed);
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestDesignWindow)
#include "tst_designwindow.moc"
