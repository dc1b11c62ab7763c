// The command line's off-design runs (--operate): the operating point's
// results as the engine-level solver gives them, the design beside them,
// unmatched points, sweeps of the operating point and bad command lines.
#include "clirun.h"
#include "cycle/findings.h"
#include "cycle/inputs.h"
#include "cycle/maps/shippedmaps.h"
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

#include <cmath>
#include <cstdio>
#include <variant>

// Registering both types with the meta-type system lets QTest data columns hold them and QFETCH
// read them back; addColumn<OperatingPoint> and addColumn<EngineFlags> below need it.
Q_DECLARE_METATYPE(OperatingPoint)
Q_DECLARE_METATYPE(EngineFlags)

class TestCliOperate : public QObject {
    Q_OBJECT

    using Output = CliOutput;

    // Empty pieces are dropped, so a trailing newline adds no row; the row counts below, such as 1
    // + 4 and 1 + 6, rely on this.
    static QStringList lines(const QString& text) {
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A line that is not valid JSON, or not an object, gives an empty object. Lookups on it then
    // give undefined values, so later comparisons fail instead of crashing.
    static QJsonObject json(const QString& line) {
        return QJsonDocument::fromJson(line.toUtf8()).object();
    }

    // The engine's default inputs designed with the flags, built once.
    static const OffDesign& designWith(const QString& id, const EngineFlags& flags) {
        // The cache lives for the whole test run and is keyed by the engine id followed by its
        // flag arguments, joined by spaces. Each engine and flag set is therefore designed once,
        // and the same design is shared by every data function and test that asks for it.
        static QMap<QString, std::shared_ptr<const OffDesign>> designs;
        // operator[] inserts a null pointer for a new key, so the null check below tells a first
        // request from a cached one. The returned reference is to the heap object the entry owns,
        // and no entry is ever removed.
        auto& d = designs[(QStringList{id} + flagArguments(flags)).join(' ')];
        if (!d) {
            const Engine& e = *engineNamed(id);
            // engineNamed's result is dereferenced unchecked, so the id must name a known engine.
            // The design uses that engine's default inputs.
            d = std::make_shared<const OffDesign>(e, defaultInputs(e), flags);
        }
        return *d;
    }

    static const OffDesign& defaultDesign(const QString& id) {
        // This goes through the same cache as designWith. A caller asking with defaultsFlags
        // therefore gets the very object made here.
        return designWith(id, defaultsFlags(*engineNamed(id)));
    }

    static bool givesShaftPower(const Engine& e) {
        // This is true when any of the engine's result fields reads CalcState::Ne. It decides
        // whether the throttle and usage tests set shaft power (Ne) or thrust (P).
        return std::any_of(e.results.begin(), e.results.end(),
                           [](const ResultField& r) { return r.value == &CalcState::Ne; });
    }

    // Every spool and every compressor and turbine of a results object, as
    // the state has them (a surge margin in %).
    static void compareOnMaps(const OffDesign& engine, const QJsonObject& results,
                              const OperatingState& expected) {
        // The spools object must hold exactly one key per spool, named by the spool's stem. Each
        // value is compared with expected.spoolSpeeds, taken in the order of engine.spools().
        const QJsonObject spools = results["spools"].toObject();
        QCOMPARE(spools.size(), int(engine.spools().size()));
        for (std::size_t i = 0; i < engine.spools().size(); ++i) {
            const QJsonValue v = spools[QLatin1String(engine.spools()[i].stem)];
            QVERIFY(v.isDouble());
            QCOMPARE(v.toDouble(), expected.spoolSpeeds[int(i)]);
        }
        const QJsonObject components = results["components"].toObject();
        // expected.components is read in the same order as engine.maps(). Each component's object
        // is found by its map row's stem.
        QCOMPARE(components.size(), engine.maps().size());
        for (int i = 0; i < engine.maps().size(); ++i) {
            const ComponentOperation& c = expected.components[i];
            const QJsonObject o = components[QLatin1String(engine.maps()[i].row.stem)].toObject();
            const bool compressor = engine.maps()[i].row.kind == MapComponentRow::compressor;
            // A compressor carries six keys (speed, flow, pressureRatio, efficiency, rline,
            // surgeMargin) and a turbine four. Since exactly those are compared below, any extra
            // key fails here.
            QCOMPARE(o.keys().size(), compressor ? 6 : 4);
            for (const QString& key : o.keys())
                QVERIFY2(o[key].isDouble(), qPrintable(key)); // finite: null otherwise
            QCOMPARE(o["speed"].toDouble(), c.speed);
            QCOMPARE(o["flow"].toDouble(), c.flow);
            QCOMPARE(o["pressureRatio"].toDouble(), c.pressureRatio);
            QCOMPARE(o["efficiency"].toDouble(), c.efficiency);
            if (compressor) {
                QCOMPARE(o["rline"].toDouble(), c.coordinate);
                // The JSON gives the surge margin in percent, while the state holds a fraction.
                // For example, a state margin of 0.15 must read back as 15.
                QCOMPARE(o["surgeMargin"].toDouble(), 100 * c.surgeMargin);
            }
        }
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
        // Each row names the engine, its extra command-line arguments, the operating point those
        // arguments must produce and the design flags they stand for.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<OperatingPoint>("point");
        QTest::addColumn<EngineFlags>("flags");
        // The three operating values are given in both accepted spellings, "--operate X" and
        // "--operate=X". The expected point lists H, Mp and Tg in that order: 11000 m, Mach 0.8,
        // 1200 K.
        QTest::newRow("turbojet, throttled at altitude")
            << "turbojet"
            << QStringList{"--operate", "Tg=1200", "--operate=H=11000", "--operate", "Mp=0.8"}
            << OperatingPoint{11000, 0.8, 1200} << EngineFlags{};
        // H=11000 and Mp=0.8 here are design inputs, and only Mp is changed by --operate. The
        // unset H and Tg therefore come from the design: H stays 11000 and Tg is the design's
        // 1400. The flags are those the nozzle option stands for.
        QTest::newRow("turbojet, expanding nozzle, designed for cruise")
            << "turbojet"
            << QStringList{"H=11000", "Mp=0.8", "--converging-diverging", "--operate", "Mp=0.5"}
            << OperatingPoint{11000, 0.5, 1400} << EngineFlags{true, false};
        // No Tg is given, so the turbofan keeps its design Tg of 1500. H and Mp come from
        // --operate.
        QTest::newRow("turbofan, climb")
            << "turbofan" << QStringList{"--operate", "H=5000", "--operate", "Mp=0.5"}
            << OperatingPoint{5000, 0.5, 1500} << EngineFlags{};
        // m and piv change the design. H is not given, so the operating point keeps the design's
        // 0.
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
        // With --format json, a single point writes exactly one line, which holds the whole run.
        const Output o = cli(QStringList{engine, "--format", "json"} + arguments);
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1);
        const QJsonObject run = json(rows[0]);

        const Engine& e = *engineNamed(engine);
        // The expected design is rebuilt from the inputs the run reports. This way, design inputs
        // given on the command line (H=11000, m=5, piv=1.6) count, not only the defaults. A
        // missing stem would read as 0.
        QList<double> inputs = defaultInputs(e);
        const QJsonObject given = run["inputs"].toObject();
        for (int i = 0; i < inputs.size(); ++i)
            inputs[i] = given[QLatin1String(e.inputs[std::size_t(i)].stem)].toDouble();
        const OffDesign offDesign(e, inputs, flags);
        // The solver is run on the same point, with the same inputs and flags, that the command
        // line used. Every row here is expected to match.
        const OperatingState expected = offDesign.operate(point);
        QVERIFY(expected.matched);

        const QJsonObject operating = run["operating"].toObject();
        QCOMPARE(operating["H"].toDouble(), point.H);
        QCOMPARE(operating["Mp"].toDouble(), point.Mp);
        QCOMPARE(operating["Tg"].toDouble(), point.Tg);
        const QJsonObject results = run["results"].toObject();
        const QJsonObject design = run["design"].toObject();
        // Every column the off-design defines must be present. It must also equal the solver's
        // value both at the operating point and at the design.
        for (const OperatingColumn& c : offDesign.columns()) {
            QVERIFY2(results.contains(QLatin1String(c.stem)), c.stem);
            QCOMPARE(jsonValue(results, c), c.of(expected));
            QCOMPARE(jsonValue(design, c), c.of(offDesign.design()));
        }
        // The turbofan has two nozzles, hence nozzleChoked1 and nozzleChoked2 in place of the
        // turbojet's single nozzleChoked.
        const QStringList named =
            engine == "turbojet"
                ? QStringList{"Gv", "pik", "gT", "pit", "Gvc", "nozzleChoked"}
                : QStringList{"Gv", "pik", "piv",           "gT",           "pitk", "pitv",
                              "m",  "Gvc", "nozzleChoked1", "nozzleChoked2"};
        for (const QString& name : named)
            QVERIFY2(results.contains(name), qPrintable(name));
        // The map-level comparison covers both the operating state and the design state. It uses
        // the same helper and the same component order for each.
        compareOnMaps(offDesign, results, expected);
        compareOnMaps(offDesign, design, offDesign.design());
        // A QCOMPARE failing inside compareOnMaps only returns from that helper. This check stops
        // the test there, so failures do not pile up.
        if (QTest::currentTestFailed())
            return;
        // The nozzle state must be a real JSON boolean, not a 0 or 1. For the turbofan only the
        // first nozzle is checked.
        QVERIFY(results["nozzleChoked" + QString(engine == "turbojet" ? "" : "1")].isBool());
        // The units object maps each result stem to its unit text.
        QCOMPARE(run["units"].toObject()["Gvc"].toString(), QStringLiteral("kg/s"));
    }

