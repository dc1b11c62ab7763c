#include "clirun.h"
#include "cycle/findings.h"
#include "cycle/inputs.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/recentdesigns.h"
#include "outputs/designfile.h"
#include "outputs/numbertext.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

// Texts as a person may leave them: exponents, signs, trailing zeros, out of
// range, empty. Each input of a tab gets one, shifted by `seed`.
QStringList typedTexts(const Engine& engine, int seed) {
    static const char* const samples[] = {"1e3", "0.0",   "12.50",    "-3",
                                          "",    "+.5E1", "0.000123", "7"};
    QStringList texts;
    for (std::size_t i = 0; i < engine.inputs.size(); ++i)
        texts << QLatin1String(samples[(i + std::size_t(seed)) % std::size(samples)]);
    return texts;
}

QTabWidget* tabsOf(const MainWindow& w) {
    return w.findChild<QTabWidget*>(QStringLiteral("jet_engine"));
}

// The title as the window system shows it.
QString shownTitle(const MainWindow& w) {
    QString title = w.windowTitle();
    return title.replace(QLatin1String("[*]"),
                         w.isWindowModified() ? QLatin1String("*") : QLatin1String(""));
}

// Everything of a window that opening a design may change.
struct Screen {
    QVector<QStringList> texts;
    bool subsonic, converging;
    int tab;
    QString title, file;
    bool operator==(const Screen& o) const {
        return texts == o.texts && subsonic == o.subsonic && converging == o.converging &&
               tab == o.tab && title == o.title && file == o.file;
    }
};

Screen screenOf(const MainWindow& w) {
    Screen s{{},
             w.subsonicInlet,
             w.convergingNozzle,
             tabsOf(w)->currentIndex(),
             shownTitle(w),
             w.designs()->fileName()};
    for (const EngineTabController* tab : w.tabControllers())
        s.texts << tab->inputTexts();
    return s;
}

// Answers the question about unsaved edits with `answer` each time it shows.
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
            QMetaObject::invokeMethod(box->button(answer), "click", Qt::QueuedConnection);
        });
        timer.start(20);
    }
    int asked = 0;
    QString text;

private:
    QPointer<QMessageBox> answered;
    QTimer timer;
};

} // namespace

