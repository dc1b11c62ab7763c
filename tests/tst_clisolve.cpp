// Goal seeks and optima on the command line: the run at the answer in each
// format with what says it is one, checked by a Run of its own; failed
// searches (status 3) and bad searches (status 2).
#include "clirun.h"
#include "cycle/registry.h"
#include "cycle/run.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <cstdio>

namespace {

using Output = CliOutput;

// A Run of its own at the inputs of a JSON line; the results by name.
QMap<QString, double> rerun(const QJsonObject& run) {
    // The engine is found by the type string printed under "engine", and its inputs are read in
    // engine.inputs order by stem; a missing key reads as 0.
    const Engine& engine = *engineOfType(run["engine"].toString());
    QList<double> inputs;
    for (const InputField& f : engine.inputs)
        inputs << run["inputs"].toObject()[QLatin1String(f.stem)].toDouble();
    const QJsonObject flags = run["flags"].toObject();
    // The gas constants are set on the fresh state before the run.
    CalcState s;
    setGasConstants(s);
    // The two flags go in the order subsonicInlet, convergingNozzle; a flag missing from the JSON
    // reads as false.
    runEngine(engine, s, inputs,
              {flags["subsonicInlet"].toBool(), flags["convergingNozzle"].toBool()});
    QMap<QString, double> results;
    for (const ResultField& r : engine.results)
        results[QLatin1String(r.stem)] = s.*(r.value);
    return results;
}

} // namespace