    // No --operate value at all but the design's own: the design comes back.
    void designPointComesBack() {
        // Tg is set to each engine's own design value (1400 K for the turbojet, 1500 K for the
        // turbofan), and H and Mp are left at the design's. The operating point is therefore the
        // design point, and the two result objects must be identical.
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
        // At Tg=500 the turbojet cannot be matched, and a single unmatched point alone exits with
        // status 3.
        const Output single = cli({"turbojet", "--format", "json", "--operate", "Tg=500"});
        QCOMPARE(single.status, 3);
        const QJsonObject run = json(lines(single.out).value(0));
        // The results are null, but the design is still written alongside them.
        QVERIFY(run["results"].isNull());
        QVERIFY(run["design"].isObject());
        // The unmatched reason is the last message. The same text must also appear on standard
        // error.
        const QString reason = run["messages"].toArray().last().toString();
        QVERIFY2(reason.startsWith("not matched: "), qPrintable(reason));
        QVERIFY2(single.err.contains(reason), qPrintable(single.err));

        // The sweep runs Tg from 500 to 1400 in four points. Although its first row is unmatched,
        // the sweep goes on and exits 0.
        const Output sweep =
            cli({"turbojet", "--format", "csv", "--operate", "H=0", "--sweep", "Tg=500:1400:4"});
        QCOMPARE(sweep.status, 0);
        const QStringList rows = lines(sweep.out);
        QCOMPARE(rows.size(), 1 + 4);
        // The header starts with the operating values H, Mp and Tg and their units. It ends with
        // the status and messages columns.
        QVERIFY(rows[0].startsWith("H (m),Mp (M),Tg (K),pn (Pa),"));
        QVERIFY(rows[0].contains(",Gvc (kg/s),nozzleChoked,"));
        QVERIFY(rows[0].endsWith(",status,messages"));
        // The unmatched row keeps its operating point (H=0 as given, Mp 0 from the design) but
        // writes nan for its numbers. Its message column names the reason.
        QVERIFY2(rows[1].startsWith("0,0,500,nan,") && rows[1].contains("not matched: "),
                 qPrintable(rows[1]));
        // The last row, at Tg=1400, is matched and writes a number (101325) in the pn column.
        QVERIFY2(rows[4].startsWith("0,0,1400,101325,"), qPrintable(rows[4]));
    }

