// The command line's off-design runs (--operate): the operating point's
// results as the engine-level solver gives them, the design beside them,
// unmatched points, sweeps of the operating point and bad command lines.
#include "clirun.h"
#include "cycle/findings.h"
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "offdesignpoints.h"
#include "outputs/report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

Q_DECLARE_METATYPE(OperatingPoint)
Q_DECLARE_METATYPE(EngineFlags)

class TestCliOperate : public QObject {
    Q_OBJECT

    using Output = CliOutput;

    static QStringList lines(const QString& text) {
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QJsonObject json(const QString& line) {
        return QJsonDocument::fromJson(line.toUtf8()).object();
    }

    // A column's value in a JSON results object, a flag as 1 or 0.
    static double jsonValue(const QJsonObject& results, const OperatingColumn& c) {
        const QJsonValue v = results[QLatin1String(c.stem)];
        return c.isFlag() ? (v.toBool() ? 1 : 0) : v.toDouble();
    }

private slots:
    // Every result of the operating point and of the design, as the solver
    // gives them (the numbers read back exactly), with the operating point
    // and the names the outside world reads.
    void jsonEqualsTheSolver_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<OperatingPoint>("point");
        QTest::addColumn<EngineFlags>("flags");
        QTest::newRow("turbojet, throttled at altitude")
            << "turbojet" << QStringList{"--operate", "Tg=1200", "--operate=H=11000"}
            << OperatingPoint{11000, 0, 1200} << EngineFlags{};
        QTest::newRow("turbojet, expanding nozzle, designed for cruise")
            << "turbojet"
            << QStringList{"H=11000", "Mp=0.8", "--converging-diverging", "--operate", "Mp=0.5"}
            << OperatingPoint{11000, 0.5, 1400} << EngineFlags{true, false};
        QTest::newRow("turbofan, climb")
            << "turbofan" << QStringList{"--operate", "H=5000", "--operate", "Mp=0.5"}
            << OperatingPoint{5000, 0.5, 1500} << EngineFlags{};
        QTest::newRow("turbofan, bypass ratio 5, fan ratio 1.6, supersonic inlet")
            << "turbofan"
            << QStringList{"m=5",       "piv=1.6", "--supersonic-inlet", "--operate", "Tg=1350",
                           "--operate", "Mp=0.3"}
            << OperatingPoint{0, 0.3, 1350} << EngineFlags{false, true};
    }
    void jsonEqualsTheSolver() {
        QFETCH(QString, engine);
        QFETCH(QStringList, arguments);
        QFETCH(OperatingPoint, point);
        QFETCH(EngineFlags, flags);
        const Output o = cli(QStringList{engine, "--format", "json"} + arguments);
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1);
        const QJsonObject run = json(rows[0]);

        const Engine& e = *engineNamed(engine);
        QList<double> inputs = defaultInputs(e);
        const QJsonObject given = run["inputs"].toObject();
        for (int i = 0; i < inputs.size(); ++i)
            inputs[i] = given[QLatin1String(e.inputs[std::size_t(i)].stem)].toDouble();
        const OffDesign offDesign(e, inputs, flags);
        const OperatingState expected = offDesign.operate(point);
        QVERIFY(expected.matched);

