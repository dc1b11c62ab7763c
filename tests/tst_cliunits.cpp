/*
 * Runs the command-line tool through cli() and checks its --units option. With us, typed inputs
 * are read in US units, and the results, units, CSV headers, text blocks, station tables, reports,
 * range messages and findings come out in US units. The tests compare these with the SI run's
 * values passed through toUnits. With si, status, standard output and standard error must match a
 * run without the option. Each data-driven slot pairs a _data table with a test body. json() and
 * text() build arguments and parse output, and the design file written from a US run is read back
 * to check that it holds SI values.
 */
#include "clirun.h"
#include "cycle/registry.h"
#include "cycle/units.h"
#include "outputs/designfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdio>

// pyrmox-cli --units: a US run is the SI run converted, whatever the form;
// SI output is what it was without the option.
class TestCliUnits : public QObject {
    Q_OBJECT

    using Output = CliOutput;

    // Appends --format json and parses standard output. Output that is not a JSON object gives an
    // empty QJsonObject, which callers catch with isEmpty or isObject.
    static QJsonObject json(const QStringList& arguments) {
        const Output o = cli(arguments + QStringList{"--format", "json"});
        return QJsonDocument::fromJson(o.out.toUtf8()).object();
    }

    // Writes 17 significant digits so the number the tool parses is the same double; for example,
    // 0.8 is written as 0.80000000000000004. Converted inputs therefore lose no precision on the
    // way in.
    static QString text(double v) { return QString::number(v, 'g', 17); }

private slots:
    // Each engine at a flight point, its inputs typed in US units: every
    // result equals the SI result converted, and the units name US units.
    void usRunIsSiRunConverted_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("H");  // m
        QTest::addColumn<double>("Mp"); //
        QTest::addColumn<double>("Tg"); // K
        QTest::addColumn<double>("Gv"); // kg/s
        // Each row is an engine name the tool accepts, with H, Mp, Tg and Gv in SI units. Mp has
        // no unit and goes unchanged into both runs.
        QTest::newRow("turbojet") << "turbojet" << 11000.0 << 0.8 << 1450.0 << 80.0;
        QTest::newRow("turbojet (ab)") << "turbojet-ab" << 5000.0 << 1.2 << 1400.0 << 60.0;
        QTest::newRow("turbofan") << "turbofan" << 9000.0 << 0.8 << 1500.0 << 150.0;
        QTest::newRow("turbofan (ab)") << "turbofan-ab" << 3000.0 << 0.9 << 1450.0 << 90.0;
        QTest::newRow("turboprop") << "turboprop" << 6000.0 << 0.5 << 1250.0 << 20.0;
    }
    void usRunIsSiRunConverted() {
        QFETCH(QString, engine);
        QFETCH(double, H);
        QFETCH(double, Mp);
        QFETCH(double, Tg);
        QFETCH(double, Gv);
        // The engine's result list decides which JSON fields are compared below.
        const Engine& e = *engineNamed(engine);
        // Converts an SI value to US units for a quantity. The same lambda builds the US-typed
        // inputs and the expected US results, so both go through one toUnits.
        const auto in = [](Quantity q, double si) { return toUnits(q, UnitSystem::us, si); };
        // The reference run passes the SI values without --units.
        const QJsonObject si =
            json({engine, "H=" + text(H), "Mp=" + text(Mp), "Tg=" + text(Tg), "Gv=" + text(Gv)});
        const QJsonObject us = json({engine, "--units", "us", "H=" + text(in(Quantity::length, H)),
                                     "Mp=" + text(Mp), "Tg=" + text(in(Quantity::temperature, Tg)),
                                     "Gv=" + text(in(Quantity::massFlow, Gv))});
        // Checked first because absent fields read as 0 or Null, so two empty outputs could
        // otherwise agree on every field.
        QVERIFY(!si.isEmpty() && !us.isEmpty());
        QCOMPARE(us["messages"], si["messages"]); // none in range
        const QJsonObject siResults = si["results"].toObject(),
                          usResults = us["results"].toObject();
        const QJsonObject units = us["units"].toObject();
        int converted = 0;
        // Only captioned results are checked; the others are skipped.
        for (const ResultField& r : e.results) {
            if (!r.caption)
                continue;
            // The expected US value is the SI run's result converted with the result's own
            // quantity.
            const double expected = in(r.quantity, siResults[r.stem].toDouble());
            const double got = usResults[r.stem].toDouble();
            // The tolerance is relative, 1e-9 of the expected value, with a floor of 1e-3 on the
            // scale. For example, expected 500 allows 5e-7, while a result near zero is held to an
            // absolute 1e-12.
            QVERIFY2(
                std::abs(got - expected) <= 1e-9 * std::max(std::abs(expected), 1e-3),
                qPrintable(
                    QStringLiteral("%1: %2, expected %3").arg(r.stem, text(got), text(expected))));
            // The units object gives each result's US unit text. A result with no quantity must
            // give an empty text, which is also what toString returns for an absent key.
            QCOMPARE(units[r.stem].toString(), r.quantity == Quantity::none
                                                   ? QString()
                                                   : unitText(r.quantity, UnitSystem::us));
            // Counts results that have a unit and whose US number differs from the SI number; the
            // bool adds 0 or 1.
            converted += r.quantity != Quantity::none && got != siResults[r.stem].toDouble();
        }
        // At least five values must really change, so output that left the numbers in SI cannot
        // pass on unit names alone.
        QVERIFY(converted >= 5);
        // The echoed inputs are in US units too: H comes back as the feet value typed, compared
        // exactly since text() kept all digits.
        QCOMPARE(us["inputs"].toObject()["H"].toDouble(), in(Quantity::length, H));
    }

    // --units si leaves every form as it was without the option.
    void siIsUnchanged_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("text") << QStringList{"turbofan", "H=11000", "Mp=0.8"};
        QTest::newRow("csv sweep")
            << QStringList{"turbojet", "--sweep", "Tg=1200:1600:3", "--format", "csv"};
        QTest::newRow("json, stations")
            << QStringList{"turboprop", "--stations", "--format", "json"};
        QTest::newRow("text sweep") << QStringList{"turbojet-ab", "--sweep", "H=0:10000:2"};
        QTest::newRow("list") << QStringList{"--list", "turbofan-ab"};
        // Values outside the input ranges, so the range messages on standard error and the status
        // must match as well.
        QTest::newRow("out of range") << QStringList{"turbojet", "H=30000", "Tg=100"};
        // The same point as the mixer row of findingsInUs, given in SI, so the physical check's
        // output is compared too.
        QTest::newRow("findings") << QStringList{"turbofan-ab", "H=11000", "Mp=0.8"};
    }
    void siIsUnchanged() {
        QFETCH(QStringList, arguments);
        const Output plain = cli(arguments);
        // --units si comes after the other arguments. Status, standard output and standard error
        // must all be identical.
        const Output si = cli(arguments + QStringList{"--units", "si"});
        // Guards against both runs writing nothing and comparing equal.
        QVERIFY(!plain.out.isEmpty());
        QCOMPARE(si.status, plain.status);
        QCOMPARE(si.out, plain.out);
        QCOMPARE(si.err, plain.err);
    }

    // What the text, CSV and --list forms write in US units.
    void usForms_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected"); // texts that must appear
        // The list shows ranges and defaults converted. Gv's 1 to 2000 kg/s reads 2.2046226 to
        // 4409.2452 lbm/s, and a Tg of 1400 K reads 2520 °R (1400 × 1.8).
        QTest::newRow("list") << QStringList{"--list", "turbojet", "--units", "us"}
                              << QStringList{"0 to 82020.997", "360 to 5400", "°R",
                                             "2.2046226 to 4409.2452", "Tg        2520"};
        // The option is also accepted as --units=us. Each CSV column's unit is in parentheses, and
        // Mp's is M.
        QTest::newRow("csv header")
            << QStringList{"turboprop", "--units=us", "--format", "csv"}
            << QStringList{"H (ft),Mp (M),", "Tg (°R),Gv (lbm/s),", "Ne (hp)", "Ceud (lbm/(hp*h))",
                           "Neud (hp*s/lbm)"};
        // mid(0, 1) keeps only the first of the four texts, the ambient pressure in psia. Two more
        // are appended, so three texts are expected.
        QTest::newRow("text block")
            << QStringList{"turbofan", "--units", "us"}
            << QStringList{"pn                14.6959  psia", "P (lbf)", "lbm/(lbf*h)", "°R"}.mid(
                   0, 1) +
                   QStringList{"lbm/(lbf*h)", "  ft/s"};
        // The station table's headers carry US units, and the ambient row shows the pressure in
        // psia.
        QTest::newRow("stations") << QStringList{"turbojet", "--units", "us", "--stations"}
                                  << QStringList{"p, psia", "T, °R", "s, Btu/(lbm °R)",
                                                 "ambient     core        14.6959"};
        // Gv=4500 lbm/s is above the upper bound 4409.2452. The message names the range in lbm/s,
        // lands on standard output in CSV form and leaves the status 0.
        QTest::newRow("range message")
            << QStringList{"turbojet", "--units", "us", "Gv=4500", "--format", "csv"}
            << QStringList{"Air mass flow is out of range (2.2046226 < G, lbm/s < 4409.2452)!"};
    }
    void usForms() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        const Output o = cli(arguments);
        // Every row must end with status 0, the out-of-range one included.
        QCOMPARE(o.status, 0);
        // Each text may appear anywhere in standard output. On failure the whole output is
        // printed.
        for (const QString& e : expected)
            QVERIFY2(o.out.contains(e), qPrintable(e + QStringLiteral(" in\n") + o.out));
    }

    // A sweep in US units runs the values as typed: its last row is the run
    // of the upper end, given alone.
    void sweepInUs() {
        // A sweep from 0 to 32808.3989501 ft in 3 points, the bounds given in feet.
        const Output sweep =
            cli({"turbojet", "--units", "us", "--sweep", "H=0:32808.3989501:3", "--format", "csv"});
        const Output single =
            cli({"turbojet", "--units", "us", "H=32808.3989501", "--format", "csv"});
        QCOMPARE(sweep.status, 0);
        // The header plus three points gives four non-empty lines.
        const QStringList rows = sweep.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 4);
        // The last row must equal the single run's data row text for text. The sweep's end point
        // is therefore run from the same typed value.
        QCOMPARE(rows.last(), single.out.split('\n', Qt::SkipEmptyParts).last());
        // The first column is H, written as typed.
        QVERIFY(rows.last().startsWith("32808.3989501,"));
    }

    // Reports and designs: the report in US units, the design in SI.
    void reportAndDesign() {
        // QTemporaryDir removes the directory and both files when the test ends.
        QTemporaryDir dir;
        const QString report = dir.filePath("r.txt"), design = dir.filePath("d.pyrmox");
        // One US run writes a text report and a design file.
        const Output o = cli({"turbojet", "--units", "us", "H=32808.3989501", "Tg=2700", "--report",
                              report, "--save-design", design});
        QCOMPARE(o.status, 0);
        QFile r(report);
        QVERIFY(r.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(r.readAll());
        // The report writes the altitude shortened to 32808.4 ft.
        QVERIFY2(text.contains("Altitude: 32808.4 ft"), qPrintable(text));
        QVERIFY(text.contains("Temperature in combustion chamber: 2700 °R"));
        // The line-ending units are US ones; Pa must not occur.
        QVERIFY(text.contains(" lbf\n") && text.contains(" psia\n") && !text.contains(" Pa\n"));

        Design saved;
        // The two nullptr arguments ask for neither the ignored members nor an error text.
        QVERIFY(loadDesign(design, &saved, nullptr, nullptr));
        // texts holds the design's input strings in the engine's input order. Index 0 is the
        // altitude in metres and index 3 is Tg in kelvin, as the values checked show.
        const QStringList texts = saved.texts(*engineNamed("turbojet"));
        // 32808.3989501 ft converts back to 10000 m within 1e-6 because the feet text carries only
        // 12 digits.
        QVERIFY(std::abs(texts[0].toDouble() - 10000) < 1e-6); // as typed, to 12 digits
        // 2700 °R ÷ 1.8 gives exactly 1500 K.
        QCOMPARE(texts[3].toDouble(), 1500.0);
        QCOMPARE(texts[4], QStringLiteral("100")); // not typed: as the defaults have it

        // Opened again in US units, the design's values read in US units.
        const QJsonObject back = json({"--design", design, "--units", "us"});
        // Opened in US units, the saved 1500 K reads 2700 °R again.
        QCOMPARE(back["inputs"].toObject()["Tg"].toDouble(), 2700.0);

        // A design's value on a bound of its range stays within the range in
        // US units (2000 kg/s is 4409.24524 lbm/s, more than 4409.2452).
        for (const char* onBound : {"Gv=2000", "Gv=1", "H=25000"}) {
            const Output saving = cli({"turbojet", onBound, "--save-design", design});
            QVERIFY2(saving.status == 0, qPrintable(saving.err));
            const Output us = cli({"--design", design, "--units", "us"});
            QCOMPARE(us.status, 0);
            // Only the message is checked: a range message leaves the status 0, as the range
            // message row of usForms shows.
            QVERIFY2(!us.err.contains("out of range"), qPrintable(us.err));
        }
    }

    // A goal seek in US units: the target, the range varied and the limit
    // typed in them find the SI search's answer, written in US units.
    void searchInUs() {
        // Pound-force in newtons and pound-mass in kilograms, used to state the same search in
        // both systems.
        const double lbf = 4.4482216152605, lbm = 0.45359237;
        // The SI target is 10000 lbf in newtons, Gv is varied over 10 to 200 kg/s, and Tt is
        // limited to 1300 K.
        const QJsonObject si = json({"turbojet", "--solve", "P=" + text(10000 * lbf), "--vary",
                                     "Gv=10:200", "--require", "Tt<=1300"});
        // The US run varies Gv over the same range in lbm/s, and 2340 °R is 1300 K × 1.8.
        const QJsonObject us =
            json({"turbojet", "--units", "us", "--solve", "P=10000", "--vary",
                  "Gv=" + text(10 / lbm) + ":" + text(200 / lbm), "--require", "Tt<=2340"});
        QCOMPARE(us["solution"].toObject()["status"].toString(), QStringLiteral("converged"));
        const double gv = si["inputs"].toObject()["Gv"].toDouble();
        // The US solution's Gv, converted back to kg/s, must match the SI solution to 1e-6
        // relative.
        QVERIFY(std::abs(us["inputs"].toObject()["Gv"].toDouble() * lbm - gv) < 1e-6 * gv);
        // The thrust reached, in lbf, meets the target within 1e-3.
        QVERIFY(std::abs(us["results"].toObject()["P"].toDouble() - 10000) < 1e-3);

        // Text form with --vary Gv and no bounds. The output names the target and the limit in US
        // units.
        const Output text = cli({"turbojet", "--units", "us", "--solve", "P=10000", "--vary", "Gv",
                                 "--require", "Tt<=2340"});
        QCOMPARE(text.status, 0);
        QVERIFY2(text.out.contains(" lbf (target 10000)") &&
                     text.out.contains("Tt <= 2340 °R: Tt = 2128.7"),
                 qPrintable(text.out));
    }

    // Off-design in US units: the design inputs, the operating point and a
    // swept operating value are read in US units, and the design and
    // operating results are the SI ones converted.
    void operateUsIsSiConverted_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("H");  // m, operating
        QTest::addColumn<double>("Mp"); //
        QTest::addColumn<double>("Tg"); // K, operating
        QTest::addColumn<double>("Gv"); // kg/s, design
        // Gv is the design's air flow; H, Mp and Tg form the operating point given with --operate.
        QTest::newRow("turbojet") << "turbojet" << 6000.0 << 0.6 << 1300.0 << 70.0;
        QTest::newRow("turbofan") << "turbofan" << 2000.0 << 0.3 << 1400.0 << 120.0;
    }
    void operateUsIsSiConverted() {
        QFETCH(QString, engine);
        QFETCH(double, H);
        QFETCH(double, Mp);
        QFETCH(double, Tg);
        QFETCH(double, Gv);
        const auto in = [](Quantity q, double si) { return toUnits(q, UnitSystem::us, si); };
        // Each operating value needs its own --operate.
        const QJsonObject si = json({engine, "Gv=" + text(Gv), "--operate", "H=" + text(H),
                                     "--operate", "Mp=" + text(Mp), "--operate", "Tg=" + text(Tg)});
        const QJsonObject us =
            json({engine, "--units", "us", "Gv=" + text(in(Quantity::massFlow, Gv)), "--operate",
                  "H=" + text(in(Quantity::length, H)), "--operate", "Mp=" + text(Mp), "--operate",
                  "Tg=" + text(in(Quantity::temperature, Tg))});
        QVERIFY(si["results"].isObject() && us["results"].isObject());
        QCOMPARE(us["messages"], si["messages"]);
        const QJsonObject operating = us["operating"].toObject();
        // operating echoes the point in US units: H is held to 1e-6 absolute, Tg to 1e-9.
        QVERIFY(std::abs(operating["H"].toDouble() - in(Quantity::length, H)) < 1e-6);
        QVERIFY(std::abs(operating["Tg"].toDouble() - in(Quantity::temperature, Tg)) < 1e-9);
        const QJsonObject units = us["units"].toObject();
        // Gvc and P name their units in US units.
        QCOMPARE(units["Gvc"].toString(), QStringLiteral("lbm/s"));
        QCOMPARE(units["P"].toString(), QStringLiteral("lbf"));
        const Engine& e = *engineNamed(engine);
        // Both the design block and the operating results are compared key by key.
        for (const char* part : {"design", "results"}) {
            const QJsonObject siValues = si[part].toObject(), usValues = us[part].toObject();
            // The key sets must match before values are compared.
            QCOMPARE(usValues.keys(), siValues.keys());
            for (const QString& stem : siValues.keys()) {
                // Boolean entries have no unit and must be equal as they are.
                if (siValues[stem].isBool()) {
                    QCOMPARE(usValues[stem], siValues[stem]);
                    continue;
                }
                // Gvc starts as a mass flow. A stem matching a result or an input takes that
                // field's quantity; inputs are looked at last, so they win.
                Quantity q = stem == QLatin1String("Gvc") ? Quantity::massFlow : Quantity::none;
                for (const ResultField& r : e.results)
                    if (stem == QLatin1String(r.stem))
                        q = r.quantity;
                for (const InputField& f : e.inputs) // the air flow, matched
                    if (stem == QLatin1String(f.stem))
                        q = f.quantity;
                const double expected = in(q, siValues[stem].toDouble());
                const double got = usValues[stem].toDouble();
                // The tolerance is 1e-7 relative with the same 1e-3 floor, looser than the
                // on-design check.
                QVERIFY2(std::abs(got - expected) <= 1e-7 * std::max(std::abs(expected), 1e-3),
                         qPrintable(QStringLiteral("%1 %2: %3, expected %4")
                                        .arg(part, stem, text(got), text(expected))));
            }
        }

        // A sweep of the altitude in feet: the rows are those of the SI sweep.
        // Throttled to 1300 K: at the design's Tg both engines would run off
        // their maps at 8 km.
        const Output csv =
            cli({engine, "--units", "us", "--operate", "Mp=0.5", "--operate",
                 "Tg=" + text(in(Quantity::temperature, 1300)), "--sweep",
                 "H=0:" + text(in(Quantity::length, 8000)) + ":3", "--format", "csv"});
        QCOMPARE(csv.status, 0);
        // The CSV header names the swept and operating columns in US units.
        QVERIFY2(csv.out.startsWith("H (ft),Mp (M),Tg (°R),"), qPrintable(csv.out));
        const Output siCsv = cli({engine, "--operate", "Mp=0.5", "--operate", "Tg=1300", "--sweep",
                                  "H=0:8000:3", "--format", "csv"});
        // The two sweeps must have as many rows. Row 0 is the header and the last split element is
        // left out of the loop.
        const QStringList usRows = csv.out.split('\n'), siRows = siCsv.out.split('\n');
        QCOMPARE(usRows.size(), siRows.size());
        // The thrust column is found by its US header. The same index is used in the SI rows, so
        // both CSVs must share a column order.
        const int p = usRows[0].split(',').indexOf(QStringLiteral("P (lbf)"));
        QVERIFY(p > 0);
        for (int row = 1; row < usRows.size() - 1; ++row) {
            const double got = usRows[row].split(',')[p].toDouble();
            const double expected = in(Quantity::force, siRows[row].split(',')[p].toDouble());
            // Each row's thrust in lbf must be the SI row's newtons converted, to 1e-7 relative.
            QVERIFY(std::abs(got - expected) <= 1e-7 * expected);
        }
    }

    // The physical check names its values in US units, on standard error and
    // in JSON (the same point as T_g = 400 K, and a mixer at 11 km).
    void findingsInUs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("chamber") << QStringList{"turbojet", "Tg=720"}
                                 << QStringList{"T_g = 720 °R", "T_c = 961.2 °R"};
        QTest::newRow("mixer") << QStringList{"turbofan-ab", "H=36089.238845", "Mp=0.8"}
                               << QStringList{"p_2 = 11.5890 psia", "pressure 15.7221 psia"};
    }
    void findingsInUs() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        // The text run writes findings on standard error. The JSON run lists them under findings,
        // and only the first one's message is checked.
        const Output o = cli(QStringList{"--units", "us"} + arguments);
        const QJsonObject j = json(QStringList{"--units", "us"} + arguments);
        const QString message = j["findings"].toArray().at(0).toObject()["message"].toString();
        for (const QString& text : expected) {
            QVERIFY2(o.err.contains(text), qPrintable(o.err));
            QVERIFY2(message.contains(text), qPrintable(message));
        }
        // No kelvin or pascal unit, with spaces on both sides, may remain on standard error.
        QVERIFY(!o.err.contains(" K ") && !o.err.contains(" Pa "));
    }

    // A bad system is refused.
    void refused_data() {
        QTest::addColumn<QStringList>("arguments");
        // imperial is not a unit system the tool knows.
        QTest::newRow("unknown system") << QStringList{"turbojet", "--units", "imperial"};
        // --units twice is refused even though each value alone is valid.
        QTest::newRow("twice") << QStringList{"turbojet", "--units", "us", "--units", "si"};
    }
    void refused() {
        QFETCH(QStringList, arguments);
        const Output o = cli(arguments);
        // A refusal gives status 2 and leaves standard output empty.
        QCOMPARE(o.status, 2);
        QVERIFY(o.out.isEmpty());
        // The error text names the units option.
        QVERIFY(o.err.contains("--units") || o.err.contains("units"));
    }
};

QTEST_GUILESS_MAIN(TestCliUnits)
#include "tst_cliunits.moc"