    // Two sweeps of the operating point: every pair, the outer one slowest;
    // the text form shows each row's operating point.
    void sweepOfTheOperatingPoint() {
        // H takes three values from 0 to 10000 and Mp two from 0 to 0.8, giving 3 × 2 = 6 rows
        // after the header. Because the first sweep is the outer one, the last row is H=10000,
        // Mp=0.8.
        const Output o = cli({"turbofan", "--operate", "Tg=1400", "--sweep", "H=0:10000:3",
                              "--sweep", "Mp=0:0.8:2"});
        QCOMPARE(o.status, 0);
        const QStringList rows = lines(o.out);
        QCOMPARE(rows.size(), 1 + 6);
        // The text rows are split on runs of spaces. The first three fields are that row's H, Mp
        // and Tg.
        const QStringList last = rows[6].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(last.mid(0, 3), (QStringList{"10000", "0.8", "1400"}));
    }

    // The text of a single point: the design beside the operating point.
    void textShowsTheChange() {
        const Output o = cli({"turbojet", "--operate", "Tg=1300"});
        QCOMPARE(o.status, 0);
        // Each text row shows the name, the design value, the operating value and the unit. Here
        // the design Tg is 1400 K and the operating Tg 1300 K.
        QVERIFY(o.out.contains(QRegularExpression("\\nTg +1400 +1300 +K\\n")));
        QVERIFY(o.out.contains(QRegularExpression("\\nresult +design +operating +change %")));
        // pik shows the design's 6.400 to three decimals, then a single-digit operating value,
        // then a negative change in percent. Lowering Tg must lower pik.
        QVERIFY(
            o.out.contains(QRegularExpression("\\npik +6\\.400 +\\d\\.\\d{3} +-\\d+\\.\\d\\d")));
        // The nozzle is choked at both the design and the operating point.
        QVERIFY(o.out.contains(QRegularExpression("\\nnozzleChoked +yes +yes")));
    }

