/*
 * Tests the command-line runner, mostly in-process through cli(), which hands runCommandLine
 * temporary files for standard output and error, and in places as a separate process started by
 * QProcess or a shell script, where exit codes, signals, file-size limits and special files come
 * into play. Each data-driven slot pairs a _data method that adds named rows with a test method
 * that fetches them by column, so the test runs once per row. The statuses checked are 0 for a
 * finished run, 4 for a point whose physical check ends in an error (or a warning under --strict),
 * 2 for a bad command line and 1 for output that cannot be written. Results are held against a
 * WindowFixture's fields, against single runs, against entropies recomputed from the printed
 * stations, and against the directory's files before and after.
 */
#include "clirun.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "enginetests.h"
#include "outputs/designfile.h"
#include "outputs/numbertext.h"
#include "outputs/report.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

// The command-line runner: the same results as the window, sweeps, the
// report, and every kind of bad command line.
class TestCli : public QObject {
    Q_OBJECT

    using Output = CliOutput;

    // Drops empty parts, so a trailing newline adds no row; the row counts below rely on this,
    // e.g. the CSV of one run is exactly two lines, head and row.
    static QStringList lines(const QString& text) {
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // For each engine the program's numbers, formatted as the window formats
    // them, equal the window's result fields for the same inputs and flags.
    void resultsEqualTheWindow_data() {
        // The tab index picks the engine from engines() in tab order, and the second column gives
        // the same engine's command-line name; both must name one engine, since the window side
        // uses the first and the command line the second.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("engine");
        // Keys are input stems such as H or pik; the window's field name is built from them below.
        QTest::addColumn<Texts>("inputs"); // state name -> text
        QTest::addColumn<QStringList>("flags");
        // Empty inputs and flags: the defaults, with the window's first radio buttons clicked
        // below.
        QTest::newRow("turbojet, defaults") << 0 << "turbojet" << Texts() << QStringList();
        QTest::newRow("turbojet, supersonic cruise")
            << 0 << "turbojet" << Texts{{"H", "11000"}, {"Mp", "2"}, {"pik", "5"}, {"Tg", "1500"}}
            << QStringList{"--supersonic-inlet", "--converging-diverging"};
        QTest::newRow("turbojet (ab), in flight")
            << 1 << "turbojet-ab" << Texts{{"H", "5000"}, {"Mp", "0.9"}} << QStringList();
        QTest::newRow("turbofan, defaults") << 2 << "turbofan" << Texts() << QStringList();
        QTest::newRow("turbofan, issue example")
            << 2 << "turbofan" << Texts{{"H", "11000"}, {"Mp", "0.8"}, {"m", "5"}}
            << QStringList{"--converging-diverging"};
        // A row whose point has no physical meaning still compares every field; the status check
        // below then expects 4.
        QTest::newRow("turbofan (ab), mixer undefined")
            << 3 << "turbofan-ab" << Texts{{"sigma2", "0.5"}} << QStringList();
        QTest::newRow("turbofan (ab), supersonic")
            << 3 << "turbofan-ab" << Texts{{"H", "9000"}, {"Mp", "1.6"}}
            << QStringList{"--supersonic-inlet"};
        QTest::newRow("turboprop, choking flight")
            << 4 << "turboprop"
            << Texts{{"H", "8000"}, {"Mp", "1.5"}, {"pik", "12"}, {"Tg", "1500"}} << QStringList();
        QTest::newRow("turboprop, expanding")
            << 4 << "turboprop" << Texts{{"H", "8000"}, {"Mp", "1.5"}}
            << QStringList{"--converging-diverging"};
    }

    // The JSON output is parsed once; the window is then driven to the same point and each
    // captioned result is held against its field.
    void resultsEqualTheWindow() {
        QFETCH(int, tab);
        QFETCH(QString, engine);
        QFETCH(Texts, inputs);
        QFETCH(QStringList, flags);
        const Engine& table = *engines()[std::size_t(tab)];
        // The tab's table layout gives the suffixes that turn a stem into a widget name.
        const TabLayout& layout = *tabLayoutOf(table);

        QStringList arguments{engine, "--format", "json"};
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            arguments << i.key() + '=' + i.value();
        // The flags go after the inputs; the JSON's own flags object is then checked against what
        // was asked.
        const Output o = cli(arguments + flags);
        const QJsonObject run = QJsonDocument::fromJson(o.out.toUtf8()).object();
        // A point without physical meaning still gives every result.
        QCOMPARE(o.status, run["status"].toString() == "error" ? 4 : 0);
        QCOMPARE(run["engine"].toString(), QLatin1String(table.engineType));
        QCOMPARE(run["flags"].toObject()["subsonicInlet"].toBool(),
                 !flags.contains("--supersonic-inlet"));
        QCOMPARE(run["flags"].toObject()["convergingNozzle"].toBool(),
                 !flags.contains("--converging-diverging"));

        // Both radio buttons of each pair are set explicitly, so the window's starting selection
        // does not matter.
        WindowFixture f;
        f.click(flags.contains("--supersonic-inlet") ? "radioButton_supersonic"
                                                     : "radioButton_subsonic");
        f.click(flags.contains("--converging-diverging") ? "radioButton_condiv"
                                                         : "radioButton_con");
        // A field is "lineEdit_" + stem + suffix; with the suffix "_tfab" the stem H gives
        // "lineEdit_H_tfab", the name reportEqualsTheWindows types into.
        const QString inputSuffix = QLatin1String(layout.inputSuffix);
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            f.field("lineEdit_" + i.key() + inputSuffix)->setText(i.value());
        f.click(QLatin1String(layout.run.name));

        // The range messages must match the window's check in text and in order, as the fixture's
        // sink collected them.
        QStringList messages;
        for (const QJsonValue m : run["messages"].toArray())
            messages << m.toString();
        QCOMPARE(messages, f.messages);

        const QJsonObject results = run["results"].toObject();
        int compared = 0;
        for (const ResultField& r : table.results) {
            if (!r.caption)
                continue; // an input shown back in its field
            const QString name = QLatin1String(r.stem);
            QVERIFY2(results.contains(name), qPrintable(name));
            const QJsonValue v = results[name];
            // JSON cannot hold a non-finite number, so it prints null; the value is then read from
            // the window's state through the member pointer, and the next check requires it to be
            // non-finite, so the printed text of both sides is still compared.
            const double value =
                v.isNull() ? f.w.state.*(r.value) : v.toDouble(); // non-finite: null
            if (v.isNull())
                QVERIFY2(!std::isfinite(value), qPrintable(name));
            const QString field = "lineEdit_" + name + QLatin1String(layout.resultSuffix);
            // The comparison is of formatted text, as resultText formats it with the field's
            // format, precision and maximum length, so values that print alike pass.
            QCOMPARE(resultText(value, r.format, r.precision, r.maxLength), f.text(field));
            QCOMPARE(run["units"].toObject()[name].toString(), unitOfCaption(r.caption));
            ++compared;
        }
        // The count keeps the loop from passing by comparing nothing, should the results or their
        // captions be emptied.
        QVERIFY(compared >= 23);
    }

    void csvOfATwoInputSweep() {
        // Two sweeps: H from 0 to 2000 in 3 points (0, 1000, 2000) and Mp from 0 to 0.5 in 2
        // points give 3 × 2 = 6 rows, the first sweep varying slowest, as the expected pairs show.
        const Output o = cli({"turbojet", "Gv=50", "--format", "csv", "--sweep", "H=0:2000:3",
                              "--sweep", "Mp=0:0.5:2"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1 + 6);
        const QStringList head = rows[0].split(',');
        // The head names inputs with their unit in parentheses, ends with the messages column, and
        // holds the results between.
        QCOMPARE(head.first(), QStringLiteral("H (m)"));
        QVERIFY(head.contains("pik"));
        QVERIFY(head.contains("P (N)"));
        QCOMPARE(head.last(), QStringLiteral("messages"));
        const QStringList expected[] = {{"0", "0"},      {"0", "0.5"},  {"1000", "0"},
                                        {"1000", "0.5"}, {"2000", "0"}, {"2000", "0.5"}};
        for (int i = 0; i < 6; ++i) {
            const QStringList cells = rows[i + 1].split(',');
            QCOMPARE(cells.size(), head.size());
            QCOMPARE(cells.mid(0, 2), expected[i]);
            // The fifth cell must read 50 in every row, as Gv=50 is fixed across the sweep.
            QCOMPARE(cells[4], QStringLiteral("50"));
            // Each row is the single run of its inputs.
            const Output single =
                cli({"turbojet", "Gv=50", "H=" + cells[0], "Mp=" + cells[1], "--format", "csv"});
            // value(1) gives an empty string where the single run printed no row, so that case
            // fails the comparison instead of reading past the list.
            QCOMPARE(lines(single.out).value(1), rows[i + 1]);
        }
    }

    // The report of the last run equals what the window's Save writes.
    void reportEqualsTheWindows() {
        QTemporaryDir dir;
        const QString file = dir.filePath("run.pmx");
        // The report of a command-line run is held against reportText of the window's state after
        // the same inputs on the window's turbofan-ab tab.
        const Output o = cli({"turbofan-ab", "H=3000", "Mp=0.6", "--report", file});
        QCOMPARE(o.status, 0);
        WindowFixture f;
        f.run("QPushButton_run_tfab", {{"lineEdit_H_tfab", "3000"}, {"lineEdit_Mp_tfab", "0.6"}});
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), reportText(f.w.state, f.w.engineType));

        // A folder that does not exist makes the report unwritable: status 1, and standard output
        // stays empty because the report's file is checked before anything is computed.
        const Output unwritable =
            cli({"turbojet", "--report", dir.filePath("no/such/folder/run.pmx")});
        QCOMPARE(unwritable.status, 1);
        QVERIFY(unwritable.err.contains("could not write the report"));
        QVERIFY2(unwritable.out.isEmpty(), qPrintable(unwritable.out)); // refused before the run
    }