        const QJsonObject operating = run["operating"].toObject();
        QCOMPARE(operating["H"].toDouble(), point.H);
        QCOMPARE(operating["Mp"].toDouble(), point.Mp);
        QCOMPARE(operating["Tg"].toDouble(), point.Tg);
        const QJsonObject results = run["results"].toObject();
        const QJsonObject design = run["design"].toObject();
        for (const OperatingColumn& c : offDesign.columns()) {
            QVERIFY2(results.contains(QLatin1String(c.stem)), c.stem);
            QCOMPARE(jsonValue(results, c), c.of(expected));
            QCOMPARE(jsonValue(design, c), c.of(offDesign.design()));
        }
        const QStringList named =
            engine == "turbojet"
                ? QStringList{"Gv", "pik", "gT", "pit", "Gvc", "nozzleChoked"}
                : QStringList{"Gv", "pik", "piv",           "gT",           "pitk", "pitv",
                              "m",  "Gvc", "nozzleChoked1", "nozzleChoked2"};
        for (const QString& name : named)
            QVERIFY2(results.contains(name), qPrintable(name));
        QVERIFY(results["nozzleChoked" + QString(engine == "turbojet" ? "" : "1")].isBool());
        QCOMPARE(run["units"].toObject()["Gvc"].toString(), QStringLiteral("kg/s"));
    }

    // No --operate value at all but the design's own: the design comes back.
    void designPointComesBack() {
        for (const char* engine : {"turbojet", "turbofan"}) {
            const QString Tg = engine == QLatin1String("turbojet") ? "1400" : "1500";
            const Output o = cli({engine, "--format", "json", "--operate", "Tg=" + Tg});
            QCOMPARE(o.status, 0);
            const QJsonObject run = json(lines(o.out).value(0));
            QCOMPARE(run["results"].toObject(), run["design"].toObject());
        }
    }

    // A point that cannot be matched: no numbers, its reason, status 3 alone
    // and its row kept in a sweep.
    void unmatchedPoint() {
        const Output single = cli({"turbojet", "--format", "json", "--operate", "Tg=500"});
        QCOMPARE(single.status, 3);
        const QJsonObject run = json(lines(single.out).value(0));
        QVERIFY(run["results"].isNull());
        QVERIFY(run["design"].isObject());
        const QString reason = run["messages"].toArray().last().toString();
        QVERIFY2(reason.startsWith("not matched: "), qPrintable(reason));
        QVERIFY2(single.err.contains(reason), qPrintable(single.err));

        const Output sweep =
            cli({"turbojet", "--format", "csv", "--operate", "H=0", "--sweep", "Tg=500:1400:4"});
        QCOMPARE(sweep.status, 0);
        const QStringList rows = lines(sweep.out);
        QCOMPARE(rows.size(), 1 + 4);
        QVERIFY(rows[0].startsWith("H (m),Mp (M),Tg (K),pn (Pa),"));
        QVERIFY(rows[0].endsWith(",Gvc (kg/s),nozzleChoked,status,messages"));
        QVERIFY2(rows[1].startsWith("0,0,500,nan,") && rows[1].contains("not matched: "),
                 qPrintable(rows[1]));
        QVERIFY2(rows[4].startsWith("0,0,1400,101325,"), qPrintable(rows[4]));
    }

    // Two sweeps of the operating point: every pair, the outer one slowest;
    // the text form shows each row's operating point.
    void sweepOfTheOperatingPoint() {
        const Output o = cli({"turbofan", "--operate", "Tg=1400", "--sweep", "H=0:10000:3",
                              "--sweep", "Mp=0:0.8:2"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1 + 6);
        const QStringList last = rows[6].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(last.mid(0, 3), (QStringList{"10000", "0.8", "1400"}));
    }

    // The text of a single point: the design beside the operating point.
    void textShowsTheChange() {
        const Output o = cli({"turbojet", "--operate", "Tg=1300"});
        QCOMPARE(o.status, 0);
        QVERIFY(o.out.contains(QRegularExpression("\\nTg +1400 +1300 +K\\n")));
        QVERIFY(o.out.contains(QRegularExpression("\\nresult +design +operating +change %")));
        QVERIFY(
            o.out.contains(QRegularExpression("\\npik +6\\.400 +\\d\\.\\d{3} +-\\d+\\.\\d\\d")));
        QVERIFY(o.out.contains(QRegularExpression("\\nnozzleChoked +yes +yes")));
    }

    // The report of the operating point, as the window's Save writes a Run;
    // none for a point that cannot be matched.
    void reportOfTheOperatingPoint() {
        QTemporaryDir dir;
        const QString file = dir.filePath("operating.pmx");
        QCOMPARE(cli({"turbojet", "--operate", "Tg=1200", "--report", file}).status, 0);
        const Engine& e = *engineNamed("turbojet");
        const OffDesign offDesign(e, defaultInputs(e), EngineFlags{});
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()),
                 reportText(offDesign.operate({0, 0, 1200}).cycle, &e));

        const QString none = dir.filePath("none.pmx");
        const Output o = cli({"turbojet", "--operate", "Tg=500", "--report", none});
        QCOMPARE(o.status, 3);
        QVERIFY(!QFile::exists(none));
    }

    // An operating point's physical check, as a design point's: its findings
    // on standard error (text), as "status" and "findings" (JSON) and in the
    // status column (CSV); status 4 for an error alone, 0 in a sweep that
    // marks its row; --strict counts a warning as an error.
    void findingsOfAnOperatingPoint_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<OperatingPoint>("point");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<QString>("status"); // as written, with --strict applied
        for (const QString& id : offDesignEngineIds()) {
            const Engine& e = *engineNamed(id);
            const OffDesign engine(e, defaultInputs(e), EngineFlags{});
            const std::optional<OperatingPoint> error = pointWith(engine, PointStatus::error);
            const std::optional<OperatingPoint> warning = pointWith(engine, PointStatus::warning);
            QVERIFY2(error && warning, qPrintable(id));
            QTest::addRow("%s, an error", qPrintable(id)) << id << *error << false << "error";
            QTest::addRow("%s, a warning", qPrintable(id)) << id << *warning << false << "warning";
            QTest::addRow("%s, a warning, strict", qPrintable(id))
                << id << *warning << true << "error";
        }
    }
    void findingsOfAnOperatingPoint() {
        QFETCH(QString, engine);
        QFETCH(OperatingPoint, point);
        QFETCH(bool, strict);
        QFETCH(QString, status);
        const Engine& e = *engineNamed(engine);
        const OperatingState expected =
            OffDesign(e, defaultInputs(e), EngineFlags{}).operate(point);
        QVERIFY(!expected.findings.isEmpty());
        const int exit = status == "error" ? 4 : 0;
        QStringList arguments = QStringList{engine} + operateArguments(point);
        if (strict)
            arguments << "--strict";

        const Output text = cli(arguments);
        QCOMPARE(text.status, exit);
        for (const Finding& f : expected.findings)
            QVERIFY2(text.err.contains(findingLine(f).mid(findingLine(f).indexOf(':'))),
                     qPrintable(text.err));
        QVERIFY2(text.err.contains(QStringLiteral("%1 at the").arg(status)), qPrintable(text.err));

        const Output json = cli(arguments + QStringList{"--format", "json"});
        QCOMPARE(json.status, exit);
        const QJsonObject run = TestCliOperate::json(lines(json.out).value(0));
        QCOMPARE(run["status"].toString(), status);
        const QJsonArray findings = run["findings"].toArray();
        QCOMPARE(findings.size(), expected.findings.size());
        for (int i = 0; i < findings.size(); ++i) {
            QCOMPARE(findings[i]["message"].toString(), expected.findings[i].message());
            QCOMPARE(findings[i]["where"].toString(), QLatin1String(expected.findings[i].where));
        }
        QVERIFY(json.err.isEmpty()); // the findings are in the object

        const Output csv = cli(arguments + QStringList{"--format", "csv"});
        QCOMPARE(csv.status, exit);
        const QStringList rows = lines(csv.out);
        const int column = rows.value(0).split(',').indexOf("status");
        QVERIFY(column > 0);
        QCOMPARE(rows.value(1).split(',').value(column), status);

        // A sweep over the point marks its row and goes on.
        const QString sweep =
            QStringLiteral("H=%1:%2:2").arg(point.H, 0, 'g', 17).arg(point.H + 1000, 0, 'g', 17);
        QStringList swept = arguments;
        swept.removeAt(swept.indexOf(QRegularExpression("^H=.*")));
        swept.removeAt(swept.indexOf("--operate"));
        const Output rowsOut = cli(swept + QStringList{"--sweep", sweep, "--format", "csv"});
        QCOMPARE(rowsOut.status, 0);
        QCOMPARE(lines(rowsOut.out).value(1).split(',').value(column), status);
    }

    // Where the enthalpy fit ends, the reason is the fit, not the engine.
    void outsideTheEnthalpyFit_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("Tg");
        for (const QString& id : offDesignEngineIds())
            for (const char* Tg : {"5000", "250"})
                QTest::addRow("%s, Tg %s", qPrintable(id), Tg) << id << Tg;
    }
    void outsideTheEnthalpyFit() {
        QFETCH(QString, engine);
        QFETCH(QString, Tg);
        const Output o = cli({engine, "--operate", "Tg=" + Tg});
        QCOMPARE(o.status, 3);
        QVERIFY2(o.err.contains("not matched: the turbine inlet temperature is outside the range "
                                "of the enthalpy fit, 300 K to 2900 K"),
                 qPrintable(o.err));
    }

    // A value of the operating point given twice, or given and swept, stops
    // the command line before anything is computed or written.
    void conflictingOperatingValues_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const char* values[operatingValueCount][2] = {
            {"1000", "2000"}, {"0.2", "0.4"}, {"1200", "1300"}};
        for (const QString& id : offDesignEngineIds())
            for (int i = 0; i < operatingValueCount; ++i) {
                const QString name = QLatin1String(operatingName(i));
                const QString first = name + '=' + values[i][0];
                const QString second = name + '=' + values[i][1];
                QTest::addRow("%s, %s twice", qPrintable(id), operatingName(i))
                    << QStringList{id, "--operate", first, "--operate=" + second}
                    << QStringLiteral("%1 is given twice (--operate %2 and --operate %3)")
                           .arg(name, first, second);
                const QString sweep = first + ':' + values[i][1] + ":3";
                QTest::addRow("%s, %s given and swept", qPrintable(id), operatingName(i))
                    << QStringList{id, "--sweep", sweep, "--operate", first}
                    << QStringLiteral("%1 is both given (--operate %2) and swept (--sweep %3)")
                           .arg(name, first, sweep);
            }
    }
    void conflictingOperatingValues() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString report = dir.filePath("report.pmx");
        for (const char* format : {"text", "csv", "json"}) {
            const Output o = cli(arguments + QStringList{"--format", format, "--report", report});
            QCOMPARE(o.status, 2);
            QVERIFY2(o.err.contains("pyrmox-cli: " + message), qPrintable(o.err));
            QVERIFY(o.out.isEmpty());
            QVERIFY(!QFile::exists(report));
        }
    }

    void badCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("an engine without off-design")
            << QStringList{"turboprop", "--operate", "Tg=1200"}
            << "off-design is available for turbojet and turbofan";
        QTest::newRow("the afterburning turbojet")
            << QStringList{"turbojet-ab", "--operate", "H=0"}
            << "off-design is available for turbojet and turbofan";
        QTest::newRow("a design input")
            << QStringList{"turbojet", "--operate", "pik=4"} << "NAME H, Mp or Tg";
        QTest::newRow("no value") << QStringList{"turbojet", "--operate", "Tg"}
                                  << "NAME H, Mp or Tg";
        QTest::newRow("not a number")
            << QStringList{"turbojet", "--operate", "Tg=hot"} << "not a finite number";
        QTest::newRow("a sweep of a design input")
            << QStringList{"turbofan", "--operate", "Tg=1400", "--sweep", "m=2:4:3"}
            << "--sweep varies H, Mp or Tg";
    }
    void badCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Output o = cli(arguments);
        QCOMPARE(o.status, 2);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QVERIFY(o.out.isEmpty());
    }
};

QTEST_MAIN(TestCliOperate)
#include "tst_clioperate.moc"