    // The report of the operating point, as the window's Save writes a Run;
    // none for a point that cannot be matched.
    void reportOfTheOperatingPoint() {
        // The temporary directory and the report in it are removed when the test ends.
        QTemporaryDir dir;
        const QString file = dir.filePath("operating.pmx");
        QCOMPARE(cli({"turbojet", "--operate", "Tg=1200", "--report", file}).status, 0);
        const Engine& e = *engineNamed("turbojet");
        const OffDesign offDesign(e, defaultInputs(e), EngineFlags{});
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The written file must equal reportText of the cycle at H=0, Mp=0, Tg=1200. That is the
        // default design throttled the way the command line set it.
        QCOMPARE(QString::fromUtf8(written.readAll()),
                 reportText(offDesign.operate({0, 0, 1200}).cycle, &e));

        const QString none = dir.filePath("none.pmx");
        // An unmatched point exits 3 and writes no report file at all.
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
        QTest::addColumn<EngineFlags>("flags");
        // Rows are made for every engine that has off-design, each with its default flags.
        for (const QString& id : offDesignEngineIds()) {
            const EngineFlags flags = defaultsFlags(*engineNamed(id));
            const OffDesign& engine = designWith(id, flags);
            // pointWith searches the design for an operating point whose check gives the requested
            // status. An engine where none is found fails the data function.
            const std::optional<OperatingPoint> error = pointWith(engine, PointStatus::error);
            QVERIFY2(error, qPrintable(id));
            QTest::addRow("%s, an error", qPrintable(id))
                << id << *error << false << "error" << flags;
            // Only the inlet's recovery and the efficiencies warn: an engine
            // that checks neither (the turboprop) has no warning to give.
            const Rows<PhysicalCheck> checks = engine.engine().checks;
            // Engines without a recovery or efficiency check get only the error row.
            if (std::none_of(checks.begin(), checks.end(), [](const PhysicalCheck& c) {
                    return c.kind == CheckKind::recovery || c.kind == CheckKind::efficiency;
                }))
                continue;
            // With the other nozzle where the default one gives none: a
            // ramjet's supersonic inlet never warns, and with its expanding
            // nozzle nor do its efficiencies; a choked converging one's do.
            EngineFlags otherNozzle = flags;
            otherNozzle.convergingNozzle = !flags.convergingNozzle;
            std::optional<OperatingPoint> warning;
            EngineFlags warned = flags;
            // The default flags are tried first, then the other nozzle. warned is set only while
            // no warning has been found, so it keeps the flags of the design that gave the
            // warning.
            for (const EngineFlags& f : {flags, otherNozzle})
                if (!warning) {
                    warning = pointWith(designWith(id, f), PointStatus::warning);
                    warned = f;
                }
            QVERIFY2(warning, qPrintable(id));
            QTest::addRow("%s, a warning", qPrintable(id))
                << id << *warning << false << "warning" << warned;
            // The same warning point with --strict must be reported as an error and exit 4.
            QTest::addRow("%s, a warning, strict", qPrintable(id))
                << id << *warning << true << "error" << warned;
        }
    }
    void findingsOfAnOperatingPoint() {
        QFETCH(QString, engine);
        QFETCH(OperatingPoint, point);
        QFETCH(bool, strict);
        QFETCH(QString, status);
        QFETCH(EngineFlags, flags);
        // This comes from the same cached design the data function searched, so the point is known
        // to have findings.
        const OperatingState expected = designWith(engine, flags).operate(point);
        QVERIFY(!expected.findings.isEmpty());
        // Only an error, including a warning under --strict, exits 4. A warning alone exits 0.
        const int exit = status == "error" ? 4 : 0;
        QStringList arguments =
            QStringList{engine} + flagArguments(flags) + operateArguments(point);
        if (strict)
            arguments << "--strict";

        const Output text = cli(arguments);
        QCOMPARE(text.status, exit);
        // Each finding's line must appear on standard error from its first colon onward. The text
        // before the colon is left out of the match.
        for (const Finding& f : expected.findings)
            QVERIFY2(text.err.contains(findingLine(f).mid(findingLine(f).indexOf(':'))),
                     qPrintable(text.err));
        // The text names the status, for example "error at the" or "warning at the".
        QVERIFY2(text.err.contains(QStringLiteral("%1 at the").arg(status)), qPrintable(text.err));

        const Output json = cli(arguments + QStringList{"--format", "json"});
        QCOMPARE(json.status, exit);
        const QJsonObject run = TestCliOperate::json(lines(json.out).value(0));
        QCOMPARE(run["status"].toString(), status);
        const QJsonArray findings = run["findings"].toArray();
        // In JSON the findings come in the solver's order, each with its message and where it was
        // found.
        QCOMPARE(findings.size(), expected.findings.size());
        for (int i = 0; i < findings.size(); ++i) {
            QCOMPARE(findings[i]["message"].toString(), expected.findings[i].message());
            QCOMPARE(findings[i]["where"].toString(), QLatin1String(expected.findings[i].where));
        }
        QVERIFY(json.err.isEmpty()); // the findings are in the object

        const Output csv = cli(arguments + QStringList{"--format", "csv"});
        QCOMPARE(csv.status, exit);
        const QStringList rows = lines(csv.out);
        // The status column is found by name in the CSV header. It cannot be the first column,
        // since the operating values come first.
        const int column = rows.value(0).split(',').indexOf("status");
        QVERIFY(column > 0);
        QCOMPARE(rows.value(1).split(',').value(column), status);

        // A sweep over the point marks its row and goes on.
        const QString sweep =
            QStringLiteral("H=%1:%2:2").arg(point.H, 0, 'g', 17).arg(point.H + 1000, 0, 'g', 17);
        QStringList swept = arguments;
        // H and one --operate are dropped so that H comes only from the sweep. Otherwise H would
        // be both given and swept, which is a usage error.
        swept.removeAt(swept.indexOf(QRegularExpression("^H=.*")));
        swept.removeAt(swept.indexOf("--operate"));
        const Output rowsOut = cli(swept + QStringList{"--sweep", sweep, "--format", "csv"});
        // Even when the first row carries an error, the sweep marks that row and exits 0.
        QCOMPARE(rowsOut.status, 0);
        QCOMPARE(lines(rowsOut.out).value(1).split(',').value(column), status);
    }