    void outOfRangeGoesOn() {
        // Gv=20000 lies beyond the stated range of 1 to 2000: the message goes to standard error
        // and, quoted, into the messages cell at the end of the row, and the run still exits 0.
        const Output o = cli({"turbojet", "Gv=20000", "--format", "csv"});
        QCOMPARE(o.status, 0);
        QCOMPARE(o.err.trimmed(),
                 QStringLiteral("Air mass flow is out of range (1 < G, kg/s < 2000)!"));
        QVERIFY(lines(o.out).value(1).endsWith(
            "\"Air mass flow is out of range (1 < G, kg/s < 2000)!\""));
    }

    void nonFiniteResults() {
        // sigmaf=0.3 gives a non-finite thrust P; CSV writes it as nan and JSON as null.
        const Output csv = cli({"turbojet-ab", "sigmaf=0.3", "--format", "csv"});
        QVERIFY(csv.out.contains(",nan,"));
        const Output json = cli({"turbojet-ab", "sigmaf=0.3", "--format", "json"});
        const QJsonObject run = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QVERIFY(run["results"].toObject()["P"].isNull());
    }

    // The physical check: findings on standard error in text format, the
    // exit status of a single run, sweeps that go on and mark each row.
    void findingsAndStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("errorLines"); // starts of the lines on standard error
        // Each row's last column lists the starts of the lines expected on standard error, in
        // order; an empty list means nothing may be written there.
        QTest::newRow("clean point") << QStringList{"turbojet"} << 0 << QStringList();
        // Tg=400 gives an error at the combustion chamber and one at the turbine that follows from
        // it, so exit status 4.
        QTest::newRow("no physical meaning")
            << QStringList{"turbojet", "Tg=400"} << 4
            << QStringList{"error at the combustion chamber: T_g = 400 K",
                           "error at the turbine: Following from the combustion chamber"};
        // Mp=1.8 on the default design gives warnings only, which leave the status at 0; --strict
        // in the next row makes the same findings errors and the status 4.
        QTest::newRow("questionable")
            << QStringList{"turbojet", "Mp=1.8"} << 0
            << QStringList{"warning at the inlet: ", "warning at the engine: Efficiencies"};
        QTest::newRow("questionable, strict")
            << QStringList{"turbojet", "Mp=1.8", "--strict"} << 4
            << QStringList{"error at the inlet: ", "error at the engine: Efficiencies"};
        // pik=1e308 is both out of range and without physical meaning: the range message comes
        // first, then the findings, the first of which prints the pressure as inf.
        QTest::newRow("out of range and no physical meaning")
            << QStringList{"turbojet", "pik=1e308"} << 4
            << QStringList{"Pressure ratio of compressor is out of range (1 < PR < 50)!",
                           "error at the compressor: Total pressure p_c = inf Pa",
                           "error at the combustion chamber: Following from the compressor"};
        // A sweep exits 0 even when rows have errors; each finding's line starts with the point,
        // "Tg=400: ".
        QTest::newRow("sweep: each row, headed by its point")
            << QStringList{"turbojet", "--sweep", "Tg=400:1400:3"} << 0
            << QStringList{"Tg=400: error at the combustion chamber",
                           "Tg=400: error at the turbine: Following"};
        // With two sweeps each finding is headed by both inputs, the first sweep first; only
        // Tg=400 fails, at both altitudes.
        QTest::newRow("sweep of two inputs")
            << QStringList{"turbojet", "--sweep", "Tg=400:1400:2", "--sweep", "H=0:1000:2"} << 0
            << QStringList{"Tg=400 H=0: error at the combustion chamber",
                           "Tg=400 H=0: error at the turbine",
                           "Tg=400 H=1000: error at the combustion chamber",
                           "Tg=400 H=1000: error at the turbine"};
        // In JSON and CSV the findings go into the output itself, so standard error stays empty
        // while the status is still 4.
        QTest::newRow("JSON carries them")
            << QStringList{"turbojet", "Tg=400", "--format", "json"} << 4 << QStringList();
        QTest::newRow("CSV carries them")
            << QStringList{"turbojet", "Tg=400", "--format", "csv"} << 4 << QStringList();
    }

    void findingsAndStatus() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, errorLines);
        const Output o = cli(arguments);
        QCOMPARE(o.status, status);
        const QStringList err = lines(o.err);
        QCOMPARE(err.size(), errorLines.size());
        // Only the starts are compared, so the rest of each message's wording may change without
        // breaking the test.
        for (int i = 0; i < err.size(); ++i)
            QVERIFY2(err[i].startsWith(errorLines[i]), qPrintable(err[i]));
        // Findings never suppress the results: standard output must hold them in every row.
        QVERIFY(!o.out.isEmpty()); // the results all the same
    }

    void jsonFindings() {
        const auto run = [](const QStringList& arguments) {
            return QJsonDocument::fromJson(
                       cli(arguments + QStringList{"--format", "json"}).out.toUtf8())
                .object();
        };
        // This turbofan-ab cruise point gives two findings, the mixer's cause first, with the
        // thrust printed as null.
        const QJsonObject mixer = run({"turbofan-ab", "H=11000", "Mp=0.8"});
        QCOMPARE(mixer["status"].toString(), QStringLiteral("error"));
        const QJsonArray findings = mixer["findings"].toArray();
        QCOMPARE(findings.size(), 2);
        const QJsonObject cause = findings[0].toObject();
        // QJsonObject keeps its keys sorted, so this also holds that each finding has exactly
        // these three keys.
        QCOMPARE(cause.keys(), (QStringList{"message", "severity", "where"}));
        QCOMPARE(cause["severity"].toString(), QStringLiteral("error"));
        QCOMPARE(cause["where"].toString(), QStringLiteral("mixer"));
        QVERIFY(cause["message"].toString().startsWith("The bypass stream's total pressure p_2"));
        QVERIFY(mixer["results"].toObject()["P"].isNull()); // the result as computed

        const QJsonObject inlet = run({"turbojet", "Mp=1.8"});
        QCOMPARE(inlet["status"].toString(), QStringLiteral("warning"));
        QCOMPARE(inlet["findings"].toArray()[0].toObject()["severity"].toString(),
                 QStringLiteral("warning"));
        const QJsonObject strict = run({"turbojet", "Mp=1.8", "--strict"});
        QCOMPARE(strict["status"].toString(), QStringLiteral("error"));
        QCOMPARE(strict["findings"].toArray()[0].toObject()["severity"].toString(),
                 QStringLiteral("error"));

        // A clean run carries an empty findings array, not a missing key.
        const QJsonObject clean = run({"turbojet"});
        QCOMPARE(clean["status"].toString(), QStringLiteral("ok"));
        QVERIFY(clean["findings"].isArray() && clean["findings"].toArray().isEmpty());
    }

    // The status column stands before the messages of the inputs out of range.
    void csvStatusColumn() {
        // The Mp sweep 0, 1.25 and 2.5 gives the statuses ok, warning and error in turn, while
        // kpdk=5 puts the same range message in every row; the exit status stays 0 as it is a
        // sweep.
        const Output o = cli({"turbojet", "kpdk=5", "--format", "csv", "--sweep", "Mp=0:2.5:3"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1 + 3);
        const QStringList head = rows[0].split(',');
        // The last two columns are status, then messages.
        QCOMPARE(head.mid(head.size() - 2), (QStringList{"status", "messages"}));
        const QString message = "Efficiency of compressor is out of range (0.2 < eff < 1)!";
        const QString statuses[] = {"ok", "warning", "error"};
        for (int r = 1; r <= 3; ++r) {
            const QStringList cells = rows[r].split(',');
            QCOMPARE(cells.size(), head.size());
            QCOMPARE(cells.mid(cells.size() - 2), (QStringList{statuses[r - 1], message}));
        }
    }

    void badCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Each row's message is a part of what standard error must contain; the test also requires
        // the "(see --help)" ending.
        QTest::newRow("no engine") << QStringList{} << "no engine given";
        // Misspelt names of engines, inputs and options get the nearest known name as a
        // suggestion.
        QTest::newRow("unknown engine") << QStringList{"turbofn"} << "did you mean 'turbofan'?";
        QTest::newRow("unknown input")
            << QStringList{"turboprop", "kpdrr=0.9"} << "did you mean 'kpdr'?";
        QTest::newRow("not a number") << QStringList{"turbojet", "H=abc"} << "not a finite number";
        QTest::newRow("infinite") << QStringList{"turbojet", "H=1e999"} << "not a finite number";
        // A group separator makes the number unreadable rather than being dropped.
        QTest::newRow("group separator")
            << QStringList{"turbojet", "H=1,000"} << "not a finite number";
        QTest::newRow("no value") << QStringList{"turbojet", "H"} << "expected NAME=VALUE";
        // A sweep needs FROM:TO:STEPS with numbers and at least one step; 0 steps is as wrong as a
        // missing third part.
        QTest::newRow("sweep without steps")
            << QStringList{"turbojet", "--sweep", "H=0:100"} << "NAME=FROM:TO:STEPS";
        QTest::newRow("sweep of no points")
            << QStringList{"turbojet", "--sweep", "H=0:100:0"} << "NAME=FROM:TO:STEPS";
        QTest::newRow("sweep of a word")
            << QStringList{"turbojet", "--sweep", "H=a:100:3"} << "NAME=FROM:TO:STEPS";
        QTest::newRow("sweep of an unknown input")
            << QStringList{"turbojet", "--sweep", "Hh=0:100:3"} << "did you mean 'H'?";
        QTest::newRow("three sweeps") << QStringList{"turbojet", "--sweep", "H=0:1:2",  "--sweep",
                                                     "Mp=0:1:2", "--sweep", "pik=2:3:2"}
                                      << "at most two";
        QTest::newRow("one input swept twice")
            << QStringList{"turbojet", "--sweep", "H=0:1:2", "--sweep", "H=0:1:2"} << "same input";
        QTest::newRow("unknown format")
            << QStringList{"turbojet", "--format", "xml"} << "unknown format";
        QTest::newRow("unknown option")
            << QStringList{"turbojet", "--supersonic"} << "did you mean '--supersonic-inlet'?";
        QTest::newRow("list of nothing") << QStringList{"--list", "jet"} << "unknown engine";
        // A value that underflows to zero, with an exponent or with 400 zeros after the point, is
        // refused instead of being read as 0.
        QTest::newRow("underflow") << QStringList{"turbojet", "Mp=1e-400"} << "too close to 0";
        QTest::newRow("underflow without an exponent")
            << QStringList{"turbojet", "Mp=0." + QString(400, '0') + "1"} << "too close to 0";
        QTest::newRow("sweep end underflows")
            << QStringList{"turbojet", "--sweep", "Mp=0:-1e-999:3"}
            << "TO '-1e-999': too close to 0";
        // A 1 followed by 400 zeros overflows a double and is refused.
        QTest::newRow("overflow without an exponent")
            << QStringList{"turbojet", "H=1" + QString(400, '0')} << "beyond the largest number";
        // The message quotes both NAME=VALUE pairs of the repeated input.
        QTest::newRow("input given twice") << QStringList{"turbojet", "H=1000", "Mp=0.5", "H=2000"}
                                           << "H is given twice (H=1000 and H=2000)";
        QTest::newRow("swept input also given")
            << QStringList{"turbojet", "Mp=0.5", "--sweep", "Mp=0:1:3"}
            << "Mp is both given (Mp=0.5) and swept";
        // An option's value that starts with "--" is taken as a forgotten value, not as a file
        // name or format.
        QTest::newRow("an option for the report's file")
            << QStringList{"turbojet", "--report", "--help"}
            << "--report needs a file name, not the option '--help'";
        QTest::newRow("an option for the format")
            << QStringList{"turbojet", "--format", "--version"}
            << "--format needs text, csv or json";
        QTest::newRow("report without a file")
            << QStringList{"turbojet", "--report"} << "--report needs a file name";
        QTest::newRow("report of an empty name")
            << QStringList{"turbojet", "--report="} << "--report needs a file name";
        QTest::newRow("two reports")
            << QStringList{"turbojet", "--report", "a.pmx", "--report=b.pmx"}
            << "--report is given twice";
        QTest::newRow("two formats")
            << QStringList{"turbojet", "--format", "csv", "--format", "json"}
            << "--format is given twice";
        // With no engine or an empty one, --list names the engines it knows.
        QTest::newRow("list without an engine")
            << QStringList{"--list"} << "--list needs an engine: turbojet, turbojet-ab";
        QTest::newRow("list of an empty name")
            << QStringList{"--list="} << "--list needs an engine: turbojet, turbojet-ab";
        // After --list and its engine nothing else may follow, be it an input, an engine or an
        // option.
        QTest::newRow("list, then an input")
            << QStringList{"--list", "turbojet", "H=5"} << "'H=5' is left over";
        QTest::newRow("list, then an engine")
            << QStringList{"--list", "turbojet", "turbofan"} << "'turbofan' is left over";
        QTest::newRow("list, then an option")
            << QStringList{"--list=turbojet", "--report", "a.pmx"} << "'--report' is left over";
        QTest::newRow("two lists")
            << QStringList{"--list", "turbojet", "--list", "turbofan"} << "--list is given twice";
    }

    // Each stops with status 2 before anything is written, on standard
    // output or as a file.
    void badCommandLines() {
        // The run is made in an empty temporary directory as the current one, so any file it
        // created, such as a.pmx of the report rows, would show in the listing at the end.
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString current = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const Output o = cli(arguments);
        // The current directory is restored before the checks, since a failing QCOMPARE returns at
        // once.
        QDir::setCurrent(current);
        QCOMPARE(o.status, 2);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QVERIFY2(o.err.endsWith("(see --help)\n"), qPrintable(o.err));
        QVERIFY2(o.out.isEmpty(), qPrintable(o.out)); // nothing half-written
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // The inputs of a sweep: both ends exactly as given, steps exact where
    // the span allows, and no overflow across the widest span.
    void sweepPoints_data() {
        QTest::addColumn<QString>("sweep");
        QTest::addColumn<QList<double>>("values");
        // Two points are just the ends, here in falling order.
        QTest::newRow("downwards") << "Mp=0.7:0.1:2" << QList<double>{0.7, 0.1};
        // 0.1 to 0.7 in 7 points steps by 0.1; the inner values may differ from the decimals in
        // their last bits, which the test allows, while the ends must match exactly.
        QTest::newRow("ends of an uneven step")
            << "Mp=0.1:0.7:7" << QList<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
        QTest::newRow("whole steps")
            << "H=0:11000:12"
            << QList<double>{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000};
        // The span 1e308 − (−1e308) = 2e308 exceeds the largest double, about 1.8e308, so the
        // points must be found without forming the span itself; the middle point is 0.
        QTest::newRow("widest span") << "H=-1e308:1e308:3" << QList<double>{-1e308, 0, 1e308};
        QTest::newRow("widest span downwards")
            << "H=1.7e308:-1.7e308:5" << QList<double>{1.7e308, 0.85e308, 0, -0.85e308, -1.7e308};
        // One point gives only FROM; TO is not reached.
        QTest::newRow("one point") << "Gv=50:90:1" << QList<double>{50};
    }

    void sweepPoints() {
        QFETCH(QString, sweep);
        QFETCH(QList<double>, values);
        const Output o = cli({"turbojet", "--format", "json", "--sweep", sweep});
        QCOMPARE(o.status, 0);
        // The text before '=' is the swept input's name, used as the key in each object's inputs.
        const QString name = sweep.section('=', 0, 0);
        QList<double> got;
        for (const QString& line : lines(o.out))
            got << QJsonDocument::fromJson(line.toUtf8())["inputs"][name].toDouble(-1);
        QCOMPARE(got.size(), values.size());
        for (int i = 0; i < got.size(); ++i) {
            const bool end = i == 0 || i + 1 == got.size();
            // qFuzzyCompare cannot match a value against 0, so exact equality is accepted too; the
            // widest spans have an inner 0.
            QVERIFY2(end ? got[i] == values[i]
                         : qFuzzyCompare(got[i], values[i]) || got[i] == values[i],
                     qPrintable(
                         QString("%1: %2, not %3").arg(i).arg(got[i], 0, 'g', 17).arg(values[i])));
        }
    }

    // Altitude, Mach number and cooling-air fraction below 0 get the
    // message their ranges print; the run goes on.
    void lowerBounds_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");
        // Below each lower bound the range message is printed once and the run goes on, so the CSV
        // still has head and row.
        QTest::newRow("altitude") << "H=-1"
                                  << "Altitude is out of range (0 < H < 25000)!" << 0;
        // A flight at -1e308 m/s has no physical meaning either.
        QTest::newRow("Mach number") << "Mp=-1e308"
                                     << "Flying speed is out of range (0 < Mp < 3)!" << 4;
        QTest::newRow("cooling air")
            << "deltaotb=-0.01"
            << "Air fraction for turbine cooling is out of range (0 < delta < 0.1)!" << 0;
        // A value on the bound itself prints no message: the trimmed standard error must be empty.
        QTest::newRow("on the bound") << "Mp=0" << QString() << 0;
    }

    void lowerBounds() {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QFETCH(int, status);
        // The turbofan is used as it has all three inputs, including the cooling-air fraction.
        const Output o = cli({"turbofan", input, "--format", "csv"});
        QCOMPARE(o.status, status);
        QCOMPARE(o.err.trimmed(), message);
        QCOMPARE(lines(o.out).size(), 2);
    }

    // Standard output that takes nothing (a full disk here): every kind of
    // output says so and gives status 1, and the report is not written.
    void outputFails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("version") << QStringList{"--version"};
        QTest::newRow("list") << QStringList{"--list", "turboprop"};
        QTest::newRow("one run") << QStringList{"turbojet"};
        // A sweep of 400 rows writes far more than one run, so the failure is checked for long
        // output too.
        QTest::newRow("sweep") << QStringList{"turbojet", "--format=csv", "--sweep",
                                              "H=0:9000:400"};
    }

    void outputFails() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString report = dir.filePath("run.pmx");
        // Only engine runs, whose first argument is not an option, get a report file; help,
        // version and list write nothing else.
        const bool runs = !arguments.first().startsWith("--");
        if (runs)
            arguments << "--report" << report;
        // Every write to /dev/full fails with ENOSPC, which makes it stand in for a full disk as
        // standard output.
        std::FILE* full = std::fopen("/dev/full", "w");
        QVERIFY(full);
        std::FILE* err = std::tmpfile();
        // runCommandLine is called directly, without cli(), to pass the failing stream as standard
        // output.
        const int status = runCommandLine(arguments, full, err);
        std::fclose(full);
        const QString message = readAll(err);
        QCOMPARE(status, 1);
        // The message carries the system's own text for ENOSPC, as qt_error_string gives it.
        QVERIFY2(message.contains("could not write to standard output: " + qt_error_string(ENOSPC)),
                 qPrintable(message));
        // The report must not exist, and the directory must be empty, so no half-written or
        // temporary file is left behind.
        QVERIFY(!QFile::exists(report));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void listShowsDefaultsAndRanges() {
        const Output o = cli({"--list", "turbojet-ab"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        // Two head lines, then one line per input; the third line is the first input, H.
        QCOMPARE(rows.size(), 2 + 15);
        QVERIFY(rows[2].startsWith("H "));
        QVERIFY(rows[2].contains(" 0 to 25000 "));
        // The Tf row must show its default, its unit and its range in this layout, exactly once.
        QVERIFY(rows.filter(QRegularExpression("^Tf +1700 +K +200 to 3000")).size() == 1);
        // "--list=NAME" must print the same as "--list NAME".
        QCOMPARE(cli({"--list=turbojet-ab"}).out, o.out);
    }

    // The stations of the T-s diagram as a program reads them: in flow order,
    // each process from the station before it in its stream (the bypass from
    // where it branches off), and each entropy recomputed from the printed
    // pressures and temperatures with the gas of its process.
    void stationEntropyFromPressureAndTemperature_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stations"); // name:gas[:bypass], in flow order
        // Five engines have their stations spelt out here; any other engine falls back to the list
        // built from its own tsStations, so it is checked at least for the chain and entropy
        // rules.
        const QMap<QString, QString> named{
            {"turbojet",
             "ambient:air, inlet:air, compressor:air, combustor:gas, turbine:gas, nozzle:gas"},
            {"turbojet-ab", "ambient:air, inlet:air, compressor:air, combustor:gas, turbine:gas, "
                            "afterburner:ab, nozzle:ab"},
            {"turbofan", "amb:air, inl:air, fan:air, duct:air:bypass, byp-noz:air:bypass, "
                         "comp:air, comb:gas, com-turb:gas, fan-turb:gas, noz:gas"},
            {"turbofan-ab", "amb:air, inl:air, fan:air, duct:air:bypass, comp:air, comb:gas, "
                            "c/tur:gas, f/tur:gas, mix:mix, ab:ab, noz:ab"},
            {"turboprop",
             "amb:air, inl:air, comp:air, comb:gas, com-turb:gas, free turb:gas, nozzle:gas"},
        };
        for (const Engine* engine : engines()) {
            const QString id = QLatin1String(engine->id);
            // Another engine's stations as its rows name them.
            QStringList rows;
            for (const TsStation& st : engine->tsStations) {
                // The names are indexed by the gas enum's value, so their order must follow the
                // enum's.
                const char* gas[] = {"air", "gas", "ab", "mix"};
                rows << QLatin1String(st.label) + ':' + gas[int(st.gas)] +
                            (st.stream == TsStation::Stream::bypass ? ":bypass" : "");
            }
            const QString stations = named.value(id, rows.join(", "));
            // The defaults with the switches they are a design point for.
            const EngineFlags flags = defaultsFlags(*engine);
            QStringList defaults;
            if (!flags.subsonicInlet)
                defaults << "--supersonic-inlet";
            if (!flags.convergingNozzle)
                defaults << "--converging-diverging";
            QTest::newRow(qPrintable(id + ", defaults")) << id << defaults << stations;
            // Each engine is run at its defaults, at a subsonic cruise and at a supersonic flight,
            // all with the same expected stations.
            QTest::newRow(qPrintable(id + ", cruise"))
                << id << QStringList{"H=11000", "Mp=0.8", "--converging-diverging"} << stations;
            // A compressor, where there is one, that keeps the ram-heated air cool.
            QStringList supersonic{"H=15000", "Mp=1.8", "--supersonic-inlet"};
            if (inputIndex(*engine, "pik") >= 0)
                supersonic << "pik=4";
            QTest::newRow(qPrintable(id + ", supersonic")) << id << supersonic << stations;
        }
    }

    void stationEntropyFromPressureAndTemperature() {
        QFETCH(QString, engine);
        QFETCH(QStringList, arguments);
        QFETCH(QString, stations);
        // --stations adds the station list to the JSON output.
        const Output o = cli(QStringList{engine, "--stations", "--format", "json"} + arguments);
        // Points without physical meaning (4) print their stations all the same.
        QVERIFY2(o.status == 0 || o.status == 4, qPrintable(o.err));
        const QJsonObject run = QJsonDocument::fromJson(o.out.toUtf8()).object();
        const QJsonArray printed = run["stations"].toArray();
        const QStringList expected = stations.split(", ");
        QCOMPARE(printed.size(), expected.size());

        // The cycle's gas constants; the mixed gas by its shares of air and gas.
        const double m = run["inputs"].toObject()["m"].toDouble();
        // Each gas gives k and R; the mixed gas takes k weighted by the bypass ratio: m = 1 gives
        // (1.4 + 1.33) / 2 = 1.365.
        const QMap<QString, QPair<double, double>> gases{
            {"air", {1.4, 287.053}},
            {"gas", {1.33, 287.7}},
            {"ab", {1.25, 287.7}},
            {"mix", {(1.4 * m + 1.33) / (1 + m), 287.7}}};
        QMap<QString, QJsonObject> byName;
        QString lastCore, lastBypass;
        int finite = 0;
        for (int i = 0; i < printed.size(); ++i) {
            const QJsonObject st = printed[i].toObject();
            const QStringList spec = expected[i].split(':');
            const bool bypass = spec.value(2) == "bypass";
            // Each printed station must carry the expected name and stream, in flow order.
            QCOMPARE(st["name"].toString(), spec[0]);
            QCOMPARE(st["stream"].toString(), QString(bypass ? "bypass" : "core"));
            // A core process starts at the core station before it; the
            // bypass stream at its station before, its first process where
            // it branches off: the station listed right before it.
            QString from = bypass ? lastBypass : lastCore;
            if (bypass && from.isNull())
                from = printed[i - 1].toObject()["name"].toString();
            QCOMPARE(st["from"].toString(), from);
            (bypass ? lastBypass : lastCore) = spec[0];
            byName[spec[0]] = st;
            // The ambient station is the reference: entropy 0 at the free-stream pressure pn from
            // the results.
            if (i == 0) {
                QCOMPARE(st["s"].toDouble(), 0.0);
                QCOMPARE(st["p"].toDouble(), run["results"].toObject()["pn"].toDouble());
                continue;
            }
            const QJsonObject a = byName[from];
            if (st["s"].isNull() || a["s"].isNull())
                continue; // a cycle that is not defined there (the mixer)
            const double k = gases[spec[1]].first, R = gases[spec[1]].second;
            // Ideal-gas entropy change from the starting station: s = s_a + cp ln(T/T_a) − R
            // ln(p/p_a) with cp = kR/(k − 1); for air cp = 1.4 × 287.053 / 0.4 ≈ 1004.7 J/(kg K).
            const double s = a["s"].toDouble() +
                             k * R / (k - 1) * std::log(st["T"].toDouble() / a["T"].toDouble()) -
                             R * std::log(st["p"].toDouble() / a["p"].toDouble());
            // A relative tolerance of 1e-9, turned absolute for entropies near 0 by max(1, |s|).
            QVERIFY2(std::abs(st["s"].toDouble() - s) <= 1e-9 * std::max(1.0, std::abs(s)),
                     qPrintable(QStringLiteral("%1: %2, recomputed %3")
                                    .arg(spec[0])
                                    .arg(st["s"].toDouble(), 0, 'g', 17)
                                    .arg(s, 0, 'g', 17)));
            ++finite;
        }
        // At least five stations, or every one after the ambient where there are fewer, must have
        // been recomputed, so skipped nulls cannot empty the check.
        QVERIFY(finite >= std::min(5, int(expected.size()) - 1));
    }

    // CSV and text carry the same stations as JSON, a column group or a
    // block each; without --stations nothing changes.
    void stationsInEveryFormat() {
        const QStringList run{"turbofan", "H=5000", "Mp=0.6"};
        const QJsonObject json =
            QJsonDocument::fromJson(
                cli(run + QStringList{"--stations", "--format", "json"}).out.toUtf8())
                .object();
        const QJsonArray stations = json["stations"].toArray();
        // Ten stations, as the turbofan's expected list names them.
        QCOMPARE(stations.size(), 10);

        const QStringList csv = lines(cli(run + QStringList{"--stations", "--format", "csv"}).out);
        const QStringList plainCsv = lines(cli(run + QStringList{"--format", "csv"}).out);
        QCOMPARE(csv.size(), 2);
        const QStringList head = csv[0].split(','), cells = csv[1].split(',');
        const QStringList plainHead = plainCsv[0].split(',');
        // Three columns per station, p, T and s, so 30 columns more than without --stations.
        QCOMPARE(head.size(), plainHead.size() + 3 * 10);
        QCOMPARE(head.last(), QStringLiteral("messages"));
        QCOMPARE(cells.size(), head.size());
        // Inputs and results as without stations; the stations before status and messages.
        QCOMPARE(cells.mid(0, plainHead.size() - 2),
                 plainCsv[1].split(',').mid(0, plainHead.size() - 2));
        QCOMPARE(head.mid(head.size() - 2), plainHead.mid(plainHead.size() - 2));
        // Index of the first station column: right where status stood in the plain head.
        const int first = plainHead.size() - 2;
        for (int i = 0; i < stations.size(); ++i) {
            const QJsonObject st = stations[i].toObject();
            const QString name = st["name"].toString();
            QCOMPARE(head.mid(first + 3 * i, 3),
                     (QStringList{name + " p (Pa)", name + " T (K)", name + " s (J/(kg K))"}));
            // The CSV and JSON numbers of each station must be equal after parsing.
            QCOMPARE(cells[first + 3 * i].toDouble(), st["p"].toDouble());
            QCOMPARE(cells[first + 3 * i + 1].toDouble(), st["T"].toDouble());
            QCOMPARE(cells[first + 3 * i + 2].toDouble(), st["s"].toDouble());
        }
        // Without --stations the JSON gets no stations key, not even an empty one.
        QVERIFY(!QJsonDocument::fromJson(cli(run + QStringList{"--format", "json"}).out.toUtf8())
                     .object()
                     .contains("stations"));

        // Text: a block after the results, one line per station.
        const QStringList text = lines(cli(run + QStringList{"--stations"}).out);
        // The block starts at this head line; the station lines follow it to the end of the
        // output.
        const int block = text.indexOf(
            QRegularExpression("^station +stream +p, Pa +T, K +s, J/\\(kg K\\) +from$"));
        QVERIFY(block > 0);
        QCOMPARE(text.size(), block + 1 + 10);
        // The fifth line of the block is the fourth station, duct, in the bypass stream, starting
        // from fan, with p printed whole and T and s to two decimals.
        QVERIFY(text[block + 4].contains(
            QRegularExpression("^duct +bypass +\\d+ +\\d+\\.\\d\\d +\\d+\\.\\d\\d +fan$")));
        // A sweep's text rows: three columns more per station.
        const QStringList rows =
            lines(cli({"turbofan", "--sweep", "H=0:1000:2", "--stations"}).out);
        const QStringList plainRows = lines(cli({"turbofan", "--sweep", "H=0:1000:2"}).out);
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[0].contains("byp-noz s (J/(kg K))"));
        // simplified() collapses the padding, so the words can be counted; station names hold no
        // spaces.
        QCOMPARE(rows[1].simplified().split(' ').size(),
                 plainRows[1].simplified().split(' ').size() + 30);
    }

    // The program itself, as a user starts it.
    void theProgram() {
        QProcess p;
        // The built program PYRMOX_CLI is run as a process, to check what cli() cannot: its exit
        // code and its real standard output.
        p.start(QStringLiteral(PYRMOX_CLI), {"--version"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().startsWith("pyrmox-cli 1."));
        p.start(QStringLiteral(PYRMOX_CLI), {"turbofan", "H=11000", "Mp=0.8", "m=5"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // The thrust line of the text format must hold this value with its unit.
        QVERIFY(text.contains(QRegularExpression("\\nP +42415  N\\n")));
        // An unknown engine exits 2 from the real program too.
        p.start(QStringLiteral(PYRMOX_CLI), {"jet"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
    }

    // The program as a user starts it, when what it writes fails: it stops at
    // once with status 1 and says what and why, and an earlier report stays
    // byte for byte. In the scripts RUN runs the program and prints its
    // status; USER_RUN does so as a user other than root.
    void theProgramWhenWritesFail_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message"); // {dir}: the working directory

        // Ten thousand million points: hours of work, if the program went on.
        const QStringList endless{"turbojet",         "--format", "csv",          "--sweep",
                                  "H=0:20000:100000", "--sweep",  "Mp=0:2:100000"};
        const QString output = "could not write to standard output: ";
        // /dev/full fails every write with ENOSPC.
        QTest::newRow("results to a full disk")
            << "RUN > /dev/full" << endless << output + qt_error_string(ENOSPC);
        // The test expects status 1 and EFBIG, so the program may not be ended by the file-size
        // signal a write past the limit raises.
        QTest::newRow("results over a file-size limit")
            << "ulimit -f 8; RUN > results.csv" << endless << output + qt_error_string(EFBIG);
        // With SIGPIPE ignored by the shell, the write into the pipe that true has closed returns
        // EPIPE.
        QTest::newRow("results into a closed pipe, SIGPIPE ignored")
            << "trap '' PIPE; RUN | true" << endless << output + qt_error_string(EPIPE);
        // Without the trap the signal's default action would end the program; the test still
        // requires status 1 and the EPIPE message.
        QTest::newRow("results into a closed pipe")
            << "RUN | true" << endless << output + qt_error_string(EPIPE);
        QTest::newRow("report over a file-size limit")
            << "ulimit -f 1; RUN" << QStringList{"turbofan", "--report", "report.pmx"}
            << "could not write the report report.pmx: " + qt_error_string(EFBIG);
        // A named pipe without a reader would block the open, so it must be refused as not a
        // regular file.
        QTest::newRow("report into a named pipe")
            << "mkfifo pipe.pmx; RUN" << QStringList{"turbojet", "--report", "pipe.pmx"}
            << "could not write the report pipe.pmx: It is not a regular file (a device, a "
               "named pipe or a socket); only regular files are written";
        QTest::newRow("report into a loop of links")
            << "ln -s a.pmx b.pmx; ln -s b.pmx a.pmx; RUN"
            << QStringList{"turbojet", "--report", "a.pmx"}
            << "could not write the report a.pmx: " + qt_error_string(ELOOP);
        // The directory is opened to others so that an unprivileged user can enter it, while
        // locked cannot be written; USER_RUN is used because root passes permission checks.
        QTest::newRow("report in a directory the user may not write")
            << "chmod 755 .; mkdir -m 555 locked; USER_RUN"
            << QStringList{"turbojet", "--report", "locked/report.pmx"}
            << "could not write the report locked/report.pmx: " + qt_error_string(EACCES) +
                   ": the directory {dir}/locked is not writable";
    }

    void theProgramWhenWritesFail() {
        QFETCH(QString, script);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The earlier report lies in report.pmx; whichever row writes there or elsewhere, the file
        // must keep these bytes.
        const QByteArray earlier = "an earlier report\n";
        QFile report(dir.filePath("report.pmx"));
        QVERIFY(report.open(QIODevice::WriteOnly));
        QCOMPARE(report.write(earlier), qint64(earlier.size()));
        report.close();

        // Run as root, setpriv drops to user and group 65534 with no extra groups; as another user
        // no change is needed and asUser stays empty.
        const QString asUser =
            ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
        // The program is "$0" with the arguments "$@" that sh -c passes; its status goes to
        // standard error after everything it wrote.
        const QString run = R"({ %1 "$0" "$@"; echo "status $?" >&2; })";
        // USER_RUN is replaced first: replacing RUN first would also change the RUN inside
        // USER_RUN.
        script.replace("USER_RUN", run.arg(asUser)).replace("RUN", run.arg(QString()));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // The time limit ends a program that does not stop by itself.
        p.start("sh", QStringList{"-c", "ulimit -t 60; " + script, PYRMOX_CLI} + arguments);
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The final line must be "status 1".
        QVERIFY2(err.endsWith("status 1\n"), qPrintable(err));
        message.replace("{dir}", dir.path());
        // The message is headed by the program's name and ends its line; {dir} becomes the
        // temporary directory.
        QVERIFY2(err.contains("pyrmox-cli: " + message + '\n'), qPrintable(err));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), earlier);
    }

    // Every file the program reads or writes, when it is no regular file: the
    // design is refused at once (status 2), never waited on, and a report or
    // design written is refused before the run (status 1), both with the
    // same wording; a pipe that the shell hands over, <(...), is read. In the
    // scripts FILE is the file's name.
    void specialFiles_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // empty: the run is done

        // %1 is filled with read or written, depending on the option.
        const QString notRegular =
            "It is not a regular file (a device, a named pipe or a socket); only regular files "
            "are %1";
        const struct {
            const char* kind;
            const char* script;
            QString reason; // %1: read or written
        } kinds[] = {
            {"named pipe, no writer", "mkfifo x.pyrmox; RUN x.pyrmox", notRegular},
            {"/dev/null", "RUN /dev/null", notRegular},
            {"directory", "mkdir x.pyrmox; RUN x.pyrmox", "It is a directory"},
            {"loop of links", "ln -s y.pyrmox x.pyrmox; ln -s x.pyrmox y.pyrmox; RUN x.pyrmox",
             qt_error_string(ELOOP)},
        };
        const struct {
            const char* option;
            int status;
            const char* failure; // %1 the file, %2 the reason
            const char* use;
        } options[] = {
            {"--design", 2, "cannot read the design %1: %2", "read"},
            {"--report", 1, "could not write the report %1: %2", "written"},
            {"--save-design", 1, "could not write the design %1: %2", "written"},
        };
        // Each kind of file meets each of the three options, 4 × 3 = 12 rows, named "option,
        // kind".
        for (const auto& k : kinds)
            for (const auto& o : options) {
                const QString script = QLatin1String(k.script);
                // The file's name is the script's last word.
                const QString file = script.section(' ', -1);
                QTest::addRow("%s, %s", o.option, k.kind)
                    << script << o.option << o.status
                    << QString(o.failure).arg(file, QString(k.reason).replace("%1", o.use));
            }
        // Process substitution hands the program a /dev/fd path to a pipe; it is read and the run
        // finishes with status 0.
        QTest::newRow("--design, pipe of <(...)") << "RUN <(cat good.pyrmox)"
                                                  << "--design" << 0 << QString();
        // /dev/stdin as a pipe from cat is read as well.
        QTest::newRow("--design, pipe on standard input") << "cat good.pyrmox | RUN /dev/stdin"
                                                          << "--design" << 0 << QString();
        // A pipe from >(...) is refused for the report all the same.
        QTest::newRow("--report, pipe of >(...)") << "RUN >(cat >/dev/null)"
                                                  << "--report" << 1 << notRegular.arg("written");
    }

    void specialFiles() {
        QFETCH(QString, script);
        QFETCH(QString, option);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile good(dir.filePath("good.pyrmox"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        // good.pyrmox holds the default design; it is read by the pipe rows and must be unchanged
        // afterwards.
        const QByteArray design = designText(defaultDesign());
        QCOMPARE(good.write(design), qint64(design.size()));
        good.close();

        // A program that waits on its file is ended after a while.
        script.replace("RUN", QString(R"(timeout -s KILL 30 "$0" "$@" %1)").arg(option));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // bash is needed for process substitution; $0 is the program and "$@" is turbojet --format
        // csv.
        p.start("bash", {"-c", script, PYRMOX_CLI, "turbojet", "--format", "csv"});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), status);
        // An empty message means the run was done: nothing on standard error and CSV head and row
        // on standard output.
        if (message.isEmpty()) {
            QVERIFY2(err.isEmpty(), qPrintable(err));
            QCOMPARE(lines(QString::fromUtf8(p.readAllStandardOutput())).size(), 2);
        } else {
            // A refusal writes nothing to standard output.
            QVERIFY2(err.contains(message + '\n'), qPrintable(err));
            QCOMPARE(p.readAllStandardOutput(), QByteArray());
        }
        QFile again(good.fileName());
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), design);
    }

    // An output onto what the run reads, onto the other output or onto
    // standard output, by whatever name: refused as a bad command line before
    // anything is computed or written. The directory holds design.pyrmox, a
    // link to it, an earlier old.pmx, a directory sub and a link to a file
    // not made yet.
    void outputsOntoInputs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QStringList design{"--design", "design.pyrmox"};
        const QString read = " is the design read with --design design.pyrmox";
        // The report would overwrite the design the same run reads.
        QTest::newRow("report onto the design")
            << design + QStringList{"--report", "design.pyrmox"} << "--report design.pyrmox" + read;
        // ./sub/../design.pyrmox resolves to design.pyrmox, which needs sub to exist, as the setup
        // makes it.
        QTest::newRow("report onto the design, by another name")
            << design + QStringList{"--report", "./sub/../design.pyrmox"}
            << "--report ./sub/../design.pyrmox" + read;
        // link.pyrmox is a symbolic link to design.pyrmox, so the design is read through the link
        // and written under its target's name.
        QTest::newRow("report onto the design, through a link")
            << QStringList{"--design", "link.pyrmox", "--report", "design.pyrmox"}
            << "--report design.pyrmox is the design read with --design link.pyrmox";
        QTest::newRow("design saved onto itself")
            << design + QStringList{"--save-design", "design.pyrmox"}
            << "--save-design design.pyrmox" + read;
        QTest::newRow("design saved onto itself, through a link")
            << design + QStringList{"--save-design", "link.pyrmox"}
            << "--save-design link.pyrmox" + read;
        QTest::newRow("both outputs one file")
            << QStringList{"turbojet", "--report", "old.pmx", "--save-design", "./old.pmx"}
            << "--report old.pmx and --save-design ./old.pmx are the same file";
        // new.pmx does not exist yet; both names still resolve to one file.
        QTest::newRow("both outputs one new file")
            << QStringList{"turbojet", "--report", "new.pmx", "--save-design", "sub/../new.pmx"}
            << "--report new.pmx and --save-design sub/../new.pmx are the same file";
        // later.pmx is a dangling link to new.pmx, so the two outputs are one file that does not
        // exist yet.
        QTest::newRow("both outputs one new file, through a link")
            << QStringList{"turbojet", "--report", "later.pmx", "--save-design", "new.pmx"}
            << "--report later.pmx and --save-design new.pmx are the same file";
        // /dev/stdout and /proc/self/fd/1 both lead to standard output, where the results go.
        QTest::newRow("report to standard output")
            << QStringList{"turbojet", "--report", "/dev/stdout"}
            << "--report /dev/stdout is standard output, where the results go";
        QTest::newRow("design saved to standard output")
            << QStringList{"turbojet", "--save-design", "/proc/self/fd/1"}
            << "--save-design /proc/self/fd/1 is standard output, where the results go";
        QTest::newRow("report of a sweep onto the design")
            << design + QStringList{"--sweep", "H=0:1000:3", "--report", "design.pyrmox"}
            << "--report design.pyrmox" + read;
    }

    void outputsOntoInputs() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString current = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // The setup named in the comment above the rows: the design, the earlier report, two links
        // and the directory sub.
        QFile design("design.pyrmox");
        QVERIFY(design.open(QIODevice::WriteOnly));
        design.write(designText(defaultDesign()));
        design.close();
        QFile old("old.pmx");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier report\n");
        old.close();
        QVERIFY(QFile::link("design.pyrmox", "link.pyrmox"));
        QVERIFY(QFile::link("new.pmx", "later.pmx"));
        QVERIFY(QDir().mkdir("sub"));
        // Each entry's name, size and modification time to the millisecond; QDir::System lists the
        // dangling link later.pmx too.
        const auto snapshot = [] {
            QStringList entries;
            for (const QFileInfo& f :
                 QDir().entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                entries << f.fileName() + ' ' + QString::number(f.size()) + ' ' +
                               f.lastModified().toString(Qt::ISODateWithMs);
            return entries;
        };
        const QStringList before = snapshot();
        const Output o = cli(arguments);
        const QStringList after = snapshot();
        // The current directory is restored before the checks, since a failing check returns at
        // once.
        QDir::setCurrent(current);
        QCOMPARE(o.status, 2);
        QVERIFY2(o.err.startsWith("pyrmox-cli: " + message), qPrintable(o.err));
        QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
        // Nothing in the directory may be created, changed or removed by the refused command line.
        QCOMPARE(after, before);
    }

    // Standard output is a file, and the report is named after it.
    void reportOntoTheResultsFile() {
        QTemporaryDir dir;
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // Standard output goes to results.txt in the working directory, so the report named
        // results.txt is that same file.
        p.setStandardOutputFile(dir.filePath("results.txt"));
        p.start(QStringLiteral(PYRMOX_CLI), {"turbojet", "--report", "results.txt"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(p.readAllStandardError().contains(
                     "--report results.txt is standard output, where the results go"),
                 "no reason given");
        QFile results(dir.filePath("results.txt"));
        QVERIFY(results.open(QIODevice::ReadOnly));
        // The results file stays empty, as the refusal comes before anything is written.
        QCOMPARE(results.readAll(), QByteArray());
    }
};

// QTEST_MAIN makes the main function that runs the slots; the moc file is included here because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
