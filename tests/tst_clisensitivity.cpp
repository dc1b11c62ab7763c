// The command line's sensitivity table: its JSON shape (inputs at 0 left out,
// null where not finite), the same numbers as CSV and text, and the options
// it cannot go with.
#include "clirun.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "outputs/csvtable.h"
#include "outputs/sensitivity.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <cstdio>

// Each test runs the command line through cli() and reads back its exit status, standard output
// and standard error; each _data slot gives QtTest one row per case, which the slot of the same
// name reads with QFETCH.
class TestCliSensitivity : public QObject {
    Q_OBJECT

    using Output = CliOutput;

private slots:
    void jsonShape_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("nullEntry"); // INPUT/RESULT, or empty
        // An empty nullEntry means the row names no entry that must be null, and the check at the
        // end is skipped.
        QTest::newRow("turbojet, defaults") << QStringList{"turbojet"} << QString();
        // With the converging-diverging nozzle, the percent for deltaps in the pik row is expected
        // to be not finite, so the JSON must hold null at pik/deltaps.
        QTest::newRow("turbojet, nozzle without surplus pressure")
            << QStringList{"turbojet", "--converging-diverging"} << "pik/deltaps";
        QTest::newRow("turbofan in flight")
            << QStringList{"turbofan", "H=11000", "Mp=0.8"} << QString();
        // kpdr=0 puts that input at zero, so the expected row keys built below leave it out.
        QTest::newRow("turboprop, efficiency at 0")
            << QStringList{"turboprop", "kpdr=0"} << QString();
    }
    void jsonShape() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, nullEntry);
        // The sensitivity options are appended after the row's own arguments, so the engine name
        // stays first.
        const Output o = cli(arguments + QStringList{"--sensitivity", "--format", "json"});
        QCOMPARE(o.status, 0);
        // Exactly one newline character: the whole JSON document comes on one line.
        QCOMPARE(o.out.count(QLatin1Char('\n')), 1);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(o.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject top = doc.object();
        // QJsonObject::keys() returns its keys sorted, so this checks that "engine" and
        // "sensitivity" are the only top-level keys.
        QCOMPARE(top.keys(), (QStringList{"engine", "sensitivity"}));
        const Engine& engine = *engineNamed(arguments[0]);
        QCOMPARE(top[QStringLiteral("engine")].toString(), QLatin1String(engine.engineType));

        // The same point through the core: its inputs as the command line
        // reads them.
        QList<double> inputs = defaultInputs(engine);
        EngineFlags flags;
        // Every argument after the engine name other than --converging-diverging is read as
        // NAME=VALUE: section(0, 0) takes the text before the first '=' and section(1) takes the
        // rest, so "H=11000" sets the H input to 11000.
        for (const QString& a : arguments.mid(1)) {
            if (a == QLatin1String("--converging-diverging"))
                flags.convergingNozzle = false;
            else
                inputs[inputIndex(engine, a.section(QLatin1Char('='), 0, 0))] =
                    a.section(QLatin1Char('='), 1).toDouble();
        }
        // The same table is computed through the core, and compute() runs before inputs(),
        // results() and percent() are read.
        Sensitivity table(engine, inputs, flags);
        table.compute();

        const QJsonObject rows = top[QStringLiteral("sensitivity")].toObject();
        QStringList expectedInputs;
        // The expected rows are the stems of the nonzero inputs; with the turbojet's defaults, H
        // and Mp are 0 and are dropped.
        for (int i = 0; i < inputs.size(); ++i)
            if (inputs[i] != 0)
                expectedInputs << QLatin1String(engine.inputs[std::size_t(i)].stem);
        QStringList gotInputs = rows.keys();
        // Both lists are sorted so the comparison does not depend on the order in which the stems
        // were gathered.
        expectedInputs.sort();
        gotInputs.sort();
        QCOMPARE(gotInputs, expectedInputs);
        int nulls = 0;
        // Each table row holds an index into engine.inputs, which gives the stem used as the row's
        // JSON key.
        for (int row = 0; row < table.inputs().size(); ++row) {
            const QString input =
                QLatin1String(engine.inputs[std::size_t(table.inputs()[row])].stem);
            const QJsonObject entries = rows[input].toObject();
            // Each row must have exactly one entry per result column of the engine.
            QCOMPARE(entries.size(), resultColumns(engine).size());
            for (int c = 0; c < table.results().size(); ++c) {
                const QString result = QLatin1String(table.results()[c]->stem);
                const QJsonValue v = entries[result];
                // A finite percent must appear as a JSON number with the same value, compared with
                // QCOMPARE's double comparison.
                const double expected = table.percent(row, c);
                if (std::isfinite(expected)) {
                    QVERIFY2(v.isDouble(), qPrintable(input + '/' + result));
                    QCOMPARE(v.toDouble(), expected);
                } else {
                    // A NaN or infinite percent must be written as JSON null; nulls counts these
                    // so the named entry can be checked against them.
                    QVERIFY2(v.isNull(), qPrintable(input + '/' + result));
                    ++nulls;
                }
            }
        }
        // "pik/deltaps" splits into row "pik" and column "deltaps"; contains() is checked first
        // because a missing key reads as undefined, which isNull() does not accept.
        if (!nullEntry.isEmpty()) {
            const QStringList at = nullEntry.split(QLatin1Char('/'));
            QVERIFY(rows[at[0]].toObject().contains(at[1]));
            QVERIFY(rows[at[0]].toObject()[at[1]].isNull());
            QVERIFY(nulls > 0);
        }
    }

    // Text and CSV carry a row per non-zero input and a column per result.
    void textAndCsv() {
        // The '=' form of --format is used here, while jsonShape passes the value as a separate
        // argument.
        const Output csv = cli({"turbojet", "--sensitivity", "--format=csv"});
        QCOMPARE(csv.status, 0);
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList lines = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const Engine& engine = *engineNamed(QStringLiteral("turbojet"));
        // One header line plus one line per input, less the two inputs at 0.
        QCOMPARE(lines.size(), 1 + int(engine.inputs.size()) - 2); // H and Mp are 0
        // A % has no unit: the columns are named by the results alone, and
        // the last says how each row was differenced.
        QVERIFY(lines[0].startsWith(QLatin1String("input,pn,Tn,")));
        // No '(' in the header means no result column carries a unit in parentheses, unlike the
        // text header checked below.
        QVERIFY2(!lines[0].contains(QLatin1Char('(')), qPrintable(lines[0]));
        QVERIFY(lines[0].endsWith(QLatin1String(",difference")));
        // At the default point the first row is pik, differenced centrally.
        QVERIFY(lines[1].startsWith(QLatin1String("pik,")));
        QVERIFY(lines[1].endsWith(QLatin1String(",central")));

        // With no --format, the output is text.
        const Output text = cli({"turbojet", "--sensitivity"});
        QCOMPARE(text.status, 0);
        const QStringList rows = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The text has two lines ahead of the input rows, the second being the column header,
        // which shows units such as Cud's.
        QCOMPARE(rows.size(), 2 + int(engine.inputs.size()) - 2);
        QVERIFY(rows[1].startsWith(QLatin1String("input")));
        QVERIFY(rows[1].contains(QLatin1String("Cud (kg/(N*h))")));
        // The row name is followed by a space, so the stem is matched exactly rather than as a
        // prefix of a longer name.
        QVERIFY(rows[2].startsWith(QLatin1String("pik ")));
    }

    // An input at a bound of its range: the one-sided difference inside it,
    // said in every form; a central table's text and JSON read as before.
    void oneSidedAtABound_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("note");
        // kpdk at 1 sits on the upper bound, so only a step downward stays inside the range: the
        // row is differenced backward, from R(0.99 x), as the note spells out.
        QTest::newRow("efficiency at 1")
            << "kpdk"
            << "1"
            << "backward"
            << "* kpdk is at the upper bound of its range (1): one-sided difference, 100 · (R(x) "
               "− R(0.99 x)) / R(x)";
        // Gv at 1 kg/s sits on its lower bound, so the step goes upward to R(1.01 x) and the row
        // is differenced forward.
        QTest::newRow("air flow at its least")
            << "Gv"
            << "1"
            << "forward"
            << "* Gv is at the lower bound of its range (1 kg/s): one-sided difference, 100 · "
               "(R(1.01 x) − R(x)) / R(x)";
    }
    void oneSidedAtABound() {
        QFETCH(QString, input);
        QFETCH(QString, value);
        QFETCH(QString, difference);
        QFETCH(QString, note);
        const QStringList point{"turbojet", input + '=' + value, "--sensitivity"};
        const Output text = cli(point);
        QCOMPARE(text.status, 0);
        // In text, the bound input's row name carries a '*' right after it, followed by spaces and
        // a number that may be negative.
        QVERIFY2(text.out.contains(QRegularExpression('\n' + input + "\\* +-?[0-9]")),
                 qPrintable(text.out));
        // The note is the last line of the text, set off from the table by a blank line.
        QVERIFY2(text.out.endsWith("\n\n" + note + '\n'), qPrintable(text.out));

        const Output csv = cli(point + QStringList{"--format=csv"});
        QCOMPARE(csv.status, 0);
        // mid(1) skips the header; the last field must name the one-sided difference on the bound
        // input's row and "central" on every other row.
        for (const QString& line : csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
            QCOMPARE(line.section(QLatin1Char(','), -1),
                     line.startsWith(input + ',') ? difference : QStringLiteral("central"));

        const Output json = cli(point + QStringList{"--format=json"});
        QCOMPARE(json.status, 0);
        const QJsonObject top = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // JSON gains a top-level "oneSided" object; the whole object is compared, so it must map
        // only this input to its difference.
        QCOMPARE(top[QStringLiteral("oneSided")].toObject(), (QJsonObject{{input, difference}}));

        // A central table has no such line or key.
        const Output central = cli({"turbojet", "--sensitivity"});
        QVERIFY(!central.out.contains(QLatin1String("one-sided")));
        // The central text ends with a single newline, with no blank line and note after the
        // table.
        QVERIFY(central.out.endsWith(QLatin1String("\n")) && !central.out.endsWith("\n\n"));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        // named is the text the refusal must contain: an option name, or "a search" for --maximize
        // with --vary.
        QTest::newRow("sweep") << QStringList{"turbojet", "--sweep", "pik=4:8:3"} << "--sweep";
        QTest::newRow("operate") << QStringList{"turbojet", "--operate", "H=1000"} << "--operate";
        QTest::newRow("search") << QStringList{"turbojet", "--maximize", "Pud", "--vary", "pik"}
                                << "a search";
        QTest::newRow("report") << QStringList{"turbojet", "--report", "r.txt"} << "--report";
        QTest::newRow("save-design")
            << QStringList{"turbojet", "--save-design", "d.pyrmox"} << "--save-design";
        QTest::newRow("stations") << QStringList{"turbojet", "--stations"} << "--stations";
        QTest::newRow("strict") << QStringList{"turbojet", "--strict"} << "--strict";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const Output o = cli(arguments + QStringList{"--sensitivity"});
        // Status 2 with nothing on standard output: the run is refused before any table is
        // printed.
        QCOMPARE(o.status, 2);
        QVERIFY(o.out.isEmpty());
        QVERIFY2(o.err.contains(QStringLiteral("--sensitivity cannot go with ") + named),
                 qPrintable(o.err));
    }
};

QTEST_GUILESS_MAIN(TestCliSensitivity)
#include "tst_clisensitivity.moc"