    // Where the enthalpy fit ends, the reason is the fit, not the engine.
    void outsideTheEnthalpyFit_data() {
        // Each engine is tried once above the fit's range (5000 K) and once below it (250 K). The
        // fit covers 300 K to 2900 K.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("Tg");
        for (const QString& id : offDesignEngineIds())
            for (const char* Tg : {"5000", "250"})
                QTest::addRow("%s, Tg %s", qPrintable(id), Tg) << id << Tg;
    }
    void outsideTheEnthalpyFit() {
        QFETCH(QString, engine);
        QFETCH(QString, Tg);
        // Both temperatures must exit 3 with the fit named as the reason.
        const Output o = cli(engineArguments(engine) + QStringList{"--operate", "Tg=" + Tg});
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
        // There is one pair of values per operating value, indexed as operatingName(i). The array
        // is sized by operatingValueCount, so there must be a pair for each.
        const char* values[operatingValueCount][2] = {
            {"1000", "2000"}, {"0.2", "0.4"}, {"1200", "1300"}};
        for (const QString& id : offDesignEngineIds())
            for (int i = 0; i < operatingValueCount; ++i) {
                const QString name = QLatin1String(operatingName(i));
                const QString first = name + '=' + values[i][0];
                const QString second = name + '=' + values[i][1];
                // The two values use the two spellings, "--operate X" and "--operate=Y". The
                // message quotes both exactly as they were given.
                QTest::addRow("%s, %s twice", qPrintable(id), operatingName(i))
                    << QStringList{id, "--operate", first, "--operate=" + second}
                    << QStringLiteral("%1 is given twice (--operate %2 and --operate %3)")
                           .arg(name, first, second);
                // The sweep starts at the given value and ends at the second one, for example
                // name=1000:2000:3 for the first pair.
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
        // The same conflict is checked in all three formats. Each must exit 2 with the message on
        // standard error, write nothing to standard output and create no report file.
        for (const char* format : {"text", "csv", "json"}) {
            const Output o = cli(arguments + QStringList{"--format", format, "--report", report});
            QCOMPARE(o.status, 2);
            QVERIFY2(o.err.contains("pyrmox-cli: " + message), qPrintable(o.err));
            QVERIFY(o.out.isEmpty());
            QVERIFY(!QFile::exists(report));
        }
    }

    // A throttle other than Tg: the spool's speed, the thrust or the shaft
    // power given (in the run's units) comes back at the matched point.
    void throttleComesBack_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("path"); // of the value in the JSON
        for (const QString& id : offDesignEngineIds()) {
            const OffDesign& engine = defaultDesign(id);
            // The N row is made only for engines with spools. It reads the first spool's speed
            // from the results.
            if (engine.spools().size() > 0)
                QTest::addRow("%s, N", qPrintable(id))
                    << id << "si"
                    << "N" << 0.95
                    << QStringList{"results", "spools", engine.spools().begin()->stem};
            const bool shaft = givesShaftPower(engine.engine());
            const char* name = shaft ? "Ne" : "P";
            const Quantity q = shaft ? Quantity::power : Quantity::force;
            // The target is 80 % of the design's thrust or shaft power in SI units. For example, a
            // design thrust of 10000 N gives 8000 N.
            const double si = 0.8 * (shaft ? engine.design().cycle.Ne : engine.design().cycle.P);
            for (const char* units : {"si", "us"}) {
                UnitSystem system = UnitSystem::si;
                // The system starts as SI and unitSystemNamed sets it from the name; its return
                // value is not used.
                unitSystemNamed(units, system);
                // As a person types it, so that the text shows it whole.
                QTest::addRow("%s, %s, %s", qPrintable(id), name, units)
                    << id << units << name
                    << QString::number(toUnits(q, system, si), 'g', 6).toDouble()
                    << QStringList{"results", name};
            }
        }
    }
    void throttleComesBack() {
        QFETCH(QString, engine);
        QFETCH(QString, units);
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(QStringList, path);
        // Up to 12 significant digits carries the already rounded value unchanged onto the command
        // line.
        const QString given = QStringLiteral("%1=%2").arg(name).arg(value, 0, 'g', 12);
        // Mach 0.3, or a little slower than a supersonic design flies.
        const double Mp = std::max(0.3, 0.9 * defaultDesign(engine).designPoint().Mp);
        const Output o =
            cli(engineArguments(engine) + QStringList{"--units", units, "--operate",
                                                      QStringLiteral("Mp=%1").arg(Mp), "--operate",
                                                      given, "--format", "json"});
        QCOMPARE(o.status, 0);
        const QJsonObject run = json(lines(o.out).value(0));
        // The operating object echoes the throttle exactly as given, in the run's units.
        QCOMPARE(run["operating"].toObject()[name].toDouble(), value);
        QVERIFY(run["operating"].toObject()["Tg"].isDouble()); // the matched point's
        // Each key of the path is followed through the nested objects. A missing key gives
        // undefined, which reads as 0 and fails the ratio check.
        QJsonValue back = run;
        for (const QString& key : path)
            back = back.toObject()[key];
        // The matched value must come within a relative 1e-6 of the throttle given.
        QVERIFY2(std::abs(back.toDouble() / value - 1) < 1e-6,
                 qPrintable(QString::number(back.toDouble(), 'g', 17)));

        // The text shows the throttle given and the matched Tg.
        const Output text =
            cli(engineArguments(engine) + QStringList{"--units", units, "--operate", given});
        QCOMPARE(text.status, 0);
        // The throttle's text row shows its name, the design value and then the given value
        // verbatim. The value is escaped because it can hold a dot.
        QVERIFY2(text.out.contains(
                     QRegularExpression("\\n" + name + " +\\S+ +" +
                                        QRegularExpression::escape(given.section('=', 1)) + " ")),
                 qPrintable(text.out));
        // The Tg row shows the design Tg and the matched Tg, each with one decimal.
        QVERIFY(text.out.contains(QRegularExpression("\\nTg +\\d+\\.\\d +\\d+\\.\\d +")));
    }