// Design files: the file's text, the window's File commands, title and
// question about unsaved edits, recent designs and the last inputs, and the
// command line's --design and --save-design; the same table of bad files for
// the reader, the window and the command line.
class TestDesigns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Every tab's texts and the switches go to the file and come back in
    // another window as they were typed; its tab is selected, nothing is run.
    void windowFileWindow_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("subsonic");
        QTest::addColumn<bool>("converging");
        for (std::size_t t = 0; t < engines().size(); ++t)
            QTest::addRow("%s", engines()[t]->id) << int(t) << (t % 2 == 0) << (t % 3 != 0);
    }

    void windowFileWindow() {
        QFETCH(int, tab);
        QFETCH(bool, subsonic);
        QFETCH(bool, converging);
        const QString file = dir.filePath(QStringLiteral("round%1.pyrmox").arg(tab));

        WindowFixture a;
        for (EngineTabController* c : a.w.tabControllers())
            c->setInputTexts(typedTexts(c->engine(), tab + engineIndex(c->engine())));
        a.w.setFlags({subsonic, converging});
        tabsOf(a.w)->setCurrentIndex(tab);
        QVERIFY(a.w.designs()->saveTo(file));

        WindowFixture b;
        b.w.currentTab()->run(); // results on screen before the design comes
        QVERIFY(b.w.designs()->open(file));
        const Screen expected = screenOf(a.w), got = screenOf(b.w);
        QCOMPARE(got.texts, expected.texts);
        QCOMPARE(b.w.subsonicInlet, subsonic);
        QCOMPARE(b.w.convergingNozzle, converging);
        QCOMPARE(got.tab, tab);
        for (const EngineTabController* c : b.w.tabControllers()) {
            QVERIFY(!c->lastRun());
            for (int i = 0; i < c->widgets().results.size(); ++i)
                if (c->engine().results[std::size_t(i)].caption)
                    QVERIFY2(c->widgets().results[i]->text().isEmpty(), c->engine().id);
            // Each switch that the engine reads shows the design's flag.
            const EngineTabWidgets& w = c->widgets();
            if (c->engine().readsSubsonicInlet && w.inletButtons[1])
                QCOMPARE(w.inletButtons[0]->isChecked(), subsonic);
            if (c->engine().readsConvergingNozzle && w.nozzleButtons[1])
                QCOMPARE(w.nozzleButtons[0]->isChecked(), converging);
        }
        QVERIFY(!b.w.designs()->isModified());
        QVERIFY(b.messages.isEmpty()); // out-of-range texts are checked at Run only
    }

    // A design saved by the window, run by the command line for its own tab
    // (no ENGINE) or another, gives the window's messages and result texts.
    void windowFileCli_data() {
        QTest::addColumn<int>("tab");    // on screen when saved
        QTest::addColumn<int>("engine"); // run
        QTest::addColumn<bool>("named");
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<bool>("subsonic");
        QTest::addColumn<bool>("converging");
        QTest::newRow("turbojet, supersonic cruise")
            << 0 << 0 << false << Texts{{"H", "11000"}, {"Mp", "2"}, {"pik", "5"}} << false
            << false;
        QTest::newRow("turbojet (ab), out of range")
            << 1 << 1 << false << Texts{{"H", "5000"}, {"Mp", "0.9"}, {"Tf", "3000"}} << true
            << true;
        QTest::newRow("turbofan, exponent")
            << 2 << 2 << false << Texts{{"H", "1.1e4"}, {"Mp", "0.8"}, {"m", "5"}} << true << false;
        QTest::newRow("turbofan (ab), a field left empty")
            << 3 << 3 << false << Texts{{"H", "9000"}, {"Mp", "1.6"}, {"sigma2", ""}} << false
            << true;
        QTest::newRow("turboprop, named")
            << 4 << 4 << true << Texts{{"H", "8000"}, {"Mp", "0.6"}} << true << false;
        QTest::newRow("turbofan run, turbojet on screen")
            << 0 << 2 << true << Texts{{"H", "3000"}, {"m", "4.5"}} << true << false;
    }

    void windowFileCli() {
        QFETCH(int, tab);
        QFETCH(int, engine);
        QFETCH(bool, named);
        QFETCH(Texts, inputs);
        QFETCH(bool, subsonic);
        QFETCH(bool, converging);
        const Engine& e = *engines()[std::size_t(engine)];
        const QString file = dir.filePath(QStringLiteral("cli%1%2.pyrmox").arg(tab).arg(engine));

        WindowFixture f;
        EngineTabController* c = f.w.tabControllers()[std::size_t(engine)];
        QStringList texts = c->inputTexts();
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            texts[inputIndex(e, i.key())] = i.value();
        c->setInputTexts(texts);
        f.w.setFlags({subsonic, converging});
        tabsOf(f.w)->setCurrentIndex(tab);
        QVERIFY(f.w.designs()->saveTo(file));
        c->run();

        QStringList arguments{QStringLiteral("--design"), file};
        if (named)
            arguments << QLatin1String(e.id);
        const CliOutput o =
            cli(arguments + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
        // A point without physical meaning is one for both.
        QCOMPARE(o.status,
                 pointStatus(c->lastRun()->outcome.findings) == PointStatus::error ? 4 : 0);
        const QJsonObject run = QJsonDocument::fromJson(o.out.toUtf8()).object();
        QCOMPARE(run[QLatin1String("engine")].toString(), QLatin1String(e.engineType));
        QStringList messages;
        for (const QJsonValue m : run[QLatin1String("messages")].toArray())
            messages << m.toString();
        QCOMPARE(messages, f.messages);
        const QJsonObject results = run[QLatin1String("results")].toObject();
        for (std::size_t i = 0; i < e.results.size(); ++i) {
            const ResultField& r = e.results[i];
            if (!r.caption)
                continue;
            const QJsonValue v = results[QLatin1String(r.stem)];
            const QString shown = c->widgets().results[int(i)]->text();
            if (v.isNull()) // JSON has no NaN or infinity
                QVERIFY2(shown.contains(QLatin1String("nan")) ||
                             shown.contains(QLatin1String("inf")),
                         qPrintable(shown));
            else
                QCOMPARE(resultText(v.toDouble(), r.format, r.precision, r.maxLength), shown);
        }
    }

    // A run of the command line saved as a design opens in the window with its
    // texts as given, its flags and its tab, and runs there to the same
    // results; NAME=VALUE and the switch options override a design either way.
    void cliFileWindow() {
        const QString first = dir.filePath(QStringLiteral("fromcli.pyrmox"));
        const QString second = dir.filePath(QStringLiteral("fromcli2.pyrmox"));
        CliOutput o = cli({"turbofan", "H=1e3", "Mp=0.50", "--converging-diverging",
                           "--supersonic-inlet", "--save-design", first});
        QCOMPARE(o.status, 0);
        o = cli({"--design", first, "m=4", "--subsonic-inlet", "--format", "json", "--save-design",
                 second});
        QCOMPARE(o.status, 0);

        WindowFixture f;
        QVERIFY(f.w.designs()->open(second));
        QCOMPARE(tabsOf(f.w)->currentIndex(), 2);
        const EngineTabController* c = f.w.currentTab();
        const Engine& e = c->engine();
        QCOMPARE(c->inputTexts()[inputIndex(e, "H")], QStringLiteral("1e3"));
        QCOMPARE(c->inputTexts()[inputIndex(e, "Mp")], QStringLiteral("0.50"));
        QCOMPARE(c->inputTexts()[inputIndex(e, "m")], QStringLiteral("4"));
        QCOMPARE(c->inputTexts()[inputIndex(e, "pik")], QLatin1String(e.inputs[2].defaultText));
        QVERIFY(f.w.subsonicInlet);
        QVERIFY(!f.w.convergingNozzle);

        f.w.currentTab()->run();
        const QJsonObject results =
            QJsonDocument::fromJson(o.out.toUtf8()).object()[QLatin1String("results")].toObject();
        for (std::size_t i = 0; i < e.results.size(); ++i) {
            const ResultField& r = e.results[i];
            if (r.caption)
                QCOMPARE(c->widgets().results[int(i)]->text(),
                         resultText(results[QLatin1String(r.stem)].toDouble(), r.format,
                                    r.precision, r.maxLength));
        }
    }

    // A file that is not a design that this version reads: the reader says
    // what is wrong; the window names the file and changes nothing; the
    // command line stops with status 2 and prints nothing on standard output.
    void badFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QByteArray head = "{\"format\": \"pyrmox-design\", \"version\": 1";
        const QByteArray good = designText(defaultDesign());
        QTest::newRow("empty") << QByteArray() << "empty";
        QTest::newRow("not JSON") << QByteArray("H=11000\nMp=0.8\n") << "not a JSON text";
        QTest::newRow("cut short") << good.left(good.size() / 2) << "cut short";
        QTest::newRow("a list") << QByteArray("[1, 2]") << "a design is a JSON object";
        QTest::newRow("another format")
            << QByteArray("{\"format\": \"spreadsheet\", \"version\": 1}") << "\"spreadsheet\"";
        QTest::newRow("no format") << QByteArray("{\"version\": 1}") << "names no format";
        QTest::newRow("newer version")
            << QByteArray("{\"format\": \"pyrmox-design\", \"version\": 2}") << "newer";
        QTest::newRow("no version")
            << QByteArray("{\"format\": \"pyrmox-design\"}") << "no format version";
        QTest::newRow("version as text")
            << QByteArray("{\"format\": \"pyrmox-design\", \"version\": \"1\"}")
            << "\"version\" should be a whole number, not a text";
        QTest::newRow("input as number") << head + ", \"inputs\": {\"turbojet\": {\"H\": 11000}}}"
                                         << "\"inputs.turbojet.H\" should be a text";
        QTest::newRow("flag as text")
            << head + ", \"flags\": {\"subsonicInlet\": \"yes\"}}"
            << "\"flags.subsonicInlet\" should be true or false, not a text";
        QTest::newRow("engine as list") << head + ", \"inputs\": {\"turboprop\": [\"0.0\"]}}"
                                        << "\"inputs.turboprop\" should be an object";
        QTest::newRow("unknown engine")
            << head + ", \"inputs\": {\"no-such-engine\": {\"H\": \"0\"}}}"
            << "\"no-such-engine\"";
        QTest::newRow("unknown tab") << head + ", \"tab\": \"no-such-engine\"}"
                                     << "\"no-such-engine\"";
        QTest::newRow("tab as number") << head + ", \"tab\": 2}"
                                       << "\"tab\" should be a text naming an engine";
        // Values that would run as 0 without a word: the member and its text
        // are named.
        const char* const notNumbers[] = {"abc",     "11,000", "nan",    "inf", "1e999",
                                          "11000 m", "-",      "1e-400", " "};
        for (const char* text : notNumbers)
            QTest::addRow("input \"%s\"", text)
                << head + ", \"inputs\": {\"turbojet\": {\"H\": \"" + text + "\"}}}"
                << QStringLiteral("\"inputs.turbojet.H\" should be a number such as \"0.85\", "
                                  "not \"%1\"")
                       .arg(QLatin1String(text));
        QTest::newRow("kept point's input \"abc\"")
            << head + ", \"keptPoints\": [{\"name\": \"a\", \"engine\": \"turbofan\", "
                      "\"inputs\": {\"m\": \"abc\"}}]}"
            << "\"keptPoints[0].inputs.m\" should be a number such as \"0.85\", not \"abc\"";
    }

    void badFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString bad =
            dir.filePath(QStringLiteral("bad %1.pyrmox").arg(QTest::currentDataTag()));
        writeFile(bad, content);

        Design design = defaultDesign();
        design.tab = 3;
        const QByteArray before = designText(design);
        QString error;
        QVERIFY(!readDesign(content, &design, nullptr, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(designText(design), before);

        // A window with a design open and edits of its own keeps all of it.
        WindowFixture f;
        QStringList told;
        f.w.designs()->setMessageSink([&](const QString& m) { told << m; });
        const QString good = dir.filePath(QStringLiteral("good.pyrmox"));
        writeFile(good, designText(defaultDesign()));
        QVERIFY(f.w.designs()->open(good));
        f.w.tabControllers()[1]->setInputTexts({QStringLiteral("4321")});
        f.w.setFlags({false, false});
        tabsOf(f.w)->setCurrentIndex(4);
        const Screen screen = screenOf(f.w);
        QVERIFY(!f.w.designs()->open(bad));
        QVERIFY(screenOf(f.w) == screen);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(bad) && told[0].contains(reason), qPrintable(told[0]));
        {
            // Asked first; Discard, and the bad file still changes nothing.
            Answerer answerer{QMessageBox::Discard};
            const Watchdog watchdog;
            QVERIFY(!f.w.designs()->openAsking(bad));
            QVERIFY(!watchdog.fired());
            QCOMPARE(answerer.asked, 1);
        }
        QVERIFY(screenOf(f.w) == screen);

        const QString report = dir.filePath(QStringLiteral("never.pmx"));
        const QString saved = dir.filePath(QStringLiteral("never.pyrmox"));
        const CliOutput o =
            cli({"--design", bad, "turbojet", "--report", report, "--save-design", saved});
        QCOMPARE(o.status, 2);
        QCOMPARE(o.out, QString());
        QVERIFY2(o.err.contains(bad) && o.err.contains(reason), qPrintable(o.err));
        QVERIFY(!QFile::exists(report));
        QVERIFY(!QFile::exists(saved));
    }

    // Every text the window may save comes back as it was: numbers in any
    // form the parser reads, and an empty field.
    void numberTextsAreRead_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"11000", "1.1e4", "+.5E1", "-3", "0.000123", " 7 ", ""})
            QTest::addRow("\"%s\"", text) << QString::fromLatin1(text);
    }

    void numberTextsAreRead() {
        QFETCH(QString, text);
        Design design = defaultDesign();
        for (const Engine* engine : engines()) {
            QStringList texts = design.texts(*engine);
            texts.last() = text;
            design.setTexts(*engine, texts);
        }
        Design read;
        QString error;
        QVERIFY2(readDesign(designText(design), &read, nullptr, &error), qPrintable(error));
        QVERIFY(sameInputs(read, design));
    }

    // Files that are no regular file: the reader neither waits on them nor
    // reads them, but refuses them at once with the writers' wording; a pipe
    // handed to the program (the shell's <(...), /dev/fd/N) is read. The
    // reader runs in a thread of its own, so that one that waits shows as a
    // failure here rather than a test that never ends.
    void specialFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: read
        const QString notRegular = QStringLiteral(
            "It is not a regular file (a device, a named pipe or a socket); only regular files "
            "are read");
        QTest::newRow("named pipe, no writer") << "named pipe" << notRegular;
        QTest::newRow("link to a named pipe") << "link to a named pipe" << notRegular;
        QTest::newRow("/dev/null") << "/dev/null" << notRegular;
        QTest::newRow("/dev/zero") << "/dev/zero" << notRegular;
        QTest::newRow("socket") << "socket" << notRegular;
        QTest::newRow("directory") << "directory"
                                   << "It is a directory";
        QTest::newRow("loop of links") << "loop of links" << qt_error_string(ELOOP);
        QTest::newRow("missing") << "missing" << qt_error_string(ENOENT);
        QTest::newRow("regular file") << "regular file" << QString();
        QTest::newRow("pipe as /dev/fd/N") << "/dev/fd/" << QString();
        QTest::newRow("pipe as /proc/self/fd/N") << "/proc/self/fd/" << QString();
        QTest::newRow("link to /dev/fd/N") << "link to /dev/fd/" << QString();
    }

    void specialFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("design.pyrmox"));
        const QByteArray encoded = QFile::encodeName(file);
        Design design = defaultDesign();
        design.tab = 4;
        const QByteArray text = designText(design);

        QString name = file;
        int ends[2] = {-1, -1}; // of a pipe handed over: read, write
        if (kind == QLatin1String("named pipe") || kind == QLatin1String("link to a named pipe")) {
            QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
            if (kind.startsWith(QLatin1String("link"))) {
                name = here.filePath(QStringLiteral("link.pyrmox"));
                QVERIFY(QFile::link(file, name));
            }
        } else if (kind.startsWith(QLatin1String("/dev/z")) ||
                   kind.startsWith(QLatin1String("/dev/n"))) {
            name = kind;
        } else if (kind == QLatin1String("socket")) {
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (listener < 0 || std::size_t(encoded.size()) >= sizeof address.sun_path)
                QSKIP("no socket here");
            std::memcpy(address.sun_path, encoded.constData(), std::size_t(encoded.size()));
            QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(listener);
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(here.path()).mkdir(QStringLiteral("design.pyrmox")));
        } else if (kind == QLatin1String("loop of links")) {
            QVERIFY(QFile::link(here.filePath(QStringLiteral("other.pyrmox")), file));
            QVERIFY(QFile::link(file, here.filePath(QStringLiteral("other.pyrmox"))));
        } else if (kind == QLatin1String("regular file")) {
            writeFile(file, text);
        } else if (kind.contains(QLatin1String("/fd/"))) {
            // The whole design is in the pipe and its writer still open, as
            // when a shell's <(...) has written and not yet ended.
            QCOMPARE(::pipe(ends), 0);
            QCOMPARE(::write(ends[1], text.constData(), std::size_t(text.size())),
                     ssize_t(text.size()));
            ::close(ends[1]);
            name = (kind.startsWith(QLatin1String("link")) ? QStringLiteral("/dev/fd/") : kind) +
                   QString::number(ends[0]);
            if (kind.startsWith(QLatin1String("link"))) {
                QVERIFY(QFile::link(name, file));
                name = file;
            }
        }

        Design read = defaultDesign();
        QString error;
        std::future<bool> loaded = std::async(
            std::launch::async, [&] { return loadDesign(name, &read, nullptr, &error); });
        if (loaded.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // A writer that comes and goes lets a waiting reader end.
            const int writer = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            loaded.wait();
            QFAIL("the reader waited on the file");
        }
        const bool done = loaded.get();
        if (ends[0] >= 0)
            ::close(ends[0]);
        QCOMPARE(done, reason.isEmpty());
        if (done)
            QCOMPARE(read.tab, 4);
        else
            QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Files that cannot be read at all, or not to their end, the same way.
    void unreadableFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("no such design.pyrmox");
        QTest::newRow("a folder") << QStringLiteral("folder.pyrmox");
        QTest::newRow("endless") << QStringLiteral("/dev/zero");
    }

    void unreadableFiles() {
        QFETCH(QString, name);
        QDir(dir.path()).mkdir(QStringLiteral("folder.pyrmox"));
        const QString path = dir.filePath(name);
        WindowFixture f;
        QStringList told;
        f.w.designs()->setMessageSink([&](const QString& m) { told << m; });
        const Screen screen = screenOf(f.w);
        QVERIFY(!f.w.designs()->open(path));
        QVERIFY(screenOf(f.w) == screen);
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].contains(path));
        const CliOutput o = cli({"--design", path});
        QCOMPARE(o.status, 2);
        QCOMPARE(o.out, QString());
        QVERIFY(o.err.contains(path));
    }

    // Members that this version does not know are named and left out; the
    // rest of the file comes in. An engine or input left out of the file takes
    // its default.
    void unknownMembersAreLeftOut() {
        const QString file = dir.filePath(QStringLiteral("newer members.pyrmox"));
        writeFile(file, "{\"format\": \"pyrmox-design\", \"version\": 1, \"tab\": \"turboprop\","
                        " \"references\": [1, 2],"
                        " \"flags\": {\"convergingNozzle\": false, \"afterburner\": true},"
                        " \"inputs\": {\"turboprop\": {\"H\": \"6000\", \"Hx\": \"1\"}}}");
        WindowFixture f;
        f.w.tabControllers()[0]->setInputTexts({QStringLiteral("999")});
        QStringList told;
        f.w.designs()->setMessageSink([&](const QString& m) { told << m; });
        QVERIFY(f.w.designs()->open(file));
        QCOMPARE(told.size(), 1);
        for (const char* member : {"references", "flags.afterburner", "inputs.turboprop.Hx"})
            QVERIFY2(told[0].contains(QLatin1String(member)), member);
        QCOMPARE(tabsOf(f.w)->currentIndex(), 4);
        QCOMPARE(f.w.currentTab()->inputTexts()[0], QStringLiteral("6000"));
        QCOMPARE(f.w.tabControllers()[0]->inputTexts()[0], QStringLiteral("0.0"));
        QVERIFY(f.w.subsonicInlet);
        QVERIFY(!f.w.convergingNozzle);

        const CliOutput o = cli({"--design", file, "--format", "csv"});
        QCOMPARE(o.status, 0);
        QVERIFY(o.out.startsWith(QLatin1String("H (m),")));
        QCOMPARE(o.err.count(QLatin1String("does not know")), 3);
    }

    // The title names the open design, with a "*" while the inputs or flags
    // differ from the file; without a design it is the window's own.
    void title() {
        WindowFixture f;
        QCOMPARE(shownTitle(f.w), QStringLiteral("Korvane (Pyrmox)"));
        f.w.tabControllers()[0]->setInputTexts({QStringLiteral("100")});
        QCOMPARE(shownTitle(f.w), QStringLiteral("Korvane (Pyrmox)"));
        QVERIFY(f.w.designs()->isModified());

        QVERIFY(f.w.designs()->saveTo(dir.filePath(QStringLiteral("cruise.pyrmox"))));
        const QString clean = QStringLiteral("cruise \u2013 Korvane (Pyrmox)");
        const QString edited = QStringLiteral("cruise* \u2013 Korvane (Pyrmox)");
        QCOMPARE(shownTitle(f.w), clean);
        f.w.tabControllers()[3]->setInputTexts({QStringLiteral("7")});
        QCOMPARE(shownTitle(f.w), edited);
        f.w.tabControllers()[3]->setInputTexts({QStringLiteral("0.0")});
        QCOMPARE(shownTitle(f.w), clean); // typed back: nothing to save
        f.click(QStringLiteral("radioButton_supersonic_tf"));
        QCOMPARE(shownTitle(f.w), edited);
        tabsOf(f.w)->setCurrentIndex(4);
        f.click(QStringLiteral("radioButton_subsonic_tf")); // back, on another tab's switch
        QCOMPARE(shownTitle(f.w), clean);
        f.w.tabControllers()[0]->clear();
        QCOMPARE(shownTitle(f.w), edited);
        QVERIFY(f.w.designs()->save());
        QCOMPARE(shownTitle(f.w), clean);
    }

    // Exit and closing the window ask Save / Discard / Cancel when edits would
    // be lost; the answer decides whether the program ends and what the file
    // holds. Edits of a window without a design come back at the next start
    // unless that is switched off, so only then are they asked about.
    void unsavedEdits_data() {
        QTest::addColumn<bool>("exitCommand"); // else the window's close button
        QTest::addColumn<bool>("withDesign");
        QTest::addColumn<bool>("bringBack");
        QTest::addColumn<int>("answer"); // QMessageBox::StandardButton
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        const int save = QMessageBox::Save, discard = QMessageBox::Discard,
                  cancel = QMessageBox::Cancel;
        QTest::newRow("exit, save") << true << true << true << save << true << true << true;
        QTest::newRow("exit, discard") << true << true << true << discard << true << true << false;
        QTest::newRow("exit, cancel") << true << true << true << cancel << true << false << false;
        QTest::newRow("close, save") << false << true << true << save << true << true << true;
        QTest::newRow("close, cancel")
            << false << true << false << cancel << true << false << false;
        QTest::newRow("exit, no design, kept")
            << true << false << true << cancel << false << true << false;
        QTest::newRow("exit, no design, not kept")
            << true << false << false << cancel << true << false << false;
    }

    void unsavedEdits() {
        QFETCH(bool, exitCommand);
        QFETCH(bool, withDesign);
        QFETCH(bool, bringBack);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        const QString file =
            dir.filePath(QStringLiteral("asked %1.pyrmox").arg(QTest::currentDataTag()));

        WindowFixture f;
        f.w.findChild<QAction*>(QStringLiteral("actionBring_back_last_inputs"))
            ->setChecked(bringBack);
        if (withDesign)
            QVERIFY(f.w.designs()->saveTo(file));
        f.w.tabControllers()[0]->setInputTexts({QStringLiteral("2500")});
        f.w.show();

        constexpr int stillOpen = 7;
        Answerer answerer{QMessageBox::StandardButton(answer)};
        const Watchdog watchdog;
        QTimer::singleShot(0, &f.w, [&] {
            if (exitCommand)
                f.w.findChild<QAction*>(QStringLiteral("actionExit"))->trigger();
            else
                f.w.close();
            // Still here after the answer: the loop is ended by the test.
            QTimer::singleShot(200, &f.w, [] { QCoreApplication::exit(stillOpen); });
        });
        const int code = QApplication::exec();
        QVERIFY(!watchdog.fired());
        QCOMPARE(answerer.asked, asked ? 1 : 0);
        QCOMPARE(code, ends ? 0 : stillOpen);
        if (!ends)
            QVERIFY(f.w.isVisible());
        else if (!exitCommand)
            QVERIFY(!f.w.isVisible());
        if (withDesign) {
            QVERIFY(
                answerer.text.contains(QStringLiteral("asked %1").arg(QTest::currentDataTag())));
            Design design;
            QVERIFY(loadDesign(file, &design, nullptr, nullptr));
            QCOMPARE(design.inputs[0][0], saved ? QStringLiteral("2500") : QStringLiteral("0.0"));
        }
    }

    // Opening another design asks first; Cancel keeps every input, Discard
    // puts the other design on screen.
    void openingAnotherAsks_data() {
        QTest::addColumn<int>("answer"); // QMessageBox::StandardButton
        QTest::addColumn<bool>("opened");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true;
    }

    void openingAnotherAsks() {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        const QString other = dir.filePath(QStringLiteral("other.pyrmox"));
        Design design = defaultDesign();
        design.tab = 1;
        QVERIFY(saveDesign(other, design, nullptr));

        WindowFixture f;
        f.w.tabControllers()[0]->setInputTexts({QStringLiteral("800")});
        const Screen before = screenOf(f.w);
        Answerer answerer{QMessageBox::StandardButton(answer)};
        const Watchdog watchdog;
        QCOMPARE(f.w.designs()->openAsking(other), opened);
        QVERIFY(!watchdog.fired());
        QCOMPARE(answerer.asked, 1);
        QCOMPARE(screenOf(f.w) == before, !opened);
        QCOMPARE(f.w.designs()->fileName(), opened ? other : QString());
    }

    // The last eight designs opened or saved, newest first, without those
    // that have gone; the menu opens them.
    void recentDesigns() {
        WindowFixture f;
        RecentDesigns* recent = f.w.designs()->recent();
        QStringList saved;
        for (int i = 0; i < 10; ++i) {
            saved.prepend(dir.filePath(QStringLiteral("recent%1.pyrmox").arg(i)));
            QVERIFY(f.w.designs()->saveTo(saved.first()));
        }
        QCOMPARE(recent->files(), saved.mid(0, RecentDesigns::most));
        QVERIFY(f.w.designs()->open(saved[5])); // to the top
        QCOMPARE(recent->files().first(), saved[5]);
        QVERIFY(QFile::remove(saved[0]));
        QVERIFY(!recent->files().contains(saved[0]));
        QCOMPARE(recent->files().size(), RecentDesigns::most - 1);

        emit recent->menu()->aboutToShow();
        QAction* second = recent->menu()->actions().at(1);
        QVERIFY2(second->text().contains(QFileInfo(saved[1]).fileName()),
                 qPrintable(second->text()));
        second->trigger();
        QCOMPARE(f.w.designs()->fileName(), saved[1]);

        recent->menu()
            ->findChild<QAction*>(QStringLiteral("actionClear_recent_designs"))
            ->trigger();
        QVERIFY(recent->files().isEmpty());
    }

    // The inputs on screen come back at the next start from the settings,
    // never from or into a design file; switched off, the next start has the
    // defaults.
    void lastInputsComeBack_data() {
        QTest::addColumn<bool>("bringBack");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void lastInputsComeBack() {
        QFETCH(bool, bringBack);
        QSettings settings(dir.filePath(QStringLiteral("settings %1.ini").arg(bringBack)),
                           QSettings::IniFormat);
        const QString file = dir.filePath(QStringLiteral("kept %1.pyrmox").arg(bringBack));
        Screen last;
        {
            WindowFixture f;
            f.w.designs()->useSettings(&settings);
            f.w.findChild<QAction*>(QStringLiteral("actionBring_back_last_inputs"))
                ->setChecked(bringBack);
            QVERIFY(f.w.designs()->saveTo(file));
            f.w.tabControllers()[2]->setInputTexts(typedTexts(engineOf("turbofan"), 1));
            f.w.setFlags({false, true});
            tabsOf(f.w)->setCurrentIndex(2);
            last = screenOf(f.w);
            f.w.designs()->rememberLastInputs();
        }
        const QByteArray fileBefore = contents(file);

        WindowFixture f;
        const Screen fresh = screenOf(f.w);
        f.w.designs()->useSettings(&settings);
        f.w.designs()->bringBackLastInputs();
        const Screen now = screenOf(f.w);
        QCOMPARE(now.texts, bringBack ? last.texts : fresh.texts);
        QCOMPARE(now.subsonic, bringBack ? last.subsonic : fresh.subsonic);
        QCOMPARE(now.tab, bringBack ? 2 : 0);
        QCOMPARE(now.file, QString()); // no design is open
        QCOMPARE(now.title, QStringLiteral("Korvane (Pyrmox)"));
        QCOMPARE(f.w.designs()->recent()->files(), QStringList{file});
        QCOMPARE(contents(file), fileBefore);
    }

    // The design group sits between Print and Exit, set off by separators,
    // before the report group; its shortcuts are not those of the report file.
    void fileMenu() {
        const MainWindow w;
        QStringList items;
        for (QAction* a : w.findChild<QMenu*>(QStringLiteral("menuFile"))->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                      : a->menu()      ? a->menu()->objectName()
                                       : a->objectName());
        QCOMPARE(items, QStringList({"actionNew", "actionOpen", "actionSave", "actionSave_as",
                                     "actionPrint", "-", "actionNew_design", "actionOpen_design",
                                     "actionSave_design", "actionSave_design_as",
                                     "menuRecent_designs", "-", "actionExport_report",
                                     "actionPrint_report", "-", "actionExit"}));
        QSet<QString> keys;
        for (QAction* a : w.findChildren<QAction*>())
            if (!a->shortcut().isEmpty()) {
                const QString key = a->shortcut().toString();
                QVERIFY2(!keys.contains(key), qPrintable(key));
                keys << key;
            }
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestDesigns)
#include "tst_designs.moc"