class TestCliSolve : public QObject {
    Q_OBJECT

private slots:
    // The answer's run as JSON: the key "solution", the goal met and each
    // limit kept, as a Run of its own at the printed inputs shows.
    void answersAsJson_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("goal");       // "P=60000", or empty for an optimum
        QTest::addColumn<QStringList>("limits"); // "Ttv<=600"
        // A --vary with no range searches the whole accepted range of the input; the failed-search
        // rows show 1 to 2000 kg/s for Gv.
        QTest::newRow("thrust by air flow")
            << QStringList{"turbojet", "--solve", "P=60000", "--vary", "Gv"} << "P=60000"
            << QStringList{};
        // The range is given in the INPUT=FROM:TO form, here through --vary=.
        QTest::newRow("power by air flow in a range, supersonic inlet")
            << QStringList{"turboprop", "H=8000",  "Mp=0.6",        "--supersonic-inlet",
                           "--solve",   "Ne=3000", "--vary=Gv=5:50"}
            << "Ne=3000" << QStringList{};
        // Limits are listed again in the limits column so that the rerun can check each one is
        // kept.
        QTest::newRow("least consumption under two limits")
            << QStringList{"turbofan", "--minimize", "Cud",      "--vary",    "pik",     "--vary",
                           "m",        "--require",  "Ttv<=600", "--require", "Pud>=300"}
            << "" << QStringList{"Ttv<=600", "Pud>=300"};
        // --maximize=Pud is the '=' form of the option; an empty goal marks an optimum, so only
        // the rerun's agreement is checked.
        QTest::newRow("greatest specific thrust")
            << QStringList{"turbojet-ab", "--maximize=Pud", "--vary", "Tf=1500:2000"} << ""
            << QStringList{};
        // The cool end gives no thrust, and consumptions of any sign: those
        // points fail the physical check and never count (a run at one would
        // end with status 4).
        QTest::newRow("least consumption where the cool end gives no thrust")
            << QStringList{"turbojet", "Mp=0.8", "--minimize", "Cud",
                           "--vary",   "Tg",     "--vary",     "fis"}
            << "" << QStringList{};
    }
    void answersAsJson() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, goal);
        QFETCH(QStringList, limits);
        const Output o = cli(arguments + QStringList{"--format", "json"});
        QCOMPARE(o.status, 0);
        const QJsonObject run = QJsonDocument::fromJson(o.out.toUtf8()).object();
        const QJsonObject solution = run["solution"].toObject();
        // A successful search reports "converged" and at least one cycle evaluation.
        QCOMPARE(solution["status"].toString(), QStringLiteral("converged"));
        QVERIFY(solution["evaluations"].toInt() > 0);

        // The printed results must match a rerun at the printed inputs; results that the rerun
        // gives but the JSON lacks are skipped.
        const QMap<QString, double> results = rerun(run);
        for (auto r = results.begin(); r != results.end(); ++r)
            if (run["results"].toObject().contains(r.key()))
                QCOMPARE(run["results"].toObject()[r.key()].toDouble(), r.value());
        // The goal must hold to a relative 1e-9: for P=60000 the result may be off by at most
        // 6e-5.
        if (!goal.isEmpty()) {
            const double target = goal.section('=', 1).toDouble();
            const double value = results[goal.section('=', 0, 0)];
            QVERIFY2(std::abs(value - target) <= 1e-9 * std::abs(target),
                     qPrintable(QString::number(value, 'g', 17)));
        }
        // A limit with "<=" is an upper bound and any other is a lower bound; for "Ttv<=600", Ttv
        // must be at most 600 in the rerun.
        for (const QString& limit : limits) {
            const bool atMost = limit.contains("<=");
            const QString name = limit.section(atMost ? "<=" : ">=", 0, 0);
            const double bound = limit.section(atMost ? "<=" : ">=", 1).toDouble();
            QVERIFY2(atMost ? results[name] <= bound : results[name] >= bound, qPrintable(limit));
        }
    }

    // Text and CSV say that the run is a search's answer.
    void textAndCsv() {
        const QStringList search{"turbojet", "--solve", "P=60000", "--vary", "Gv"};
        const Output text = cli(search);
        QCOMPARE(text.status, 0);
        // The text shows a solution line with the evaluation count, followed directly by a goal
        // line.
        QVERIFY2(text.out.contains(QRegularExpression("\\nsolution +converged after \\d+ cycle "
                                                      "evaluations\\ngoal +P = ")),
                 qPrintable(text.out));

        const Output csv = cli(search + QStringList{"--format", "csv"});
        QCOMPARE(csv.status, 0);
        const QStringList rows = csv.out.split('\n', Qt::SkipEmptyParts);
        // A header line and a single data row, since a search prints one run.
        QCOMPARE(rows.size(), 2);
        // CSV ends its header with the messages column followed by the solution and evaluations
        // columns.
        QVERIFY(rows[0].endsWith(",messages,solution,evaluations"));
        QVERIFY2(rows[1].contains(QRegularExpression(",converged,\\d+$")), qPrintable(rows[1]));

        const Output limits =
            cli({"turbofan", "--minimize", "Cud", "--vary", "m", "--require", "Ttv>=700"});
        QCOMPARE(limits.status, 0);
        // A limit line in text gives the limit, the value reached and the margin, in the result's
        // unit.
        QVERIFY2(limits.out.contains(QRegularExpression(
                     "\\nrequire +Ttv >= 700 K: Ttv = [0-9.e+-]+ K, margin [0-9.e+-]+ K\\n")),
                 qPrintable(limits.out));
    }

    // A search that cannot succeed: status 3, its reason on standard error,
    // nothing on standard output.
    void failedSearches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        // P=1e9 is never crossed anywhere in Gv's range, so there is no sign change for a root
        // search to start from; the message names the range's ends.
        QTest::newRow("no sign change")
            << QStringList{"turbojet", "--solve", "P=1e9", "--vary", "Gv"}
            << "no sign change: P does not cross 1e+09 N from Gv = 1 kg/s to Gv = 2000 kg/s";
        QTest::newRow("limit never met")
            << QStringList{"turbojet", "--minimize", "Cud", "--vary", "pik", "--require", "Tt<=100"}
            << "the constraints cannot all be met";
        // The goal can be met, but not within P<=100, so the reason names that limit.
        QTest::newRow("goal met beyond a limit")
            << QStringList{"turbojet", "--solve", "P=60000", "--vary", "Gv", "--require", "P<=100"}
            << "P <= 100 N";
        // Every Tg in 690 to 720 K fails the physical check; the reason quotes the error at the
        // first end, Tg = 690 K.
        QTest::newRow("only points that fail the physical check")
            << QStringList{"turbojet", "Mp=0.8", "--minimize", "Cud", "--vary", "Tg=690:720"}
            << "no point in the ranges (Tg from 690 to 720 K) passes the physical check (at Tg = "
               "690 K: error at the engine:";
        QTest::newRow("goal only where the physical check fails")
            << QStringList{"turbojet", "Mp=0.8", "--solve", "Pud=-40", "--vary", "Tg=690:720"}
            << "passes the physical check";
        // The fan's nozzle chokes at a fan pressure ratio of 2.0094716718804.
        QTest::newRow("jump across the target")
            << QStringList{"turbofan", "--solve", "Pud=376", "--vary", "piv=1.9:2.1"}
            << "jumps across the target between piv = 2.00947167188";
        // The same failure in US units: the ends convert as 1 kg/s = 2.204623 lbm/s and 2000 kg/s
        // = 4409.245 lbm/s.
        QTest::newRow("no sign change in US units")
            << QStringList{"turbojet", "--units", "us", "--solve", "P=1e9", "--vary", "Gv"}
            << "no sign change: P does not cross 1e+09 lbf from Gv = 2.204623 lbm/s to Gv = "
               "4409.245 lbm/s";
        // 1242 to 1296 °R is 690 to 720 K times 1.8, the range of the earlier row, and P is
        // reported in lbf.
        QTest::newRow("only broken points in US units")
            << QStringList{"turbojet",   "Mp=0.8", "--units", "us",
                           "--minimize", "Cud",    "--vary",  "Tg=1242:1296"}
            << "no point in the ranges (Tg from 1242 to 1296 °R) passes the physical check (at "
               "Tg = 1242 °R: error at the engine: The engine gives no thrust or power: P = "
               "-1887.3 "
               "lbf.";
    }
    void failedSearches() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        // Each failure is run in all three formats: every format must give status 3, the reason on
        // standard error with the program prefix, and nothing on standard output.
        for (const char* format : {"text", "csv", "json"}) {
            const Output o = cli(arguments + QStringList{"--format", format});
            QCOMPARE(o.status, 3);
            QVERIFY2(o.err.startsWith("pyrmox-cli: ") && o.err.contains(reason), qPrintable(o.err));
            QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
        }
    }

    void badSearches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString t = "turbojet";
        // A misspelled result name is answered with the closest known name.
        QTest::newRow("unknown result")
            << QStringList{t, "--solve", "Pudd=800", "--vary", "pik"} << "did you mean 'Pud'?";
        // pik is an input, so it is refused as a result to minimize.
        QTest::newRow("input as a result")
            << QStringList{t, "--minimize", "pik", "--vary", "Tg"} << "has no result 'pik'";
        QTest::newRow("unknown input")
            << QStringList{t, "--solve", "P=1", "--vary", "Gvv"} << "did you mean 'Gv'?";
        QTest::newRow("goal without a value")
            << QStringList{t, "--solve", "P", "--vary", "Gv"} << "expected RESULT=VALUE";
        QTest::newRow("goal of a word")
            << QStringList{t, "--solve", "P=lots", "--vary", "Gv"} << "not a finite number";
        // 0.5 lies below Gv's accepted lower end of 1 kg/s.
        QTest::newRow("range beyond the accepted one")
            << QStringList{t, "--solve", "P=1", "--vary", "Gv=0.5:10"} << "accepted range";
        QTest::newRow("range reversed")
            << QStringList{t, "--solve", "P=1", "--vary", "Gv=10:5"} << "smaller to a larger";
        QTest::newRow("range of one end")
            << QStringList{t, "--solve", "P=1", "--vary", "Gv=10"} << "INPUT=FROM:TO";
        // --solve seeks one goal and so takes exactly one --vary.
        QTest::newRow("goal with two inputs")
            << QStringList{t, "--solve", "P=1", "--vary", "Gv", "--vary", "pik"} << "one input";
        QTest::newRow("nothing varied") << QStringList{t, "--maximize", "P"} << "--vary";
        QTest::newRow("two questions")
            << QStringList{t, "--minimize", "Cud", "--maximize", "P", "--vary", "pik"} << "once";
        // --vary alone, with no --solve, --minimize or --maximize, is refused.
        QTest::newRow("vary alone") << QStringList{t, "--vary", "pik"} << "need --solve";
        QTest::newRow("limit without a comparison")
            << QStringList{t, "--minimize", "Cud", "--vary", "pik", "--require", "Tt<1000"}
            << "RESULT<=VALUE or RESULT>=VALUE";
        QTest::newRow("limit of a word")
            << QStringList{t, "--minimize", "Cud", "--vary", "pik", "--require", "Tt<=hot"}
            << "not a finite number";
        QTest::newRow("search with a sweep")
            << QStringList{t, "--minimize", "Cud", "--vary", "pik", "--sweep", "H=0:1000:3"}
            << "--sweep";
    }
    void badSearches() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Bad searches exit with status 2 before any run, with the message on standard error and
        // no output.
        const Output o = cli(arguments);
        QCOMPARE(o.status, 2);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QVERIFY(o.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliSolve)
#include "tst_clisolve.moc"