    // A map given for a component is the one it runs on: the results are
    // those of the engine built with that map, and not the shipped one's.
    void userMapIsRunOn_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("map"); // a shipped map of the kind, not the default
        // For each mapped component, the first shipped map of the same kind that is not its
        // default is taken. The break keeps it to one row per component, and a component with no
        // such map gets no row.
        for (const QString& id : offDesignEngineIds())
            for (const ScaledMap& m : defaultDesign(id).maps())
                for (const QString& name : maps::shippedMapNames()) {
                    const bool compressor =
                        std::holds_alternative<maps::CompressorMap>(*maps::shippedMap(name));
                    if (name != QLatin1String(m.row.defaultMap) &&
                        compressor == (m.row.kind == MapComponentRow::compressor)) {
                        QTest::addRow("%s, %s", qPrintable(id), m.row.stem)
                            << id << m.row.stem << name;
                        break;
                    }
                }
    }
    void userMapIsRunOn() {
        QFETCH(QString, engine);
        QFETCH(QString, component);
        QFETCH(QString, map);
        QTemporaryDir dir;
        const QString file = dir.filePath("user.map");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The shipped map's text is written to a file, so the command line reads it as a user map.
        f.write(maps::shippedMapText(map).toUtf8());
        f.close();
        const OffDesign& plain = defaultDesign(engine);
        OperatingPoint point = plain.designPoint();
        // Running 100 K below the design Tg takes the components off their design points, where
        // the choice of map matters.
        point.Tg -= 100;
        const QStringList arguments =
            engineArguments(engine) + QStringList{"--format", "json"} + operateArguments(point);
        const Output o = cli(arguments + QStringList{"--map", component + '=' + file});
        QCOMPARE(o.status, 0);
        const QJsonObject results = json(lines(o.out).value(0))["results"].toObject();

        const Engine& e = *engineNamed(engine);
        // The expected engine is built with the same map parsed from the shipped text and given
        // for the same component.
        const OffDesign withMap(e, defaultInputs(e), defaultsFlags(e),
                                UserMaps{{component, *maps::shippedMap(map)}});
        const OperatingState expected = withMap.operate(point);
        QVERIFY(expected.matched);
        for (const OperatingColumn& c : withMap.columns())
            QCOMPARE(jsonValue(results, c), c.of(expected));
        // The same arguments without --map must give a different corrected flow, which shows that
        // the given map was used.
        const QJsonObject shipped = json(lines(cli(arguments).out).value(0))["results"].toObject();
        QVERIFY(shipped["Gvc"].toDouble() != results["Gvc"].toDouble());
    }

    // With limits each point is the maximum rating at its H and Mp: the one
    // limit given binds, is named, and holds; the throttles given are ignored.
    // At the design's flight condition and at 11 km, Mach 0.8 or 80 % of the
    // design's supersonic Mach number; Tg 200 K below the design's, which the
    // engines reach there before a fan or compressor runs off its map.
    void limitGivesTheMaximumRating_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("limit"); // as --limit takes it
        QTest::addColumn<QString>("flight");
        for (const QString& id : offDesignEngineIds()) {
            const OffDesign& engine = defaultDesign(id);
            // This is the smallest finite surge margin, in percent, among the design's components.
            // It starts at 100, and non-finite margins are skipped.
            double margin = 100;
            for (const ComponentOperation& c : engine.design().components)
                if (std::isfinite(c.surgeMargin))
                    margin = std::min(margin, 100 * c.surgeMargin);
            const OperatingPoint design = engine.designPoint();
            // The Tg limit is 200 K below the design value, for example 1200 for a design at 1400.
            QStringList limits{QStringLiteral("Tg=%1").arg(design.Tg - 200)};
            if (engine.spools().size() > 0)
                limits << "N=0.98";
            // The SM limit asks for 5 % more margin than the design has, rounded. For example, a
            // design minimum of 17.3 % gives SM=22. It is added only when some finite margin was
            // found below 100.
            if (margin < 100)
                limits << QStringLiteral("SM=%1").arg(std::round(margin + 5));
            // There are two flights: the design's own H and Mp, and 11 km at max(0.8, 0.8 × design
            // Mp). A design at Mach 2 therefore flies there at 1.6.
            const QStringList flights{
                QStringLiteral("H=%1 Mp=%2").arg(design.H).arg(design.Mp),
                QStringLiteral("H=11000 Mp=%1").arg(std::max(0.8, 0.8 * design.Mp))};
            for (const QString& limit : limits)
                for (const QString& flight : flights)
                    QTest::addRow("%s, %s, %s", qPrintable(id), qPrintable(limit),
                                  qPrintable(flight))
                        << id << limit << flight;
        }
    }
    void limitGivesTheMaximumRating() {
        QFETCH(QString, engine);
        QFETCH(QString, limit);
        QFETCH(QString, flight);
        QStringList arguments =
            engineArguments(engine) + QStringList{"--limit", limit, "--operate", "Tg=900"};
        // The flight string, such as "H=11000 Mp=0.8", is split into separate --operate values.
        for (const QString& v : flight.split(' '))
            arguments << "--operate" << v;
        const Output o = cli(arguments + QStringList{"--format", "json"});
        QCOMPARE(o.status, 0);
        const QJsonObject run = json(lines(o.out).value(0));
        const QString name = limit.section('=', 0, 0);
        QCOMPARE(run["limiter"].toString(), name);
        const double bound = limit.section('=', 1).toDouble();
        const QJsonObject results = run["results"].toObject();
        // The binding value, at the limit and never beyond it.
        double binding = name == "SM" ? 1e9 : 0;
        if (name == "Tg") {
            binding = run["operating"].toObject()["Tg"].toDouble();
        } else if (name == "N") {
            // A spool held at its design speed (a governed free turbine) is
            // no throttle's to limit: it stays at 1 where the others slow.
            const OffDesign& d = defaultDesign(engine);
            // Throttling the design 100 K shows which spools slow down. A spool whose speed stays
            // exactly 1 must also read 1 at the limit, and only the others count towards the
            // binding speed.
            OperatingPoint throttled = d.designPoint();
            throttled.Tg -= 100;
            const OperatingState slower = d.operate(throttled);
            QVERIFY(slower.matched);
            const QJsonObject spools = results["spools"].toObject();
            QCOMPARE(spools.size(), int(d.spools().size()));
            for (std::size_t i = 0; i < d.spools().size(); ++i)
                if (slower.spoolSpeeds[int(i)] != 1)
                    binding =
                        std::max(binding, spools[QLatin1String(d.spools()[i].stem)].toDouble());
                else
                    QCOMPARE(spools[QLatin1String(d.spools()[i].stem)].toDouble(), 1.0);
        } else {
            // Only compressors carry a surge margin; the binding one is the smallest.
            for (const QJsonValue c : results["components"].toObject())
                if (c.toObject().contains("surgeMargin"))
                    binding = std::min(binding, c.toObject()["surgeMargin"].toDouble());
        }
        // An SM limit must be met or exceeded, with 1e-9 of slack. A Tg or N limit must not be
        // passed, with a relative slack of 1e-12.
        QVERIFY2(name == "SM" ? binding >= bound - 1e-9 : binding <= bound * (1 + 1e-12),
                 qPrintable(QString::number(binding, 'g', 17)));
        // The value must also sit within a relative 1e-4 of the bound, so the limit actually
        // binds. For example, a Tg limit of 1200 allows 0.12 K.
        QVERIFY2(std::abs(binding - bound) < 1e-4 * std::abs(bound),
                 qPrintable(QString::number(binding, 'g', 17)));
        QVERIFY(run["operating"].toObject()["Tg"].toDouble() > 900); // Tg=900 is ignored

        // CSV and text name the limiter too.
        const Output csv = cli(arguments + QStringList{"--format", "csv"});
        QCOMPARE(csv.status, 0);
        const QStringList rows = lines(csv.out);
        // The CSV carries a limiter column, and the text a "limiter NAME" row.
        const int column = rows.value(0).split(',').indexOf("limiter");
        QVERIFY(column > 0);
        QCOMPARE(rows.value(1).split(',').value(column), name);
        QVERIFY(cli(arguments).out.contains(QRegularExpression("\\nlimiter +" + name + " *\\n")));
    }

    // What the engine cannot be set by, maps that cannot be used and limits
    // that cannot be met stop the command line with status 2 before anything
    // is computed or written. "MAP" stands for a file holding the map text.
    void offDesignUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mapText");
        QTest::addColumn<QString>("message");
        const QString malformed = QStringLiteral("# a compressor\n"
                                                 "kind compressor\n"
                                                 "design 1 2\n"
                                                 "speeds 0.5 1\n"
                                                 "rlines 1 two 3\n");
        for (const QString& id : offDesignEngineIds()) {
            const OffDesign& engine = defaultDesign(id);
            const QByteArray name = id.toUtf8();
            QTest::addRow("%s, two throttles", name.data())
                << engineArguments(id) + QStringList{"--operate", "Tg=1200", "--operate", "N=0.9"}
                << QString()
                << "one of Tg, N, P and Ne sets the throttle, not two (--operate Tg=1200, "
                   "--operate N=0.9)";
            // A throttle the engine has: N, or else its thrust or power.
            const QString throttle = engine.spools().size() > 0         ? "N=0.9"
                                     : givesShaftPower(engine.engine()) ? "Ne=1000"
                                                                        : "P=10000";
            QTest::addRow("%s, a throttle and a sweep of Tg", name.data())
                << engineArguments(id) +
                       QStringList{"--operate", throttle, "--sweep", "Tg=1000:1200:3"}
                << QString() << "one of Tg, N, P and Ne sets the throttle, not two";
            // For an engine without spools, N is rejected both as a throttle and as a limit.
            if (engine.spools().size() == 0) {
                QTest::addRow("%s, N without spools", name.data())
                    << engineArguments(id) + QStringList{"--operate", "N=0.9"} << QString()
                    << "has no spool whose speed N could be set";
                QTest::addRow("%s, a limit on N without spools", name.data())
                    << engineArguments(id) + QStringList{"--limit", "N=1"} << QString()
                    << "has no spool whose speed N could be set";
            }
            // The wrong one of thrust and shaft power is given, and the message names the right
            // one.
            if (givesShaftPower(engine.engine()))
                QTest::addRow("%s, thrust", name.data())
                    << engineArguments(id) + QStringList{"--operate", "P=10000"} << QString()
                    << "gives shaft power, not thrust: set Ne";
            else
                QTest::addRow("%s, shaft power", name.data())
                    << engineArguments(id) + QStringList{"--operate", "Ne=1000"} << QString()
                    << "gives thrust, not shaft power: set P";
            // A negative index means the engine has no input named Tf, so Tf cannot be set.
            if (inputIndex(engine.engine(), QStringLiteral("Tf")) < 0)
                QTest::addRow("%s, Tf without an afterburner", name.data())
                    << engineArguments(id) + QStringList{"--operate", "Tf=0"} << QString()
                    << "has no afterburner";
            QTest::addRow("%s, an unknown limit", name.data())
                << engineArguments(id) + QStringList{"--limit", "Tt=1000"} << QString()
                << "--limit Tt=1000: expected NAME=VALUE with NAME Tg, N or SM";
            QTest::addRow("%s, a limit twice", name.data())
                << engineArguments(id) + QStringList{"--limit", "SM=10", "--limit", "SM=12"}
                << QString() << "SM is given twice (--limit SM=10 and --limit SM=12)";
            QTest::addRow("%s, a limit and a sweep of Tg", name.data())
                << engineArguments(id) +
                       QStringList{"--limit", "SM=10", "--sweep", "Tg=1000:1200:3"}
                << QString() << "with --limit, --sweep varies H or Mp";
            // For an engine with no mapped component, any --map is rejected. The continue skips
            // the rows that need a mapped component.
            if (engine.maps().isEmpty()) {
                QTest::addRow("%s, a map where none is run on", name.data())
                    << engineArguments(id) + QStringList{"--operate", "H=0", "--map", "inlet=MAP"}
                    << maps::shippedMapText(maps::shippedMapNames().first())
                    << "--map inlet=MAP: the " + QLatin1String(engine.engine().engineType) +
                           " has no component on a map";
                QTest::addRow("%s, a map without a point", name.data())
                    << engineArguments(id) + QStringList{"--map", "inlet=MAP"} << QString()
                    << "--map goes with --operate or --limit";
                continue;
            }
            // The first mapped component carries all of the map-error rows.
            const ScaledMap& first = engine.maps().first();
            const QString component = QLatin1String(first.row.stem);
            QTest::addRow("%s, a malformed map", name.data())
                << engineArguments(id) +
                       QStringList{"--operate", "H=0", "--map", component + "=MAP"}
                << malformed << "cannot read the map MAP: line 5: ";
            // After the path is put in for "MAP", this names the file plus ".none", which is never
            // written, so reading it fails.
            QTest::addRow("%s, a missing map", name.data())
                << engineArguments(id) +
                       QStringList{"--operate", "H=0", "--map", component + "=MAP.none"}
                << QString() << "cannot read the map MAP.none: ";
            // The map text is valid (the first component's default), so the only fault is the
            // component name.
            QTest::addRow("%s, an unknown component", name.data())
                << engineArguments(id) + QStringList{"--operate", "H=0", "--map", "nozzle=MAP"}
                << maps::shippedMapText(QLatin1String(first.row.defaultMap))
                << QStringLiteral("has no component 'nozzle' on a map");
            const QString other =
                first.row.kind == MapComponentRow::compressor ? "turbine" : "compressor";
            // The default map of a component of the other kind serves as a valid map of the wrong
            // kind. At most one such row is added.
            for (const ScaledMap& m : engine.maps())
                if (m.row.kind != first.row.kind) {
                    QTest::addRow("%s, a map of the other kind", name.data())
                        << engineArguments(id) +
                               QStringList{"--operate", "H=0", "--map", component + "=MAP"}
                        << maps::shippedMapText(QLatin1String(m.row.defaultMap))
                        << QStringLiteral("the map MAP is a %1 map; the %2 needs a %3 map")
                               .arg(other, QLatin1String(first.row.name),
                                    QLatin1String(first.row.kind == MapComponentRow::compressor
                                                      ? "compressor"
                                                      : "turbine"));
                    break;
                }
            // A valid map is given, but with neither --operate nor --limit.
            QTest::addRow("%s, a map without a point", name.data())
                << engineArguments(id) + QStringList{"--map", component + "=MAP"}
                << maps::shippedMapText(QLatin1String(first.row.defaultMap))
                << "--map goes with --operate or --limit";
        }
    }
    void offDesignUsageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mapText);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath("component.map");
        // The file is written only for rows with map text. It is closed when f goes out of scope
        // at the end of this block, before the command line reads it.
        if (!mapText.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mapText.toUtf8());
        }
        // Every "MAP" inside an argument is replaced, so "inlet=MAP" and "MAP.none" both get the
        // file's path. The message uses native separators, as the program prints paths.
        arguments.replaceInStrings("MAP", file);
        message.replace("MAP", QDir::toNativeSeparators(file));
        const Output o = cli(arguments + QStringList{"--format", "json"});
        QCOMPARE(o.status, 2);
        // The message must follow the program's own prefix, and nothing may be computed onto
        // standard output.
        QVERIFY2(o.err.startsWith("pyrmox-cli: ") && o.err.contains(message), qPrintable(o.err));
        QVERIFY(o.out.isEmpty());
    }

    void badCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Every engine without off-design rejects both --operate and --limit, and the message
        // lists the engines that have it.
        for (const Engine* e : engines())
            if (!hasOffDesign(*e))
                for (const char* option : {"--operate", "--limit"})
                    QTest::addRow("%s without off-design, %s", e->id, option)
                        << QStringList{e->id, option, "Tg=1200"}
                        << "off-design is available for " + offDesignEngineNames();
        // pik is a design input and not an operating value. Both this row and the next expect the
        // list of accepted names.
        QTest::newRow("a design input")
            << QStringList{"turbojet", "--operate", "pik=4"} << "NAME H, Mp, Tg, N, P, Ne or Tf";
        QTest::newRow("no value") << QStringList{"turbojet", "--operate", "Tg"}
                                  << "NAME H, Mp, Tg, N, P, Ne or Tf";
        QTest::newRow("not a number")
            << QStringList{"turbojet", "--operate", "Tg=hot"} << "not a finite number";
        // m is a design input and cannot be swept alongside --operate; only H, Mp or Tg can.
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

// QTEST_MAIN supplies main and runs every private slot in turn. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCliOperate)
#include "tst_clioperate.moc"
