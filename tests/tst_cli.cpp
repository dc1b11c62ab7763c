#include "cli/cli.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "outputs/numbertext.h"
#include "outputs/report.h"
#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// The command-line runner: the same results as the window, sweeps, the
// report, and every kind of bad command line.
class TestCli : public QObject {
    Q_OBJECT

    struct Output {
        int status;
        QString out, err;
    };

    static QString readAll(std::FILE* file) {
        std::rewind(file);
        QByteArray bytes;
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, int(n));
        std::fclose(file);
        return QString::fromUtf8(bytes);
    }

    static Output cli(const QStringList& arguments) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = runCommandLine(arguments, out, err);
        return {status, readAll(out), readAll(err)};
    }

    static QStringList lines(const QString& text) {
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // For each engine the program's numbers, formatted as the window formats
    // them, equal the window's result fields for the same inputs and flags.
    void resultsEqualTheWindow_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Texts>("inputs"); // state name -> text
        QTest::addColumn<QStringList>("flags");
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

    void resultsEqualTheWindow() {
        QFETCH(int, tab);
        QFETCH(QString, engine);
        QFETCH(Texts, inputs);
        QFETCH(QStringList, flags);
        const Engine& table = *engines()[std::size_t(tab)];
        const TabLayout& layout = *tabLayoutOf(table);

        QStringList arguments{engine, "--format", "json"};
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            arguments << i.key() + '=' + i.value();
        const Output o = cli(arguments + flags);
        const QJsonObject run = QJsonDocument::fromJson(o.out.toUtf8()).object();
        // A point without physical meaning still gives every result.
        QCOMPARE(o.status, run["status"].toString() == "error" ? 4 : 0);
        QCOMPARE(run["engine"].toString(), QLatin1String(table.engineType));
        QCOMPARE(run["flags"].toObject()["subsonicInlet"].toBool(),
                 !flags.contains("--supersonic-inlet"));
        QCOMPARE(run["flags"].toObject()["convergingNozzle"].toBool(),
                 !flags.contains("--converging-diverging"));

        WindowFixture f;
        f.click(flags.contains("--supersonic-inlet") ? "radioButton_supersonic"
                                                     : "radioButton_subsonic");
        f.click(flags.contains("--converging-diverging") ? "radioButton_condiv"
                                                         : "radioButton_con");
        const QString inputSuffix = QLatin1String(layout.inputSuffix);
        for (auto i = inputs.begin(); i != inputs.end(); ++i)
            f.field("lineEdit_" + i.key() + inputSuffix)->setText(i.value());
        f.click(QLatin1String(layout.run.name));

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
            const double value =
                v.isNull() ? f.w.state.*(r.value) : v.toDouble(); // non-finite: null
            if (v.isNull())
                QVERIFY2(!std::isfinite(value), qPrintable(name));
            const QString field = "lineEdit_" + name + QLatin1String(layout.resultSuffix);
            QCOMPARE(resultText(value, r.format, r.precision, r.maxLength), f.text(field));
            QCOMPARE(run["units"].toObject()[name].toString(), unitOfCaption(r.caption));
            ++compared;
        }
        QVERIFY(compared >= 23);
    }

    void csvOfATwoInputSweep() {
        const Output o = cli({"turbojet", "Gv=50", "--format", "csv", "--sweep", "H=0:2000:3",
                              "--sweep", "Mp=0:0.5:2"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1 + 6);
        const QStringList head = rows[0].split(',');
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
            QCOMPARE(cells[4], QStringLiteral("50"));
            // Each row is the single run of its inputs.
            const Output single =
                cli({"turbojet", "Gv=50", "H=" + cells[0], "Mp=" + cells[1], "--format", "csv"});
            QCOMPARE(lines(single.out).value(1), rows[i + 1]);
        }
    }

    // The report of the last run equals what the window's Save writes.
    void reportEqualsTheWindows() {
        QTemporaryDir dir;
        const QString file = dir.filePath("run.pmx");
        const Output o = cli({"turbofan-ab", "H=3000", "Mp=0.6", "--report", file});
        QCOMPARE(o.status, 0);
        WindowFixture f;
        f.run("QPushButton_run_tfab", {{"lineEdit_H_tfab", "3000"}, {"lineEdit_Mp_tfab", "0.6"}});
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), reportText(f.w.state, f.w.engineType));

        const Output unwritable =
            cli({"turbojet", "--report", dir.filePath("no/such/folder/run.pmx")});
        QCOMPARE(unwritable.status, 1);
        QVERIFY(unwritable.err.contains("could not write the report"));
    }

    void outOfRangeGoesOn() {
        const Output o = cli({"turbojet", "Gv=20000", "--format", "csv"});
        QCOMPARE(o.status, 0);
        QCOMPARE(o.err.trimmed(),
                 QStringLiteral("Air mass flow is out of range (1 < G, kg/s < 2000)!"));
        QVERIFY(lines(o.out).value(1).endsWith(
            "\"Air mass flow is out of range (1 < G, kg/s < 2000)!\""));
    }

    void nonFiniteResults() {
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
        QTest::newRow("clean point") << QStringList{"turbojet"} << 0 << QStringList();
        QTest::newRow("no physical meaning")
            << QStringList{"turbojet", "Tg=400"} << 4
            << QStringList{"error at the combustion chamber: T_g = 400 K",
                           "error at the turbine: Following from the combustion chamber"};
        QTest::newRow("questionable")
            << QStringList{"turbojet", "Mp=1.8"} << 0
            << QStringList{"warning at the inlet: ", "warning at the engine: Efficiencies"};
        QTest::newRow("questionable, strict")
            << QStringList{"turbojet", "Mp=1.8", "--strict"} << 4
            << QStringList{"error at the inlet: ", "error at the engine: Efficiencies"};
        QTest::newRow("out of range and no physical meaning")
            << QStringList{"turbojet", "pik=1e308"} << 4
            << QStringList{"Pressure ratio of compressor is out of range (1 < PR < 50)!",
                           "error at the compressor: Total pressure p_c = inf Pa",
                           "error at the combustion chamber: Following from the compressor"};
        QTest::newRow("sweep: each row, headed by its point")
            << QStringList{"turbojet", "--sweep", "Tg=400:1400:3"} << 0
            << QStringList{"Tg=400: error at the combustion chamber",
                           "Tg=400: error at the turbine: Following"};
        QTest::newRow("sweep of two inputs")
            << QStringList{"turbojet", "--sweep", "Tg=400:1400:2", "--sweep", "H=0:1000:2"} << 0
            << QStringList{"Tg=400 H=0: error at the combustion chamber",
                           "Tg=400 H=0: error at the turbine",
                           "Tg=400 H=1000: error at the combustion chamber",
                           "Tg=400 H=1000: error at the turbine"};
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
        for (int i = 0; i < err.size(); ++i)
            QVERIFY2(err[i].startsWith(errorLines[i]), qPrintable(err[i]));
        QVERIFY(!o.out.isEmpty()); // the results all the same
    }

    void jsonFindings() {
        const auto run = [](const QStringList& arguments) {
            return QJsonDocument::fromJson(
                       cli(arguments + QStringList{"--format", "json"}).out.toUtf8())
                .object();
        };
        const QJsonObject mixer = run({"turbofan-ab", "H=11000", "Mp=0.8"});
        QCOMPARE(mixer["status"].toString(), QStringLiteral("error"));
        const QJsonArray findings = mixer["findings"].toArray();
        QCOMPARE(findings.size(), 2);
        const QJsonObject cause = findings[0].toObject();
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

        const QJsonObject clean = run({"turbojet"});
        QCOMPARE(clean["status"].toString(), QStringLiteral("ok"));
        QVERIFY(clean["findings"].isArray() && clean["findings"].toArray().isEmpty());
    }

    // The status column stands before the messages of the inputs out of range.
    void csvStatusColumn() {
        const Output o = cli({"turbojet", "kpdk=5", "--format", "csv", "--sweep", "Mp=0:2.5:3"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1 + 3);
        const QStringList head = rows[0].split(',');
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
        QTest::newRow("no engine") << QStringList{} << "no engine given";
        QTest::newRow("unknown engine") << QStringList{"turbofn"} << "did you mean 'turbofan'?";
        QTest::newRow("unknown input")
            << QStringList{"turboprop", "kpdrr=0.9"} << "did you mean 'kpdr'?";
        QTest::newRow("not a number") << QStringList{"turbojet", "H=abc"} << "not a finite number";
        QTest::newRow("infinite") << QStringList{"turbojet", "H=1e999"} << "not a finite number";
        QTest::newRow("group separator")
            << QStringList{"turbojet", "H=1,000"} << "not a finite number";
        QTest::newRow("no value") << QStringList{"turbojet", "H"} << "expected NAME=VALUE";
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
    }

    void badCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Output o = cli(arguments);
        QCOMPARE(o.status, 2);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QVERIFY2(o.out.isEmpty(), qPrintable(o.out)); // nothing half-written
    }

    void listShowsDefaultsAndRanges() {
        const Output o = cli({"--list", "turbojet-ab"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 2 + 15);
        QVERIFY(rows[2].startsWith("H "));
        QVERIFY(rows[2].contains("up to 25000"));
        QVERIFY(rows.filter(QRegularExpression("^Tf +1700 +K +200 to 3000")).size() == 1);
    }

    // The program itself, as a user starts it.
    void theProgram() {
        QProcess p;
        p.start(QStringLiteral(PYRMOX_CLI), {"--version"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().startsWith("pyrmox-cli 1."));
        p.start(QStringLiteral(PYRMOX_CLI), {"turbofan", "H=11000", "Mp=0.8", "m=5"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(text.contains(QRegularExpression("\\nP +42415  N\\n")));
        p.start(QStringLiteral(PYRMOX_CLI), {"jet"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
